#include "qor/resources/download/HashHelper.h"

#include "base/crypto/Digest.h"
#include "base/io/File.h"
#include "base/text/Text.h"
#include "qor/common/D.h"

#include <fmt/format.h>

using namespace Base;

namespace Qor::ResourceManagement {

namespace {

constexpr std::size_t BlockBytes = 64 * 1024;

bool CheckExists(const std::string& fileName, std::string_view digestName) {
    if (FileExists(fileName))
        return true;
    D::Error(fmt::format("Failed to calculate {}, file not found: \"{}\"", digestName, fileName));
    return false;
}

} // namespace

std::string HashHelper::GetMD5(const std::string& fileName) {
    return CheckExists(fileName, "md5") ? ToHex(DigestOfFile(DigestKind::Md5, fileName)) : "";
}

std::string HashHelper::GetSHA1(const std::string& fileName) {
    return CheckExists(fileName, "SHA1") ? ToHex(DigestOfFile(DigestKind::Sha1, fileName)) : "";
}

// Every bundle with a CRC is read whole here each time it is opened, hence the base layer's faster form of
// the same CRC.
std::uint32_t HashHelper::GetCRC32(const std::string& fileName) {
    if (!CheckExists(fileName, "crc32"))
        return 0;
    File file(fileName, FileMode::Read);
    Bytes block(BlockBytes);
    std::uint32_t crc = 0;
    while (const std::size_t length = file.Read(block))
        crc = Base::Crc32({block.data(), length}, crc);
    return crc;
}

} // namespace Qor::ResourceManagement
