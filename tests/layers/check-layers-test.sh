#!/usr/bin/env bash
# scripts/check-layers.sh on a copy of the source tree: the tree as it stands
# passes, and each breach planted into the copy fails the check with one line
# that names the file, the line and what it includes or links.
#   check-layers-test.sh SOURCE_ROOT
set -uo pipefail

source_root=$(cd "${1:?usage: check-layers-test.sh SOURCE_ROOT}" && pwd)
check=$source_root/scripts/check-layers.sh
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -R "$source_root/src" "$source_root/tools" "$copy/"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

if ! output=$("$check" "$copy" 2>&1); then
  fail "the tree as it stands should pass:"
  echo "$output"
fi

# FILE (under the copy) | line appended to it | what the check must print
cases=(
  "src/render/ScreenPainter.cpp|#include \"editor/uMain.h\"|includes \"editor/uMain.h\" (src/editor/uMain.h): render/ may include only from level/, render/"
  "src/level/HexDigit.cpp|#include <QString>|includes <QString>: level/ includes no Qt"
  "src/levelcheck/ScreenCheck.cpp|#include <QtCore/QString>|includes <QtCore/QString>: levelcheck/ includes no Qt"
  "src/editor/map/MapFindings.cpp|#include \"Commands.h\"|includes \"Commands.h\", found only as tools/pimo-level/Commands.h: nothing in src/ includes from tools/"
  "src/levelfile/LevelFile.cpp|#include \"../../tools/pimo-level/Commands.h\"|(tools/pimo-level/Commands.h): nothing in src/ includes from tools/"
  "src/level/HexDigit.h|#include \"levelfile/LevelFile.h\"|includes \"levelfile/LevelFile.h\" (src/levelfile/LevelFile.h): level/ may include only from level/"
  "src/editor/uMain.h|#include <nlohmann/json.hpp>|includes <nlohmann/json.hpp>: nothing in src/ uses nlohmann-json"
  "src/editor/CMakeLists.txt|target_link_libraries(pimo_editor_lib PUBLIC pimo_level_tool)|links pimo_level_tool: src/ links no library of tools/"
  "src/level/CMakeLists.txt|target_link_libraries(pimo_level PUBLIC Qt6::Core)|links Qt6::Core: level/ links no Qt"
  "src/render/CMakeLists.txt|target_link_libraries(pimo_render PUBLIC Qt6::Widgets)|links Qt6::Widgets: render/ links nothing of the window"
  "src/render/CMakeLists.txt|set(picture \${PROJECT_SOURCE_DIR}/src/editor/pictures/water-bar.png)|names a path in src/editor: render/ owns the resources it draws"
  "src/render/MapPainter.cpp|#include \"map/LevelMapView.h\"|includes \"map/LevelMapView.h\" (src/editor/map/LevelMapView.h): render/ may include only from level/, render/"
  "src/render/CMakeLists.txt|target_link_libraries(pimo_render PUBLIC pimo_map)|links pimo_map (editor/map/): render/ may link only the libraries of level/, render/"
  "src/level/CMakeLists.txt|target_link_libraries(pimo_level PUBLIC pimo_levelcheck)|links pimo_levelcheck (levelcheck/): level/ may link only the libraries of level/"
  "src/editor/startup/CMakeLists.txt|target_link_libraries(pimo_editor_startup PUBLIC pimo_levelfile)|links pimo_levelfile (levelfile/): editor/startup/ may link only the libraries of editor/startup/"
  "src/editor/startup/CMakeLists.txt|target_link_libraries(pimo_editor_startup PUBLIC Qt6::Core)|links Qt6::Core: editor/startup/ links no Qt"
  "src/editor/controls/TImage.cpp|#include \"render/ItemPictureFile.h\"|includes \"render/ItemPictureFile.h\" (src/render/ItemPictureFile.h): editor/controls/ may include only from level/, levelfile/, levelcheck/, editor/controls/"
  "src/editor/controls/TControl.h|#include \"uMain.h\"|includes \"uMain.h\" (src/editor/uMain.h): editor/controls/ may include only from level/, levelfile/, levelcheck/, editor/controls/"
  "src/editor/controls/CMakeLists.txt|target_link_libraries(pimo_controls PUBLIC pimo_render)|links pimo_render (render/): editor/controls/ may link only the libraries of level/, levelfile/, levelcheck/, editor/controls/"
  "src/editor/controls/CMakeLists.txt|target_sources(pimo_controls PRIVATE ../PictureCache.cpp)|compiles ../PictureCache.cpp, a file of editor/: editor/controls/ links that layer's library instead"
  "src/editor/map/LevelMapView.cpp|#include \"uMain.h\"|includes \"uMain.h\" (src/editor/uMain.h): editor/map/ may include only from level/, levelfile/, levelcheck/, render/, editor/map/"
  "src/editor/map/MapFindings.h|#include \"controls/TImage.h\"|includes \"controls/TImage.h\" (src/editor/controls/TImage.h): editor/map/ may include only from level/, levelfile/, levelcheck/, render/, editor/map/"
  "src/editor/map/CMakeLists.txt|target_link_libraries(pimo_map PUBLIC pimo_editor_lib)|links pimo_editor_lib (editor/): editor/map/ may link only the libraries of level/, levelfile/, levelcheck/, render/, editor/map/"
  "src/editor/CMakeLists.txt|target_link_libraries(pimo_map PRIVATE pimo_controls)|links pimo_controls (editor/controls/): editor/map/ may link only the libraries of level/, levelfile/, levelcheck/, render/, editor/map/"
  "src/editor/CMakeLists.txt|target_sources(pimo_editor_lib PRIVATE map/LevelMapView.cpp)|compiles map/LevelMapView.cpp, a file of editor/map/: editor/ links that layer's library instead"
  "src/editor/CMakeLists.txt|target_sources(pimo_editor_lib PRIVATE ../../tests/editor/Xdotool.h)|compiles ../../tests/editor/Xdotool.h (tests/editor/Xdotool.h), which is outside src/"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r file planted expected <<<"$entry"
  target=$copy/$file
  cp "$target" "$copy/saved"
  echo "$planted" >>"$target"
  line=$(wc -l <"$target" | tr -d ' ')
  output=$("$check" "$copy" 2>&1)
  status=$?
  mv "$copy/saved" "$target"
  if [ "$status" -ne 1 ]; then
    fail "$file + '$planted': exit status $status, not 1"
  elif ! grep -q -F "$file:$line: " <<<"$output" || ! grep -q -F "$expected" <<<"$output"; then
    fail "$file + '$planted': expected \"$file:$line: ...$expected\", got:"
    echo "$output"
  fi
done

[ "$failed" -eq 0 ] && echo "check-layers: ${#cases[@]} planted breaches caught, the tree passes"
exit "$failed"
