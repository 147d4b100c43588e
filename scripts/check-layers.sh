#!/usr/bin/env bash
# Checks the layering that src/README.md states, from the sources alone (no
# build needed):
#   - nothing in src/ includes a header of tools/;
#   - the engine (src/level, src/levelfile, src/levelcheck) and the editor's
#     start-up (src/editor/startup) include no Qt and no nlohmann-json;
#   - each layer includes only the layers its row of the table names:
#     level/ itself only, levelfile/ also level/, levelcheck/ also levelfile/;
#     render/ level/ (never the window or the map); editor/startup/ itself
#     only; editor/controls/ the engine at most; editor/map/ the engine and
#     render/ (never the window or the controls); the window any of these;
#   - nothing in src/ includes nlohmann-json (JSON is the tool's);
#   - the CMake files of src/ link no library of tools/ and no JSON library,
#     the engine and the start-up link no Qt, render links no Qt Widgets, and
#     each layer's library links only the libraries of the layers it may
#     include from (a call is read by the target it names, wherever it is);
#   - each CMake file of src/ compiles only files of its own layer's folder:
#     the window links the controls and the map rather than compiling them.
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

# Which src/ folders a layer may include from and whose libraries it may link
# (besides the standard library and Qt).
allowed_layers() {
  case $1 in
  level) allowed="level" ;;
  levelfile) allowed="level levelfile" ;;
  levelcheck) allowed="level levelfile levelcheck" ;;
  render) allowed="level render" ;;
  editor/startup) allowed="editor/startup" ;;
  editor/controls) allowed="level levelfile levelcheck editor/controls" ;;
  editor/map) allowed="level levelfile levelcheck render editor/map" ;;
  editor) allowed="level levelfile levelcheck render editor/startup editor/controls editor/map editor" ;;
  *) allowed="*" ;;
  esac
}

# The layer whose library a CMake target is; empty for a target that is none.
library_layer() { # TARGET
  case $1 in
  pimo_level) layer=level ;;
  pimo_levelfile) layer=levelfile ;;
  pimo_levelcheck) layer=levelcheck ;;
  pimo_render) layer=render ;;
  pimo_editor_startup) layer=editor/startup ;;
  pimo_controls) layer=editor/controls ;;
  pimo_map) layer=editor/map ;;
  pimo_editor_lib | pimo-editor) layer=editor ;;
  *) layer= ;;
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

# Every library named by a target_link_libraries call of a CMake file (a call
# may span several lines), comments left out: "LINE<TAB>TARGET<TAB>LIBRARY".
link_words() { # CMAKE
  awk '
    { sub(/#.*/, ""); rest = $0
      while (rest != "") {
        if (!inside) {
          if (!match(rest, /target_link_libraries[[:space:]]*\(/)) break
          rest = substr(rest, RSTART + RLENGTH); inside = 1; target = ""; continue
        }
        close_at = index(rest, ")")
        part = close_at ? substr(rest, 1, close_at - 1) : rest
        n = split(part, words, /[[:space:]]+/)
        for (k = 1; k <= n; k++) {
          if (words[k] == "") continue
          if (target == "") { target = words[k]; continue }
          if (words[k] ~ /^(PUBLIC|PRIVATE|INTERFACE)$/) continue
          print NR "\t" target "\t" words[k]
        }
        if (!close_at) break
        inside = 0; rest = substr(rest, close_at + 1)
      }
    }' "$1"
}

# The link dependencies and the files compiled, per CMakeLists.txt under src/.
while IFS= read -r -d '' cmake; do
  layer_of "$cmake"
  cmake_layer=$layer
  while IFS=$'\t' read -r line target library; do
    # A library's call is held to that library's layer, wherever it stands.
    library_layer "$target"
    linking=${layer:-$cmake_layer}
    library_layer "$library"
    library_of=$layer
    what="links $library" why=
    case $library in
    pimo_level_tool | *nlohmann*) why="src/ links no library of tools/ and no JSON library" ;;
    Qt6::* | Qt::*) qt_free "$linking" && why="$linking/ links no Qt" ;;
    esac
    if [ -z "$why" ] && [ "$linking" = render ]; then
      case $library in
      pimo_editor* | Qt6::Widgets | Qt::Widgets) why="render/ links nothing of the window" ;;
      esac
    fi
    if [ -z "$why" ] && [ -n "$library_of" ]; then
      allowed_layers "$linking"
      if [ "$allowed" != "*" ] && [[ " $allowed " != *" $library_of "* ]]; then
        what="links $library ($library_of/)"
        why="$linking/ may link only the libraries of ${allowed// //, }/"
      fi
    fi
    [ -n "$why" ] && breach "$cmake" "$line" "$what: $why"
  done < <(link_words "$cmake")
  # A path into tools/ or into the window's folder from the render library.
  while IFS=: read -r line text; do
    breach "$cmake" "$line" "names a path in tools/: src/ takes nothing from tools/"
  done < <(sed 's/#.*//' "$cmake" | grep -n -E '(^|[/"[:space:]])tools/')
  if [ "$cmake_layer" = render ]; then
    while IFS=: read -r line text; do
      breach "$cmake" "$line" "names a path in src/editor: render/ owns the resources it draws"
    done < <(sed 's/#.*//' "$cmake" | grep -n -E 'src/editor|\.\./editor')
  fi
  # Each source file it names lies in its own layer's folder: a layer below
  # is linked as its library, never compiled into another.
  while IFS=: read -r line name; do
    # shellcheck disable=SC2016 # the CMake variables, spelled as written
    case $name in
    '${CMAKE_CURRENT_SOURCE_DIR}/'*) path=${cmake%/*}/${name#*\}/} ;;
    '${PROJECT_SOURCE_DIR}/'* | '${CMAKE_SOURCE_DIR}/'*) path=$root/${name#*\}/} ;;
    *'${'* | *'$<'*) continue ;; # built or chosen at build time
    /*) path=$name ;;
    *) path=${cmake%/*}/$name ;;
    esac
    [[ $path == */../* || $path == */./* ]] && path=$(realpath -m "$path")
    [[ $path == "$root/tools/"* ]] && continue # reported above
    layer_of "$path"
    if [ -z "$layer" ]; then
      breach "$cmake" "$line" "compiles $name (${path#"$root"/}), which is outside src/"
    elif [ "$layer" != "$cmake_layer" ]; then
      breach "$cmake" "$line" "compiles $name, a file of $layer/: $cmake_layer/ links that layer's library instead"
    fi
  done < <(sed 's/#.*//' "$cmake" | grep -n -o -E '[^[:space:]"()]+\.(cpp|h)\b')
done < <(find "$src" -name CMakeLists.txt -print0 | sort -z)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures breach(es) of the layers in src/README.md"
  exit 1
fi
echo "check-layers: the layers of src/README.md hold"
