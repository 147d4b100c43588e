/*
 * Detects when writing one output would overwrite another input or output of the same command
 * line. FindOutputClash turns each name into a FileIdentity, then takes the outputs in order, each
 * against the inputs first and then against the earlier outputs, and returns the first clash.
 */
#include "OutputClash.h"

#include "levelfile/FileAccess.h"

#include <sys/stat.h>

namespace pimo::tool {

namespace {

// Where a name leads: the file it denotes, and the path a write reaches.
struct FileIdentity {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    std::string Path;

    bool SameAs(const FileIdentity& other) const {
        if (Exists && other.Exists)
            return Device == other.Device && Inode == other.Inode;
        // An empty path matches nothing, so two default identities are never one file.
        return !Path.empty() && Path == other.Path;
    }
};

FileIdentity IdentityOf(const std::string& typedName) {
    FileIdentity identity;
    struct stat info {};
    if (::stat(NativePath(typedName).c_str(), &info) == 0) {
        identity.Exists = true;
        identity.Device = info.st_dev;
        identity.Inode = info.st_ino;
    }
    identity.Path = ResolvedWritePath(typedName);
    return identity;
}

} // namespace

OutputClash FindOutputClash(const std::vector<std::string>& inputs,
                            const std::vector<std::string>& outputs) {
    std::vector<FileIdentity> in;
    std::vector<FileIdentity> out;
    in.reserve(inputs.size());
    out.reserve(outputs.size());
    for (const std::string& input : inputs)
        in.push_back(IdentityOf(input));
    // The blank identity for standard output keeps out[k] lined up with outputs[k].
    for (const std::string& output : outputs)
        out.push_back(output.empty() ? FileIdentity{} : IdentityOf(output));
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (outputs[k].empty())
            continue;
        for (std::size_t j = 0; j < in.size(); ++j)
            if (j != k && out[k].SameAs(in[j]))
                return {OutputClash::Kind::OverInput, k, j};
        // Looking back only reports a pair with its earlier index as First.
        for (std::size_t j = 0; j < k; ++j)
            if (!outputs[j].empty() && out[k].SameAs(out[j]))
                return {OutputClash::Kind::SharedOutput, j, k};
    }
    return {};
}

} // namespace pimo::tool
