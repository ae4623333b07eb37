#pragma once

#include <string>

namespace Qor::Log {

class ZipFile {
public:
    /// Packs one file into an archive that appears whole or not at all, and only then deletes the source if
    /// asked to. A failure is logged and answered with false.
    static bool Zip(const std::string& fileName, const std::string& zipFileName, int compressLevel,
                    bool autoDeleted);
};

} // namespace Qor::Log
