# The user's commands. `make run` and `make test` set up a fresh Debian/Ubuntu machine on their own.
BUILD_DIR      ?= build
TEST_BUILD_DIR ?= build-asan
BENCH_DIR      ?= build-bench
FUZZ_DIR       ?= build-fuzz
JOBS           ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS    ?=
# What `make build` builds: the programs and the data they read (language packs, example templates), no tests.
PROGRAMS       ?= horvik horvik-cli

.PHONY: all deps build run test package bench fuzz format clean

all: build

deps:
	@./tools/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORVIK_TESTS=OFF $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS)

run: build
	@./tools/run.sh $(BUILD_DIR)

# The Debian package of the programs built by `make build`: $(BUILD_DIR)/horvik_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && cpack

# The tests run in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake -S . -B $(TEST_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHORVIK_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)
	cd $(TEST_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The benchmarks in an optimised build; their figures are kept in $(BENCH_DIR)/bench-*.txt and the run ends
# with one summary of every target over both programs' figures.
bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DHORVIK_BENCH=ON -DHORVIK_TESTS=OFF -DHORVIK_WITH_QT=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target horvik-bench horvik-bench-qt horvik-cli
	bash -o pipefail -c '$(BENCH_DIR)/bin/horvik-bench | tee $(BENCH_DIR)/bench-core.txt'
	bash -o pipefail -c 'QT_QPA_PLATFORM=offscreen $(BENCH_DIR)/bin/horvik-bench-qt | tee $(BENCH_DIR)/bench-qt.txt'
	@$(BENCH_DIR)/bin/horvik-bench --targets $(BENCH_DIR)/bench-core.txt $(BENCH_DIR)/bench-qt.txt

# Fuzzes the database reader, then the journal file and settings readers, with clang's libFuzzer for
# FUZZ_SECONDS each, starting from the committed corpora.
FUZZ_SECONDS ?= 120
fuzz: deps
	HORVIK_WANT_FUZZ=1 ./tools/install-deps.sh
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORVIK_FUZZ=ON \
		-DHORVIK_SANITIZE=ON -DHORVIK_WITH_QT=OFF -DHORVIK_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target horvik-fuzz-reader horvik-fuzz-journal
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/corpus-journal
	cp tests/fuzz/corpus/* $(FUZZ_DIR)/corpus/ && cp tests/fuzz/corpus-journal/* $(FUZZ_DIR)/corpus-journal/
	$(FUZZ_DIR)/bin/horvik-fuzz-reader $(FUZZ_DIR)/corpus tests/fuzz/corpus -max_total_time=$(FUZZ_SECONDS) \
		-print_final_stats=1
	$(FUZZ_DIR)/bin/horvik-fuzz-journal $(FUZZ_DIR)/corpus-journal tests/fuzz/corpus-journal \
		-max_total_time=$(FUZZ_SECONDS) -print_final_stats=1

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR) $(BENCH_DIR) $(FUZZ_DIR)
