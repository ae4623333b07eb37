#include "base/archive/ZipWriter.h"
#include "engine/core/Log.h"
#include "qor/resources/bundle/BundleSource.h"

using namespace Base;
using namespace Qor::ResourceManagement;

/// The input is read as a whole file, and as the entry of a sound archive, which chance would never find.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Log::SetTerminalVerbosity(Engine::Log::Verbosity::Nothing);
    ZipWriter archive;
    archive.Add("entry", {data, size}, ZipWriter::Stored);
    const Bytes wrapped = archive.ToBytes();

    for (const ByteView file : {ByteView(data, size), ByteView(wrapped)}) {
        BundleManifest::Create(file);
        BundleSourceManifest::Deserialize(file);
    }
    return 0;
}
