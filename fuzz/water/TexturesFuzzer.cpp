#include "../support/Engine.h"
#include "base/archive/Gzip.h"
#include "engine/graphics/Module.h"
#include "qor/water/support/Oc_Extensions.h"

using namespace Engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::StartEngine();
    RegisterGraphicsModule();
    return 0;
}

/// The input is read as the file, and as what the file holds, which chance would rarely inflate to.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = Fuzzing::Scratch() + "/texture";
    for (const Base::Bytes& file : {Base::Bytes(data, data + size), Base::GzipCompress({data, size})}) {
        Fuzzing::Place(path + ".gz", file);
        Handle<Texture> texture = Fuzzing::Await(Ocq::Oc_Extensions::ReadTextureFromFileAsync(path));
        if (texture) {
            texture->ReadPixels();
            DestroyNow(texture);
        }
    }
    return 0;
}
