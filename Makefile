# Thin wrapper over scripts/.
.PHONY: all build test bench fuzz demo demo-gui deps clean package

all: build

deps:
	scripts/install-deps.sh

build: deps
	scripts/build.sh plain

test:
	scripts/test.sh

bench: deps
	scripts/build.sh plain
	scripts/bench.sh

# The Debian package of the plain build: build/talyn-flasher_VERSION_ARCH.deb
package: deps
	scripts/build.sh plain
	cd build && cpack

fuzz: deps
	scripts/fuzz.sh

demo:
	scripts/demo.sh

demo-gui:
	scripts/demo.sh --gui

clean:
	rm -rf build build-asan build-fuzz
