#pragma once

#include "base/io/MemoryStream.h"

#include <string>

/// What catalogues and source manifests have in common: a ZIP archive with one entry.
namespace Qor::ResourceManagement::CatalogueFile {

void Write(const std::string& path, Base::ByteView content);

/// The first entry, whatever its name, of the archive at the stream's position.
Base::Bytes Read(const Base::MemoryStream& stream);

Base::MemoryStream StreamOver(Base::ByteView bytes);

/// The message of the error being handled, `separator`, and its stack trace.
std::string FailureText(std::string_view separator = "\r\n");

} // namespace Qor::ResourceManagement::CatalogueFile
