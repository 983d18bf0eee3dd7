# The two commands of the README: `make run` plays, `make test` checks everything.
.PHONY: run test build release bench format format-check deps clean

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target squadrun
	./build/release/src/app/squadrun $(ARGS)

build: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

test: build
	cmake --build --preset debug --target format-check
	ctest --preset debug

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

bench: release
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

format: deps
	cmake --preset debug
	cmake --build --preset debug --target format

clean:
	rm -rf build
