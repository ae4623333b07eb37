/*
 * Packs catalogue bytes into a one-entry ZIP and unpacks them again, with helpers for streams and
 * error text.
 */
#include "qor/resources/catalogue/CatalogueFile.h"

#include "base/Error.h"
#include "base/archive/ZipReader.h"
#include "base/archive/ZipWriter.h"

using namespace Base;

namespace Qor::ResourceManagement::CatalogueFile {

void Write(const std::string& path, ByteView content) {
    ZipWriter archive;
    archive.Add("BundleDatas", content);
    archive.Save(path);
}

Bytes Read(const MemoryStream& stream) {
    // The entry is taken by index 0, not by name. The unread bytes are copied, and the const
    // stream's position stays put.
    return ZipReader::FromMemory(Bytes(stream.Unread().begin(), stream.Unread().end())).Read(std::size_t{0});
}

MemoryStream StreamOver(ByteView bytes) {
    return MemoryStream(Bytes(bytes.begin(), bytes.end()));
}

std::string FailureText(std::string_view separator) {
    const ErrorReport report = Describe();
    return report.message + std::string(separator) + report.stackTrace;
}

} // namespace Qor::ResourceManagement::CatalogueFile
