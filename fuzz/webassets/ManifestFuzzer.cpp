/*
 * Reads arbitrary bytes as a manifest, writes it out, and aborts unless reading that output and
 * writing it again gives identical bytes.
 */
#include "engine/core/Log.h"
#include "qor/resources/webassets/WebAssetsCachingManifest.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Log::SetTerminalVerbosity(Engine::Log::Verbosity::Nothing);
    Qor::WebAssetsCachingManifest manifest;
    manifest.Read({data, size});

    // Whatever was salvaged must survive being saved and read again.
    const Base::Bytes saved = manifest.Write();
    Qor::WebAssetsCachingManifest again;
    again.Read(saved);
    // Bytes are compared, so the order in which entries are written counts too.
    if (again.Write() != saved)
        std::abort();
    return 0;
}
