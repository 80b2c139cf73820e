#!/usr/bin/env bash
# Builds the Debian packages (build/packages), unpacks them into a scratch root, runs the
# runtime's maintainer scripts there against a scratch system store, and checks what a host
# meets: the files and their SONAMEs, pkg-config, a CMake project outside the tree that finds the
# package and builds and runs a C++ host, a C host built with pkg-config, and the registration
# made on installation and gone after removal, along every path of the runtime's maintainer
# scripts that dpkg may take (the abort-* paths that put a failed removal, deconfiguration or
# upgrade back, a removal whose server file is gone, a failed unregistration); and builds and
# runs the examples against it.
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
# The Python package, for Debian's python3.
python_deb=$(ls "$build"/python3-nuvari_*.deb 2> /dev/null | head -n 1)
python_dir=usr/lib/python3/dist-packages
if [ -z "$python_deb" ]; then
  fail "no package python3-nuvari (python3-dev and pybind11-dev installed?)"
else
  dpkg-deb -x "$python_deb" "$root"
  python_depends=$(dpkg-deb -f "$python_deb" Depends)
  for needed in nuvari-runtime python3-numpy 'python3 (>= '; do
    [[ $python_depends == *"$needed"* ]] || fail "python3-nuvari does not depend on $needed"
  done
  for f in __init__.py __init__.pyi component.py component.pyi py.typed; do
    [ -e "$root/$python_dir/nuvari/$f" ] || fail "missing $python_dir/nuvari/$f"
  done
  for module in _almanac _component; do
    ls "$root/$python_dir/nuvari/$module".cpython-*.so > /dev/null 2>&1 ||
      fail "missing the extension $python_dir/nuvari/$module"
  done
fi
# The loader's cache is refreshed by the ldconfig trigger, not by a script of the runtime's.
grep -q '^activate-noawait ldconfig$' "$scratch/control-runtime/triggers" 2> /dev/null ||
  fail "nuvari-runtime does not activate the ldconfig trigger"
! grep -q '^[^#]*ldconfig' "$scratch/control-runtime/postinst" "$scratch/control-runtime/postrm" ||
  fail "a maintainer script of nuvari-runtime runs ldconfig itself"

# Files in place.
for f in usr/include/nuvari/nuvari1.h usr/include/nuvari/nuvari1_c.h \
         usr/include/nuvari/component/activation.h usr/include/nuvari/component/component_c.h \
         "usr/$libdir/libnuvari-component.so.9" "usr/$libdir/libnuvari-component.so" \
         "usr/$libdir/nuvari/libnuvari.so.9" "usr/$libdir/nuvari/Planet.dat" \
         "usr/$libdir/cmake/nuvari/nuvari-config.cmake" "usr/$libdir/pkgconfig/nuvari.pc" \
         "usr/$libdir/pkgconfig/nuvari-c.pc" usr/include/nuvari/almanac.h \
         "usr/$libdir/libnuvari-almanac.so.9" "usr/$libdir/libnuvari-almanac.so" \
         "usr/$libdir/pkgconfig/nuvari-almanac.pc" usr/bin/regcomponent usr/bin/autocall usr/bin/nuvari \
         usr/bin/nuvari-sample usr/share/man/man1/nuvari.1 usr/share/man/man1/autocall.1 \
         usr/share/man/man1/regcomponent.1; do
  [ -e "$root/$f" ] || fail "missing $f"
done
[ ! -e "$root/usr/bin/sample" ] || fail "the demonstration is installed as usr/bin/sample"
# Each manual page ships with its program.
for owned in runtime:usr/bin/regcomponent runtime:usr/share/man/man1/regcomponent.1 \
             "runtime:usr/$libdir/libnuvari-almanac.so.9" \
             "development:usr/$libdir/libnuvari-almanac.so" development:usr/include/nuvari/almanac.h \
             tools:usr/share/man/man1/autocall.1 tools:usr/share/man/man1/nuvari.1 \
             demo:usr/bin/nuvari-sample; do
  listing=$(dpkg-deb -c "$build"/nuvari-"${owned%%:*}"_*.deb)
  grep -q " \./${owned#*:}\( -> .*\)\?\$" <<< "$listing" || fail "nuvari-${owned%%:*} does not hold ${owned#*:}"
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
[ "$(soname "$root/usr/$libdir/libnuvari-almanac.so.9")" = libnuvari-almanac.so.9 ] ||
  fail "the almanac has SONAME '$(soname "$root/usr/$libdir/libnuvari-almanac.so.9")'"
# The almanac exports its public API and nothing else (the floors inside it stay its own).
foreign=$(nm -DC --defined-only "$root/usr/$libdir/libnuvari-almanac.so.9" |
          grep -v ' nuvari::almanac::\| for nuvari::almanac::' || true)
[ -z "$foreign" ] || fail "the almanac exports more than its API: $foreign"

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

# The first example of docs/python.md, from a fresh environment: nothing but the package's path
# (the scratch root stands for /usr, where python3 looks itself) and the system's interpreter.
docs_command=$(sed -n 's/^    \$ \(python3 -c .*\)$/\1/p' "$source_dir/docs/python.md" | head -n 1)
docs_answer=$(sed -n '/^    \$ python3 -c /{n;s/^    //p;q}' "$source_dir/docs/python.md")
if [ -z "$docs_command" ] || [ -z "$docs_answer" ]; then
  fail "docs/python.md has no first example with its answer"
else
  docs_output=$(cd "$scratch" && env -i PATH=/usr/bin:/bin PYTHONPATH="$root/$python_dir" \
                  PYTHONDONTWRITEBYTECODE=1 bash -c "$docs_command" 2>&1) ||
    fail "the first example of docs/python.md fails: $docs_output"
  [ "$docs_output" = "$docs_answer" ] ||
    fail "the first example of docs/python.md prints '$docs_output', the page says '$docs_answer'"
fi

# The package's pytest suite against the installed package, the installed server (registered
# above) and the installed autocall.
if ! (cd "$scratch" && PYTHONPATH="$root/$python_dir" PYTHONDONTWRITEBYTECODE=1 \
        NUVARI_AUTOCALL="$root/usr/bin/autocall" /usr/bin/python3 -m pytest -q -p no:cacheprovider \
        "$source_dir/python/tests" > "$scratch/pytest.log" 2>&1); then
  tail -n 30 "$scratch/pytest.log" >&2
  fail "the package's tests fail against the installed package"
fi
grep -q "^$root/$python_dir/nuvari/__init__.py\$" <(cd "$scratch" && PYTHONPATH="$root/$python_dir" \
  /usr/bin/python3 -c 'import nuvari; print(nuvari.__file__)' 2> /dev/null) ||
  fail "the tests did not import the installed package"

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
# An almanac host with pkg-config nuvari-almanac: no registration, the installed Planet.dat.
[ "$(pkg-config --modversion nuvari-almanac)" = "$(pkg-config --modversion nuvari)" ] ||
  fail "pkg-config nuvari-almanac gives version '$(pkg-config --modversion nuvari-almanac)'"
# shellcheck disable=SC2046
c++ -o "$scratch/c-host/almanac-host" -x c++ - $(pkg-config --cflags --libs nuvari-almanac) << 'CPP' || fail "an almanac host does not build with pkg-config nuvari-almanac"
#include <nuvari/almanac.h>

#include <chrono>
#include <cstdio>

int main() {
  using namespace std::chrono;
  namespace almanac = nuvari::almanac;
  const almanac::Almanac a;
  const almanac::Place chicago{41.88, -87.63, almanac::Zone::Named("America/Chicago")};
  const almanac::Day day = a.DayOf(almanac::Body::kMars, chicago, year{2026} / 12 / 24);
  std::printf("%zu\n", day.events.size());
  return day.events.empty() ? 1 : 0;
}
CPP
if [ -x "$scratch/c-host/almanac-host" ]; then
  LD_LIBRARY_PATH=$root/usr/$libdir "$scratch/c-host/almanac-host" > /dev/null ||
    fail "the almanac host built with pkg-config failed"
fi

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
add_executable(almanac-host almanac.cpp)
target_link_libraries(almanac-host PRIVATE nuvari::almanac)
CMAKE
cat > "$scratch/cmake-host/almanac.cpp" << 'CPP'
#include <nuvari/almanac.h>

#include <chrono>
#include <cstdio>

int main() {
  using namespace std::chrono;
  namespace almanac = nuvari::almanac;
  const almanac::Almanac a;
  const almanac::Position moon = a.PositionOf(almanac::Body::kMoon, sys_days{year{2027} / 1 / 1});
  std::printf("%.6f\n", moon.ra_hours);
  return moon.ra_hours >= 0 && moon.ra_hours < 24 ? 0 : 1;
}
CPP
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
  "$scratch/cmake-host/build/almanac-host" > /dev/null || fail "the CMake almanac host failed"
else
  cat "$scratch/cmake-host.log" >&2
  fail "a CMake project does not find or build against the package"
fi

# The examples (examples/), built and run against the installed tree; their answers must be
# autocall's.
# shellcheck source=scripts/check-examples.sh
source "$source_dir/scripts/check-examples.sh"
check_examples "$scratch/examples"

# The runtime's maintainer scripts along each path that dpkg may take (Debian policy,
# "Maintainer scripts"), the system store checked after every step: registered while the
# package is installed, with no record at all once it is gone.
export LD_LIBRARY_PATH=$root/usr/$libdir
registered() { grep -q "^class	.*	$server\$" "$COMPONENT_SYSTEM_REGISTRY"; }
unregistered() { ! grep -q '^\(class\|progid\|typelib\)	' "$COMPONENT_SYSTEM_REGISTRY"; }
answers() {
  echo '{"member": "CalcRadians", "args": {"x": 180}}' | "$root/usr/bin/autocall" nuvari2.nuvari1 |
    grep -q '"result":3.1415926536'
}
# step EXPECTED SCRIPT ARGS...: runs the runtime's SCRIPT, which must succeed, and checks that the
# store then holds the server's registration (EXPECTED "registered") or none ("unregistered").
step() {
  local expected=$1 script=$2
  shift 2
  "$scratch/control-runtime/$script" "$@" > /dev/null || { fail "$script $* failed"; return; }
  "$expected" || fail "after $script $*: not $expected"
}
# A failed removal, or a removal that a conflicting package's installation made, put back.
step unregistered prerm remove
step registered postinst abort-remove
answers || fail "after postinst abort-remove, autocall does not reach the server"
step unregistered prerm remove in-favour nuvari-other 1.0
step registered postinst abort-remove in-favour nuvari-other 1.0
# A deconfiguration for another package's sake (Breaks), put back when that one fails.
step unregistered prerm deconfigure in-favour nuvari-other 1.0 removing nuvari-runtime 9.0
step registered postinst abort-deconfigure in-favour nuvari-other 1.0 removing nuvari-runtime 9.0
# An upgrade keeps the registration, and one that fails leaves it.
step registered prerm upgrade 9.1
step registered prerm failed-upgrade 9.0
step registered postinst abort-upgrade 9.1
[ "$(grep -c '^class	' "$COMPONENT_SYSTEM_REGISTRY")" -eq 1 ] ||
  fail "registering again added records instead of replacing them"
# Actions the scripts do not know are refused.
for script in postinst prerm; do
  ! "$scratch/control-runtime/$script" no-such-action > /dev/null 2>&1 ||
    fail "$script accepted an unknown action"
done
# An unregistration that fails (here a store that others may write, which is refused) fails
# the removal instead of being hidden: the package stays and so does its record, and dpkg runs
# postinst abort-remove, which registers it (here once the store is put right).
chmod g+w "$COMPONENT_SYSTEM_REGISTRY"
! "$scratch/control-runtime/prerm" remove > /dev/null 2>&1 ||
  fail "prerm remove succeeded although the unregistration failed"
chmod g-w "$COMPONENT_SYSTEM_REGISTRY"
registered || fail "a failed unregistration changed the store"
step registered postinst abort-remove
answers || fail "after a failed removal, autocall does not reach the server"
# A removal whose server file is already gone still removes its records (without loading it).
mv "$server" "$scratch/server-kept"
step unregistered prerm remove
step unregistered prerm remove
mv "$scratch/server-kept" "$server"
step registered postinst configure
# Removal: the runtime's prerm unregisters.
step unregistered prerm remove
unset LD_LIBRARY_PATH

# The same through dpkg itself, into a second scratch root with a database of its own; the
# scripts run outside that root with DPKG_ROOT set (dpkg --force-script-chrootless), and the
# packages' dependencies on the system's libraries are not in that database (--force-depends).
if dpkg --force-help 2>&1 | grep -q script-chrootless; then
  root=$scratch/dpkg-root
  server=$root/usr/$libdir/nuvari/libnuvari.so.9
  export COMPONENT_SYSTEM_REGISTRY=$scratch/dpkg-store/registry
  unset DPKG_ROOT
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
  dpkg_options=(--root="$root" --force-script-chrootless --force-depends)
  [ "$(id -u)" -eq 0 ] || dpkg_options+=(--force-not-root)
  dpkg_log=$scratch/dpkg.log
  run_dpkg() { dpkg "${dpkg_options[@]}" "$@" >> "$dpkg_log" 2>&1; }
  state() { dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${db:Status-Abbrev}${Version}' "$1"; }
  run_dpkg -i "$build"/*.deb || fail "dpkg does not install the packages (see below)"
  registered || fail "dpkg's installation did not register $server"
  answers || fail "after dpkg's installation, autocall does not reach the server"

  # An upgrade that fails while unpacking (it would overwrite a file of another package):
  # dpkg puts the old version back and runs its postinst abort-upgrade.
  mkdir -p "$scratch/held/DEBIAN" "$scratch/held/usr/share/nuvari-held"
  echo held > "$scratch/held/usr/share/nuvari-held/file"
  printf 'Package: nuvari-held\nVersion: 1.0\nArchitecture: all\nMaintainer: %s\nDescription: %s\n' \
         "nuvari developers <nuvari@localhost>" "a file the broken upgrade would overwrite" \
         > "$scratch/held/DEBIAN/control"
  dpkg-deb -R "$build"/nuvari-runtime_*.deb "$scratch/upgrade"
  sed -i 's/^Version: .*/&.1/' "$scratch/upgrade/DEBIAN/control"
  mkdir -p "$scratch/upgrade/usr/share/nuvari-held"
  echo upgrade > "$scratch/upgrade/usr/share/nuvari-held/file"
  dpkg-deb -b "$scratch/held" "$scratch/held.deb" > /dev/null
  dpkg-deb -b "$scratch/upgrade" "$scratch/upgrade.deb" > /dev/null
  run_dpkg -i "$scratch/held.deb" || fail "dpkg does not install nuvari-held"
  ! run_dpkg -i "$scratch/upgrade.deb" || fail "the upgrade that overwrites a held file went ahead"
  [ "$(state nuvari-runtime)" = "ii $(dpkg-deb -f "$build"/nuvari-runtime_*.deb Version)" ] ||
    fail "after the failed upgrade nuvari-runtime is '$(state nuvari-runtime)'"
  registered || fail "after the failed upgrade the server is not registered"
  answers || fail "after the failed upgrade, autocall does not reach the server"

  # A removal whose unregistration fails fails: the package and its record both stay.
  run_dpkg -r python3-nuvari nuvari-tools nuvari-demo nuvari-development ||
    fail "dpkg does not remove the others"
  chmod g+w "$COMPONENT_SYSTEM_REGISTRY"
  ! run_dpkg -r nuvari-runtime || fail "dpkg removed nuvari-runtime although it could not unregister"
  chmod g-w "$COMPONENT_SYSTEM_REGISTRY"
  if [ ! -e "$server" ] || ! registered; then
    fail "the failed removal left the files and the store out of step"
  fi
  # A removal whose server file is gone unregisters it all the same; purging leaves nothing.
  rm -f "$server"
  run_dpkg -r nuvari-runtime || fail "dpkg does not remove nuvari-runtime without its server file"
  unregistered || fail "removing nuvari-runtime without its server file left its records"
  run_dpkg -P nuvari-runtime nuvari-tools nuvari-demo nuvari-development python3-nuvari nuvari-held ||
    fail "dpkg does not purge the packages"
  left=$(find "$root" -path "$root/var/lib/dpkg" -prune -o ! -type d -print)
  [ -z "$left" ] || fail "purging left files: $left"
  if [ "$failures" -ne 0 ]; then cat "$dpkg_log" >&2; fi
else
  echo "check-packages: this dpkg cannot run maintainer scripts outside a root; skipping its part"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-packages: $failures checks failed" >&2
  exit 1
fi
echo "check-packages: $(ls "$build"/*.deb | wc -l) packages built, installed, used and removed"
