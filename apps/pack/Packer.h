#pragma once

#include <map>
#include <string>
#include <vector>

namespace Pack {

struct Options {
    std::string description;          ///< The JSON file; see docs/formats.md.
    std::vector<std::string> content; ///< Folders laid over each other; a later one's file wins.
    std::string package;              ///< Where to write the package; empty for none.
    std::string server;               ///< Where to add this release to the server's tree; empty for none.
    std::string signKey;              ///< An Ed25519 private key file, for the hot-update assemblies.
    std::map<std::string, std::string> settings; ///< Added to the package's settings.
};

/// Builds bundles and catalogues. The same input always gives the same bytes, so a bundle that has not
/// changed keeps its hash and is not downloaded again.
///
/// Returns lines that say what was written. Faulty input throws, naming the file and the cause, before
/// anything is.
std::vector<std::string> Run(const Options& options);

} // namespace Pack
