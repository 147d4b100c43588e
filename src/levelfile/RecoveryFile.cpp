#include "RecoveryFile.h"

#include "FileAccess.h"
#include "FileError.h"
#include "FileRecord.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace pimo {

namespace {

constexpr std::string_view kFirstLine = "PIMO Editor recovery file 1";

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '%') {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned>(u));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Unescaped(std::string_view text, int line) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '%') {
            out += text[k];
            continue;
        }
        const int high = k + 2 < text.size() ? HexValue(text[k + 1]) : -1;
        const int low = k + 2 < text.size() ? HexValue(text[k + 2]) : -1;
        if (high < 0 || low < 0)
            throw RecoveryDamage("a bad escape in line " + std::to_string(line));
        out += static_cast<char>(high * 16 + low);
        k += 2;
    }
    return out;
}

std::string HashText(std::string_view bytes) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx",
                  static_cast<unsigned long long>(HashBytes(bytes)));
    return buffer;
}

template <class Number> Number ParseNumber(std::string_view text, int line) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw RecoveryDamage("a bad number in line " + std::to_string(line));
    return value;
}

} // namespace

std::string RecoveryFileBytes(const RecoveryRecord& record) {
    std::string body;
    body += kFirstLine;
    body += '\n';
    body += "time " + std::to_string(record.Time) + '\n';
    body += "screen " + std::to_string(record.CurrentScreen) + '\n';
    body += "name " + Escaped(record.FileName) + '\n';
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        body += "string " + Escaped(record.Screens[screen]) + '\n';
    return body + "hash " + HashText(body) + '\n';
}

RecoveryRecord ParseRecoveryFile(std::string_view bytes) {
    if (bytes.substr(0, kFirstLine.size() + 1) != std::string(kFirstLine) + '\n')
        throw RecoveryDamage("not a recovery file of this editor");
    const std::size_t hashLine = bytes.rfind("hash ");
    if (hashLine == std::string_view::npos || bytes.back() != '\n' ||
        (hashLine > 0 && bytes[hashLine - 1] != '\n'))
        throw RecoveryDamage("the file is cut short");
    if (bytes.substr(hashLine + 5, bytes.size() - hashLine - 6) !=
        HashText(bytes.substr(0, hashLine)))
        throw RecoveryDamage("the file was changed or cut short");

    std::vector<std::string_view> lines;
    for (std::size_t at = kFirstLine.size() + 1; at < hashLine;) {
        const std::size_t end = bytes.find('\n', at);
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    const std::size_t expected = 3 + ScreenStrings::kScreenCount;
    if (lines.size() != expected)
        throw RecoveryDamage("the file holds " + std::to_string(lines.size()) +
                             " lines instead of " + std::to_string(expected));
    const auto value = [&](std::size_t index, std::string_view key) {
        const int line = static_cast<int>(index) + 2;
        if (lines[index].substr(0, key.size() + 1) != std::string(key) + ' ')
            throw RecoveryDamage("line " + std::to_string(line) + " is not \"" + std::string(key) +
                                 "\"");
        return lines[index].substr(key.size() + 1);
    };
    RecoveryRecord record;
    record.Time = ParseNumber<std::int64_t>(value(0, "time"), 2);
    record.CurrentScreen = ParseNumber<int>(value(1, "screen"), 3);
    if (record.CurrentScreen < 1 || record.CurrentScreen > ScreenStrings::kScreenCount)
        throw RecoveryDamage("the screen on view is not 1 to 20");
    record.FileName = Unescaped(value(2, "name"), 4);
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        record.Screens[screen] =
            Unescaped(value(static_cast<std::size_t>(2 + screen), "string"), 4 + screen);
    return record;
}

} // namespace pimo

namespace pimo {

std::string RecoveryFolder(const char* xdgStateHome, const char* home) {
    if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
        return std::string(xdgStateHome) + "/pimo-editor";
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/state/pimo-editor";
    return {};
}

std::vector<FoundRecovery> FindRecoveryFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<FoundRecovery> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension() != ".recovery" || !it->is_regular_file(error))
            continue;
        FoundRecovery one;
        one.Path = path.string();
        try {
            one.Record = ParseRecoveryFile(ReadWholeFile(one.Path));
        } catch (const RecoveryDamage& e) {
            one.Damage = e.what();
        } catch (const FileError& e) {
            one.Damage = e.what();
        }
        found.push_back(std::move(one));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundRecovery& a, const FoundRecovery& b) {
                         if (a.Damage.empty() != b.Damage.empty())
                             return a.Damage.empty();
                         if (a.Record.Time != b.Record.Time)
                             return a.Record.Time > b.Record.Time;
                         return a.Path < b.Path;
                     });
    return found;
}

std::string SetAsideRecoveryFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::string target = path + ".damaged";
    std::error_code error;
    for (int n = 2; fs::exists(target, error) && n < 1000; ++n)
        target = path + ".damaged-" + std::to_string(n);
    fs::rename(path, target, error);
    return error ? std::string() : target;
}

} // namespace pimo
