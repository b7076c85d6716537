# The two commands of the project: `make demo` and `make test`. Each installs the Debian packages
# it needs when they are missing, configures and builds with CMake, then runs.

# The builds print what they do, not which folder each sub-make enters and leaves.
MAKEFLAGS += --no-print-directory

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-qpa-plugins qt6-tools-dev qt6-l10n-tools chromium poppler-utils \
            fonts-liberation2 fonts-dejavu-core xvfb xauth libxtst-dev weston qt6-wayland \
            at-spi2-core python3-pyatspi dbus-daemon libxkbcommon-dev

.PHONY: all deps build test test-sanitize soak demo bench fuzz fuzz-replay package format clean

all: build

deps:
	@scripts/install-deps.sh $(PACKAGES)

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of their own.
SANITIZE_CONFIGURE = cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DTALLYBOARD_SANITIZE=ON $(CMAKE_FLAGS)
test-sanitize: deps
	$(SANITIZE_CONFIGURE)
	cmake --build $(SANITIZE_DIR) -j$(JOBS)
	# A leak report whose whole stack lies inside QtCore (a one-frame stack: Qt keeps no frame pointers)
	# has come once in many loaded runs and never again; a test gets a second run before it fails.
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j$(JOBS) --repeat until-pass:2

# The soak run (soak/): SOAK_STEPS random script steps of the reference host on the largest course,
# in the sanitizer build; it fails on a sanitizer report, an exit status other than 0, or a resident
# size that moved more than 10 % after the first 1,000 steps.
SOAK_STEPS ?= 10000
soak: deps
	$(SANITIZE_CONFIGURE)
	cmake --build $(SANITIZE_DIR) -j$(JOBS) --target tallyboard-host tallyboard-soak
	soak/run.sh $(SANITIZE_DIR) $(SOAK_STEPS)

# The benchmarks (bench/), built with the rest in the normal build folder; BENCH_ARGS adds options,
# for example BENCH_ARGS=--benchmark_filter=UnitClick.
BENCH_PACKAGES := $(PACKAGES) libbenchmark-dev hyperfine
BENCH_ARGS ?=
bench:
	@scripts/install-deps.sh $(BENCH_PACKAGES)
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS) --target tallyboard-bench
	cmake --build $(BUILD_DIR) -j$(JOBS) --target tallyboard-floor tallyboard-host tallyboard-soak
	$(BUILD_DIR)/bin/tallyboard-bench --benchmark_counters_tabular=true $(BENCH_ARGS)
	bench/startup.sh $(BUILD_DIR)

# The libFuzzer targets (fuzz/), built with clang in their own folder, each run for FUZZ_SECONDS on a
# scratch copy of its corpus.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
FUZZ_PACKAGES := $(PACKAGES) clang libclang-rt-14-dev
fuzz:
	@scripts/install-deps.sh $(FUZZ_PACKAGES)
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DTALLYBOARD_FUZZ=ON \
	  -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j$(JOBS)
	fuzz/run.sh $(abspath $(FUZZ_DIR)) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# One input of a fuzz target replayed, for a finding: FUZZ_TARGET=skin INPUT=FILE.
fuzz-replay:
	cd $(FUZZ_DIR) && QT_QPA_PLATFORM=offscreen bin/fuzz_$(FUZZ_TARGET) $(abspath $(INPUT))

# The Debian packages libtallyboard-interfaces0, libtallyboard-dev and tallyboard, built for the
# prefix /usr in their own folder, then unpacked into a scratch root and checked.
PACKAGE_DIR ?= build-package
PACKAGE_PACKAGES := $(PACKAGES) dpkg-dev file help2man lintian
package:
	@scripts/install-deps.sh $(PACKAGE_PACKAGES)
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
	  $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_DIR) -j$(JOBS)
	rm -f $(PACKAGE_DIR)/*.deb
	cd $(PACKAGE_DIR) && cpack -G DEB
	packaging/check-packages.sh $(PACKAGE_DIR)

# The reference host on the sample installation; without a display it writes tallyboard.png and a
# summary into the build folder and exits.
demo: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS) --target tallyboard-host
	cd $(BUILD_DIR) && ./bin/tallyboard-host

format:
	find interfaces src tests -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(PACKAGE_DIR)
