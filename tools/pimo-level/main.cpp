/*
 * Sets up signal cleanup and file size limit reporting before any command runs, then passes the
 * arguments to RunTool. Depending on the build, rendering is linked in, or a render command
 * replaces this process with a helper program. The exit code is RunTool's unless standard output
 * failed.
 */
#include "Commands.h"
#include "LevelRender.h"
#include "SignalCleanup.h"

#include "levelfile/FileAccess.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

#ifdef PIMO_LEVEL_HAS_RENDER_HELPER
// The render command lives in the helper pimo-level-render beside this
// program (built where Qt is found), so the other commands start without
// loading Qt. Returns only when the helper cannot be run, with the reason.
std::string RunRenderHelper(char** argv) {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "the helper pimo-level-render cannot be found: " + std::string(std::strerror(errno));
    std::string helper(self, static_cast<std::size_t>(length));
    // Keeps the directory with its slash: "/usr/bin/pimo-level" becomes "/usr/bin/".
    helper.erase(helper.rfind('/') + 1);
    helper += "pimo-level-render";
    const std::string shown = "the helper " + pimo::ShownFileName(helper);
    if (::access(helper.c_str(), F_OK) != 0)
        return shown + " is missing";
    if (::access(helper.c_str(), X_OK) != 0)
        return shown + " is not executable";
    argv[0] = helper.data();
    ::execv(helper.c_str(), argv);
    return shown + " cannot be run: " + std::strerror(errno);
}
#endif

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    pimo::tool::RemoveTemporaryFileOnSignals();
    pimo::ReportFileSizeLimitAsWriteError();
    // With argc 0 the range is empty instead of starting past its end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
#ifdef PIMO_LEVEL_RENDER_HELPER
    pimo::tool::SetLevelRenderer(&pimo::tool::RenderLevel);
#elif defined(PIMO_LEVEL_HAS_RENDER_HELPER)
    // A successful exec never returns, so RunTool sees "render" only with the reason for the
    // failure.
    if (!args.empty() && args[0] == "render")
        pimo::tool::SetRendererMissing(RunRenderHelper(argv));
#endif
    const int code = pimo::tool::RunTool(args, std::cout, std::cerr);
    // Buffered output may fail only when flushed, so the stream is tested afterwards.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "pimo-level: cannot write to standard output\n";
        return pimo::tool::kExitBadInput;
    }
    return code;
}
