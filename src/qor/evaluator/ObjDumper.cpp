#include "qor/evaluator/ObjDumper.h"

#include "base/Error.h"
#include "base/Immortal.h"

namespace Torsk {
namespace {

std::string DefaultDump(const Base::Value& value) {
    return value ? value.ToString() : "null";
}

ObjDumper::Function& Installed() {
    static Base::Immortal<ObjDumper::Function> dumper(&DefaultDump);
    return *dumper;
}

} // namespace

const ObjDumper::Function& ObjDumper::Dumper() {
    return Installed();
}

void ObjDumper::SetDumper(Function dumper) {
    Installed() = std::move(dumper);
}

std::string ObjDumper::Dump(const Base::Value& value) {
    const Function dumper = Installed(); // A copy, as it may replace itself.
    if (!dumper)
        throw Base::NullReferenceError("The dumper is null.");
    return dumper(value);
}

} // namespace Torsk
