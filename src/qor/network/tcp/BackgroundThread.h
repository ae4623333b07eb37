#pragma once

#include <functional>

namespace Net::Tcp::Common {

/// Runs `work` on a thread that nobody joins, so it must own all that it uses. What it throws is logged.
/// `name` is a literal of at most 15 characters. Throws when no thread can be had.
void StartBackgroundThread(const char* name, std::function<void()> work);

} // namespace Net::Tcp::Common
