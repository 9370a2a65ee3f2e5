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

# The Debian package: build/brannoch_VERSION-RELEASE_ARCH.deb.
.PHONY: package

package: build
	@cmake --build $(BUILD) --target package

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
