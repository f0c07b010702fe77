#!/usr/bin/env bash
# Builds the game for browsers (phones) into build/web/: index.html, lanefire.js, lanefire.wasm,
# lanefire.data (the packed assets), the manifest, the icons and the service worker.
#
#   scripts/web.sh            set up, build the libraries once (cached), build build/web/
#   scripts/web.sh --serve    the same, then serve build/web on http://127.0.0.1:8080/
#   scripts/web.sh --port N   serve on another port (with --serve)
#   scripts/web.sh --deps     only set up and build the libraries
#
# Everything comes from Debian: its emscripten, and SDL2, SDL2_ttf, SDL2_image, freetype, zlib,
# fmt, nlohmann-json, aubio and SoundTouch from Debian's own source packages (apt-get source), compiled with
# emcmake/emconfigure into build/web-deps/ (kept between runs; delete it to rebuild them).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$root/build/web-deps"
prefix="$deps/prefix"
serve=0
port=8080
deps_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --deps) deps_only=1 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port wants a number, not '$port'" >&2; exit 2 ;; esac

jobs="${LANEFIRE_JOBS:-6}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# --- Debian packages -------------------------------------------------------------------------
"$root/scripts/setup.sh" --web

# The optimizer's JavaScript passes need acorn, which Debian keeps here.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# Emscripten's system libraries (libc, libc++ with and without exceptions, SDL's GL and audio
# glue...) come prebuilt in Debian's package, in a frozen cache that holds every variant this build
# links: nothing is built or copied for them. (A flag that needs a variant not in it stops the link
# with "FROZEN_CACHE is set, but cache file is missing".)
export EM_CACHE=/usr/share/emscripten/cache
# pkg-config looks only at the libraries built here: the machine's own (x86-64) ones must not be
# found by the browser build.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
unset PKG_CONFIG_PATH

# --- Source packages -------------------------------------------------------------------------
# apt-get source needs deb-src lines: the same archive and suites as the binary ones.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/lanefire-deb-src.sources
  if [ -f "$list" ] || [ -f "${list%.sources}.list" ]; then return; fi
  echo "web.sh: adding Debian source lines ($list)"
  local sources=/etc/apt/sources.list.d/debian.sources
  # The main archive's stanzas again with Types: deb-src (the security archive's mirror may not
  # carry sources; the suite's own versions build the same libraries).
  if [ -f "$sources" ]; then
    awk -v RS= -v ORS='\n\n' '!/debian-security/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$sources" |
      "${sudo_cmd[@]}" tee "$list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | grep -v debian-security | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee "${list%.sources}.list" >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
}

# fetch <source package>: unpacks its Debian source (patches applied) under $deps/src/<package>/.
fetch() {
  local pkg="$1" dir="$deps/src/$1"
  if [ -f "$dir/.unpacked" ]; then return; fi
  mkdir -p "$deps"
  (flock 9 && ensure_deb_src) 9>"$deps/.deb-src.lock" # the chains below fetch side by side
  rm -rf "$dir"
  mkdir -p "$dir"
  # A mirror that serves a package's upstream tarball but not its Debian part (or signature) fails
  # the whole command; the upstream tarball alone is then unpacked (aubio's Debian patches touch
  # only its build files and Python module, which are not used here).
  if ! (cd "$dir" && apt-get source -qq "$pkg" >/dev/null 2>"$dir/fetch.log"); then
    local orig
    orig="$(find "$dir" -maxdepth 1 -name '*.orig.tar.*' ! -name '*.asc' | head -n 1)"
    if [ -z "$orig" ]; then
      cat "$dir/fetch.log" >&2
      echo "web.sh: apt-get source $pkg failed" >&2
      exit 1
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
    tar -xf "$orig" -C "$dir"
  fi
  touch "$dir/.unpacked"
}
# srcdir <source package>: the unpacked tree.
srcdir() {
  find "$deps/src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# --- Third-party libraries (cached) ----------------------------------------------------------
# C++ libraries throw like the game does (it catches exceptions), so they are built with them,
# WebAssembly's own kind, as the game is (web/WebBuild.cmake).
emflags="-O2"
emcxxflags="-O2 -fwasm-exceptions"
cmake_lib() { # cmake_lib <name> <source dir> [cmake options...]
  local name="$1" src="$2"; shift 2
  local out="$deps/build/$name"
  emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$emflags" -DCMAKE_CXX_FLAGS="$emcxxflags" -DBUILD_SHARED_LIBS=OFF "$@" >"$out.log" 2>&1 ||
    { tail -n 30 "$out.log"; echo "web.sh: configuring $name failed (log: $out.log)" >&2; exit 1; }
  cmake --build "$out" -j "$jobs" >>"$out.log" 2>&1 && cmake --install "$out" >>"$out.log" 2>&1 ||
    { tail -n 30 "$out.log"; echo "web.sh: building $name failed (log: $out.log)" >&2; exit 1; }
}

# What a library's build depends on beyond its source and the options below: the C++ ones are
# built again when the C++ flags change (the C ones do not throw and keep an empty key).
stamp_key() {
  case "$1" in
    fmt | soundtouch) echo "$emcxxflags" ;;
    *) echo "" ;;
  esac
}

build_lib() { # build_lib <name>: builds it unless its stamp says it is done
  local name="$1" stamp="$deps/stamps/$1"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(stamp_key "$name")" ]; then return; fi
  mkdir -p "$deps/stamps" "$deps/build" "$prefix"
  local t0=$SECONDS
  echo "web.sh: building $name for the web"
  case "$name" in
    zlib)
      fetch zlib
      local src; src="$(srcdir zlib)"
      # Its CMake list wants a Windows resource file; the plain configure script is fine.
      rm -rf "$deps/build/zlib" && cp -r "$src" "$deps/build/zlib"
      (cd "$deps/build/zlib" && CFLAGS="$emflags" emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j "$jobs" libz.a && emmake make install) >"$deps/build/zlib.log" 2>&1 ||
        { tail -n 30 "$deps/build/zlib.log"; echo "web.sh: building zlib failed" >&2; exit 1; }
      ;;
    freetype)
      fetch freetype
      cmake_lib freetype "$(srcdir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
      ;;
    sdl2)
      fetch libsdl2
      # Its configure's few hundred questions to the compiler are answered from web/sdl2-checks.cmake
      # when that file was made for this SDL and this emscripten (its first line says which).
      local known=() versions
      versions="# for $(basename "$(ls "$deps"/src/libsdl2/*.dsc)" .dsc) emscripten $(dpkg-query -W -f='${Version}' emscripten)"
      if [ "$(head -n 1 "$root/web/sdl2-checks.cmake")" = "$versions" ]; then
        known=(-C "$root/web/sdl2-checks.cmake")
      else
        echo "web.sh: web/sdl2-checks.cmake is for other versions (${versions#\# for }); SDL's configure asks itself (slow)"
      fi
      cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
        -DSDL_THREADS=OFF "${known[@]}"
      ;;
    sdl2_ttf)
      fetch libsdl2-ttf
      cmake_lib sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF
      ;;
    sdl2_image)
      fetch libsdl2-image
      cmake_lib sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
      ;;
    fmt)
      fetch fmtlib
      cmake_lib fmt "$(srcdir fmtlib)" -DFMT_DOC=OFF -DFMT_TEST=OFF
      ;;
    json)
      fetch nlohmann-json3
      cmake_lib json "$(srcdir nlohmann-json3)" -DJSON_BuildTests=OFF
      ;;
    aubio)
      # Onsets and beats for charting plain audio: its C sources alone (its own FFT, no fftw, no
      # file readers), compiled straight into a static library; its waf build is not needed.
      fetch aubio
      local src out="$deps/build/aubio"; src="$(srcdir aubio)"
      rm -rf "$out" && mkdir -p "$out" "$prefix/lib/pkgconfig"
      (cd "$src/src" && find . -name '*.c' ! -name '*apple*' ! -name 'source_avcodec.c' | sed 's|^\./||' |
        xargs -P "$jobs" -I{} sh -c 'mkdir -p "$(dirname "$0/$1")" && emcc $2 -I. -DHAVE_STDLIB_H=1 \
          -DHAVE_STDIO_H=1 -DHAVE_MATH_H=1 -DHAVE_STRING_H=1 -DHAVE_ERRNO_H=1 -DHAVE_LIMITS_H=1 \
          -DHAVE_STDARG_H=1 -DHAVE_C99_VARARGS_MACROS=1 -DHAVE_WAVREAD=1 -DHAVE_WAVWRITE=1 \
          -c "$1" -o "$0/${1%.c}.o"' "$out" {} "$emflags" &&
        emar rcs "$out/libaubio.a" $(find "$out" -name '*.o') &&
        rm -rf "$prefix/include/aubio" && mkdir -p "$prefix/include/aubio" &&
        find . -name '*.h' ! -name '*priv*' -exec cp --parents {} "$prefix/include/aubio/" \; &&
        cp "$out/libaubio.a" "$prefix/lib/") >"$out.log" 2>&1 ||
        { tail -n 30 "$out.log"; echo "web.sh: building aubio failed (log: $out.log)" >&2; exit 1; }
      # The prefix from the file's own place, so that a copied build/web-deps still finds its files.
      printf 'prefix=${pcfiledir}/../..\nName: aubio\nDescription: aubio for the web\nVersion: %s\nLibs: -L${prefix}/lib -laubio\nCflags: -I${prefix}/include\n' \
        "$(cat "$src/VERSION" | sed -n 's/^AUBIO_MAJOR_VERSION=//p')" >"$prefix/lib/pkgconfig/aubio.pc"
      ;;
    soundtouch)
      # Practice speeds: the time-stretcher of the browser build (float samples, no SIMD). Its
      # CMake list asks for -Ofast, which this emscripten refuses: its few sources are compiled here.
      fetch soundtouch
      local src out="$deps/build/soundtouch"; src="$(srcdir soundtouch)"
      rm -rf "$out" && mkdir -p "$out" "$prefix/lib/pkgconfig" "$prefix/include/soundtouch"
      (cd "$src/source/SoundTouch" && ls *.cpp | grep -v -e '^mmx_' -e '^sse_' -e '^BPMDetect' -e '^PeakFinder' |
        xargs -P "$jobs" -I{} sh -c 'em++ $1 -DSOUNDTOUCH_FLOAT_SAMPLES=1 -DSOUNDTOUCH_DISABLE_X86_OPTIMIZATIONS=1 \
          -I../../include -c "$2" -o "$0/${2%.cpp}.o"' "$out" "$emcxxflags" {} &&
        emar rcs "$out/libSoundTouch.a" "$out"/*.o && cp "$out/libSoundTouch.a" "$prefix/lib/" &&
        cp "$src"/include/*.h "$prefix/include/soundtouch/") >"$out.log" 2>&1 ||
        { tail -n 30 "$out.log"; echo "web.sh: building soundtouch failed (log: $out.log)" >&2; exit 1; }
      printf 'prefix=${pcfiledir}/../..\nName: soundtouch\nDescription: SoundTouch for the web\nVersion: 2\nLibs: -L${prefix}/lib -lSoundTouch\nCflags: -I${prefix}/include/soundtouch -DSOUNDTOUCH_FLOAT_SAMPLES=1\n' \
        >"$prefix/lib/pkgconfig/soundtouch.pc"
      ;;
  esac
  stamp_key "$name" >"$stamp"
  echo "web.sh: $name built in $((SECONDS - t0)) s"
}

# The libraries build in chains side by side, each after those it needs: much of a library's
# build is its configure, one compiler check after another on one core, which leaves the other
# cores to the next chain. A chain that fails stops the script once the others have ended.
build_chain() { # build_chain <library>...: one after another, in a subshell
  local lib
  for lib in "$@"; do build_lib "$lib"; done
}
build_chains() { # build_chains "<library>..." ...: the chains side by side
  local chain pids=() failed=0 pid
  for chain in "$@"; do
    # shellcheck disable=SC2086 # each chain is a list of names
    build_chain $chain &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" = 0 ] || exit 1
}
build_chains "zlib freetype" "sdl2 sdl2_image" "fmt json"
build_chains "sdl2_ttf" "aubio soundtouch"
if [ "$deps_only" = 1 ]; then exit 0; fi

# --- The game --------------------------------------------------------------------------------
cd "$root"
t0=$SECONDS
emcmake cmake --preset web -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >build/web-configure.log 2>&1 ||
  { tail -n 40 build/web-configure.log; echo "web.sh: configuring the web build failed" >&2; exit 1; }
cmake --build --preset web -j "$jobs"
echo "web.sh: built build/web/ in $((SECONDS - t0)) s"
ls -l build/web/ | awk 'NR > 1 { printf "  %-22s %10d bytes\n", $9, $5 }'

if [ "$serve" = 1 ]; then
  echo "web.sh: serving build/web on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 "$root/web/serve.py" --dir "$root/build/web" --port "$port"
fi
