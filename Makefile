# Set-up, build and test in one step each; see the README and docs/DEVELOPING.md.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The build tool CMake runs is a make below this one: no lines about entering its folders.
MAKEFLAGS += --no-print-directory

# The parts besides the console game, each on or off.
EVERY_PART := -DBRANNOCH_BUILD_ROLLER=ON -DBRANNOCH_BUILD_TESTS=ON -DBRANNOCH_BUILD_BENCH=ON
GAME_ALONE := -DBRANNOCH_BUILD_ROLLER=OFF -DBRANNOCH_BUILD_TESTS=OFF -DBRANNOCH_BUILD_BENCH=OFF

.PHONY: all deps configure build run configure-game test roller clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(EVERY_PART) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# `make run` installs and builds only what the game needs, and starts it with ARGS
# (make run ARGS="--computer 2"). A fresh build folder is configured with the game alone;
# one configured before keeps its parts, and only the game is built in it.
configure-game:
	@bash scripts/install-deps.sh game
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		$(if $(wildcard $(BUILD)/CMakeCache.txt),,$(GAME_ALONE)) $(CMAKE_FLAGS) >/dev/null

run: configure-game
	@cmake --build $(BUILD) -j $(JOBS) --target brannoch
	@./$(BUILD)/brannoch/brannoch $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

roller: configure
	@cmake --build $(BUILD) -j $(JOBS) --target BrannochRoller
	@./$(BUILD)/BrannochRoller/BrannochRoller

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD)

# The Debian package: build-package/brannoch_VERSION-RELEASE_ARCH.deb, built in a folder
# of its own with both programs and without the tests and benchmarks, so that `build/`
# stays as it was. Only what goes into the package is built; cpack then installs it into
# a staging folder and packs it.
PACKAGE_BUILD ?= build-package
.PHONY: package

package: deps
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRANNOCH_BUILD_ROLLER=ON \
		-DBRANNOCH_BUILD_TESTS=OFF -DBRANNOCH_BUILD_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target brannoch_package_contents
	@cd $(PACKAGE_BUILD) && cpack --config CPackConfig.cmake

# The README's pictures of the roller's four windows, taken from the real program under
# Xvfb by the screenshot run, into docs/screenshots/.
.PHONY: screenshots

screenshots: build
	@rm -rf $(BUILD)/roller-screenshots
	@xvfb-run -a ./$(BUILD)/tests/BrannochRoller/roller_screenshots
	@mkdir -p docs/screenshots
	@for window in chooser roller other about; do \
	    cp $(BUILD)/roller-screenshots/$$window.png docs/screenshots/$$window.png; \
	done
	@echo "Pictures of the four windows are in docs/screenshots/"

# Reliability of the console program: `make soak` runs the garbage soak long
# (SOAK_RUNS cases, seeded from SOAK_SEED or else the clock) and prints what it
# covered.
SOAK_RUNS ?= 20000

.PHONY: soak

soak: build
	@./$(BUILD)/tests/brannoch/garbage_soak ./$(BUILD)/brannoch/brannoch --runs $(SOAK_RUNS) \
		$(if $(SOAK_SEED),--seed $(SOAK_SEED))

# `make fuzz` builds the libFuzzer targets of both programs with clang in a folder of their own and runs
# each for FUZZ_TIME seconds, JOBS at a time, then prints executions and corpus sizes.
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 600

.PHONY: fuzz

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DBRANNOCH_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@FUZZ_TIME=$(FUZZ_TIME) ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure -j $(JOBS); \
		status=$$?; cat $(FUZZ_BUILD)/fuzz/*/summary; exit $$status

# The roller's random-input test at length: STEPS random steps from a fresh seed
# (ROLLER_RANDOM_SEED=N replays a run).
STEPS ?= 200000
.PHONY: roller-soak

roller-soak: build
	@QT_QPA_PLATFORM=offscreen ROLLER_RANDOM_STEPS=$(STEPS) \
		./$(BUILD)/tests/BrannochRoller/roller_random_input_test

# Speed figures (a few minutes; not part of the tests or CI): see docs/DEVELOPING.md.
.PHONY: bench
bench: build
	@bash bench/run_bench.sh $(BUILD)

# How strong the smart policy plays and how fast it decides (a few seconds; not part of
# make test or CI): win shares over STRENGTH_BOUTS seeded bouts in each seat against the
# random and the steady policy, with 95 % intervals, then its decision times.
STRENGTH_BOUTS ?= 2000
.PHONY: strength
strength: build
	@./$(BUILD)/bench/policy_match --bouts $(STRENGTH_BOUTS) --jobs $(JOBS) smart random
	@./$(BUILD)/bench/policy_match --bouts $(STRENGTH_BOUTS) --jobs $(JOBS) smart steady
	@./$(BUILD)/bench/decision_time --bouts 200 smart
