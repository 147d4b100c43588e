#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pimo::tool {

// Two names of one command line that would meet in one file.
struct OutputClash {
    enum class Kind {
        None,
        OverInput,    // the output of input First is input Second
        SharedOutput, // the outputs of inputs First and Second are one file
    };
    Kind What = Kind::None;
    std::size_t First = 0;
    std::size_t Second = 0;
};

// Finds, before anything is written, an output that is another input or
// another output: by name, through a symbolic link (a dangling one by the
// file it would create) or as a hard link. Names that exist are compared as
// files (device and inode), others by the real path of their folder and their
// own name. outputs[k] is the output of inputs[k]; an empty one is standard
// output. An output that is its own input is left to the command.
OutputClash FindOutputClash(const std::vector<std::string>& inputs,
                            const std::vector<std::string>& outputs);

} // namespace pimo::tool
