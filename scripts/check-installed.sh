#!/usr/bin/env bash
# Checks an installed tree as a user meets it: PREFIX is what `cmake --install
# --prefix` wrote or a .deb unpacked below usr/. Starts the installed editor
# offscreen from an unrelated folder with a level on its command line and
# checks that it found the installed pictures and loaded the level, and that
# a level it refuses in part ends the run with its box on stderr; checks that
# render finds the installed pictures too; validates
# the desktop entry and the AppStream metadata; reads the man pages.
#   scripts/check-installed.sh PREFIX
set -euo pipefail
prefix=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "check-installed: $*" >&2; exit 1; }

for f in bin/pimo-editor bin/pimo-level \
  share/applications/org.pimoeditor.PimoEditor.desktop \
  share/metainfo/org.pimoeditor.PimoEditor.metainfo.xml \
  share/man/man1/pimo-editor.1.gz share/man/man1/pimo-level.1.gz \
  share/bash-completion/completions/pimo-level \
  share/icons/hicolor/16x16/apps/pimo-editor.png \
  share/icons/hicolor/256x256/apps/pimo-editor.png \
  share/pimo-editor/Pic/Spider.png share/pimo-editor/Pic/Player-Square.png; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done

desktop-file-validate "$prefix/share/applications/org.pimoeditor.PimoEditor.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.pimoeditor.PimoEditor.metainfo.xml" >/dev/null \
  || fail "AppStream metadata does not validate"
for page in pimo-editor pimo-level; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done
bash -n "$prefix/share/bash-completion/completions/pimo-level" || fail "completion does not parse"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$repo/tests/data/tool/two-screens.lvl" "$work/castle.lvl"
first_screen=$(head -1 "$work/castle.lvl" | tr -d '\r')
cd "$work" # no Pic here: the pictures must come from the installation

# (Through files: grep -q ending a pipe early would fail it under pipefail.)
"$prefix/bin/pimo-level" --version >version.txt
grep -q '^pimo-level ' version.txt || fail "pimo-level --version: $(cat version.txt)"
"$prefix/bin/pimo-editor" --version >version.txt
grep -q '^pimo-editor ' version.txt || fail "pimo-editor --version: $(cat version.txt)"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/pimo-editor" castle.lvl \
  >out.txt 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "without a display: exit status $status, not 2"
[ "$(wc -l <err.txt)" -eq 1 ] && grep -q 'QT_QPA_PLATFORM=offscreen' err.txt \
  || fail "without a display: $(cat err.txt)"
# A display named but not there: Qt's abort becomes the same one line. The
# number is one that no X server on this machine uses now: no socket, no lock
# file, no abstract socket.
free_display() {
  local n
  for n in $(seq 1999 2999); do
    { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
    grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
    echo "$n"
    return 0
  done
  return 1
}
display=$(free_display) || fail "no free display number"
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$display" "$prefix/bin/pimo-editor" \
  >out.txt 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "with an unreachable display: exit status $status, not 2"
[ "$(wc -l <err.txt)" -eq 1 ] && grep -q 'QT_QPA_PLATFORM=offscreen' err.txt \
  || fail "with an unreachable display: $(cat err.txt)"

XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen PIMO_EDITOR_EXIT_AFTER_LOAD=1 \
  timeout 60 "$prefix/bin/pimo-editor" castle.lvl >started.txt 2>err.txt \
  || fail "editor did not start: $(cat err.txt)"
expect() { grep -qxF "$1" started.txt || fail "expected \"$1\" in: $(cat started.txt)"; }
expect "pictures: $(cd "$prefix/share/pimo-editor/Pic" && pwd)"
expect "field: castle.lvl"
expect "status: File castle.lvl read."
expect "screen 1: $first_screen"
expect "items shown as letters: 0"
grep -qx 'items with their picture: [1-9][0-9]*' started.txt || fail "no item has its picture"

# A level read only in part: its box goes to stderr, answered at once, and
# the exit status says the load did not succeed.
for line in $(seq 21); do printf '0000c0Wk0Wd0W\r\n'; done >long.lvl
status=0
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen PIMO_EDITOR_EXIT_AFTER_LOAD=1 \
  timeout 60 "$prefix/bin/pimo-editor" long.lvl >started.txt 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "21-line level: exit status $status, not 1: $(cat err.txt)"
grep -q '^pimo-editor: error box: File long.lvl has more than 20 lines' err.txt \
  || fail "21-line level: $(cat err.txt)"

# pimo-level render runs the installed helper beside it, finds the installed
# pictures by itself from here, and needs no display: a screen at scale 1 is 1280 x 720.
[ -x "$prefix/bin/pimo-level-render" ] || fail "missing bin/pimo-level-render"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH=/usr/bin:/bin \
  "$prefix/bin/pimo-level" render castle.lvl -o screen.png --screen 1 \
  --pictures "$prefix/share/pimo-editor/Pic" >out.txt 2>err.txt \
  || fail "pimo-level render: $(cat err.txt)"
[ ! -s err.txt ] || fail "pimo-level render said: $(cat err.txt)"
file screen.png >type.txt
grep -q 'PNG image data, 1280 x 720,' type.txt || fail "pimo-level render wrote: $(cat type.txt)"
echo "installed tree at $prefix: pictures found, level loaded and rendered, desktop entry and metadata valid"
