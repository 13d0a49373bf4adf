# Thin wrappers: install what is missing, configure, build, run.
BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_FUZZ ?= build-fuzz
SECONDS    ?= 60
FUZZ_JOBS  ?= 1
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CMAKE_ARGS ?=

.PHONY: play test bench soak fuzz deps build build-sanitize clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAGALONG_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/app/tagalong $(ARGS)

# Every suite, then the unit and integration suites again under AddressSanitizer + UBSan.
test: build
	scripts/run-tests $(BUILD) $(BUILD_SAN) $(JOBS)

bench: build
	scripts/run-bench $(BUILD)

# 50 seeded matches in one process of the sanitizer build, memory read after each (not in make test).
soak: deps
	cmake -S . -B $(BUILD_SAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTAGALONG_SANITIZE=ON -DTAGALONG_BUILD_BENCH=OFF
	cmake --build $(BUILD_SAN) -j $(JOBS) --target tagalong
	bench/soak $(BUILD_SAN) $(or $(MATCHES),50)

# Every loader of outside input under libFuzzer (clang, AddressSanitizer + UBSan), SECONDS each.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTAGALONG_FUZZ=ON -DTAGALONG_BUILD_TESTS=OFF -DTAGALONG_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_targets
	fuzz/run $(BUILD_FUZZ) $(SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ)
