#!/usr/bin/env bash
# Builds the game's libraries for the browser from the distribution's own
# source packages, once, into a cache folder outside the source tree:
#   web/build_libs.sh [CACHE_DIR]   (default $QUILLO_WEB_CACHE or ~/.cache/quillo-web)
# The prefix lands in CACHE_DIR/prefix; a finished build leaves CACHE_DIR/prefix/.complete
# and the next run returns at once.
set -euo pipefail

CACHE=${1:-${QUILLO_WEB_CACHE:-$HOME/.cache/quillo-web}}
SRC=$CACHE/src
PREFIX=$CACHE/prefix
JOBS=${JOBS:-$(nproc)}
STAMP=$PREFIX/.complete
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

if [ -f "$STAMP" ]; then
  echo "web libraries: up to date in $PREFIX"
  exit 0
fi

PACKAGES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d sqlite3 freetype libpng1.6 zlib brotli)

fetch_sources() {
  mkdir -p "$SRC"
  local missing=()
  for p in "${PACKAGES[@]}"; do
    [ -f "$SRC/.got-$p" ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # Source entries for the main archive only, taken from the binary entries
  # already configured (the security archive serves no sources), and removed
  # again afterwards so the machine's package lists stay as they were.
  local list=/etc/apt/sources.list.d/quillo-web-src.sources
  if [ "$(id -u)" != 0 ]; then
    echo "web libraries: fetching sources needs root (apt-get source); run as root once" >&2
    exit 1
  fi
  local uri suites
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    suites=$(awk -v u="$uri" '/^URIs:/ {cur=$2} /^Suites:/ && cur==u {sub(/^Suites: */,""); print; exit}' \
      /etc/apt/sources.list.d/debian.sources)
  else
    uri=$(awk '$1=="deb" && $0 !~ /security/ {for(i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' \
      /etc/apt/sources.list)
    suites=$(. /etc/os-release && echo "$VERSION_CODENAME")
  fi
  if [ -z "$uri" ]; then
    echo "web libraries: no main archive entry found in the apt sources" >&2
    exit 1
  fi
  trap 'rm -f '"$list"'; apt-get update -qq || true' EXIT
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suites" >"$list"
  apt-get update -qq
  (cd "$SRC" && for p in "${missing[@]}"; do
    apt-get source -qq "$p" && touch ".got-$p"
  done)
  rm -f "$list"
  trap - EXIT
  apt-get update -qq || true
}

# The unpacked folder of one source package (name-version).
srcdir() {
  local d
  d=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | sort | tail -1)
  [ -n "$d" ] || { echo "web libraries: no sources for $1 in $SRC" >&2; exit 1; }
  echo "$d"
}

cmake_lib() {  # name source-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  echo "web libraries: building $name"
  rm -rf "$CACHE/build/$name"
  emcmake cmake -S "$dir" -B "$CACHE/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$CACHE/build/$name.log" 2>&1 ||
    { tail -30 "$CACHE/build/$name.log"; exit 1; }
  cmake --build "$CACHE/build/$name" -j "$JOBS" >>"$CACHE/build/$name.log" 2>&1 ||
    { tail -30 "$CACHE/build/$name.log"; exit 1; }
  cmake --install "$CACHE/build/$name" >>"$CACHE/build/$name.log" 2>&1 ||
    { tail -30 "$CACHE/build/$name.log"; exit 1; }
}

fetch_sources
mkdir -p "$PREFIX/lib" "$PREFIX/include" "$CACHE/build"

# zlib: its CMake wants a Windows resource file the source package leaves out.
echo "web libraries: building zlib"
z=$(srcdir zlib)
(cd "$z" && emconfigure ./configure --static --prefix="$PREFIX" >"$CACHE/build/zlib.log" 2>&1 &&
  emmake make -j "$JOBS" libz.a >>"$CACHE/build/zlib.log" 2>&1 &&
  emmake make install >>"$CACHE/build/zlib.log" 2>&1) || { tail -30 "$CACHE/build/zlib.log"; exit 1; }

cmake_lib libpng "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$PREFIX"

# brotli installs no static libraries: FreeType needs the decoder to read .woff2.
b=$(srcdir brotli)
cmake_lib brotli "$b" -DBROTLI_DISABLE_TESTS=ON
cp -r "$b/c/include/brotli" "$PREFIX/include/"
emar rcs "$PREFIX/lib/libbrotli-web.a"
(cd "$CACHE/build/brotli" && mkdir -p merge && cd merge && rm -f ./*.o &&
  emar x ../libbrotlicommon-static.a && emar x ../libbrotlidec-static.a && emar rcs "$PREFIX/lib/libbrotli-web.a" ./*.o)

cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_REQUIRE_BROTLI=ON -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DBROTLIDEC_INCLUDE_DIRS="$PREFIX/include" -DBROTLIDEC_LIBRARIES="$PREFIX/lib/libbrotli-web.a" \
  -DZLIB_ROOT="$PREFIX"

cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF

cmake_lib sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DZLIB_ROOT="$PREFIX"

cmake_lib sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"

cmake_lib sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF

cmake_lib box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# SQLite from its amalgamation; the browser has no shared objects to load.
echo "web libraries: building sqlite3"
s=$(srcdir sqlite3)
(cd "$s" && { [ -f sqlite3.c ] || { ./configure >"$CACHE/build/sqlite3.log" 2>&1 &&
  make sqlite3.c >>"$CACHE/build/sqlite3.log" 2>&1; }; } &&
  emcc -O2 -c sqlite3.c -o "$CACHE/build/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 &&
  rm -f "$PREFIX/lib/libsqlite3.a" && emar rcs "$PREFIX/lib/libsqlite3.a" "$CACHE/build/sqlite3.o" &&
  cp sqlite3.h sqlite3ext.h "$PREFIX/include/") || { tail -30 "$CACHE/build/sqlite3.log"; exit 1; }

# nlohmann/json is headers only: the desktop package's copy serves both builds.
mkdir -p "$PREFIX/include/nlohmann" "$PREFIX/share/cmake/nlohmann_json"
cp -r /usr/include/nlohmann/. "$PREFIX/include/nlohmann/"
cp -r /usr/share/cmake/nlohmann_json/. "$PREFIX/share/cmake/nlohmann_json/"

touch "$STAMP"
echo "web libraries: done in $PREFIX"
