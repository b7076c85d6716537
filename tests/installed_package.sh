#!/usr/bin/env bash
# What an integrator gets: installs the build into a scratch prefix, checks what lies there, builds
# the minimal host and a pkg-config program against it alone, and runs both on the sample.
#   installed_package.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
# EXTRA_CXX_FLAGS are added to the outside builds (the sanitizer run's flags).
set -uo pipefail

build=$1
source=$2
scratch=$(realpath -m "$3")
prefix=$scratch/prefix
. "$(dirname "$0")/../scripts/checks.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log"
    exit 1
}

libdir=$(cd "$prefix" && dirname "$(find . -name 'libtallyboard-interfaces.so' | head -n 1)")
libdir=${libdir#./}
plugin=$(cd "$prefix" && find . -path '*/qt6/plugins/tallyboard/libtallyboard.so' | head -n 1)
plugin=${plugin#./}

installed_files() {
    local file
    for file in include/tallyboard/{AutomationError,CreateObject,Export,IClassFactory,ICollection}.h \
        include/tallyboard/{IInfoRequest2,IInfoRequest3,IPathInfo,IResTalk,IToolManager,Tallyboard,Version}.h \
        "$libdir"/cmake/Tallyboard/Tallyboard{Config,ConfigVersion,Targets}.cmake \
        "$libdir"/pkgconfig/tallyboard-interfaces.pc \
        "$libdir"/libtallyboard-interfaces.so.0.1.0 \
        bin/tallyboard-host bin/tallyboard-progress \
        share/tallyboard/sample/course.json share/tallyboard/sample/tools/Tallyboard/tallyboard.cfg; do
        [ -f "$prefix/$file" ] || { echo "missing: $file"; return 1; }
    done
    [ "$(readlink "$prefix/$libdir/libtallyboard-interfaces.so")" = libtallyboard-interfaces.so.0 ] &&
        [ "$(readlink "$prefix/$libdir/libtallyboard-interfaces.so.0")" = libtallyboard-interfaces.so.0.1.0 ] &&
        [ "$plugin" = "$libdir/qt6/plugins/tallyboard/libtallyboard.so" ] ||
        { ls -lR "$prefix/$libdir"; return 1; }
}
check "the headers, the CMake package, the .pc file, the versioned library and the plug-in are installed" installed_files

soname() {
    readelf -d "$prefix/$libdir/libtallyboard-interfaces.so.0.1.0" | grep -F '(SONAME)' |
        grep -F '[libtallyboard-interfaces.so.0]'
}
check "the contract library's SONAME is libtallyboard-interfaces.so.0" soname

# Only the contract's own names: no Qt template instance, no helper of the library's own.
only_contract_symbols() {
    local strays
    strays=$(nm -D --defined-only -C "$prefix/$libdir/libtallyboard-interfaces.so.0.1.0" |
        awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); sub(/@+TALLYBOARD_INTERFACES_0$/, ""); print }' |
        grep -Ev '^(TALLYBOARD_INTERFACES_0$|AutomationError::|CreateObject\(QString const&\)$|(typeinfo|typeinfo name|vtable) for AutomationError$)')
    [ -z "$strays" ] || { echo "exported beyond the contract:"; echo "$strays"; return 1; }
}
check "the contract library exports only the contract's symbols" only_contract_symbols

# The versions the package answers to: 0.1 (the same major version), never 1.0.
package_versions() {
    mkdir -p "$scratch/versions"
    cat >"$scratch/versions/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(versions LANGUAGES CXX)
find_package(Tallyboard 0.1 REQUIRED)
find_package(Tallyboard 1.0 QUIET)
if(Tallyboard_FOUND)
  message(FATAL_ERROR "Tallyboard 0.1.0 was taken for 1.0")
endif()
if(NOT TARGET Tallyboard::Interfaces)
  message(FATAL_ERROR "no Tallyboard::Interfaces")
endif()
message(STATUS "plug-in folder: ${Tallyboard_PLUGIN_DIR}")
EOF
    cmake -S "$scratch/versions" -B "$scratch/versions/build" -DCMAKE_PREFIX_PATH="$prefix" >"$scratch/versions.log" &&
        grep -F "plug-in folder: $prefix/$libdir/qt6/plugins/tallyboard" "$scratch/versions.log"
}
check "find_package(Tallyboard 0.1) gives Tallyboard::Interfaces and the plug-in folder; 1.0 is refused" package_versions

# The minimal host, configured and built as an integrator would, from the installed package alone.
example=$scratch/minimal-host
build_example() {
    cmake -S "$source/examples/minimal-host" -B "$example" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
        -DCMAKE_CXX_FLAGS="${EXTRA_CXX_FLAGS:-}" -DCMAKE_EXE_LINKER_FLAGS="${EXTRA_CXX_FLAGS:-}" &&
        cmake --build "$example" &&
        include_paths_outside_scratch "$example/compile_commands.json"
}
include_paths_outside_scratch() { # no include path of the source or build tree but the scratch folder's
    local strays
    strays=$(grep -oE -- '(-I|-isystem )[^ "]+' "$1" | sed -E 's/^(-I|-isystem )//' | sort -u |
        grep -E "^($source|$build)" | grep -v "^$scratch")
    [ -z "$strays" ] || { echo "include paths of the project's trees:"; echo "$strays"; return 1; }
}
check "examples/minimal-host builds against the installed package, with nothing of the source or build tree" build_example

sample=$prefix/share/tallyboard/sample
learner=$scratch/learners/Ana
mkdir -p "$learner"
cat >"$scratch/ana.json" <<'EOF'
{"position": "1.2.1.1", "items": [
  {"key": "1.1.1", "lastDate": "2026-11-02T18:45:00", "totalSeconds": 30},
  {"key": "1.1.1.1", "lastDate": "2026-11-02T18:30:00", "totalSeconds": 95}
]}
EOF

run_example() { # run_example OPTION...: the tool shows the example's three units and reports no error
    local output=$scratch/example.out
    QT_QPA_PLATFORM=offscreen "$example/minimal-host" --tools "$sample/tools" --quit-after-start \
        "$@" "$learner/progress.dat" >"$output" || { cat "$output"; return 1; }
    cat "$output"
    grep -qx 'Window: shown, 640 x 480' "$output" &&
        grep -qx 'Unit 1.1: 1 Hello!' "$output" &&
        grep -qx 'Unit 1.2: 2 Family and Friends' "$output" &&
        grep -qx 'Unit 1.3: 3 Around Town' "$output" &&
        grep -q '^ReportShutdown(Tallyboard, ' "$output" &&
        ! grep -q '^ReportError' "$output"
}
check "the installed tallyboard-progress writes a learner's file" \
    "$prefix/bin/tallyboard-progress" make "$scratch/ana.json" "$learner/progress.dat"
check "the minimal host shows the tool as an MDI child" run_example
check "the minimal host shows the tool as a window of its own" run_example --top-level
placed_by_message() {
    run_example --position 1500,3000 && grep -qx 'ReportShutdown(Tallyboard, 1500, 3000, 9600, 7200)' "$scratch/example.out"
}
check "the minimal host's position message places the window" placed_by_message
check "the minimal host reloads the learner's file through IResTalk2" run_example --reload
check "the minimal host follows the learner's file through IResTalk2" run_example --follow
keys_on() { run_example --keyboard && grep -qx 'Keyboard focus: SSUnitTree' "$scratch/example.out"; }
check "the minimal host turns keyboard navigation on through IResTalk2" keys_on

# Every call of the contract in every state, through the installed package alone, against the
# guide's table.
contract=$scratch/contract
contract_table() {
    cmake -S "$source/tests/contract" -B "$contract" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_FLAGS="${EXTRA_CXX_FLAGS:-}" -DCMAKE_EXE_LINKER_FLAGS="${EXTRA_CXX_FLAGS:-}" >/dev/null &&
        cmake --build "$contract" >/dev/null &&
        QT_QPA_PLATFORM=offscreen "$contract/contract-table" "$source/docs/integrating.md" "$sample/tools" \
            "$scratch/learners/Contract/progress.dat"
}
mkdir -p "$scratch/learners/Contract"
check "every call in every state does what the guide's table says" contract_table

# A host without CMake: pkg-config's flags alone compile and link against the contract, with
# QtCore and QtGui only (no header of the contract needs QtWidgets).
pkg_config_program() {
    cat >"$scratch/pc.cpp" <<'EOF'
#include <tallyboard/Tallyboard.h>
#include <QCoreApplication>
#include <cstdio>
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        CreateObject(QStringLiteral("No.SuchClass"));
    } catch (const AutomationError& error) {
        std::printf("%d %s\n", error.number(), TALLYBOARD_VERSION_STRING);
        return error.number() == AutomationError::CannotCreateObject ? 0 : 1;
    }
    return 1;
}
EOF
    local flags
    flags=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs tallyboard-interfaces) &&
        ! grep -q QtWidgets <<<"$flags" &&
        # shellcheck disable=SC2086 # the flags are words
        g++ -std=c++17 ${EXTRA_CXX_FLAGS:-} "$scratch/pc.cpp" -o "$scratch/pc" $flags \
            -Wl,-rpath,"$prefix/$libdir" &&
        "$scratch/pc" | grep -qx '429 0.1.0'
}
check "a program built with pkg-config's flags links the contract and catches its AutomationError" pkg_config_program

installed_programs() {
    "$prefix/bin/tallyboard-host" --version | grep -qx 'tallyboard-host 0.1.0' &&
        "$prefix/bin/tallyboard-progress" --version | grep -qx 'tallyboard-progress 0.1.0' &&
        (cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/tallyboard-host" --report report.json) &&
        grep -q '"init": true' "$scratch/report.json"
}
check "the installed programs tell their version, and the host runs the installed sample with no option" installed_programs

checks_summary
