#!/usr/bin/env bash
# Checks the layering that src/README.md states, from the sources alone (no
# build needed):
#   - nothing in src/ includes a header of tools/;
#   - the engine (src/level, src/levelfile, src/levelcheck) and the editor's
#     start-up (src/editor/startup) include no Qt and no nlohmann-json;
#   - each engine folder includes only the engine folders below it:
#     level/ itself only, levelfile/ also level/, levelcheck/ also levelfile/;
#   - src/render includes nothing of src/editor or src/levelcheck;
#   - nothing in src/ includes nlohmann-json (JSON is the tool's);
#   - the CMake files of src/ link no library of tools/ and no JSON library,
#     the engine links no Qt, and render links neither the window nor Qt Widgets.
# Prints one line per breach, "FILE:LINE: includes X: why", and exits 1 when
# there is any; exits 0 and prints one line when the layers hold.
#   scripts/check-layers.sh [ROOT]     ROOT: the source tree (default: this one)
set -uo pipefail

root=${1:-"$(dirname "$0")/.."}
root=$(cd "$root" && pwd) || {
  echo "check-layers: no such folder: ${1:-}" >&2
  exit 2
}
src=$root/src
[ -d "$src" ] || {
  echo "check-layers: $root has no src/ folder" >&2
  exit 2
}

failures=0
breach() { # FILE LINE TEXT
  echo "${1#"$root"/}:$2: $3"
  failures=$((failures + 1))
}

# The layer a path under src/ belongs to: level, levelfile, levelcheck, render,
# editor/startup, editor/controls, editor/map, editor; empty outside src/.
layer_of() {
  local path=${1#"$src"/} rest
  layer=
  [ "$path" = "$1" ] && return
  case $path in
  editor/startup/* | editor/controls/* | editor/map/*)
    rest=${path#editor/}
    layer=editor/${rest%%/*}
    ;;
  */*) layer=${path%%/*} ;;
  esac
}

# Where a quoted include of FILE resolves: its own folder first, then the
# include roots the libraries export (src/, and src/editor/ for the window).
resolve() { # FILE INCLUDE
  local candidate
  target=
  for candidate in "${1%/*}/$2" "$src/$2" "$src/editor/$2"; do
    if [ -f "$candidate" ]; then
      target=$candidate
      # "a/../b" spelled out, so that its layer is the folder it reaches.
      [[ $target == */../* || $target == */./* ]] && target=$(realpath -m "$target")
      return
    fi
  done
}

# The headers of tools/ by their paths below tools/, read once: a bare
# include that resolves nowhere in src/ but ends like one of them means it.
tools_headers=()
if [ -d "$root/tools" ]; then
  while IFS= read -r -d '' header; do
    tools_headers+=("$header")
  done < <(find "$root/tools" -name '*.h' -print0)
fi
tools_header() { # INCLUDE
  local header
  found=
  for header in "${tools_headers[@]}"; do
    if [[ $header == */"$1" ]]; then
      found=$header
      return
    fi
  done
}

# Which src/ folders a layer may include from (besides the standard library).
allowed_layers() {
  case $1 in
  level) allowed="level" ;;
  levelfile) allowed="level levelfile" ;;
  levelcheck) allowed="level levelfile levelcheck" ;;
  render) allowed="level render" ;;
  editor/startup) allowed="editor/startup" ;;
  *) allowed="*" ;;
  esac
}

qt_free() { # LAYER
  case $1 in level | levelfile | levelcheck | editor/startup) return 0 ;; esac
  return 1
}

# Every include line of src/, read in one pass: "FILE:LINE:TEXT".
current=
while IFS=: read -r file line text; do
  if [ "$file" != "$current" ]; then
    current=$file
    layer_of "$file"
    file_layer=$layer
    allowed_layers "$file_layer"
  fi
  if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    include=${BASH_REMATCH[1]}
    resolve "$file" "$include"
    if [ -n "$target" ] && [[ $target == "$root/tools/"* ]]; then
      breach "$file" "$line" "includes \"$include\" (${target#"$root"/}): nothing in src/ includes from tools/"
      continue
    fi
    if [ -z "$target" ]; then
      tools_header "$include"
      [ -n "$found" ] &&
        breach "$file" "$line" "includes \"$include\", found only as ${found#"$root"/}: nothing in src/ includes from tools/"
      continue
    fi
    layer_of "$target"
    target_layer=$layer
    if [ -z "$target_layer" ]; then
      breach "$file" "$line" "includes \"$include\" (${target#"$root"/}), which is outside src/"
    elif [ "$allowed" != "*" ] && [[ " $allowed " != *" $target_layer "* ]]; then
      breach "$file" "$line" "includes \"$include\" (${target#"$root"/}): $file_layer/ may include only from ${allowed// //, }/"
    fi
  elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
    include=${BASH_REMATCH[1]}
    if [[ $include == nlohmann/* ]]; then
      breach "$file" "$line" "includes <$include>: nothing in src/ uses nlohmann-json (the tool's JSON stays in tools/)"
    elif qt_free "$file_layer" && [[ $include =~ ^(Q[A-Za-z]*|Qt[A-Za-z]*/.*)$ ]]; then
      breach "$file" "$line" "includes <$include>: $file_layer/ includes no Qt"
    fi
  fi
done < <(grep -rn -E --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include' "$src" | sort -t: -k1,1 -k2,2n)

# The link dependencies: every target_link_libraries of a CMakeLists.txt under
# src/, read as one line (a call may span several).
while IFS= read -r -d '' cmake; do
  layer_of "$cmake"
  links=$(sed 's/#.*//' "$cmake" | tr '\n' ' ' | grep -o 'target_link_libraries([^)]*)')
  [ -n "$links" ] || continue
  for library in $(echo "$links" | sed 's/target_link_libraries(//; s/)//' | tr ' ' '\n' | grep -v -E '^(PUBLIC|PRIVATE|INTERFACE)?$'); do
    why=
    case $library in
    pimo_level_tool | *nlohmann*) why="src/ links no library of tools/ and no JSON library" ;;
    Qt6::* | Qt::*) qt_free "$layer" && why="$layer/ links no Qt" ;;
    esac
    if [ "$layer" = render ]; then
      case $library in
      pimo_editor* | Qt6::Widgets | Qt::Widgets) why="render/ links nothing of the window" ;;
      esac
    fi
    if [ -n "$why" ]; then
      line=$(grep -n -F "$library" "$cmake" | grep -v '^[0-9]*:[[:space:]]*#' | head -1 | cut -d: -f1)
      breach "$cmake" "${line:-1}" "links $library: $why"
    fi
  done
  # A path into tools/ or into the window's folder from the render library.
  while IFS=: read -r line text; do
    breach "$cmake" "$line" "names a path in tools/: src/ takes nothing from tools/"
  done < <(sed 's/#.*//' "$cmake" | grep -n -E '(^|[/"[:space:]])tools/')
  if [ "$layer" = render ]; then
    while IFS=: read -r line text; do
      breach "$cmake" "$line" "names a path in src/editor: render/ owns the resources it draws"
    done < <(sed 's/#.*//' "$cmake" | grep -n -E 'src/editor|\.\./editor')
  fi
done < <(find "$src" -name CMakeLists.txt -print0 | sort -z)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures breach(es) of the layers in src/README.md"
  exit 1
fi
echo "check-layers: the layers of src/README.md hold"
