#pragma once

#include <cstdint>
#include <string>

namespace Qor::ResourceManagement {

/// Digests of whole files, read in pieces. Safe on any thread.
///
/// A missing file is logged and gives an empty text or 0; a failed read throws `IoError`.
class HashHelper {
public:
    /// In lower-case hexadecimal.
    static std::string GetMD5(const std::string& fileName);
    static std::string GetSHA1(const std::string& fileName);

    static std::uint32_t GetCRC32(const std::string& fileName);
};

} // namespace Qor::ResourceManagement
