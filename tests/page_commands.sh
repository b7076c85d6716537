#!/usr/bin/env bash
# The commands the guides show, run as a reader runs them: from a folder where build/ is the build
# and sample/ the sources' sample, with the lines as the pages give them (the check of
# PageCommands.cmake finds each page's commands here or in another file the tests or CI run).
#   page_commands.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
# EXTRA_CXX_FLAGS set (the sanitizer run's) leaves out the one command that compiles outside.
set -uo pipefail

build=$(realpath "$1")
source=$(realpath "$2")
scratch=$(realpath -m "$3")
. "$source/scripts/checks.sh"

rm -rf "$scratch"
mkdir -p "$scratch/reader"
ln -s "$build" "$scratch/reader/build"
ln -s "$source/sample" "$scratch/reader/sample"
ln -s "$source/tests" "$scratch/reader/tests"
export HOME=$scratch/home
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY
cd "$scratch/reader" || exit 1

# docs/skins.md
copied_skin() {
    cp -r build/sample/tools my-tools
    build/bin/tallyboard-host --check-config --tools my-tools | grep -qx 'OK: the tool starts with this skin' &&
        build/bin/tallyboard-host --tools my-tools --screenshot my-skin.png >/dev/null &&
        [ "$(od -An -tx1 -j16 -N8 my-skin.png | tr -d ' \n')" = 00000280000001e0 ] # 640 x 480
}
check "a course author's copy of the sample checks OK and draws its picture" copied_skin
dark_skin() {
    cp -r build/sample/dark-tools my-dark-tools &&
        build/bin/tallyboard-host --check-config --tools my-dark-tools | grep -qx 'OK: the tool starts with this skin'
}
check "a copy of the dark sample checks OK" dark_skin
starter_skin() {
    build/bin/tallyboard-host --new-skin my-skin | grep -q -- '--check-config --tools my-skin' &&
        build/bin/tallyboard-host --check-config --tools my-skin | grep -qx 'OK: the tool starts with this skin'
}
check "a starter skin checks OK" starter_skin

# docs/progress-files.md
progress_tool() {
    build/bin/tallyboard-progress dump build/sample/learners/Learner7/progress.dat >learner7.json &&
        build/bin/tallyboard-progress make sample/learners/Learner7/progress.json my-progress.dat &&
        cmp my-progress.dat build/sample/learners/Learner7/progress.dat &&
        grep -q '"position": "1.3.2.4"' learner7.json
}
check "the progress tool dumps the sample learner and makes the file from its description" progress_tool
reports() {
    mkdir -p class/Learner7 class/Ana && cp build/sample/learners/Learner7/progress.dat class/Learner7/ &&
        cp my-progress.dat class/Ana/progress.dat &&
        build/bin/tallyboard-progress report --course sample/course.json --tools build/sample/tools build/sample/learners/Learner7/progress.dat --html learner7.html --csv learner7.csv &&
        grep -q '<h2>Learner: Learner7</h2>' learner7.html && grep -q '^Learner7,1.1,Hello!,' learner7.csv &&
        build/bin/tallyboard-progress report --course sample/course.json class/*/progress.dat --html . --pdf . &&
        [ -f "Spanish for Beginners $(date +%F).html" ] && [ -f "Spanish for Beginners $(date +%F).pdf" ]
}
check "the progress reports of a learner and of a class, with their default names" reports

# README.md and docs/integrating.md
installed() {
    cmake --install build --prefix "$HOME/tallyboard" >install.log &&
        [ -f "$HOME/tallyboard/lib/qt6/plugins/tallyboard/libtallyboard.so" ] &&
        [ -f "$HOME/tallyboard/lib/libtallyboard-interfaces.so.0" ] &&
        [ -f "$HOME/tallyboard/include/tallyboard/Tallyboard.h" ] &&
        [ -f "$HOME/tallyboard/bin/tallyboard-host" ] &&
        [ -f "$HOME/tallyboard/share/tallyboard/sample/tools/Tallyboard/tallyboard.cfg" ] &&
        [ -f "$HOME/tallyboard/share/doc/tallyboard/copyright" ]
}
check "an install into a prefix of one's own gives the files the front page lists" installed

pkg_config() {
    export PKG_CONFIG_PATH="$HOME/tallyboard/lib/pkgconfig"
    printf '#include <tallyboard/Tallyboard.h>\n#include <QApplication>\nint main(int c, char** v) { QApplication a(c, v); return 0; }\n' >host.cpp
    c++ -std=c++17 -fPIC host.cpp $(pkg-config --cflags --libs tallyboard-interfaces Qt6Widgets) -Wl,-rpath,"$(pkg-config --variable=libdir tallyboard-interfaces)" &&
        [ -x a.out ] &&
        env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen ./a.out &&
        plugins=$(pkg-config --variable=plugindir tallyboard-interfaces) &&
        [ "$(realpath "$plugins")" = "$HOME/tallyboard/lib/qt6/plugins/tallyboard" ]
}
# A sanitizer build's library links only with the sanitizers' flags, which the page's line has not:
# installed_package.sh builds with them.
if [ -z "${EXTRA_CXX_FLAGS:-}" ]; then
    check "a host compiles with pkg-config's flags, runs from its run path, and they name the plug-in's folder" pkg_config
fi

# docs/developing.md
logged() {
    printf 'hover unit 1.1\nclick lesson 9.9\n' >my.script
    QT_LOGGING_RULES="tallyboard.debug=true" build/bin/tallyboard-host --script my.script >/dev/null 2>host.err
    [ $? = 3 ] && grep -q 'script line 2' host.err
}
check "a script run with the tool's log category on" logged

one_test() {
    QT_QPA_PLATFORM=offscreen build/bin/tst_treecontrol nodePropertiesReadBack >one.log &&
        grep -q '^PASS   : TestTreeControl::nodePropertiesReadBack' one.log
}
check "one test function, by hand" one_test

# ctest writes its logs into the tree it runs, which the outer ctest is writing: this one runs in
# a tree of its own that lends the build's programs.
one_program() {
    mkdir -p "$scratch/ctest" && cd "$scratch/ctest" || return 1
    (cd "$build" && find . -name CTestTestfile.cmake) | while read -r file; do
        mkdir -p "build/$(dirname "$file")" && cp "$build/$file" "build/$file"
    done
    ctest --test-dir build -R treecontrol >ctest.log && grep -q '100% tests passed, 0 tests failed out of 1' ctest.log
}
check "one test program, with ctest" one_program
cd "$scratch/reader" || exit 1

if command -v xvfb-run >/dev/null && [ -x build/bin/tst_realpointer ]; then
    check "the real pointer test under an X server of its own" \
        xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb build/bin/tst_realpointer
fi
# Wayland's client libraries keep allocations at exit that LeakSanitizer cannot name, as for the
# tests' own Wayland runs.
on_weston() {
    local options=${ASAN_OPTIONS:-}
    ASAN_OPTIONS=${options//detect_leaks=1/detect_leaks=0} \
        tests/with-weston.sh build/bin/tst_progresswindow hoverHighlightsAndEnds
}
if command -v weston >/dev/null; then
    check "one test function on a Weston of its own" on_weston
fi

checks_summary
