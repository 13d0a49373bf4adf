# Thin wrappers: install what is missing, configure, build, run.
BUILD      ?= build
BUILD_SAN  ?= build-sanitize
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CMAKE_ARGS ?=

.PHONY: play test bench deps build build-sanitize clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/app/tagalong $(ARGS)

# Every suite, then the unit and integration suites again under AddressSanitizer + UBSan.
test: build
	scripts/run-tests $(BUILD) $(BUILD_SAN) $(JOBS)

bench: build
	scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
