# make run  — install what is missing, build, start the game
# make test — install what is missing, build, run every test
# make web  — the browser build in build-web/ (quillo.html + data); make web-run serves it on 127.0.0.1,
#             make web-test plays the first level in headless Chromium
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DWERROR=ON
endif

PACKAGES := cmake make g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libgtest-dev libgmock-dev \
  libbenchmark-dev librsvg2-bin python3

.PHONY: deps configure build run test bench fuzz clean web-deps web web-run web-test

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "Missing packages. Run:"; echo "  sudo apt-get install -y $$missing"; exit 1; \
	  fi; \
	fi

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/quillo $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	for b in $(BUILD)/bench_*; do $$b; done

# make fuzz [FUZZ_SECONDS=600] — builds tests/fuzz with clang, ASan and UBSan in build-fuzz/ and runs each
# target for FUZZ_SECONDS, seeded with the shipped files; crashes land in build-fuzz/crashes/<target>/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DQUILLO_FUZZ=ON -DBUILD_TESTING=OFF -DQUILLO_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo $(filter-out -DWERROR=ON,$(CMAKE_FLAGS))
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_template_loader fuzz_settings_merge fuzz_remote_values fuzz_driver_script
	tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)

# The browser build: emscripten and Chromium from the distribution, the libraries built once from the
# distribution's sources into WEB_CACHE (outside the tree), the art and sounds baked by the desktop build.
WEB_BUILD ?= build-web
WEB_CACHE ?= $(HOME)/.cache/quillo-web
WEB_PORT ?= 8080
WEB_CMAKE_FLAGS ?=
WEB_PACKAGES := emscripten chromium dpkg-dev patch bzip2 xz-utils tcl nodejs python3 cmake make
export NODE_PATH := /usr/share/nodejs

web-deps:
	@missing=$$(for p in $(WEB_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "Missing packages. Run:"; echo "  sudo apt-get install -y $$missing"; exit 1; \
	  fi; \
	fi

web: web-deps configure
	cmake --build $(BUILD) -j $(JOBS) --target quillo_art quillo_sounds
	JOBS=$(JOBS) web/build_libs.sh $(WEB_CACHE)
	emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_PREFIX_PATH=$(WEB_CACHE)/prefix \
	  -DCMAKE_FIND_ROOT_PATH=$(WEB_CACHE)/prefix -DQUILLO_NATIVE_BUILD=$(abspath $(BUILD)) $(WEB_CMAKE_FLAGS)
	cmake --build $(WEB_BUILD) -j $(JOBS)
	@ls -l $(WEB_BUILD)/quillo.html $(WEB_BUILD)/quillo.js $(WEB_BUILD)/quillo.wasm $(WEB_BUILD)/quillo.data

web-run: web
	python3 web/serve.py $(WEB_BUILD) $(WEB_PORT)

web-test: web
	python3 web/web_test.py $(WEB_BUILD)
