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

# The roller's reliability runs by hand: the random-input test at length (STEPS random
# steps, a fresh seed unless ROLLER_RANDOM_SEED is set) and its fuzz targets for
# FUZZ_SECONDS seconds each.
STEPS ?= 200000
FUZZ_SECONDS ?= 600
.PHONY: roller-soak roller-fuzz

roller-soak: build
	@QT_QPA_PLATFORM=offscreen ROLLER_RANDOM_STEPS=$(STEPS) \
		./$(BUILD)/tests/BrannochRoller/roller_random_input_test

roller-fuzz: deps
	@bash scripts/fuzz-roller.sh $(FUZZ_SECONDS)
