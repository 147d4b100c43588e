/*
 * Runs one pimo-level command line and returns its exit status. RunTool picks the command from the
 * first argument, Parse turns the rest into Arguments under the options that command allows, and
 * the command's function reads levels, converts or checks them and writes the result. Trouble
 * travels as exceptions: a UsageError ends the whole run, while other errors end just the current
 * file when ForEachLevel drives the command. Commands that write files settle the output names and
 * pass them through CheckOutputs before reading a level. The drawing function is shared state that
 * has to be set before RunTool if render is to work.
 */
#include "Commands.h"

#include "CheckReport.h"
#include "DiffCommand.h"
#include "JsonReader.h"
#include "LevelJson.h"
#include "LevelRender.h"
#include "OutputClash.h"
#include "ToolFiles.h"

#include "level/Messages.h"
#include "level/ScreenCommands.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenOperations.h"
#include "level/ScreenStateLoader.h"
#include "levelcheck/LevelChecker.h"
#include "levelcheck/ScreenCheck.h"
#include "levelfile/AsmExport.h"
#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"
#include "levelfile/LevelFile.h"
#include "levelfile/PictureFolder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

#ifndef PIMO_VERSION
#define PIMO_VERSION "unknown"
#endif
// Where the build puts pimo-level and the source tree's pictures, so that a
// build that is not installed finds them as the editor does.
#ifndef PIMO_BUILD_OUTPUT_DIR
#define PIMO_BUILD_OUTPUT_DIR ""
#endif
#ifndef PIMO_SOURCE_PICTURES
#define PIMO_SOURCE_PICTURES ""
#endif

namespace pimo::tool {

namespace {

// The text is in two parts so that Usage can put the entries of the screen command table between
// them.
constexpr const char* kUsageHead =
    R"(Usage: pimo-level COMMAND ...

Works on level files: one screen definition string per line, screen 1 first.

  pimo-level asm LEVEL... [-o OUT | --out-dir DIR] [--name TEXT] [--strip-extension]
      Writes the assembler export of LEVEL, as the editor's ASM-Export does.
      TEXT plays the editor's file-name field (default: LEVEL as given, with
      --strip-extension without its extension) and gives the base name of
      the "ROOM" line; OUT defaults to TEXT + ".asm".
      Warns of strings cut at 80 characters and of apostrophes, which end
      the assembler's text.
  pimo-level check LEVEL... [--ignore ID[,ID...]] [--format gcc|json|sarif]
  pimo-level check --list-rules [--format ...]
      Reports, as LEVEL:LINE:COLUMN: error|warning: message [ID], what the
      editor would not keep as written when it loads each screen, strings
      longer than the 80 characters the export keeps, apostrophes the export
      would write, one-way neighbour links, and what makes the level hard to
      play: the player start, doors without keys and keys without doors,
      screens no links from screen 1 reach, links to empty screens. Each
      finding names its rule ID; --list-rules lists them, --ignore leaves
      rules out (the exit status counts only what is reported). --format
      json: one array, an object per finding (file, screen, line, column,
      rule, severity, message); sarif: SARIF 2.1.0 for code review and CI.
  pimo-level normalize LEVEL... [-o OUT | --out-dir DIR] [--auto-return] [--force]
      The level file the editor saves after every screen has been entered
      and left. --auto-return first fills in missing reverse neighbour links.
      Lines after a Ctrl-Z are not read; normalize warns of them and does not
      replace LEVEL itself (-o, --out-dir) unless --force is given.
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
  pimo-level render LEVEL... (-o OUT.png | --out-dir DIR) [--screen N] [--scale S]
                    [--pictures DIR] [--strip-extension]
      Draws screen N (1..20) as the editor shows it, at scale S (default 1),
      or without --screen the map of the level: its screens placed by their
      neighbour links, at S (default 0.125) of their size, with one-way and
      crossed links marked and screens with check findings flagged. Item
      pictures come from DIR, else from where the editor finds them (below);
      a missing picture is drawn as the editor's placeholder.
)";

constexpr const char* kUsageTail =
    R"(  pimo-level --help | --version

asm, check, normalize and render take several LEVEL files (levels/*.lvl):
each is done as if alone, its messages led by its name. Instead of -o they
take --out-dir DIR, an existing folder, which receives each output under the
LEVEL's own name (asm adds ".asm", render ".png": levels/L01.lvl gives
DIR/L01.lvl.asm with "ROOM L01.lvl"; with --strip-extension DIR/L01.asm with
"ROOM L01"). A last line on standard error sums them up ("3 files, 2 errors,
1 warning"); the exit status is the worst of all. An output that is another
input, or two outputs that are one file, are refused (exit 2) before
anything is written.

A LEVEL or JSON of "-" is standard input, and "-o -" is standard output:
pimo-level decode L01.lvl | pimo-level encode - -o L02.lvl. /dev/stdin and
/dev/fd/N read what the shell opened there. Without -o, normalize, decode,
encode and the screen commands write to standard output. Files are replaced
only once complete and keep their mode, owner, group, extended attributes
and hard links; a file without write permission is refused; devices and
FIFOs (/dev/null, /dev/stdout) are written in place. An input holds at most
1 MiB (JSON: 16 MiB); a folder, a device or a named FIFO is refused. Exit
status: 0 done, 1 bad input or errors found by check, 2 bad arguments (diff
aside).

)";

// The usage text: the commands, the screen commands from their table, the
// rest, and the rule of the picture folder, which the editor's --help gives
// in the same words.
std::string Usage() {
    std::string usage = kUsageHead;
    std::string names;
    for (const ScreenCommand& command : ScreenCommands()) {
        // RunTool makes the same test before it runs a table command, so the usage text lists just
        // those that work on a level file.
        if (command.RunOnLevel == nullptr)
            continue;
        usage += "  pimo-level " + std::string(command.Name) +
                 (command.SecondScreen ? " LEVEL A B" : " LEVEL N") +
                 (command.Flag.empty() ? "" : " [" + std::string(command.Flag) + "]") +
                 " [-o OUT] [--force]\n";
        // Help is added as it stands, so it has to end with a line break or the next entry would
        // continue its last line.
        usage += command.Help;
        names += (names.empty() ? "" : ", ") + std::string(command.Name);
    }
    usage += "      Like normalize, the screen commands (" + names +
             ")\n"
             "      warn of lines after a Ctrl-Z and replace LEVEL itself with -o only\n"
             "      with --force.\n";
    return usage + kUsageTail + PictureFolderRule();
}

// A failure already worded as one line.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A wrong command line. The text starts with the command's name, not with "pimo-level: ", because
// RunTool adds that prefix and the hint to --help. Unlike InputError it is not held back by
// ForEachLevel, so it stops the remaining files too.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The optional fields tell an option that was not given from one given with an empty value, and
// let Parse notice a second use.
struct Arguments {
    // Empty after --list-rules; otherwise Parse guarantees at least one name, which Input() relies
    // on.
    std::vector<std::string> Inputs;
    std::optional<std::string> Output;
    std::optional<std::string> OutDir;
    std::optional<std::string> Name;
    bool AutoReturn = false;
    std::optional<std::string> Screen;
    std::optional<std::string> Scale;
    std::optional<std::string> Pictures;
    bool Force = false;
    bool Flag = false;               // a screen command's own option was given
    std::vector<std::string> Ignore; // check --ignore, as given
    std::optional<std::string> Format;
    bool ListRules = false;
    bool StripExtension = false;

    // The one input of a command that takes one.
    const std::string& Input() const { return Inputs.front(); }
    std::vector<std::string> Screens; // the screen numbers after LEVEL, as given
};

// What Parse accepts for one command; an option whose field is left off is reported as unknown.
// RunTool fills this with designated initializers, which must follow the order of the fields here.
struct Allowed {
    bool Output = false;
    bool Name = false;
    bool AutoReturn = false;
    bool Render = false;
    bool Force = false;
    bool Several = false; // several LEVEL files, and --out-dir when Output is allowed too
    bool StripExtension = false;
    int Screens = 0;            // how many screen numbers follow LEVEL
    bool Check = false;         // --ignore, --format, --list-rules
    std::string_view Flag = {}; // a screen command's own option ("--up-down"), if any
};

// Room for the JSON of any level file the 1 MiB limit lets through, whose
// bytes above 0x7F take six characters each.
constexpr std::size_t kMaxJsonBytes = std::size_t{16} << 20;

// A file's name as messages show it: on one line, "<stdin>" for "-".
std::string Named(const std::string& name) {
    return ShownName(name);
}

// Throws unless the probe found a folder; `shown` begins the message.
void RequireFolder(const FileProbe& probe, const std::string& shown) {
    // Only an unreachable name carries a system error worth printing; the other two cases have
    // fixed wording.
    if (probe.Kind == FileKind::Missing)
        throw InputError(shown + "No such folder");
    if (probe.Kind == FileKind::Unreachable)
        throw InputError(shown + std::strerror(probe.Error));
    if (probe.Kind != FileKind::Folder)
        throw InputError(shown + "Not a folder");
}

// True when both names are one existing file. A standard stream was opened
// by the shell, so no name of this command line can be it.
bool SameFile(const std::string& a, const std::string& b) {
    // Has to come before stat, which would take "-" for a file of that name.
    if (IsStandardStream(a) || IsStandardStream(b))
        return false;
    struct stat first {};
    struct stat second {};
    // Both calls must succeed, so an output that does not exist yet is never the same file. stat
    // follows symbolic links, and hard links share device and inode, so both kinds of alias are
    // recognised.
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

// The part of a name after its last backslash or slash.
std::string LastName(const std::string& name) {
    // Both separators count: "levels/L01.lvl" and "levels\L01.lvl" both give "L01.lvl". A name
    // that ends in a separator gives an empty string.
    const std::size_t separator = name.find_last_of("\\/");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

// A name without the extension of its last part: "levels/L01.lvl" ->
// "levels/L01". A name whose last part starts with its only dot keeps it.
std::string WithoutExtension(const std::string& name) {
    const std::size_t separator = name.find_last_of("\\/");
    const std::size_t start = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = name.rfind('.');
    // A dot at or before start is no extension. In "v1.2/L01" the last dot is at 2 and the last
    // part starts at 5; in "levels/.lvl" both are at 7. Both names are returned whole.
    if (dot == std::string::npos || dot <= start)
        return name;
    return name.substr(0, dot);
}

// The name an output is given after its LEVEL file: with --strip-extension
// without the LEVEL's extension.
std::string OutputStem(const Arguments& args, const std::string& input) {
    return args.StripExtension ? WithoutExtension(input) : input;
}

// A file in the folder of --out-dir.
std::string InOutDir(const std::string& dir, const std::string& name) {
    // An empty folder name adds no slash, since "/" in front would turn the name into one at the
    // root.
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\')
        return dir + name;
    return dir + "/" + name;
}

// Refuses, before anything is written, an --out-dir that is no folder, an
// output that is another input (it would replace that level), and two
// outputs that are one file (the second would replace the first). Every
// command that writes files runs its outputs through here.
void CheckOutputs(const std::string& command, const Arguments& args,
                  const std::vector<std::string>& outputs) {
    if (args.OutDir) {
        FileProbe probe = ProbeFile(*args.OutDir);
        // ENOTDIR says that some part of the name is a file where a folder was needed. The plain
        // system message would not tell whether that part is the name itself or a parent.
        if (probe.Kind == FileKind::Unreachable && probe.Error == ENOTDIR) {
            // "file/", or a folder below a file: say what the name is.
            std::string bare = *args.OutDir;
            // Keeps at least one character, so that "/" is not reduced to an empty name.
            while (bare.size() > 1 && (bare.back() == '/' || bare.back() == '\\'))
                bare.pop_back();
            probe = ProbeFile(bare);
            // If "L01.lvl/" turns out to be a file once its slash is gone, RequireFolder says "Not
            // a folder". A name still unreachable, such as "L01.lvl/sub", is reported as "No such
            // folder" instead.
            if (probe.Kind == FileKind::Folder || probe.Kind == FileKind::Unreachable)
                probe.Kind = FileKind::Missing;
        }
        RequireFolder(probe,
                      "pimo-level: " + command + ": --out-dir \"" + Named(*args.OutDir) + "\": ");
    }
    // The outputs have to be parallel to args.Inputs, one per input in the same order, because the
    // indices of the clash are used in both lists. Callers pass an empty string where no -o was
    // given and the result goes to standard output.
    const OutputClash clash = FindOutputClash(args.Inputs, outputs);
    const auto quoted = [](const std::string& name) { return "\"" + Named(name) + "\""; };
    if (clash.What == OutputClash::Kind::OverInput)
        throw UsageError(command + ": " + quoted(outputs[clash.First]) + ", the output of " +
                         quoted(args.Inputs[clash.First]) + ", is also the input " +
                         quoted(args.Inputs[clash.Second]) + "; nothing was written");
    if (clash.What == OutputClash::Kind::SharedOutput) {
        const std::string& first = outputs[clash.First];
        const std::string& second = outputs[clash.Second];
        std::string where = quoted(second);
        // Names that differ only in spelling, such as "out/./a.asm" and "out/a.asm", are
        // normalised to the same path and shown once. If they still differ, as with a link, both
        // are shown, or the message would not explain the clash.
        if (std::filesystem::path(NativePath(first)).lexically_normal() !=
            std::filesystem::path(NativePath(second)).lexically_normal())
            where = "one file (" + quoted(first) + " and " + quoted(second) + ")";
        throw UsageError(command + ": " + quoted(args.Inputs[clash.First]) + " and " +
                         quoted(args.Inputs[clash.Second]) + " would both be written to " + where);
    }
}

// What the files of one command line came to.
struct Tally {
    int Errors = 0;
    int Warnings = 0;
};

// Runs `each` on every input in turn, as if it were the only one: a file that
// fails is reported as alone and counted as an error, and the next one goes
// on. Returns the worst exit status; with several files, one line on `err`
// sums them up. What a file wrote to `out` is flushed before the next one
// starts, so its lines and the messages on `err` keep their order in a pipe.
template <typename Each>
int ForEachLevel(const Arguments& args, std::ostream& out, std::ostream& err, Each each) {
    Tally tally;
    int worst = kExitOk;
    for (const std::string& input : args.Inputs) {
        // Starts as a failure, so a file that throws keeps this status without the handlers
        // setting it.
        int code = kExitBadInput;
        try {
            code = each(input, tally);
        } catch (const UsageError&) {
            // Has to stand before the std::exception handler, which would otherwise catch it and
            // go on with the next file.
            throw;
        } catch (const InputError& e) {
            // An InputError is already a complete line; the handler below adds the program's name
            // to the others. This one must come first, as InputError is a std::exception too.
            err << e.what() << '\n';
            ++tally.Errors;
        } catch (const std::exception& e) {
            err << "pimo-level: " << e.what() << '\n';
            ++tally.Errors;
        }
        // The larger status is the worse one, so a later good file cannot hide an earlier failure.
        worst = std::max(worst, code);
        out.flush();
    }
    if (args.Inputs.size() > 1)
        err << args.Inputs.size() << " files, " << tally.Errors
            << (tally.Errors == 1 ? " error, " : " errors, ") << tally.Warnings
            << (tally.Warnings == 1 ? " warning" : " warnings") << '\n';
    return worst;
}

// Sorts the arguments into options and names in one pass, then checks how they combine. It opens
// no files, so every complaint from here comes before anything is read or written.
Arguments Parse(const std::string& command, const std::vector<std::string>& args, Allowed allowed) {
    Arguments parsed;
    std::vector<std::string> positional;
    // Takes the next argument as the value whatever it looks like, so "-o --force" names a file
    // "--force". k is a reference, and moving it makes the loop below skip the value.
    const auto valueOf = [&](std::size_t& k, std::optional<std::string>& target,
                             const std::string& option) {
        if (target)
            throw UsageError(command + ": " + option + " is given twice");
        if (k + 1 >= args.size())
            throw UsageError(command + ": " + option + " needs a value");
        target = args[++k];
    };
    bool optionsEnded = false;
    // Starts at 1, since args[0] is the command itself.
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // A lone "-" is a name, not an option, as it stands for a standard stream. After "--" a
        // name may begin with a dash.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (allowed.Output && arg == "-o") {
            valueOf(k, parsed.Output, arg);
        } else if (allowed.Output && allowed.Several && arg == "--out-dir") {
            valueOf(k, parsed.OutDir, arg);
        } else if (allowed.Name && arg == "--name") {
            valueOf(k, parsed.Name, arg);
        } else if (allowed.Render && arg == "--screen") {
            valueOf(k, parsed.Screen, arg);
        } else if (allowed.Render && arg == "--scale") {
            valueOf(k, parsed.Scale, arg);
        } else if (allowed.Render && arg == "--pictures") {
            valueOf(k, parsed.Pictures, arg);
        } else if (allowed.AutoReturn && arg == "--auto-return") {
            // Switches may be repeated without complaint; only options that take a value through
            // valueOf refuse a second use.
            parsed.AutoReturn = true;
        } else if (allowed.Force && arg == "--force") {
            parsed.Force = true;
        } else if (!allowed.Flag.empty() && arg == allowed.Flag) {
            // A screen command has at most one option of its own, so a single bool records it and
            // Allowed::Flag gives its spelling.
            parsed.Flag = true;
        } else if (allowed.Check && arg == "--ignore") {
            if (k + 1 >= args.size())
                throw UsageError(command + ": --ignore needs a value");
            // Does not use valueOf, because --ignore may be given several times and each value is
            // added to the earlier ones.
            parsed.Ignore.push_back(args[++k]);
        } else if (allowed.Check && arg == "--format") {
            valueOf(k, parsed.Format, arg);
        } else if (allowed.Check && arg == "--list-rules") {
            parsed.ListRules = true;
        } else if (allowed.StripExtension && arg == "--strip-extension") {
            parsed.StripExtension = true;
        } else {
            throw UsageError(command + ": unknown option \"" + Named(arg) + "\"");
        }
    }
    // Returns before the test for a missing LEVEL, leaving Inputs empty; Check must therefore
    // handle this case before it looks at the inputs.
    if (parsed.ListRules) {
        if (!positional.empty())
            throw UsageError(command + ": --list-rules takes no LEVEL file, not \"" +
                             Named(positional.front()) + "\"");
        return parsed;
    }
    if (positional.empty())
        throw UsageError(command + ": missing " + (command == "encode" ? "JSON" : "LEVEL") +
                         " file");
    if (allowed.Screens > 0) {
        const std::size_t expected = 1 + static_cast<std::size_t>(allowed.Screens);
        if (positional.size() > expected)
            throw UsageError(command + ": unexpected argument \"" +
                             ShownFileName(positional[expected]) + "\"");
        // With two screens expected is 3. "LEVEL" alone gives 1 + 1 < 3 and "missing screen
        // numbers A and B"; "LEVEL 3" gives 2 + 1 < 3, which is false, and "missing screen number
        // B".
        if (positional.size() < expected)
            throw UsageError(command + ": missing screen number" +
                             (allowed.Screens == 1               ? " N"
                              : positional.size() + 1 < expected ? "s A and B"
                                                                 : " B"));
        // Moves the numbers out and leaves LEVEL as the one name, so the tests below for several
        // files do not count them as files. They stay text here; RunScreenCommand checks their
        // range.
        parsed.Screens.assign(positional.begin() + 1, positional.end());
        positional.resize(1);
    }
    // The stream's bytes are gone after the first read, so a second "-" would have nothing to
    // read.
    if (std::count(positional.begin(), positional.end(), kStandardStream) > 1)
        throw UsageError(command + ": standard input (\"-\") can be read only once");
    if (positional.size() > 1 && !allowed.Several)
        throw UsageError(command + ": one file only, not also \"" + ShownFileName(positional[1]) +
                         "\"");
    if (parsed.Output && parsed.OutDir)
        throw UsageError(command + ": -o and --out-dir exclude each other");
    if (parsed.Output && positional.size() > 1)
        throw UsageError(command + ": -o names the output of one LEVEL file; for " +
                         std::to_string(positional.size()) + " give --out-dir DIR");
    if (parsed.Name && positional.size() > 1)
        throw UsageError(command + ": --name plays the file-name field of one LEVEL file, not " +
                         std::to_string(positional.size()));
    // From here on, a given -o or --name goes with exactly one input. The commands can therefore
    // use either in their loops over Inputs without giving two files the same one.
    parsed.Inputs = std::move(positional);
    return parsed;
}

// A level as the editor loads it; the editor refuses a 21st line, and so does the tool.
LevelFileContent ReadLevel(const std::string& name) {
    LevelFileContent level = ReadInputLevel(name);
    // Too many lines is only a flag on the content, and turning it into an error is left to this
    // function. Check calls ReadInputLevel directly, so the flag does not stop it there.
    if (level.TooManyLines)
        throw InputError(FormatFinding(Named(name), ExtraLinesFinding(level)));
    return level;
}

void Emit(const Arguments& args, const std::string& bytes, std::ostream& out, std::ostream& err) {
    // Without -o the bytes go to standard output. The number of warnings that the other commands
    // add to their tally is not needed, since the callers take one file and print no summary.
    WriteOutput(args.Output.value_or(kStandardStream), bytes, out, err);
}

// --out-dir names each output after its LEVEL file; standard input has no name.
void RefuseUnnamedInputs(const std::string& command, const Arguments& args) {
    // Without this test the output would be named after "-" itself.
    if (args.OutDir &&
        std::find(args.Inputs.begin(), args.Inputs.end(), kStandardStream) != args.Inputs.end())
        throw UsageError(command +
                         ": --out-dir names each output after its LEVEL file, and standard input "
                         "has no name; give -o OUT for it");
}

// The file-name field that asm plays for a LEVEL file: --name, else LEVEL
// (without its extension with --strip-extension).
std::string AsmField(const Arguments& args, const std::string& input) {
    // Asm calls this twice for each input, once for the output's name and once for the export, so
    // the two agree on the field.
    return args.Name.value_or(OutputStem(args, input));
}

int Asm(const Arguments& args, std::ostream& out, std::ostream& err) {
    // An empty field would name the export ".asm", a hidden file.
    if (args.Name && args.Name->empty() && !args.Output)
        throw UsageError("asm: --name needs a non-empty TEXT (or -o OUT)");
    // Applies to -o as well: that option names the file, but the "ROOM" line inside still needs a
    // name.
    if (!args.Name &&
        std::find(args.Inputs.begin(), args.Inputs.end(), kStandardStream) != args.Inputs.end())
        throw UsageError("asm: standard input has no name for the \"ROOM\" line; give --name "
                         "TEXT");
    std::vector<std::string> outputs;
    for (const std::string& input : args.Inputs) {
        const std::string field = AsmField(args, input);
        // With --out-dir only the base name is used, so folders in LEVEL are dropped:
        // levels/L01.lvl goes to DIR/L01.lvl.asm. Otherwise the whole field is used and the export
        // lands beside the level, as levels/L01.lvl.asm.
        outputs.push_back(args.OutDir ? InOutDir(*args.OutDir, AsmFileName(AsmBaseName(field)))
                                      : args.Output.value_or(AsmFileName(field)));
    }
    CheckOutputs("asm", args, outputs);
    std::size_t next = 0;
    return ForEachLevel(args, out, err, [&](const std::string& input, Tally& tally) {
        // next moves on before anything can throw, so after a failed file the following one still
        // gets its own output name.
        const std::string& output = outputs[next++];
        RefuseOutputOverInput("asm", input, output, "the assembler export");
        const LevelFileContent level = ReadLevel(input);
        const AsmExport exported = BuildAsmExport(level.Screens, AsmField(args, input));
        // The export is written first; if that throws, the file is reported as failed and its
        // warnings are not printed.
        tally.Warnings += WriteOutput(output, exported.Bytes, out, err);
        // Screen by screen: its apostrophes (columns 1..80), then its cut at 81.
        std::vector<std::pair<int, std::string>> warnings; // (screen, line)
        for (const AsmApostrophe& quote : exported.Apostrophes)
            warnings.emplace_back(
                quote.Screen, Named(input) + ":" + std::to_string(quote.Screen) + ":" +
                                  std::to_string(quote.Column) +
                                  ": warning: " + AsmApostropheWarning(quote.Screen, quote.Column));
        for (const int screen : exported.CutScreens)
            warnings.emplace_back(screen, Named(input) + ":" + std::to_string(screen) +
                                              ":81: warning: " + AsmCutWarning(screen));
        // Compares screens only and has to be stable: the apostrophes were added before the cuts,
        // and that order must survive within a screen.
        std::stable_sort(warnings.begin(), warnings.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& warning : warnings)
            err << warning.second << '\n';
        tally.Warnings += static_cast<int>(warnings.size());
        return kExitOk;
    });
}

int Check(const Arguments& args, std::ostream& out, std::ostream& err) {
    ReportFormat format = ReportFormat::Gcc;
    if (args.Format) {
        const std::optional<ReportFormat> named = ReportFormatNamed(*args.Format);
        if (!named)
            throw UsageError("check: --format takes gcc, json or sarif, not \"" +
                             Named(*args.Format) + "\"");
        format = *named;
    }
    CheckOptions options;
    try {
        // Done before --list-rules is served, so an unknown format or rule is refused there too.
        // what() is the bare id that RulesNamed could not find.
        options.Ignored = RulesNamed(args.Ignore);
    } catch (const std::invalid_argument& e) {
        throw UsageError("check: --ignore: no rule \"" + Named(e.what()) +
                         "\" (pimo-level check --list-rules lists them)");
    }
    if (args.ListRules) {
        out << RuleList(format);
        return kExitOk;
    }
    // One report serves all inputs, which makes the JSON one array and the SARIF one run. Its
    // constructor writes the opening at once, so the argument checks have to be finished before
    // this line.
    CheckReport report(format, out);
    const int code = ForEachLevel(args, out, err, [&](const std::string& input, Tally& tally) {
        const std::string file = IsStandardStream(input) ? std::string("<stdin>") : input;
        LevelFileContent level;
        try {
            level = ReadInputLevel(input);
        } catch (const std::exception& e) {
            // The report notes the failure for SARIF, and the bare throw passes the same exception
            // on to ForEachLevel, which prints it, counts it and sets the status.
            report.Failed(e.what());
            throw;
        }
        bool errors = false;
        for (const LevelFinding& finding : CheckLevel(level, options)) {
            report.Add(file, finding);
            const bool error = finding.Finding.Level == Severity::Error;
            errors = errors || error;
            // Both levels are counted for the summary, but only errors change the exit status; a
            // level with warnings alone ends with kExitOk.
            ++(error ? tally.Errors : tally.Warnings);
        }
        return errors ? kExitBadInput : kExitOk;
    });
    // Reached even if files failed, because ForEachLevel has dealt with those errors, so the
    // document is closed in that case as well.
    report.Finish();
    return code;
}

// Lines after a Ctrl-Z are not read: says so, and refuses to write over the
// level itself unless forced.
void GuardCtrlZ(const std::string& command, const Arguments& args, const LevelFileContent& level,
                std::ostream& err) {
    // A Line above 0 means that there are hidden lines; without them the finding is not reported.
    if (const LevelFinding hidden = CtrlZFinding(level); hidden.Line > 0) {
        err << FormatFinding(Named(args.Input()), hidden) << '\n';
        // Writing elsewhere leaves the original lines in place, so the warning is enough there.
        // Only replacing the level itself would lose them.
        if (args.Output && !args.Force && SameFile(args.Input(), *args.Output))
            throw InputError("pimo-level: " + command + ": writing " + Named(*args.Output) +
                             " would drop the lines after its Ctrl-Z; --force writes it anyway");
    }
}

int Normalize(const Arguments& args, std::ostream& out, std::ostream& err) {
    // Several levels cannot share standard output, as nothing would separate one level's lines
    // from the next; -o with several files was already refused by Parse.
    if (args.Inputs.size() > 1 && !args.OutDir)
        throw UsageError("normalize: " + std::to_string(args.Inputs.size()) +
                         " LEVEL files need --out-dir DIR");
    RefuseUnnamedInputs("normalize", args);
    // An empty entry stands for standard output and is replaced by "-" when the level is written.
    std::vector<std::string> outputs;
    for (const std::string& input : args.Inputs)
        outputs.push_back(args.OutDir ? InOutDir(*args.OutDir, LastName(input))
                                      : args.Output.value_or(""));
    CheckOutputs("normalize", args, outputs);
    std::size_t next = 0;
    return ForEachLevel(args, out, err, [&](const std::string& input, Tally& tally) {
        const std::string& output = outputs[next++];
        const LevelFileContent level = ReadLevel(input);
        if (const LevelFinding hidden = CtrlZFinding(level); hidden.Line > 0) {
            err << FormatFinding(Named(input), hidden) << '\n';
            ++tally.Warnings;
            // The output can be the input through -o or through an --out-dir that is the level's
            // own folder. CheckOutputs looks for other inputs, so this case is decided here, file
            // by file.
            if (!output.empty() && !args.Force && SameFile(input, output))
                throw InputError("pimo-level: normalize: writing " + Named(output) +
                                 " would drop the lines after its Ctrl-Z; --force writes it "
                                 "anyway");
        }
        // A copy, because NormalizeLevel changes the strings in place.
        ScreenStrings screens = level.Screens;
        for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen) {
            // An empty screen has no walls to lose, so it is not loaded.
            if (screens[screen] == kEmptyScreen)
                continue;
            // A fresh state for each screen, used only to find the rows to warn about. This has to
            // run before NormalizeLevel, so that the warnings speak of the screens as they were
            // read.
            ScreenState state;
            LoadScreenInto(state, screens[screen]);
            for (const int row : RowsLosingLastCell(state)) {
                err << Named(input) << ":" << screen << ": warning: " << LoneWallCellMessage(row)
                    << '\n';
                ++tally.Warnings;
            }
        }
        // These messages are printed under the level's name but, unlike the warnings above, are
        // not added to the tally.
        for (const std::string& message : NormalizeLevel(screens, args.AutoReturn))
            err << Named(input) << ": " << message << '\n';
        tally.Warnings += WriteOutput(output.empty() ? kStandardStream : output,
                                      LevelFileBytes(screens), out, err);
        return kExitOk;
    });
}

int Decode(const Arguments& args, std::ostream& out, std::ostream& err) {
    CheckOutputs("decode", args, {args.Output.value_or("")});
    // For a level written over itself the refusal is needed here, as CheckOutputs looks at clashes
    // with other inputs. It comes before the read, so nothing has been touched.
    if (args.Output)
        RefuseOutputOverInput("decode", args.Input(), *args.Output, "JSON");
    const LevelFileContent level = ReadLevel(args.Input());
    Emit(args, DecodeLevel(level.Screens).dump(2, ' ', true) + "\n", out, err);
    return kExitOk;
}

int Encode(const Arguments& args, std::ostream& out, std::ostream& err) {
    CheckOutputs("encode", args, {args.Output.value_or("")});
    const std::string text = ReadInput(args.Input(), kMaxJsonBytes);
    Json json;
    try {
        // Parsing and encoding are caught apart, so that "bad JSON" is said only of text that does
        // not parse; well-formed JSON that describes no level gets its own message.
        json = ParseLevelJsonText(text);
    } catch (const JsonSyntaxError& e) {
        throw InputError("pimo-level: " + Named(args.Input()) + ": bad JSON: " + e.what());
    }
    EncodedLevel level;
    try {
        level = EncodeLevel(json);
    } catch (const JsonInputError& e) {
        throw InputError("pimo-level: " + Named(args.Input()) + ": " + e.what());
    }
    // Warnings do not stop the command. By now both steps that can refuse the JSON are over, so a
    // refused input leaves an existing output as it was.
    for (const std::string& warning : level.Warnings)
        err << "pimo-level: " << Named(args.Input()) << ": " << warning << '\n';
    Emit(args, LevelFileBytes(level.Screens), out, err);
    return kExitOk;
}

// The picture folder render reads: DIR as given ("\" and "/" both separate
// folders), else the one the editor would use when started here.
std::string PictureFolderOf(const Arguments& args) {
    if (args.Pictures) {
        const FileProbe probe = ProbeFile(*args.Pictures);
        // A folder named by the user has to exist. The default found below need not, so a mistyped
        // --pictures is not silently drawn with placeholders.
        RequireFolder(probe, "pimo-level: Picture folder \"" + Named(*args.Pictures) + "\": ");
        return NativePath(*args.Pictures);
    }
    PictureFolderPlaces places;
    std::error_code error;
    // With an error code, a current folder that cannot be found gives an empty path instead of an
    // exception.
    places.CurrentFolder = std::filesystem::current_path(error).string();
    // The Linux link to the running program. The call resets error, so the test below concerns
    // this step alone; if the link cannot be read, ExecutableDir keeps its initial value.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        places.ExecutableDir = self.parent_path().string();
    places.BuildOutputDir = PIMO_BUILD_OUTPUT_DIR;
    places.SourcePictures = PIMO_SOURCE_PICTURES;
    // The choice is made from the places given; the lambda is how it asks whether a candidate is
    // an existing folder.
    const PictureFolderChoice choice = ChoosePictureFolder(
        places, [](const std::string& path) { return ProbeFile(path).Kind == FileKind::Folder; });
    // With no folder found the name "Pic" is used anyway, which gives the message about missing
    // pictures a folder to name.
    return choice.Folder.empty() ? "Pic" : choice.Folder;
}

// A screen number 1..20, or 0 when the text is none.
int ParseScreen(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be digits of a number in range: "3x" stops before the end, "21" is too
    // large, and " 3" or "+3" does not parse at all. A number too big for int sets error and is
    // refused too.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > ScreenStrings::kScreenCount)
        return 0;
    return value;
}

int ScreenNumber(const std::string& text) {
    const int value = ParseScreen(text);
    // 0 can signal failure because screens are numbered from 1.
    if (value == 0)
        throw UsageError("render: --screen takes a screen number from 1 to 20, not \"" +
                         Named(text) + "\"");
    return value;
}

// A screen command of the table on a level file: the screen numbers after
// LEVEL, the command's change of the strings, the level written.
int RunScreenCommand(const ScreenCommand& row, const Arguments& args, std::ostream& out,
                     std::ostream& err) {
    const std::string command(row.Name);
    // Commands with one screen leave the second number at 0. Parse has let through no more than
    // two texts, so the index stays inside the array.
    std::array<int, 2> numbers{};
    for (std::size_t k = 0; k < args.Screens.size(); ++k) {
        numbers[k] = ParseScreen(args.Screens[k]);
        if (numbers[k] == 0)
            throw UsageError(command + ": screen numbers go from 1 to 20, not \"" +
                             ShownFileName(args.Screens[k]) + "\"");
    }
    // The names are checked before the level is read, and GuardCtrlZ runs after it, because only
    // the content shows whether lines would be lost. Replacing LEVEL itself is otherwise allowed,
    // since the output is again a level.
    CheckOutputs(command, args, {args.Output.value_or("")});
    const LevelFileContent level = ReadLevel(args.Input());
    GuardCtrlZ(command, args, level, err);
    ScreenStrings screens = level.Screens;
    // Changes the copy in place. If the command refuses, the copy is dropped and nothing is
    // written, so the level file stays as it was.
    const LevelCommandResult result = row.RunOnLevel(screens, numbers[0], numbers[1], args.Flag);
    if (!result.Refusal.empty())
        throw InputError("pimo-level: " + command + ": " + Named(args.Input()) + ": " +
                         result.Refusal);
    Emit(args, LevelFileBytes(screens), out, err);
    return kExitOk;
}

double ScaleOf(const std::string& text) {
    // Up to 4 times the panel's size; small enough that the map of 20
    // screens stays a picture a viewer opens.
    constexpr double kMaxScale = 4.0;
    constexpr double kMinScale = 0.01;
    double value = 0;
    std::size_t used = 0;
    try {
        // used receives how many characters were read, which reveals trailing text: "0.5x" gives 3
        // of 4 and is refused below. Text without a number, or one out of range, throws instead.
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod also accepts "nan" and "inf". The test for a finite value is needed for "nan", since
    // both range comparisons are false for it.
    if (used == 0 || used != text.size() || !std::isfinite(value) || value < kMinScale ||
        value > kMaxScale)
        throw UsageError("render: --scale takes a number from 0.01 to 4, not \"" + Named(text) +
                         "\"");
    return value;
}

// Set from outside through SetLevelRenderer, so this code can be built without the drawing part.
// While it is null, render refuses to run.
LevelRenderer renderer = nullptr;
// Why there is no renderer, if the caller knows; empty otherwise. It chooses between the two
// messages at the start of Render.
std::string rendererMissing;

int Render(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (renderer == nullptr) {
        // A known reason is an InputError and gives kExitBadInput; without one the command counts
        // as not part of this build and ends like a wrong command line.
        if (!rendererMissing.empty())
            throw InputError("pimo-level: render is not available: " + rendererMissing);
        throw UsageError("render is not available in this build (built without Qt)");
    }
    // An image goes to standard output only on request, with "-o -"; the commands that write text
    // do so by default.
    if (!args.Output && !args.OutDir)
        throw UsageError(args.Inputs.size() > 1 ? "render: missing --out-dir DIR"
                                                : "render: missing -o OUT.png");
    RefuseUnnamedInputs("render", args);
    RenderRequest request;
    // 0 stands for the map of the whole level, a value that ScreenNumber never returns.
    request.Screen = args.Screen ? ScreenNumber(*args.Screen) : 0;
    // 0 means no --scale was given; ScaleOf returns at least 0.01, so the two cannot be confused.
    request.Scale = args.Scale ? ScaleOf(*args.Scale) : 0;
    std::vector<std::string> outputs;
    for (const std::string& input : args.Inputs)
        outputs.push_back(args.OutDir
                              ? InOutDir(*args.OutDir, LastName(OutputStem(args, input)) + ".png")
                              : *args.Output);
    CheckOutputs("render", args, outputs);
    // The output names first: a folder or a missing folder is found before any drawing.
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        if (!IsStandardStream(outputs[k]))
            CheckWritableName(outputs[k]);
        // Runs for all files before the first is drawn, so one bad output stops the whole command.
        // In Asm the same test sits inside the loop and fails that file alone.
        RefuseOutputOverInput("render", args.Inputs[k], outputs[k], "a PNG image");
    }
    request.Pictures = PictureFolderOf(args);
    std::size_t next = 0;
    return ForEachLevel(args, out, err, [&](const std::string& input, Tally& tally) {
        const std::string& output = outputs[next++];
        // A copy for each level, because WithFindings is filled below and the marks of one level
        // must not carry over to the next.
        RenderRequest each = request;
        const LevelFileContent level = ReadLevel(input);
        // Only the map flags screens. A level has one screen per line, so a finding's line is the
        // number of the screen to flag. No options are passed, so no rule is left out here.
        if (each.Screen == 0)
            for (const LevelFinding& finding : CheckLevel(level))
                each.WithFindings.insert(finding.Line);
        RenderedImage image;
        try {
            image = renderer(level.Screens, each);
        } catch (const RenderError& e) {
            throw InputError("pimo-level: render: " + Named(output) + ": " + e.what());
        } catch (const std::bad_alloc&) {
            throw InputError("pimo-level: render: " + Named(output) +
                             ": cannot make the image: not enough memory");
        }
        tally.Warnings += WriteOutput(output, image.Png, out, err);
        // Missing pictures are reported after the image is written and leave the status at
        // kExitOk, since the drawing is complete with its placeholders.
        if (!image.MissingPictures.empty()) {
            err << "pimo-level: " << Named(each.Pictures)
                << ": picture files missing or unreadable, "
                << "drawn as placeholders:";
            for (const std::string& name : image.MissingPictures)
                err << ' ' << name;
            err << '\n';
        }
        return kExitOk;
    });
}

} // namespace

// Call this before RunTool; Render reads the pointer when it starts. A null pointer turns render
// off.
void SetLevelRenderer(LevelRenderer newRenderer) {
    renderer = newRenderer;
}

// Has an effect only while no renderer is set, as Render looks at the text in that case alone.
void SetRendererMissing(std::string why) {
    rendererMissing = std::move(why);
}

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string hint = " (see pimo-level --help)\n";
    if (args.empty()) {
        err << "pimo-level: missing command" << hint;
        return kExitUsage;
    }
    // Looks through all arguments up to "--", so help is given even after a wrong command or
    // option, and also where "-h" stands as an option's value.
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h") {
            out << Usage();
            return kExitOk;
        }
    }
    const std::string& command = args[0];
    // Recognised only as the first argument; after a command it reaches that command's own option
    // handling.
    if (command == "--version") {
        out << "pimo-level " << PIMO_VERSION << '\n';
        return kExitOk;
    }
    try {
        // In these calls Parse runs first, as an argument of the command function, so a bad option
        // is reported before the command does anything.
        if (command == "asm")
            return Asm(
                Parse(command, args,
                      {.Output = true, .Name = true, .Several = true, .StripExtension = true}),
                out, err);
        if (command == "check")
            return Check(Parse(command, args, {.Several = true, .Check = true}), out, err);
        if (command == "normalize")
            return Normalize(
                Parse(command, args,
                      {.Output = true, .AutoReturn = true, .Force = true, .Several = true}),
                out, err);
        if (command == "decode")
            return Decode(Parse(command, args, {.Output = true}), out, err);
        // Gets the arguments unparsed, since it has its own forms with two levels or git's list of
        // values.
        if (command == "diff")
            return RunDiff(args, out, err);
        if (command == "encode")
            return Encode(Parse(command, args, {.Output = true}), out, err);
        // Commands from the table are parsed by what their row says: one or two screen numbers and
        // perhaps an option of their own. A row without RunOnLevel falls through and ends as an
        // unknown command.
        if (const ScreenCommand* row = FindScreenCommand(command);
            row != nullptr && row->RunOnLevel != nullptr)
            return RunScreenCommand(*row,
                                    Parse(command, args,
                                          {.Output = true,
                                           .Force = true,
                                           .Screens = row->SecondScreen ? 2 : 1,
                                           .Flag = row->Flag}),
                                    out, err);
        if (command == "render")
            return Render(
                Parse(command, args,
                      {.Output = true, .Render = true, .Several = true, .StripExtension = true}),
                out, err);
        throw UsageError("unknown command \"" + Named(command) + "\"");
    } catch (const UsageError& e) {
        // The two specific handlers have to precede the one for std::exception, from which both
        // types derive. They also differ in wording: a usage error needs the prefix and the hint,
        // while an InputError is already a whole line.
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
