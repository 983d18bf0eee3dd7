# The two commands of the README: `make run` plays, `make test` checks everything.
.PHONY: run test build build-clang release bench format format-check deps tidy clean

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

# The second tree: clang 14 against libc++, the compiler and library of the
# web toolchain, so that the code stays portable to it.
build-clang: deps
	cmake --preset clang
	cmake --build --preset clang -j $(JOBS)

test: build build-clang
	cmake --build --preset debug --target format-check
	ctest --preset debug
	ctest --preset clang

# clang-tidy with .clang-tidy over the sources, on the clang tree's compile commands.
tidy: build-clang
	run-clang-tidy-14 -p build/clang -quiet -j $(JOBS) '$(CURDIR)/src/.*\.cpp$$'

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
