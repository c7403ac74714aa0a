# Thin wrapper over scripts/.
.PHONY: all build test bench soak fuzz fuzz-long demo demo-gui deps clean package windows

all: build

deps:
	scripts/install-deps.sh

build: deps
	scripts/build.sh plain

test:
	scripts/test.sh

bench: deps
	scripts/build.sh plain
	scripts/build.sh plain benchmarks
	scripts/bench.sh
	scripts/bench-windows.sh

# The station's soak run, not part of make test: SOAK_CYCLES station cycles
# (1000 unless given) plugged and pulled by a script: make soak SOAK_CYCLES=200
soak: deps
	scripts/build.sh plain talyn talyn-sim
	SOAK_CYCLES=$(or $(SOAK_CYCLES),1000) scripts/station-soak.sh

# The Debian package of the plain build: build/talyn-flasher_VERSION_ARCH.deb
package: deps
	scripts/build.sh plain
	cd build && cpack

# The Windows programs, their installer and zip: build-windows/ (see README, Windows).
windows:
	scripts/build-windows.sh

fuzz: deps
	scripts/fuzz.sh

# Every harness for FUZZ_SECONDS seconds each (an hour unless given), or for
# FUZZ_RUNS inputs each: make fuzz-long FUZZ_SECONDS=600
fuzz-long: deps
	FUZZ_SECONDS=$(or $(FUZZ_SECONDS),3600) scripts/fuzz.sh

demo:
	scripts/demo.sh

demo-gui:
	scripts/demo.sh --gui

clean:
	rm -rf build build-asan build-fuzz build-windows
