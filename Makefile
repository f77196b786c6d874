# Two entry points: `make run` (the reference host on the demo database) and `make test` (every test).
# Both install what is missing, configure and build first. `make package` makes the Debian packages from
# the run build (build/run/packages); `make test` makes them too and checks them.

SHELL := /bin/bash
JOBS ?= $(shell nproc)
RUN_DIR := build/run
TEST_DIR := build/test
BENCH_DIR := build/bench
# make fuzz: how long the fuzzer runs, at most how many inputs (-1: no limit), with which sanitizers and
# how long an input may grow (AddressSanitizer and long inputs cost most of the speed: long runs may go
# with `FUZZ_SANITIZE=undefined FUZZ_MAX_LEN=512`).
FUZZ_SECONDS ?= 300
FUZZ_RUNS ?= -1
FUZZ_SANITIZE ?= address,undefined
FUZZ_MAX_LEN ?= 2048
# make soak: how long the commission windows are driven at random on each engine, and the steps of a seed.
SOAK_SECONDS ?= 3600
SOAK_STEPS ?= 500
comma := ,
FUZZ_DIR := $(if $(filter address$(comma)undefined,$(FUZZ_SANITIZE)),build/fuzz,build/fuzz-$(subst $(comma),-,$(FUZZ_SANITIZE)))
CMAKE_COMMON := -G Ninja -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

.PHONY: deps deps-run run test package bench load fuzz soak format clean

deps:
	@bash scripts/install-deps.sh

# Only what building and starting the host needs: a first `make run` on a new machine waits for no test tools.
deps-run:
	@bash scripts/install-deps.sh run

# Installed under /usr (as the packages are): the host looks for its plug-in where Debian keeps libraries.
# Built for a quick first build: a unity build without precompiled headers (a target's sources are batches
# already), line tables for backtraces instead of full debug information, no tests.
RUN_CONFIG := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DTALVO_TESTS=OFF -DTALVO_UNITY=ON \
  -DTALVO_PCH=OFF '-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG'

# Configured again when this file changes, so an older run build takes the settings above.
$(RUN_DIR)/build.ninja: Makefile | deps-run
	cmake -S . -B $(RUN_DIR) $(CMAKE_COMMON) $(RUN_CONFIG)
	@touch $@

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DTALVO_SANITIZE=ON

$(FUZZ_DIR)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_FUZZ=ON \
	  -DTALVO_FUZZ_SANITIZE=$(FUZZ_SANITIZE) -DTALVO_TESTS=OFF

$(BENCH_DIR)/build.ninja: | deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DTALVO_BENCH=ON

# `make run` and `make bench` build only the programs they start; `make test` builds everything.
run: deps-run $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS) --target talvo-host talvo-sql
	@bash scripts/run.sh $(RUN_DIR)

# What the packages hold, from the run build (stripped by CPack), then the packages themselves.
package: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS) --target talvo talvo-host talvo-sql talvo_package_docs
	cd $(RUN_DIR) && cpack -G DEB
	@ls -1 $(RUN_DIR)/packages/*.deb

# The packages first: tests/packaging checks them.
test: deps package $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The random window runs of `make test` (tests/faults/run-random.sh), for SOAK_SECONDS on both engines.
soak: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS) --target talvo-host talvo talvo-sql
	@bash tests/faults/soak.sh $(TEST_DIR) $(SOAK_SECONDS) $(SOAK_STEPS)

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) -j $(JOBS) --target talvo_benchmarks
	@bash scripts/bench.sh $(BENCH_DIR)

# Many desktops on one server (tests/load): the release build of the host, a throwaway cluster, 1 and 50
# desktops in one run; prints each action's times, the round trips and the checks, and fails on a failed check.
load: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS) --target talvo-host talvo talvo-sql
	@bash scripts/load.sh $(RUN_DIR)

# The dialect layer's fuzzer, niced, on the seed corpus and the regression inputs; what it learns stays in
# $(FUZZ_DIR)/corpus, what it finds lands in $(FUZZ_DIR)/ as crash-* files.
fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target talvo-sql-fuzzer
	mkdir -p $(FUZZ_DIR)/corpus
	ASAN_OPTIONS=malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16 \
	  QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=America/Sao_Paulo nice \
	  $(FUZZ_DIR)/bin/talvo-sql-fuzzer -max_total_time=$(FUZZ_SECONDS) -runs=$(FUZZ_RUNS) -max_len=$(FUZZ_MAX_LEN) \
	  -timeout=20 -detect_leaks=0 -entropic=0 -dict=fuzz/sql.dict -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/ \
	  $(FUZZ_DIR)/corpus fuzz/corpus fuzz/regressions

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build out
