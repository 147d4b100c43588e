#!/usr/bin/env bash
# Runs the snippets of docs/build-integration.md as they stand there, on the
# fixture levels good.lvl (no errors) and broken.lvl (a neighbour of 21).
#   build-integration-test.sh make|cmake|git-diff|pre-commit PIMO_LEVEL SOURCE_DIR
set -euo pipefail
mode=$1
tool=$2
source_dir=$3
doc=$source_dir/docs/build-integration.md
fixtures=$source_dir/tests/data/integration

fail() { echo "FAIL ($mode): $*" >&2; exit 1; }

# The code block below the line "<!-- snippet: NAME -->".
snippet() {
    awk -v name="$1" '
        $0 == "<!-- snippet: " name " -->" { found = 1; next }
        found == 1 && /^```/ { found = 2; next }
        found == 2 && /^```/ { exit }
        found == 2 { print }' "$doc"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# pimo-level as a user has it: on the PATH.
mkdir bin
ln -s "$tool" bin/pimo-level
export PATH=$work/bin:$PATH
export HOME=$work GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=Tester GIT_AUTHOR_EMAIL=tester@example.org
export GIT_COMMITTER_NAME=Tester GIT_COMMITTER_EMAIL=tester@example.org

expected_asm() { # LEVEL NAME
    pimo-level asm "$1" --name "$2" -o "$work/expected.asm"
    cat "$work/expected.asm"
}

case $mode in
make)
    mkdir game game/levels
    snippet Makefile >game/Makefile
    [ -s game/Makefile ] || fail "no Makefile snippet"
    cp "$fixtures/good.lvl" game/levels/L01.lvl
    make -C game levels >make.log 2>&1 || fail "make failed: $(cat make.log)"
    cmp game/build/L01.asm <(expected_asm game/levels/L01.lvl L01) || fail "export differs"
    make -C game levels >make.log 2>&1
    grep -q "Nothing to be done" make.log || fail "second run did work again: $(cat make.log)"
    cp "$fixtures/broken.lvl" game/levels/L02.lvl
    if make -C game levels >make.log 2>&1; then fail "a broken level did not fail the build"; fi
    grep -q "L02.lvl:1:2: error:" make.log || fail "the check's error is not shown: $(cat make.log)"
    [ ! -e game/build/L02.asm ] || fail "a broken level was exported"
    ;;
cmake)
    mkdir game game/levels
    {
        echo "cmake_minimum_required(VERSION 3.25)"
        echo "project(Game NONE)"
        snippet CMakeLists.txt
    } >game/CMakeLists.txt
    cp "$fixtures/good.lvl" game/levels/L01.lvl
    cmake -S game -B out -G Ninja >cmake.log 2>&1 || fail "configure: $(cat cmake.log)"
    cmake --build out >build.log 2>&1 || fail "build: $(cat build.log)"
    cmp out/levels/L01.asm <(expected_asm game/levels/L01.lvl L01) || fail "export differs"
    cp "$fixtures/broken.lvl" game/levels/L02.lvl
    if cmake --build out >build.log 2>&1; then fail "a broken level did not fail the build"; fi
    grep -q "L02.lvl:1:2: error:" build.log || fail "the check's error is not shown: $(cat build.log)"
    [ ! -e out/levels/L02.asm ] || fail "a broken level was exported"
    ;;
git-diff)
    git init -q repo
    cd repo
    snippet .gitattributes >.gitattributes
    eval "$(snippet git-config)"
    mkdir levels
    cp "$fixtures/good.lvl" levels/L01.lvl
    git add . && git commit -qm "first"
    # Move the first screen's Right link from 2 to 4.
    sed -i '1s/^0200/0400/' levels/L01.lvl
    git diff >diff.txt || fail "git diff failed"
    expected="pimo-level diff a/levels/L01.lvl b/levels/L01.lvl
screen 1: Right 2 -> 4"
    [ "$(cat diff.txt)" = "$expected" ] || fail "git diff showed: $(cat diff.txt)"
    git commit -qam "second"
    git show --ext-diff HEAD >show.txt
    grep -qx "screen 1: Right 2 -> 4" show.txt || fail "git show --ext-diff: $(cat show.txt)"
    # A swap is one line, as the text shows it.
    pimo-level swap levels/L01.lvl 1 2 -o levels/L01.lvl
    git diff >diff.txt || fail "git diff failed"
    expected="pimo-level diff a/levels/L01.lvl b/levels/L01.lvl
screens 1 and 2 swapped"
    [ "$(cat diff.txt)" = "$expected" ] || fail "git diff of a swap showed: $(cat diff.txt)"
    grep -qxF "    screens 1 and 2 swapped" "$doc" || fail "the text shows no swap"
    git checkout -q levels/L01.lvl
    # A new level file: compared with /dev/null.
    cp "$fixtures/good.lvl" levels/L02.lvl
    git add levels/L02.lvl
    git diff --cached >diff.txt
    grep -q "^screen 1: added " diff.txt || fail "new file: $(cat diff.txt)"
    ;;
pre-commit)
    git init -q repo
    cd repo
    snippet pre-commit >.git/hooks/pre-commit
    chmod +x .git/hooks/pre-commit
    mkdir levels
    cp "$fixtures/good.lvl" levels/L01.lvl
    git add . && git commit -qm "good" || fail "a good level was refused"
    cp "$fixtures/broken.lvl" levels/L01.lvl
    git add levels/L01.lvl
    if git commit -qm "broken" 2>hook.log; then fail "a broken level was committed"; fi
    grep -q "levels/L01.lvl:1:2: error:" hook.log || fail "hook output: $(cat hook.log)"
    grep -q "commit refused" hook.log || fail "hook output: $(cat hook.log)"
    # What is staged counts, not the working copy.
    sed '1s/^0200/0400/' "$fixtures/good.lvl" >levels/L01.lvl
    git add levels/L01.lvl
    cp "$fixtures/broken.lvl" levels/L01.lvl
    git commit -qm "good again" || fail "a good staged level was refused"
    # Three staged levels (L01 as the working copy has it), one in a folder
    # with a space: each is checked, and one line sums them up.
    mkdir "levels/old ones"
    cp "$fixtures/broken.lvl" "levels/old ones/L02.lvl"
    cp "$fixtures/broken.lvl" levels/L03.lvl
    git add levels
    if git commit -qm "three broken" 2>hook.log; then fail "broken levels were committed"; fi
    grep -q "levels/old ones/L02.lvl:1:2: error:" hook.log || fail "hook output: $(cat hook.log)"
    grep -q "levels/L03.lvl:1:2: error:" hook.log || fail "hook output: $(cat hook.log)"
    # Each broken level: its damaged link digit, that link to no screen, no player start.
    grep -qx "3 files, 9 errors, 0 warnings" hook.log || fail "hook output: $(cat hook.log)"
    ;;
*)
    fail "unknown mode"
    ;;
esac
echo "ok: $mode"
