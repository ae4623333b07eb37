#include "base/StackTrace.h"
#include "engine/assemblies/AssemblyLoader.h"

// The files that come beside a hot update's code: its metadata, and the symbols that name the functions of
// its stack traces. Here the symbols describe this program's own module, so that their lines can cover the
// frames of the trace that is then written out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::AssemblyLoader::LoadMetadata({data, size}, Engine::MetadataMode::Superset);
    Base::StackTrace::DescribeModule(reinterpret_cast<const void*>(&LLVMFuzzerTestOneInput), "HotFix",
                                     {reinterpret_cast<const char*>(data), size});
    Base::StackTrace::Capture().ToString();
    return 0;
}
