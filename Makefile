# make run   builds the program and starts it in run/, which holds its data.
# make test  builds everything and runs every test.
# make install, make uninstall, make deb: see "Install" in README.md.
BUILD ?= build
SAN_BUILD ?= build-sanitize
CLANG_BUILD ?= build-clang
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps build run test test-sanitize test-clang test-tsan bench format check-format check-complexity clean install uninstall deb

all: build

# What installs the packages (the build's own test puts a stand-in here).
DEPS ?= ./scripts/install-deps.sh

deps:
	@$(DEPS)

# Configuring looks for the packages: even under -j it waits until they are
# in (order-only, so the cache is not made again after every deps run).
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@mkdir -p run
	@cp -u data/* run/
	cd run && ../$(BUILD)/velmora

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# DESTDIR (from the command line or the environment) is put in front of
# every installed path, as packagers expect.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

# The Debian package in $(BUILD)/package/, then a look at what it holds.
deb: build
	cd $(BUILD) && cpack -G DEB
	./scripts/check-deb.sh $(BUILD)

test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

# The same build and tests with clang, its warnings errors as well.
test-clang: deps
	CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(CLANG_BUILD) -j$(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j$(JOBS)

# The audio queue's tests alone under ThreadSanitizer.
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_TSAN=ON
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target velmora_audio_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON
	cmake --build build-bench -j$(JOBS)

format:
	clang-format -i $$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' \
	  'tools/*.h' 'bench/*.cpp' 'bench/*.h')

check-format:
	@./scripts/check-format.sh

# Functions over the cognitive complexity limit, from the build's compile
# commands.
check-complexity: build
	@./scripts/check-complexity.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(CLANG_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) build-bench

# make fuzz  builds the fuzz targets with clang and runs each for
#            FUZZ_SECONDS on a copy of its corpus.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets
	./scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
