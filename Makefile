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

# Reliability of the console program: `make soak` runs the garbage soak long
# (SOAK_RUNS cases, seeded from SOAK_SEED or else the clock) and prints what it
# covered.
SOAK_RUNS ?= 20000

.PHONY: soak

soak: build
	@./$(BUILD)/tests/brannoch/garbage_soak ./$(BUILD)/brannoch/brannoch --runs $(SOAK_RUNS) \
		$(if $(SOAK_SEED),--seed $(SOAK_SEED))
