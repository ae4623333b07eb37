#pragma once

#include "qor/common/D.h"

/// A line about the log itself.
#define QOR_TRACE_LOG(...) QOR_LOG("LogManager", __VA_ARGS__)

namespace Qor::Log {

/// Runs `work`; what it throws goes to `D::Exception`.
template <class Work>
void Guard(Work&& work) {
    try {
        work();
    } catch (...) {
        D::Exception();
    }
}

} // namespace Qor::Log
