# The two commands of the README: `make run` plays, `make test` checks everything.
# The browser build: `make web` builds the page into build/web, `make serve-web`
# serves it to phones on the same network, `make test-web` runs its checks.
.PHONY: run test build build-clang release bench format format-check deps tidy clean
.PHONY: web-deps web-build web serve-web test-web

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

web-deps: deps
	@bash scripts/install-web-deps.sh

web-build: web-deps
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

web: web-deps
	cmake --preset web
	cmake --build --preset web -j $(JOBS) --target web_page

serve-web: web
	node tests/web/serve.mjs build/web $(ARGS)

# The unit tests built to WebAssembly under node, a headless run under node
# that must equal the native build's byte for byte, and the page played in
# headless Chromium.
test-web: build web-build
	ctest --preset web
	bash tests/web/sim-matches-native.sh build/debug/src/app/squadrun build/wasm/src/app/squadrun.js
	node tests/web/play-in-chromium.mjs build/web

clean:
	rm -rf build
