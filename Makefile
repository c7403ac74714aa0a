# Thin wrapper over scripts/.
.PHONY: all build test bench fuzz demo demo-gui deps clean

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

fuzz: deps
	scripts/fuzz.sh

demo:
	scripts/demo.sh

demo-gui:
	scripts/demo.sh --gui

clean:
	rm -rf build build-asan build-fuzz
