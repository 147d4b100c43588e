#!/usr/bin/env bash
# Holds what the documentation quotes to what the programs print, so that a
# text changed in one place fails here until the other follows:
#   - every transcript of README.md and docs/*.md (a ```console block right
#     below a line "<!-- transcript -->") is run: each "$ COMMAND" line runs in
#     a scratch folder holding a copy of examples/, with pimo-level on the
#     PATH, and what it prints (standard output and standard error, as a
#     terminal shows them) must be the lines below it, up to the next "$ ";
#   - the line of scripts/test.sh --help that says what --quick leaves out
#     stands in README.md and CONTRIBUTING.md;
#   - the rule of the picture folder, which both programs' --help print from
#     one sentence, stands in the user guide and in both man pages.
# Usage: scripts/check-doc-texts.sh BUILD-FOLDER (default: build; relative to the source tree)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

build=${1:-build}
[[ $build == /* ]] || build=$source_dir/$build
tool="$build/tools/pimo-level/pimo-level"
[ -x "$tool" ] || { echo "check-doc-texts: $tool: not built" >&2; exit 1; }

problems=0
fail() {
  echo "check-doc-texts: $*" >&2
  problems=$((problems + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/run"
ln -s "$tool" "$work/bin/pimo-level"
cp -r examples "$work/run/examples"

# ---- Transcripts ------------------------------------------------------------
transcripts=0
for doc in README.md docs/*.md; do
  rm -f "$work"/block-*
  # Each transcript's lines into a file of its own, with the line it starts at.
  awk -v out="$work/block-" '
    /^<!-- transcript -->$/ { marked = NR; next }
    marked == NR - 1 && /^```console$/ { inside = 1; count++; file = out count; print NR > file; next }
    inside && /^```$/ { inside = 0; close(file); next }
    inside { print > file }' "$doc"
  for block in "$work"/block-*; do
    [ -e "$block" ] || continue
    transcripts=$((transcripts + 1))
    start=$(head -1 "$block")
    command=""
    first=true
    expected=""
    line_no=$start
    run_command() {
      [ -n "$command" ] || return 0
      local printed
      printed=$(cd "$work/run" && PATH="$work/bin:$PATH" bash -c "$command" 2>&1) || true
      if [ "$printed" != "$expected" ]; then
        fail "$doc:$command_line: \$ $command"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$printed") | sed 's/^/    /' >&2 || true
      fi
    }
    while IFS= read -r text; do
      line_no=$((line_no + 1))
      if [[ $text == '$ '* ]]; then
        run_command
        command=${text#\$ }
        command_line=$line_no
        expected=""
        first=true
      else
        if [ "$first" = true ]; then expected=$text; first=false; else expected+=$'\n'$text; fi
      fi
    done < <(tail -n +2 "$block")
    run_command
  done
done
[ "$transcripts" -gt 0 ] || fail "no transcripts found"

# ---- What --quick leaves out ------------------------------------------------
quick=$(scripts/test.sh --help | grep -- '^--quick ')
[ -n "$quick" ] || fail "scripts/test.sh --help says nothing of --quick"
for doc in README.md CONTRIBUTING.md; do
  # The line may be wrapped in the document.
  tr -s ' \n' '  ' <"$doc" | grep -qF -- "$quick" || fail "$doc does not say: $quick"
done

# ---- Where the pictures come from -------------------------------------------
flat() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
rule=$("$tool" --help | sed -n '/^Item pictures come from/,$p' | flat)
[ -n "$rule" ] || fail "pimo-level --help gives no rule of the picture folder"
editor="$build/src/editor/pimo-editor"
if [ -x "$editor" ]; then
  "$editor" --help | flat | grep -qF -- "$rule" || fail "pimo-editor --help does not say: $rule"
fi
grep -qF -- "$rule" <(flat <docs/user-guide.md) || fail "docs/user-guide.md does not say: $rule"
for page in data/man/pimo-editor.1 data/man/pimo-level.1; do
  LC_ALL=C MANWIDTH=5000 man -l "$page" 2>/dev/null | col -b | flat | grep -qF -- "$rule" ||
    fail "$page does not say: $rule"
done

if [ "$problems" -gt 0 ]; then
  echo "check-doc-texts: $problems difference(s) between the programs and the documentation" >&2
  exit 1
fi
echo "check-doc-texts: $transcripts transcripts and the quoted rules agree with the programs"
