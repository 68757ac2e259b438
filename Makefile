# make run   builds the program and starts it in run/, which holds its data.
# make test  builds everything and runs every test.
# make install, make uninstall, make deb: see "Install" in README.md.
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps build run test test-sanitize bench format clean install uninstall deb

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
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

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON
	cmake --build build-bench -j$(JOBS)

format:
	clang-format -i $$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'bench/*.cpp')

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-bench
