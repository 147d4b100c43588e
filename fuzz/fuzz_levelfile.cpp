// fuzz_levelfile: arbitrary bytes as a level file.
//
// What must hold for any file:
//  - the lines agree with a plain reading of the line rules (LF, CR LF and a
//    lone CR end a line, a last line without an end is a line, Ctrl-Z ends the
//    data); at most 20 are stored and a 21st is flagged;
//  - no stored line holds CR, LF or Ctrl-Z, so writing the level and reading
//    it back gives the same 20 screens, and writing that again gives the same
//    bytes;
//  - a Ctrl-Z is marked exactly when bytes other than line ends and Ctrl-Z
//    follow it, at the line and column a plain reading gives;
//  - the assembler export of the level is built for any content, starts with
//    its two comment lines, ends with "BYTE 44" and an empty line, has one or
//    two TEXT lines per screen and names exactly the screens it cut.

#include "FuzzCheck.h"

#include "levelfile/AsmExport.h"
#include "levelfile/LevelFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pimo::fuzz::PrintEscaped;

// The lines of a level file, read one byte at a time.
std::vector<std::string> PlainLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false; // bytes seen since the last line end
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1A')
            break;
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            continue;
        }
        current += c;
        open = true;
    }
    if (open)
        lines.push_back(current);
    return lines;
}

bool HoldsLineBreak(const std::string& line) {
    return line.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string::npos;
}

std::size_t CountOf(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

void CheckAsmExport(const pimo::ScreenStrings& screens, std::string_view fieldText,
                    std::string_view input) {
    const pimo::AsmExport exported = pimo::BuildAsmExport(screens, fieldText);
    const std::string& out = exported.Bytes;
    const std::string head = "*      ROOM " + pimo::AsmBaseName(fieldText) + "\r\n*\r\n";
    const std::string tail = "       BYTE 44\r\n\r\n";
    PIMO_FUZZ_CHECK(out.size() >= head.size() + tail.size() &&
                        out.compare(0, head.size(), head) == 0 &&
                        out.compare(out.size() - tail.size(), tail.size(), tail) == 0,
                    PrintEscaped("input", input), PrintEscaped("export", out));

    const std::string base = pimo::AsmBaseName(fieldText);
    PIMO_FUZZ_CHECK(base.find_first_of("\\/:") == std::string::npos,
                    PrintEscaped("field", fieldText));

    std::size_t textLines = 0;
    std::vector<int> cut;
    const int lines = pimo::LevelLineCount(screens);
    for (int screen = 1; screen <= lines; ++screen) {
        const std::size_t length = screens[screen].size();
        textLines += length < 40 ? 1 : 2;
        if (length > 80)
            cut.push_back(screen);
    }
    PIMO_FUZZ_CHECK(exported.CutScreens == cut, PrintEscaped("input", input));
    // Neither the screens nor the base name hold a line break here, so every
    // line end of the export is one of its own lines.
    if (base.find_first_of(std::string_view("\r\n", 2)) == std::string::npos) {
        PIMO_FUZZ_CHECK(CountOf(out, "\r\n") == textLines + 4 &&
                            CountOf(out, "\n") == textLines + 4,
                        PrintEscaped("input", input), PrintEscaped("export", out));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const pimo::LevelFileContent content = pimo::ParseLevelFile(bytes);

    // The lines, read by the rules one byte at a time.
    const std::vector<std::string> lines = PlainLines(bytes);
    const bool tooMany = lines.size() > 20;
    PIMO_FUZZ_CHECK(content.TooManyLines == tooMany &&
                        content.LinesStored ==
                            static_cast<int>(std::min<std::size_t>(lines.size(), 20)) &&
                        content.FirstExtraLine == (tooMany ? 21 : 0),
                    PrintEscaped("input", bytes),
                    std::fprintf(stderr, "  plain reading: %zu lines\n", lines.size()));
    for (int screen = 1; screen <= pimo::ScreenStrings::kScreenCount; ++screen) {
        const std::string& expected = static_cast<std::size_t>(screen) <= lines.size()
                                          ? lines[static_cast<std::size_t>(screen - 1)]
                                          : std::string(pimo::kEmptyScreen);
        PIMO_FUZZ_CHECK(content.Screens[screen] == expected, PrintEscaped("input", bytes),
                        std::fprintf(stderr, "  screen %d\n", screen),
                        PrintEscaped("stored", content.Screens[screen]),
                        PrintEscaped("expected", expected));
        PIMO_FUZZ_CHECK(!HoldsLineBreak(content.Screens[screen]), PrintEscaped("input", bytes));
    }

    // The place of a Ctrl-Z that hides data.
    const std::size_t ctrlZ = bytes.find('\x1A');
    const bool hides =
        ctrlZ != std::string_view::npos &&
        bytes.find_first_not_of(std::string_view("\r\n\x1A", 3), ctrlZ) != std::string_view::npos;
    if (hides) {
        const std::vector<std::string> before = PlainLines(bytes.substr(0, ctrlZ));
        const bool lineOpen = ctrlZ > 0 && bytes[ctrlZ - 1] != '\r' && bytes[ctrlZ - 1] != '\n';
        const int line = static_cast<int>(before.size()) + (lineOpen ? 0 : 1);
        const int column = lineOpen ? static_cast<int>(before.back().size()) + 1 : 1;
        PIMO_FUZZ_CHECK(content.CtrlZLine == line && content.CtrlZColumn == column,
                        PrintEscaped("input", bytes),
                        std::fprintf(stderr, "  Ctrl-Z at %d:%d, expected %d:%d\n",
                                     content.CtrlZLine, content.CtrlZColumn, line, column));
    } else {
        PIMO_FUZZ_CHECK(content.CtrlZLine == 0 && content.CtrlZColumn == 0,
                        PrintEscaped("input", bytes));
    }

    // Written and read back.
    const std::string written = pimo::LevelFileBytes(content.Screens);
    const pimo::LevelFileContent reread = pimo::ParseLevelFile(written);
    PIMO_FUZZ_CHECK(!reread.TooManyLines && reread.Screens == content.Screens &&
                        reread.LinesStored == pimo::LevelLineCount(content.Screens),
                    PrintEscaped("input", bytes), PrintEscaped("written", written));
    PIMO_FUZZ_CHECK(pimo::LevelFileBytes(reread.Screens) == written, PrintEscaped("input", bytes));
    PIMO_FUZZ_CHECK(written.empty() || written.ends_with("\r\n"), PrintEscaped("written", written));

    // The export, with the first line as the file-name field too.
    CheckAsmExport(content.Screens, content.Screens[1], bytes);
    return 0;
}
