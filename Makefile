# Set-up, build and test in one step each; see the README.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test roller clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/brannoch/brannoch

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

roller: build
	@./$(BUILD)/BrannochRoller/BrannochRoller

clean:
	rm -rf $(BUILD)

# Speed figures (a few minutes; not part of the tests or CI): see the README.
.PHONY: bench
bench: build
	@bash bench/run_bench.sh $(BUILD)
