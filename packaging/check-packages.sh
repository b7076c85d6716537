#!/usr/bin/env bash
# Checks the Debian packages that `make package` made in BUILD_DIR: their control fields and
# dependencies (dpkg-deb -f), their files, and, unpacked into a scratch root with dpkg -x, that the
# packaged host runs the packaged sample and that the packaged CMake package points into the root.
#   check-packages.sh BUILD_DIR
set -uo pipefail

build=$(realpath "$1")
scratch=$build/package-check
root=$scratch/root
. "$(dirname "$0")/../scripts/checks.sh"

rm -rf "$scratch"
mkdir -p "$root"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")-1
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
libdir=usr/lib/$multiarch

deb() { echo "$build/${1}_${version}_${arch}.deb"; }

packages=(libtallyboard-interfaces0 libtallyboard-dev tallyboard tallyboard-tools)
all_packages() {
    local package
    for package in "${packages[@]}"; do
        [ -f "$(deb $package)" ] || { echo "missing: $(deb $package)"; ls "$build"/*.deb; return 1; }
    done
}
check "make package gives ${packages[*]} $version" all_packages

field() { dpkg-deb -f "$(deb "$1")" "$2"; }

# control_fields PACKAGE SECTION DEPENDENCY...: each dependency a regular expression over one
# entry of Depends
control_fields() {
    local package=$1 section=$2
    shift 2
    field "$package" Package | grep -qx "$package" &&
        field "$package" Version | grep -qx "$version" &&
        field "$package" Section | grep -qx "$section" &&
        field "$package" Maintainer | grep -qE '^[^<]+ <[^>]+@[^>]+>$' &&
        [ "$(field "$package" Description | wc -l)" -ge 2 ] || {
        dpkg-deb -f "$(deb "$package")"
        return 1
    }
    local depends dependency
    depends=$(field "$package" Depends | tr ',' '\n' | sed 's/^ *//')
    for dependency in "$@"; do
        grep -qE "^($dependency)$" <<<"$depends" || {
            echo "Depends of $package: $(field "$package" Depends)"
            echo "has no entry like: $dependency"
            return 1
        }
    done
}
qt_library='\(>= 6\.[0-9.+~a-z-]+\)'
check "libtallyboard-interfaces0: a library, its Qt dependencies computed" \
    control_fields libtallyboard-interfaces0 libs "libc6 \(>= [0-9.]+\)" "libqt6core6 $qt_library"
check "libtallyboard-dev: development files, on the library of its own version and qt6-base-dev" \
    control_fields libtallyboard-dev libdevel "libtallyboard-interfaces0 \(= $version\)" "qt6-base-dev"
check "tallyboard: the plug-in, on the library of its own version and Qt's widgets" \
    control_fields tallyboard education "libtallyboard-interfaces0 \(= $version\)" \
    "libqt6widgets6 $qt_library" "libqt6gui6 $qt_library"
check "tallyboard-tools: the programs, on the plug-in and the library of their own version, and Qt's platforms" \
    control_fields tallyboard-tools education "tallyboard \(= $version\)" "libtallyboard-interfaces0 \(= $version\)" \
    "libqt6widgets6 $qt_library" "qt6-qpa-plugins"

# A host that wants the plug-in gets no test library and no reference host with it.
plugin_alone() {
    local depends
    depends=$(field tallyboard Depends)
    ! grep -qE 'libqt6test6|tallyboard-tools|qt6-qpa-plugins' <<<"$depends" || {
        echo "Depends of tallyboard: $depends"
        return 1
    }
}
check "tallyboard depends on neither Qt Test nor the reference host" plugin_alone

# The contract library says which package gives its SONAME; the plug-in, which has none, is in no
# shlibs file.
shlibs() {
    dpkg-deb -I "$(deb libtallyboard-interfaces0)" shlibs |
        grep -qx "libtallyboard-interfaces 0 libtallyboard-interfaces0 (>= $version)" &&
        ! dpkg-deb -I "$(deb tallyboard)" shlibs 2>/dev/null | grep -q .
}
check "libtallyboard-interfaces0's shlibs file names it for libtallyboard-interfaces.so.0" shlibs

# files PACKAGE PATH...: the package holds exactly these files and links (folders aside)
files() {
    local package=$1
    shift
    local expected actual
    expected=$(printf '%s\n' "$@" | sort)
    actual=$(dpkg-deb -c "$(deb "$package")" | grep -v '^d' | awk '{ print $6 }' | sed 's|^\./||' | sort)
    [ "$expected" = "$actual" ] || { diff <(echo "$expected") <(echo "$actual"); return 1; }
}
headers=()
for header in AutomationError CreateObject Export IClassFactory ICollection IInfoRequest2 IInfoRequest3 \
    IPathInfo IResTalk IResTalk2 IToolManager Tallyboard Version; do
    headers+=("usr/include/tallyboard/$header.h")
done
sample=usr/share/tallyboard/sample
copyright() { echo "usr/share/doc/$1/copyright" "usr/share/doc/$1/changelog.Debian.gz"; }
check "libtallyboard-interfaces0 holds the versioned library" files libtallyboard-interfaces0 \
    "$libdir/libtallyboard-interfaces.so.0" "$libdir/libtallyboard-interfaces.so.0.1.0" \
    $(copyright libtallyboard-interfaces0)
check "libtallyboard-dev holds the headers, the CMake package, the .pc file and the development link" \
    files libtallyboard-dev "${headers[@]}" \
    "$libdir/libtallyboard-interfaces.so" "$libdir/pkgconfig/tallyboard-interfaces.pc" \
    "$libdir"/cmake/Tallyboard/Tallyboard{Config,ConfigVersion,Targets,Targets-relwithdebinfo}.cmake \
    $(copyright libtallyboard-dev)
check "tallyboard holds the plug-in in Qt's plug-in folder" \
    files tallyboard "$libdir/qt6/plugins/tallyboard/libtallyboard.so" $(copyright tallyboard)
check "tallyboard-tools holds the programs, their man pages and the sample" \
    files tallyboard-tools $(copyright tallyboard-tools) \
    usr/bin/tallyboard-host usr/bin/tallyboard-progress \
    usr/share/man/man1/tallyboard-host.1.gz usr/share/man/man1/tallyboard-progress.1.gz \
    "$sample/course.json" "$sample/learners/Learner7/progress.dat" \
    "$sample"/tools/Tallyboard/{tallyboard.cfg,toolbar.txt} \
    "$sample"/tools/Tallyboard/Gui/{1.L.tallyboardbk,tallyboard_back,unit_panel,lesson_panel}{,@2x}.bmp \
    "$sample"/tools/Tallyboard/Gui/Finger16{,@2x}.cur \
    "$sample"/dark-tools/Tallyboard/{tallyboard.cfg,toolbar.txt} \
    "$sample"/dark-tools/Tallyboard/Gui/{1.L.tallyboardbk,tallyboard_back,unit_panel,lesson_panel}{,@2x}.bmp \
    "$sample"/dark-tools/Tallyboard/Gui/Finger16{,@2x}.cur

for package in "${packages[@]}"; do
    dpkg -x "$(deb $package)" "$root"
done

# Debian's machine-readable form, naming the project's licence and its holders.
copyright_files() {
    local package file
    for package in "${packages[@]}"; do
        file=$root/usr/share/doc/$package/copyright
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$file" &&
            grep -qx 'Copyright: 2026-2027 The Tallyboard developers' "$file" &&
            grep -qx 'License: Expat' "$file" || {
            echo "$file:"
            cat "$file"
            return 1
        }
    done
}
check "each package carries its copyright file, under the MIT (Expat) licence" copyright_files

# What Debian's own checker says of the packages: no error and no warning, but for two that do not
# apply. The packages are not uploaded to Debian's archive, so no bug of a request to package them
# is closed; and the contract library's maintainer scripts are empty on purpose: CPack writes scripts
# that call ldconfig unless a package brings its own, and its ldconfig trigger does that work.
package_files=()
for package in "${packages[@]}"; do package_files+=("$(deb "$package")"); done
lintian_clean() {
    lintian --tag-display-limit 0 --fail-on error,warning \
        --suppress-tags initial-upload-closes-no-bugs,maintainer-script-empty "${package_files[@]}"
}
check "lintian finds no error and no warning in the packages" lintian_clean

soname() {
    readelf -d "$root/$libdir/libtallyboard-interfaces.so.0.1.0" | grep -F '(SONAME)' |
        grep -F '[libtallyboard-interfaces.so.0]'
}
check "the packaged library's SONAME is libtallyboard-interfaces.so.0" soname

# Nothing the packages hold names the folders they were built in.
source=$(realpath "$(dirname "$0")/..")
no_build_paths() {
    ! grep -rlF -e "$build" -e "$source" "$root/usr/include" "$root/$libdir/cmake" "$root/$libdir/pkgconfig" \
        "$root/$sample" &&
        ! zcat "$root"/usr/share/man/man1/*.gz | sed 's/\\-/-/g' | grep -F -e "$build" -e "$source"
}
check "the headers, man pages, CMake and pkg-config files name no folder of the build" no_build_paths

man_page() { zcat "$root/usr/share/man/man1/$1.1.gz" | sed 's/\\-/-/g'; } # roff's hyphens as typed
man_pages() {
    local program
    for program in tallyboard-host tallyboard-progress; do
        man_page $program | grep -q "^\.TH ${program^^} \"1\" .* \"$program ${version%-1}\"" &&
            man_page $program | grep -qF -- '--help' || return 1
    done
    man_page tallyboard-host | grep -qF "/$sample/course.json"
}
check "each program has a man page made from its --help, naming the installed sample" man_pages

# The unpacked programs, pointed at the root's libraries and plug-ins as an installation is at /usr's.
unpacked_host() {
    local host=$root/usr/bin/tallyboard-host
    export LD_LIBRARY_PATH=$root/$libdir QT_PLUGIN_PATH=$root/$libdir/qt6/plugins
    "$host" --version | grep -qx "tallyboard-host ${version%-1}" &&
        (cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY "$host" --report report.json >host.out) &&
        cat "$scratch/host.out" &&
        grep -qF "Course: $root/$sample/course.json" "$scratch/host.out" &&
        grep -q '"init": true' "$scratch/report.json" &&
        ! grep -q '"ReportError"' "$scratch/report.json"
}
check "the packaged host runs the packaged plug-in on the packaged sample" unpacked_host

cmake_package() {
    mkdir -p "$scratch/find"
    cat >"$scratch/find/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(find LANGUAGES CXX)
find_package(Tallyboard 0.1 REQUIRED)
message(STATUS "plug-in folder: ${Tallyboard_PLUGIN_DIR}")
CMAKE
    cmake -S "$scratch/find" -B "$scratch/find/build" -DCMAKE_PREFIX_PATH="$root/usr" >"$scratch/find.log" &&
        grep -F "plug-in folder: $root/$libdir/qt6/plugins/tallyboard" "$scratch/find.log"
}
check "the packaged CMake package is found from the root and names its plug-in folder there" cmake_package

checks_summary
