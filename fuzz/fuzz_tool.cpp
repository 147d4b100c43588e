// fuzz_tool: the "check" (in its three formats), "decode", "swap" and "move" commands of pimo-level
// on arbitrary level files, and "encode" on the same bytes read as JSON (deep nesting,
// duplicate keys, numbers out of range, line breaks in screen strings).
//
// It runs the tool's code from its library pimo_level_tool through
// pimo::tool::RunTool (Commands.h): args are the command line after the
// program name, e.g. {"check", "level.txt"}; the result is the exit status:
// 0 done, 1 bad input, 2 bad arguments.
//
// What must hold for any file: neither command crashes, throws or reads out of
// bounds, and each ends with 0 or 1: the arguments are always right, so a 2
// (bad arguments) would be wrong whatever the file holds. The JSON and SARIF
// reports of check are valid JSON whatever the file holds.

#include "FuzzCheck.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"

#include <nlohmann/json.hpp>

namespace {

using pimo::fuzz::PrintEscaped;

// One file per fuzzing process, rewritten for every input and removed at exit.
class FuzzFile {
  public:
    FuzzFile() {
        const char* dir = std::getenv("TMPDIR");
        path_ =
            std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/pimo-fuzz-tool-XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            std::perror("mkstemp");
            std::abort();
        }
        close(fd);
    }
    ~FuzzFile() { std::remove(path_.c_str()); }

    void Write(std::string_view bytes) const {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            std::fclose(file) != 0) {
            std::perror(path_.c_str());
            std::abort();
        }
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

std::string Run(const std::vector<std::string>& args, std::string_view input) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = pimo::tool::RunTool(args, out, err);
    PIMO_FUZZ_CHECK(status == 0 || status == 1, PrintEscaped("input", input),
                    std::fprintf(stderr, "  %s returned %d\n", args[0].c_str(), status),
                    PrintEscaped("error output", err.str()));
    return out.str();
}

void RunReport(const char* format, const std::string& file, std::string_view input) {
    const std::string report = Run({"check", "--format", format, file}, input);
    PIMO_FUZZ_CHECK(nlohmann::json::accept(report), PrintEscaped("input", input),
                    std::fprintf(stderr, "  check --format %s wrote no JSON\n", format),
                    PrintEscaped("report", report));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFile file;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    file.Write(bytes);
    Run({"check", file.Path()}, bytes);
    RunReport("json", file.Path(), bytes);
    RunReport("sarif", file.Path(), bytes);
    Run({"decode", file.Path()}, bytes);
    Run({"encode", file.Path()}, bytes);
    Run({"swap", file.Path(), "10", "3"}, bytes);
    Run({"move", file.Path(), "1", "20"}, bytes);
    return 0;
}
