#include "Commands.h"

#include "DiffCommand.h"
#include "JsonReader.h"
#include "LevelJson.h"
#include "LevelRender.h"

#include "level/Messages.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenStateLoader.h"
#include "levelcheck/ScreenCheck.h"
#include "levelfile/AsmExport.h"
#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"
#include "levelfile/LevelFile.h"
#include "levelfile/PictureFolder.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>

#ifndef PIMO_VERSION
#define PIMO_VERSION "unknown"
#endif

namespace pimo::tool {

namespace {

constexpr const char* kUsage =
    R"(Usage: pimo-level COMMAND ...

Works on level files: one screen definition string per line, screen 1 first.

  pimo-level asm LEVEL [-o OUT] [--name TEXT]
      Writes the assembler export of LEVEL, as the editor's ASM-Export does.
      TEXT plays the editor's file-name field (default: LEVEL as given) and
      gives the base name of the "ROOM" line; OUT defaults to TEXT + ".asm".
  pimo-level check LEVEL
      Reports, as LEVEL:LINE:COLUMN: error|warning: message, what the editor
      would not keep as written when it loads each screen, strings longer
      than the 80 characters the export keeps, and one-way neighbour links.
  pimo-level normalize LEVEL [-o OUT] [--auto-return] [--force]
      The level file the editor saves after every screen has been entered
      and left. --auto-return first fills in missing reverse neighbour links.
      Lines after a Ctrl-Z are not read; normalize warns of them and does not
      replace LEVEL itself with -o unless --force is given.
  pimo-level decode LEVEL [-o OUT]
      The level as JSON: per screen its string, neighbours, colours, water,
      slots, load messages and neighbour previews.
  pimo-level encode JSON [-o OUT]
      The level file described by JSON of the shape decode writes.
  pimo-level diff [--stat] A B
      What changed from level A to level B, screen by screen: links,
      colours, water, and walls and items added, removed or moved (paired
      by kind and nearest place). --stat: one line per changed screen.
      Exit status as diff's: 0 same, 1 different, 2 trouble.
      --git PATH OLD OLD-HEX OLD-MODE NEW NEW-HEX NEW-MODE: the form git's
      diff driver calls (see docs/build-integration.md).
  pimo-level render LEVEL -o OUT.png [--screen N] [--scale S] [--pictures DIR]
      Draws screen N (1..20) as the editor shows it, at scale S (default 1),
      or without --screen the map of the level: its screens placed by their
      neighbour links, at S (default 0.125) of their size, with one-way and
      crossed links marked and screens with check findings flagged. Item
      pictures come from DIR, else from where the editor finds them: "Pic"
      in the current folder, then share/pimo-editor/Pic of the installation;
      a missing picture is drawn as the editor's placeholder.
  pimo-level --help | --version

Without -o, normalize, decode and encode write to standard output. Files are
replaced only once complete; devices and FIFOs (/dev/null, /dev/stdout) are
written in place. Input must be a regular file of at most 1 MiB (a JSON file
of at most 16 MiB). Exit status: 0 done, 1 bad input or errors found by
check, 2 bad arguments (diff aside).
)";

// A failure already worded as one line.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Arguments {
    std::string Input;
    std::optional<std::string> Output;
    std::optional<std::string> Name;
    bool AutoReturn = false;
    std::optional<std::string> Screen;
    std::optional<std::string> Scale;
    std::optional<std::string> Pictures;
    bool Force = false;
};

struct Allowed {
    bool Output = false;
    bool Name = false;
    bool AutoReturn = false;
    bool Render = false;
    bool Force = false;
};

// Room for the JSON of any level file the 1 MiB limit lets through, whose
// bytes above 0x7F take six characters each.
constexpr std::size_t kMaxJsonBytes = std::size_t{16} << 20;

// A file's name as messages show it: on one line.
std::string Named(const std::string& name) {
    return ShownFileName(name);
}

// True when both names are one existing file.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(NativePath(a).c_str(), &first) == 0 &&
           ::stat(NativePath(b).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Refuses an output that is the input file itself (through any alias) when
// the command writes something other than a level there.
void RefuseOutputOverInput(const std::string& command, const std::string& input,
                           const std::string& output, const std::string& what) {
    if (SameFile(input, output))
        throw InputError("pimo-level: " + command + ": " + Named(output) + " is the level " +
                         Named(input) + " itself; writing " + what +
                         " there would replace the level");
}

Arguments Parse(const std::string& command, const std::vector<std::string>& args, Allowed allowed) {
    Arguments parsed;
    std::vector<std::string> positional;
    const auto valueOf = [&](std::size_t& k, std::optional<std::string>& target,
                             const std::string& option) {
        if (target)
            throw UsageError(command + ": " + option + " is given twice");
        if (k + 1 >= args.size())
            throw UsageError(command + ": " + option + " needs a value");
        target = args[++k];
    };
    bool optionsEnded = false;
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (allowed.Output && arg == "-o") {
            valueOf(k, parsed.Output, arg);
        } else if (allowed.Name && arg == "--name") {
            valueOf(k, parsed.Name, arg);
        } else if (allowed.Render && arg == "--screen") {
            valueOf(k, parsed.Screen, arg);
        } else if (allowed.Render && arg == "--scale") {
            valueOf(k, parsed.Scale, arg);
        } else if (allowed.Render && arg == "--pictures") {
            valueOf(k, parsed.Pictures, arg);
        } else if (allowed.AutoReturn && arg == "--auto-return") {
            parsed.AutoReturn = true;
        } else if (allowed.Force && arg == "--force") {
            parsed.Force = true;
        } else {
            throw UsageError(command + ": unknown option \"" + Named(arg) + "\"");
        }
    }
    if (positional.empty())
        throw UsageError(command + ": missing " + (command == "encode" ? "JSON" : "LEVEL") +
                         " file");
    if (positional.size() > 1)
        throw UsageError(command + ": one file only, not also \"" + Named(positional[1]) + "\"");
    parsed.Input = positional[0];
    return parsed;
}

// A level as the editor loads it; the editor refuses a 21st line, and so does the tool.
LevelFileContent ReadLevel(const std::string& name) {
    LevelFileContent level = ReadLevelFile(name);
    if (level.TooManyLines)
        throw InputError(FormatFinding(name, ExtraLinesFinding(level)));
    return level;
}

void Emit(const Arguments& args, const std::string& bytes, std::ostream& out) {
    if (args.Output)
        WriteFileAtomically(*args.Output, bytes);
    else
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int Asm(const Arguments& args, std::ostream& err) {
    // An empty field would name the export ".asm", a hidden file.
    if (args.Name && args.Name->empty() && !args.Output)
        throw UsageError("asm: --name needs a non-empty TEXT (or -o OUT)");
    const std::string field = args.Name.value_or(args.Input);
    const std::string output = args.Output.value_or(AsmFileName(field));
    RefuseOutputOverInput("asm", args.Input, output, "the assembler export");
    const LevelFileContent level = ReadLevel(args.Input);
    const AsmExport exported = BuildAsmExport(level.Screens, field);
    WriteFileAtomically(output, exported.Bytes);
    for (const int screen : exported.CutScreens)
        err << Named(args.Input) << ":" << screen << ":81: warning: screen " << screen
            << " is longer than 80 characters; only 80 were exported\n";
    return kExitOk;
}

int Check(const Arguments& args, std::ostream& out) {
    const LevelFileContent level = ReadLevelFile(args.Input);
    bool errors = false;
    for (const LevelFinding& finding : CheckLevel(level)) {
        out << FormatFinding(args.Input, finding) << '\n';
        errors = errors || finding.Finding.Level == Severity::Error;
    }
    return errors ? kExitBadInput : kExitOk;
}

int Normalize(const Arguments& args, std::ostream& out, std::ostream& err) {
    const LevelFileContent level = ReadLevel(args.Input);
    if (const LevelFinding hidden = CtrlZFinding(level); hidden.Line > 0) {
        err << FormatFinding(args.Input, hidden) << '\n';
        if (args.Output && !args.Force && SameFile(args.Input, *args.Output))
            throw InputError("pimo-level: normalize: writing " + Named(*args.Output) +
                             " would drop the lines after its Ctrl-Z; --force writes it anyway");
    }
    ScreenStrings screens = level.Screens;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen) {
        if (screens[screen] == kEmptyScreen)
            continue;
        ScreenState state;
        LoadScreenInto(state, screens[screen]);
        for (const int row : RowsLosingLastCell(state))
            err << Named(args.Input) << ":" << screen << ": warning: " << LoneWallCellMessage(row)
                << '\n';
    }
    for (const std::string& message : NormalizeLevel(screens, args.AutoReturn))
        err << Named(args.Input) << ": " << message << '\n';
    Emit(args, LevelFileBytes(screens), out);
    return kExitOk;
}

int Decode(const Arguments& args, std::ostream& out) {
    if (args.Output)
        RefuseOutputOverInput("decode", args.Input, *args.Output, "JSON");
    const LevelFileContent level = ReadLevel(args.Input);
    Emit(args, DecodeLevel(level.Screens).dump(2, ' ', true) + "\n", out);
    return kExitOk;
}

int Encode(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::string text = ReadWholeFile(args.Input, kMaxJsonBytes);
    Json json;
    try {
        json = ParseLevelJsonText(text);
    } catch (const JsonSyntaxError& e) {
        throw InputError("pimo-level: " + Named(args.Input) + ": bad JSON: " + e.what());
    }
    EncodedLevel level;
    try {
        level = EncodeLevel(json);
    } catch (const JsonInputError& e) {
        throw InputError("pimo-level: " + Named(args.Input) + ": " + e.what());
    }
    for (const std::string& warning : level.Warnings)
        err << "pimo-level: " << Named(args.Input) << ": " << warning << '\n';
    Emit(args, LevelFileBytes(level.Screens), out);
    return kExitOk;
}

// The picture folder render reads: DIR as given ("\" and "/" both separate
// folders), else the one the editor would use when started here.
std::string PictureFolderOf(const Arguments& args) {
    if (args.Pictures) {
        const FileProbe probe = ProbeFile(*args.Pictures);
        const std::string shown = "pimo-level: Picture folder \"" + Named(*args.Pictures) + "\": ";
        if (probe.Kind == FileKind::Missing)
            throw InputError(shown + "No such folder");
        if (probe.Kind == FileKind::Unreachable)
            throw InputError(shown + std::strerror(probe.Error));
        if (probe.Kind != FileKind::Folder)
            throw InputError(shown + "Not a folder");
        return NativePath(*args.Pictures);
    }
    PictureFolderPlaces places;
    std::error_code error;
    places.CurrentFolder = std::filesystem::current_path(error).string();
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        places.ExecutableDir = self.parent_path().string();
    const PictureFolderChoice choice = ChoosePictureFolder(
        places, [](const std::string& path) { return ProbeFile(path).Kind == FileKind::Folder; });
    return choice.Folder.empty() ? "Pic" : choice.Folder;
}

int ScreenNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > ScreenStrings::kScreenCount)
        throw UsageError("render: --screen takes a screen number from 1 to 20, not \"" +
                         Named(text) + "\"");
    return value;
}

double ScaleOf(const std::string& text) {
    // Up to 4 times the panel's size; small enough that the map of 20
    // screens stays a picture a viewer opens.
    constexpr double kMaxScale = 4.0;
    constexpr double kMinScale = 0.01;
    double value = 0;
    std::size_t used = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !std::isfinite(value) || value < kMinScale ||
        value > kMaxScale)
        throw UsageError("render: --scale takes a number from 0.01 to 4, not \"" + Named(text) +
                         "\"");
    return value;
}

LevelRenderer renderer = nullptr;
std::string rendererMissing;

int Render(const Arguments& args, std::ostream& err) {
    if (renderer == nullptr) {
        if (!rendererMissing.empty())
            throw InputError("pimo-level: render is not available: " + rendererMissing);
        throw UsageError("render is not available in this build (built without Qt)");
    }
    if (!args.Output)
        throw UsageError("render: missing -o OUT.png");
    RenderRequest request;
    request.Screen = args.Screen ? ScreenNumber(*args.Screen) : 0;
    request.Scale = args.Scale ? ScaleOf(*args.Scale) : 0;
    // The output name first: a folder or a missing folder is found before any drawing.
    const std::string& output = *args.Output;
    CheckWritableName(output);
    RefuseOutputOverInput("render", args.Input, output, "a PNG image");
    request.Pictures = PictureFolderOf(args);
    const LevelFileContent level = ReadLevel(args.Input);
    if (request.Screen == 0)
        for (const LevelFinding& finding : CheckLevel(level))
            request.WithFindings.insert(finding.Line);
    RenderedImage image;
    try {
        image = renderer(level.Screens, request);
    } catch (const RenderError& e) {
        throw InputError("pimo-level: render: " + Named(output) + ": " + e.what());
    } catch (const std::bad_alloc&) {
        throw InputError("pimo-level: render: " + Named(output) +
                         ": cannot make the image: not enough memory");
    }
    WriteFileAtomically(output, image.Png);
    if (!image.MissingPictures.empty()) {
        err << "pimo-level: " << Named(request.Pictures)
            << ": picture files missing or unreadable, "
            << "drawn as placeholders:";
        for (const std::string& name : image.MissingPictures)
            err << ' ' << name;
        err << '\n';
    }
    return kExitOk;
}

} // namespace

void SetLevelRenderer(LevelRenderer newRenderer) {
    renderer = newRenderer;
}

void SetRendererMissing(std::string why) {
    rendererMissing = std::move(why);
}

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string hint = " (see pimo-level --help)\n";
    if (args.empty()) {
        err << "pimo-level: missing command" << hint;
        return kExitUsage;
    }
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return kExitOk;
        }
    }
    const std::string& command = args[0];
    if (command == "--version") {
        out << "pimo-level " << PIMO_VERSION << '\n';
        return kExitOk;
    }
    try {
        if (command == "asm")
            return Asm(Parse(command, args, {.Output = true, .Name = true}), err);
        if (command == "check")
            return Check(Parse(command, args, {}), out);
        if (command == "normalize")
            return Normalize(
                Parse(command, args, {.Output = true, .AutoReturn = true, .Force = true}), out,
                err);
        if (command == "decode")
            return Decode(Parse(command, args, {.Output = true}), out);
        if (command == "diff")
            return RunDiff(args, out, err);
        if (command == "encode")
            return Encode(Parse(command, args, {.Output = true}), out, err);
        if (command == "render")
            return Render(Parse(command, args, {.Output = true, .Render = true}), err);
        throw UsageError("unknown command \"" + Named(command) + "\"");
    } catch (const UsageError& e) {
        err << "pimo-level: " << e.what() << hint;
        return kExitUsage;
    } catch (const InputError& e) {
        err << e.what() << '\n';
        return kExitBadInput;
    } catch (const std::exception& e) {
        // FileError names the file; anything else still gets one line.
        err << "pimo-level: " << e.what() << '\n';
        return kExitBadInput;
    }
}

} // namespace pimo::tool
