# The two entry points of the README. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test bench clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/fenwisp $(ARGS)

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

bench: build
	@for b in $(BUILD)/bench_*; do $$b; done

clean:
	rm -rf $(BUILD)
