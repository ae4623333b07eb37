#include "base/StackTrace.h"

// The symbols that come beside a hot update name the functions of its stack traces. The input describes this
// program's own module, so that its lines can cover the frames of the trace that is then written out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Base::StackTrace::DescribeModule(reinterpret_cast<const void*>(&LLVMFuzzerTestOneInput), "HotFix",
                                     {reinterpret_cast<const char*>(data), size});
    Base::StackTrace::Capture().ToString();
    return 0;
}
