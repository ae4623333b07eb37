#include "base/crypto/Check.h"

#include "base/Error.h"

#include <fmt/format.h>
#include <openssl/err.h>

namespace Base::Detail {

void CheckCrypto(bool succeeded, std::string_view action) {
    if (succeeded)
        return;
    const char* reason = ERR_reason_error_string(ERR_peek_last_error());
    ERR_clear_error();
    throw Error(fmt::format("Cannot {}: {}", action, reason ? reason : "no reason given"));
}

} // namespace Base::Detail
