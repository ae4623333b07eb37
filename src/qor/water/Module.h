#pragma once

namespace Ocq {

void RegisterModule();

} // namespace Ocq
