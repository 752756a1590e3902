# Two commands set up a fresh Debian machine and do the rest:
#   make run    install what is missing, configure, build, start Zelk
#   make test   the same set-up, then every test through CTest
# and a few more:
#   make bench                      every benchmark, one table
#   make install PREFIX=/opt/quarvel  the kit as a library (headers, libraries,
#                                   resources, CMake package) for other programs
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# A compiler cache speeds up rebuilds in several trees when one is installed.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE)
endif

PACKAGES = wine wine64 g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 \
           cmake make xvfb xauth x11-utils xdotool imagemagick googletest fonts-wine fonts-liberation \
           fonts-vlgothic python3

PREFIX ?= $(CURDIR)/install

.PHONY: run test deps configure build clean bench install

deps:
	@missing=0; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing=1; \
	done; \
	if [ $$missing = 1 ]; then \
	  echo "Installing build and test tools..."; \
	  SUDO=; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $(PACKAGES) >/dev/null; \
	fi

configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake $(CMAKE_FLAGS); \
	else cmake -S . -B $(BUILD) >/dev/null; fi

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: configure
	cmake --build $(BUILD) -j$(JOBS) --target Zelk
	@tools/run-zelk $(BUILD)

test: build
	tools/run-tests $(BUILD)

bench: configure
	cmake --build $(BUILD) -j$(JOBS) --target bench
	tools/winrun --session $(BUILD) tools/bench-table $(BUILD)

install: configure
	cmake --build $(BUILD) -j$(JOBS) --target kit
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
