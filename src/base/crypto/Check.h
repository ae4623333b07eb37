#pragma once

#include <string_view>

namespace Base::Detail {

/// Throws an Error with OpenSSL's reason unless the call succeeded.
void CheckCrypto(bool succeeded, std::string_view action);

} // namespace Base::Detail
