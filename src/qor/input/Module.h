#pragma once

namespace QorInput {

void RegisterModule();

} // namespace QorInput
