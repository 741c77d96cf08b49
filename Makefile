# Thin wrapper over CMake: deps, build, run, test, install, package.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Where make install puts the game; DESTDIR (from the environment or the command line) is
# prepended as usual for staged installs.
PREFIX ?= /usr/local

# The desktop tests: an X server, two window managers, keys through XTest, the accessibility
# bus and its Python bindings, a D-Bus session, the Orca screen reader with a speech synthesiser,
# and screenshots; and a Wayland compositor to try the game under.
DESKTOP_PACKAGES := xvfb openbox xfwm4 xdotool x11-utils dbus dbus-x11 at-spi2-core \
            python3-pyatspi python3-gi orca speech-dispatcher speech-dispatcher-espeak-ng \
            imagemagick weston qt6-wayland xwayland

# Debian packages that the build, the game and the tests need. The desktop list above comes
# first: := takes a variable's value as it is at this line.
PACKAGES := g++ make cmake pkg-config qt6-base-dev libsdl2-mixer-dev libfontconfig-dev \
            timgm6mb-soundfont fonts-liberation2 libbenchmark-dev libxcb-damage0-dev \
            python3 python3-mido desktop-file-utils appstream dpkg-dev libqt6sql6-sqlite libqt6sql6-psql \
            libpq-dev qt6-translations-l10n \
            postgresql pgbouncer \
            $(DESKTOP_PACKAGES)

.PHONY: all deps fuzz-deps install-packages build run test install package sanitize fuzz clean

# The fuzz targets also need clang and its runtimes (libFuzzer and the sanitizers).
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev

SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_TARGETS := scoretable helpfile effect numbertext scorestore picture
FUZZ_SECONDS ?= 60

# Leaks inside the system libraries (fontconfig, the audio drivers) are listed there, by name.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

all: build

deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES)"

fuzz-deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(FUZZ_PACKAGES)"

install-packages:
	@missing=""; \
	for p in $(WANTED); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "Missing packages:$$missing"; \
	    echo "Install them with: sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR) && ./kwaffels

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

package: build
	cmake --build $(BUILD_DIR) --target package

# The whole suite with the address and undefined-behaviour sanitizers, in its own folder.
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKWAFFELS_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Builds the fuzz targets with clang and libFuzzer and runs each for FUZZ_SECONDS, starting
# from the seeds in tests/fuzz/corpus/<target>; new inputs and findings stay in FUZZ_DIR.
fuzz: deps fuzz-deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DKWAFFELS_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/findings/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  $(SANITIZER_ENV) $(FUZZ_DIR)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) \
	    -max_len=8192 -rss_limit_mb=2048 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/findings/$$t/ \
	    $(FUZZ_DIR)/corpus/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
