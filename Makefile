# Two commands on a fresh Debian machine:
#   make run    installs what is missing, builds and starts Velora on the sample script
#   make test   installs what is missing, builds and runs the whole test suite
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES = cmake make g++ qt6-base-dev fonts-liberation2 fonts-dejavu-core libbenchmark-dev \
           xvfb xauth x11-apps xdotool clang libclang-rt-14-dev clang-format

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build test run bench format-check clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    $(SUDO) apt-get update && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Only the program, not the tests and benchmarks.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target velora
	./$(BUILD)/shell/velora data/sample.txt

bench: build
	./$(BUILD)/bench/velora_bench

# Every tracked C++ source in the style of .clang-format.
format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD)
