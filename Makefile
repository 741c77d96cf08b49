# Thin wrapper over CMake: deps, build, run, test, install, package.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Where make install puts the game; DESTDIR (from the environment or the command line) is
# prepended as usual for staged installs.
PREFIX ?= /usr/local

# Debian packages that the build, the game and the tests need.
PACKAGES := g++ make cmake pkg-config qt6-base-dev libsdl2-mixer-dev \
            timgm6mb-soundfont fonts-liberation2 libbenchmark-dev \
            python3 desktop-file-utils appstream dpkg-dev

.PHONY: all deps build run test install package clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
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

clean:
	rm -rf $(BUILD_DIR)
