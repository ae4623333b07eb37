#pragma once

namespace Net {

void RegisterModule();

} // namespace Net
