#!/usr/bin/env bash
# Holds the manual pages and the bash completion to what the programs' --help
# says, so that neither drifts when a command or an option is added:
#   - every pimo-level command of --help is in the man page's synopsis and in
#     the completion's list of commands;
#   - every option --help names for a command is in the man page (as \-\-opt)
#     and in the completion's option list for that command;
#   - every option of pimo-editor --help is in its man page.
# Usage: scripts/check-help-docs.sh BUILD-FOLDER (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
tool="$build/tools/pimo-level/pimo-level"
editor="$build/src/editor/pimo-editor"
man_level=data/man/pimo-level.1
man_editor=data/man/pimo-editor.1
completion=data/completion/pimo-level

problems=0
fail() {
  echo "check-help-docs: $*" >&2
  problems=$((problems + 1))
}

# The man page's spelling of an option: "-" as "\-".
man_form() { printf '%s' "$1" | sed 's/-/\\-/g'; }

# The options the completion offers for a command: the word list of its case line.
completion_options() {
  { grep -E "^[[:space:]]*([a-z]+ \| )*$1( \| [a-z]+)*\)" "$completion" || true; } |
    sed -n 's/.*-W "\([^"]*\)".*/\1/p'
}

[ -x "$tool" ] || { echo "check-help-docs: $tool: not built" >&2; exit 1; }
help=$("$tool" --help)
commands=$(printf '%s\n' "$help" | sed -n 's/^  pimo-level \([a-z][a-z-]*\) .*/\1/p' | sort -u)
[ -n "$commands" ] || fail "no commands found in pimo-level --help"
first_words=$(grep -m1 'COMP_CWORD" -eq 1' -A1 "$completion" | sed -n 's/.*-W "\([^"]*\)".*/\1/p')

for command in $commands; do
  grep -q "^\.B pimo-level $command\b" "$man_level" ||
    fail "pimo-level $command: not in the synopsis of $man_level"
  grep -q "^\.B $command\$" "$man_level" ||
    fail "pimo-level $command: no entry under COMMANDS in $man_level"
  [[ " $first_words " == *" $command "* ]] ||
    fail "pimo-level $command: not among the commands of $completion"
  # The command's block of --help: its synopsis line and the lines under it.
  block=$(printf '%s\n' "$help" | awk -v c="$command" '
    /^  pimo-level / { inside = ($2 == c) }
    /^[^ ]/ { inside = 0 }
    inside')
  offered=$(completion_options "$command")
  for option in $(printf '%s\n' "$block" | grep -oE '(^|[[ ])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$(man_form "$option")" "$man_level" ||
      fail "pimo-level $command $option: not in $man_level"
    [[ " $offered " == *" $option "* ]] ||
      fail "pimo-level $command $option: not offered by $completion"
  done
done

[ -x "$editor" ] || fail "$editor: not built"
for option in $("$editor" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$(man_form "$option")" "$man_editor" ||
    fail "pimo-editor $option: not in $man_editor"
done

if [ "$problems" -gt 0 ]; then
  echo "check-help-docs: $problems difference(s) between --help and the documentation" >&2
  exit 1
fi
echo "check-help-docs: --help, man pages and completion agree"
