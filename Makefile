# The two entry points of the README. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

# The sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer, with the fuzz targets).
SANITIZE_BUILD ?= build-sanitize
FUZZ_SECONDS ?= 20
FUZZ_JOBS ?= 4

.PHONY: setup configure build run test bench clean sanitize-build sanitize fuzz

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game: a first run should not wait for the tests and benchmarks to compile.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target fenwisp
	@$(BUILD)/fenwisp $(ARGS)

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

# The clang build under the sanitizers, with the fuzz targets; sanitize and fuzz both run on it.
sanitize-build:
	@bash scripts/setup.sh --sanitizers
	@CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENWISP_FUZZ=ON \
		-DFENWISP_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)

# The whole suite again, built with clang under the sanitizers; the first report fails the test.
sanitize: sanitize-build
	@cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest -j $(JOBS) --output-on-failure

# Every fuzz target for FUZZ_SECONDS, FUZZ_JOBS at once, on the sanitizer build.
fuzz: sanitize-build
	@bash scripts/fuzz-run.sh $(SANITIZE_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

bench: build
	@for b in $(BUILD)/bench_*; do $$b; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
