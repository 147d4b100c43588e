/*
 * Parses the editor's arguments and words its start-up errors. ParseEditorCommandLine walks the
 * arguments once and stops at the first help, version or error. MissingDisplay judges from the
 * -platform value and the environment whether a window can open, and PlatformFailureMessage
 * explains a failure from Qt's own texts. Nothing here prints or exits: results go back as values
 * and strings.
 */
#include "CommandLine.h"

#include <array>
#include <string_view>

namespace pimo {

namespace {

// Qt's options that take a value (QGuiApplication and QApplication).
constexpr std::array<std::string_view, 12> kQtOptionsWithValue{
    "-platform",        "-platformpluginpath", "-platformtheme", "-plugin",
    "-style",           "-stylesheet",         "-display",       "-geometry",
    "-qwindowgeometry", "-qwindowtitle",       "-qwindowicon",   "-session"};
constexpr std::array<std::string_view, 5> kQtFlags{"-reverse", "-nograb", "-dograb", "-sync",
                                                   "-widgetcount"};

// Compares with the one-dash spelling, then without the first dash: "--style" is one longer than
// "-style" and equals it from its second character.
template <std::size_t N>
bool IsOneOf(const std::string& arg, const std::array<std::string_view, N>& list) {
    for (const std::string_view option : list)
        if (arg == option || (arg.size() == option.size() + 1 && arg[0] == '-' &&
                              std::string_view(arg).substr(1) == option)) // Qt takes both forms
            return true;
    return false;
}

// Keeps empty parts and returns at least one, so taking element 0 is valid even for empty text:
// "a;" gives "a" and "".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

} // namespace

EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& args) {
    EditorCommandLine line;
    const auto fail = [&line](const std::string& error) {
        line.What = EditorCommandLine::Action::Error;
        line.Error = "pimo-editor: " + error + " (see pimo-editor --help)";
        return line;
    };
    std::vector<std::string> levels;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // The empty test comes before arg[0] is read. A lone "-" counts as a level name, as does
        // everything after "--".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            levels.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Returns at once, so later arguments are not checked, while an unknown option placed
            // earlier has already failed.
            line.What = EditorCommandLine::Action::Help;
            return line;
        } else if (arg == "--version") {
            line.What = EditorCommandLine::Action::Version;
            return line;
        } else if (IsOneOf(arg, kQtOptionsWithValue)) {
            if (k + 1 >= args.size())
                return fail(arg + " needs a value");
            // Noted for the display check; if the option is repeated, the last value stays.
            if (arg == "-platform" || arg == "--platform")
                line.Platform = args[k + 1];
            // Steps over the value, or "-style fusion a.txt" would count two level files.
            ++k;
        } else if (!IsOneOf(arg, kQtFlags)) {
            return fail("unknown option \"" + arg + "\"");
        }
    }
    // Counted only after the loop, so --help still works behind two file names.
    if (levels.size() > 1)
        return fail("one level file only, not also \"" + levels[1] + "\"");
    if (!levels.empty())
        line.Level = levels[0];
    return line;
}

std::string EditorUsage() {
    return R"(Usage: pimo-editor [LEVEL]

Opens the PIMO level editor. With LEVEL, the file name goes into the file-name
field and the level is loaded at start.

  --help      this text
  --version   the editor's version

The editor needs a graphical display; without one, run it with
QT_QPA_PLATFORM=offscreen. Exit status: 0 closed, 2 bad arguments or no
display.
)";
}

std::string MissingDisplay(const std::string& platformOption,
                           const std::function<std::string(const char*)>& environment) {
    // A platform given on the command line takes precedence over the environment variable.
    const std::string platforms =
        platformOption.empty() ? environment("QT_QPA_PLATFORM") : platformOption;
    const bool x11 = !environment("DISPLAY").empty();
    const bool wayland = !environment("WAYLAND_DISPLAY").empty();
    bool usable = false;
    if (platforms.empty()) {
        // With no platform named, either kind of display will do.
        usable = x11 || wayland;
    } else {
        // "wayland;xcb" tries each in turn; "xcb:option" carries options.
        for (const std::string& entry : Split(platforms, ';')) {
            // Drops the options: "xcb:option" gives "xcb". The prefix test below also accepts
            // names such as "wayland-egl". One usable entry in the list is enough.
            const std::string name = Split(entry, ':')[0];
            if (name == "xcb")
                usable = usable || x11;
            else if (name.rfind("wayland", 0) == 0)
                usable = usable || wayland;
            else if (!name.empty())
                usable = true;
        }
    }
    if (usable)
        return {};
    return NoDisplayMessage();
}

std::string NoDisplayMessage() {
    return "pimo-editor: no graphical display to open the window on: the editor needs one "
           "(DISPLAY or WAYLAND_DISPLAY, reachable), or run it with QT_QPA_PLATFORM=offscreen";
}

std::string PlatformFailureMessage(const std::vector<std::string>& notices,
                                   const std::string& fatal) {
    const std::string notFound = "Could not find the Qt platform plugin \"";
    for (const std::string& notice : notices) {
        const std::size_t at = notice.find(notFound);
        if (at == std::string::npos)
            continue;
        const std::size_t start = at + notFound.size();
        // The name runs up to the closing quote; without one, substr takes the rest of the notice.
        const std::string name = notice.substr(start, notice.find('"', start) - start);
        std::string message = "pimo-editor: there is no Qt platform plugin \"" + name + "\"";
        const std::string availableText = "Available platform plugins are: ";
        if (const std::size_t list = fatal.find(availableText); list != std::string::npos) {
            std::string available = fatal.substr(list + availableText.size());
            // Cuts the list at its first full stop or line end: "offscreen, xcb." becomes
            // "offscreen, xcb".
            available = available.substr(0, available.find_first_of(".\n"));
            message += " (there are: " + available + ")";
        }
        return message;
    }
    // No notice named an absent plugin, so the display is taken as the cause.
    return NoDisplayMessage();
}

} // namespace pimo
