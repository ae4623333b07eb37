#pragma once

#include "base/reflection/Value.h"

namespace Torsk {

/// How `dump(x)` and the backquote write a value, in every context. Replace it before evaluations start.
class ObjDumper {
public:
    using Function = std::function<std::string(const Base::Value&)>;

    static const Function& Dumper();
    static void SetDumper(Function dumper);

    static std::string Dump(const Base::Value& value);
};

} // namespace Torsk
