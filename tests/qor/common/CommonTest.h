/*
 * Base fixture that registers the common module before a test's body runs.
 */
#pragma once

#include "qor/common/Module.h"
#include "support/EngineTest.h"

namespace Testing {

class CommonTest : public EngineTest {
protected:
    CommonTest() { Qor::Common::RegisterModule(); }
};

} // namespace Testing
