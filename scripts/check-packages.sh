#!/usr/bin/env bash
# Builds the Debian packages (build/packages), unpacks them into a scratch root, runs the
# runtime's maintainer scripts there against a scratch system store, and checks what a host
# meets: the files and their SONAMEs, pkg-config, a CMake project outside the tree that finds the
# package and builds and runs a C++ host, a C host built with pkg-config, and the registration
# made on installation and gone after removal; and builds and runs the examples against it.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=build/packages
jobs=${JOBS:-6}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DNUVARI_WERROR=ON \
      -DNUVARI_BUILD_TESTS=OFF -DNUVARI_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j "$jobs" > /dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB > /dev/null)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/nuvari-packages-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
mkdir -p "$root"
failures=0
fail() { echo "check-packages: $*" >&2; failures=$((failures + 1)); }

libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
for part in runtime development tools demo; do
  deb=$(ls "$build"/nuvari-"$part"_*.deb 2> /dev/null | head -n 1)
  [ -n "$deb" ] || { fail "no package nuvari-$part"; continue; }
  dpkg-deb -x "$deb" "$root"
  mkdir -p "$scratch/control-$part"
  dpkg-deb -e "$deb" "$scratch/control-$part"
done
dpkg-deb -f "$build"/nuvari-development_*.deb Depends | grep -q 'nuvari-runtime' ||
  fail "nuvari-development does not depend on nuvari-runtime"

# Files in place.
for f in usr/include/nuvari/nuvari1.h usr/include/nuvari/nuvari1_c.h \
         usr/include/nuvari/component/activation.h usr/include/nuvari/component/component_c.h \
         "usr/$libdir/libnuvari-component.so.9" "usr/$libdir/libnuvari-component.so" \
         "usr/$libdir/nuvari/libnuvari.so.9" "usr/$libdir/nuvari/Planet.dat" \
         "usr/$libdir/cmake/nuvari/nuvari-config.cmake" "usr/$libdir/pkgconfig/nuvari.pc" \
         "usr/$libdir/pkgconfig/nuvari-c.pc" usr/bin/regcomponent usr/bin/autocall usr/bin/nuvari \
         usr/bin/nuvari-sample usr/share/man/man1/nuvari.1 usr/share/man/man1/autocall.1 \
         usr/share/man/man1/regcomponent.1; do
  [ -e "$root/$f" ] || fail "missing $f"
done
[ ! -e "$root/usr/bin/sample" ] || fail "the demonstration is installed as usr/bin/sample"
# Each manual page ships with its program.
for owned in runtime:usr/bin/regcomponent runtime:usr/share/man/man1/regcomponent.1 \
             tools:usr/share/man/man1/autocall.1 tools:usr/share/man/man1/nuvari.1 \
             demo:usr/bin/nuvari-sample; do
  listing=$(dpkg-deb -c "$build"/nuvari-"${owned%%:*}"_*.deb)
  grep -q " \./${owned#*:}\$" <<< "$listing" || fail "nuvari-${owned%%:*} does not hold ${owned#*:}"
done
[ ! -e "$root/usr/$libdir/Planet.dat" ] || fail "Planet.dat lies in the library folder itself"
if grep -rn '#include "\(library\|platform\)/' "$root/usr/include/nuvari"; then
  fail "installed headers include by the tree's paths"
fi

# SONAMEs.
soname() { readelf -d "$1" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p'; }
[ "$(soname "$root/usr/$libdir/nuvari/libnuvari.so.9")" = libnuvari.so.9 ] ||
  fail "libnuvari.so.9 has SONAME '$(soname "$root/usr/$libdir/nuvari/libnuvari.so.9")'"
[ "$(soname "$root/usr/$libdir/libnuvari-component.so.9")" = libnuvari-component.so.9 ] ||
  fail "the component layer has SONAME '$(soname "$root/usr/$libdir/libnuvari-component.so.9")'"

# Installation: the runtime's postinst, with the scratch root and a scratch system store.
export DPKG_ROOT=$root
export COMPONENT_SYSTEM_REGISTRY=$scratch/etc/component/registry
export COMPONENT_REGISTRY=$scratch/home/registry
server=$root/usr/$libdir/nuvari/libnuvari.so.9
"$scratch/control-runtime/postinst" configure > /dev/null || fail "postinst failed"
grep -q "^class	.*	$server\$" "$COMPONENT_SYSTEM_REGISTRY" 2> /dev/null ||
  fail "installation did not register $server system-wide"
[ ! -e "$COMPONENT_REGISTRY" ] || fail "installation wrote the user's store"
export LD_LIBRARY_PATH=$root/usr/$libdir
echo '{"member": "CalcRadians", "args": {"x": 180}}' | "$root/usr/bin/autocall" nuvari2.nuvari1 |
  grep -q '"result":3.1415926536' || fail "autocall does not reach the registered server"
"$root/usr/bin/nuvari" sun --place Chicago --date 2026-12-24 --csv |
  grep -q '^2026-12-24,.*T07:16:23-06:00' || fail "nuvari does not answer through the registered server"

# The demonstration starts (and, without a display, says so and stops with status 2).
status=0
demo_output=$(env -u DISPLAY "$root/usr/bin/nuvari-sample" 2>&1) || status=$?
if [ "$status" -ne 2 ] || [[ $demo_output != *display* ]]; then
  fail "nuvari-sample without a display: status $status, '$demo_output'"
fi

# pkg-config and a C host.
export PKG_CONFIG_PATH=$root/usr/$libdir/pkgconfig
[ "$(pkg-config --modversion nuvari)" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
  fail "pkg-config nuvari gives version '$(pkg-config --modversion nuvari)'"
mkdir -p "$scratch/c-host"
cat > "$scratch/c-host/host.c" << 'C'
#include <nuvari/nuvari1_c.h>
#include <stdio.h>
int main(void) {
  const component_guid class_id = NUVARI1_CLASS_ID_INIT, iid = NUVARI1_IID_INIT;
  nuvari1* object = NULL;
  if (COMPONENT_FAILED(component_create_instance(&class_id, &iid, (void**)&object))) {
    char why[512];
    component_take_error_description_utf8(NULL, why, sizeof why);
    fprintf(stderr, "%s\n", why);
    return 1;
  }
  double x = 100, y = 0;
  object->vtbl->Log10(object, &x, &y);
  object->vtbl->Release(object);
  printf("%g\n", y);
  return y == 2.0 ? 0 : 1;
}
C
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror -o "$scratch/c-host/host" "$scratch/c-host/host.c" \
   $(pkg-config --cflags --libs nuvari-c) || fail "a C host does not build with pkg-config nuvari-c"
[ -x "$scratch/c-host/host" ] && { "$scratch/c-host/host" > /dev/null || fail "the C host failed"; }
# The C++ flags build a C++ host too.
# shellcheck disable=SC2046
c++ -o "$scratch/c-host/host-cpp" -x c++ - $(pkg-config --cflags --libs nuvari) << 'CPP' || fail "a C++ host does not build with pkg-config nuvari"
#include <nuvari/component/activation.h>
#include <nuvari/nuvari1.h>
int main() { return component::kOk; }
CPP
unset LD_LIBRARY_PATH

# A CMake project outside the tree: find_package, build, run (no LD_LIBRARY_PATH: the target
# carries the run-time path).
mkdir -p "$scratch/cmake-host"
cat > "$scratch/cmake-host/CMakeLists.txt" << 'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(host LANGUAGES CXX)
find_package(nuvari 9 CONFIG REQUIRED)
if(NOT EXISTS "${nuvari_SERVER_FILE}")
  message(FATAL_ERROR "nuvari_SERVER_FILE: ${nuvari_SERVER_FILE}")
endif()
add_executable(host main.cpp)
target_link_libraries(host PRIVATE nuvari::nuvari1)
CMAKE
cat > "$scratch/cmake-host/main.cpp" << 'CPP'
#include <nuvari/component/activation.h>
#include <nuvari/nuvari1.h>

#include <cstdio>

int main() {
  nuvari::_nuvari1* object = nullptr;
  const component::HResult hr = component::CreateInstance(
      nuvari::kNuvari1ClassId, nuvari::_nuvari1::kIid, reinterpret_cast<void**>(&object));
  if (component::Failed(hr)) {
    std::fprintf(stderr, "%s\n",
                 component::Utf8FromUtf16(component::TakeErrorInfo().description).c_str());
    return 1;
  }
  double degrees = 180.0, radians = 0.0;
  object->CalcRadians(&degrees, &radians);
  object->Release();
  component::FreeUnusedLibraries();
  std::printf("%.10f\n", radians);
  return radians == 3.1415926536 ? 0 : 1;
}
CPP
if cmake -S "$scratch/cmake-host" -B "$scratch/cmake-host/build" -DCMAKE_PREFIX_PATH="$root/usr" \
         > "$scratch/cmake-host.log" 2>&1 &&
   cmake --build "$scratch/cmake-host/build" >> "$scratch/cmake-host.log" 2>&1; then
  "$scratch/cmake-host/build/host" > /dev/null || fail "the CMake host failed"
else
  cat "$scratch/cmake-host.log" >&2
  fail "a CMake project does not find or build against the package"
fi

# The examples (examples/), built and run against the installed tree; their answers must be
# autocall's.
# shellcheck source=scripts/check-examples.sh
source "$source_dir/scripts/check-examples.sh"
check_examples "$scratch/examples"

# Removal: the runtime's prerm unregisters.
"$scratch/control-runtime/prerm" remove > /dev/null || fail "prerm failed"
! grep -q "^class	" "$COMPONENT_SYSTEM_REGISTRY" || fail "removal left the registration"

if [ "$failures" -ne 0 ]; then
  echo "check-packages: $failures checks failed" >&2
  exit 1
fi
echo "check-packages: $(ls "$build"/*.deb | wc -l) packages built, installed, used and removed"
