#include "Commands.h"
#include "SignalCleanup.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    pimo::tool::RemoveTemporaryFileOnSignals();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int code = pimo::tool::RunTool(args, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "pimo-level: cannot write to standard output\n";
        return pimo::tool::kExitBadInput;
    }
    return code;
}
