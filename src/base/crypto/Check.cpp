#include "base/crypto/Check.h"

#include "base/Error.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/err.h>

namespace Base::Detail {
namespace {

// Background threads may still be inside OpenSSL when the process exits, so it must not take itself down.
[[maybe_unused]] const int g_KeptAtExit = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);

} // namespace

void CheckCrypto(bool succeeded, std::string_view action) {
    if (succeeded)
        return;
    const char* reason = ERR_reason_error_string(ERR_peek_last_error());
    ERR_clear_error();
    throw Error(fmt::format("Cannot {}: {}", action, reason ? reason : "no reason given"));
}

} // namespace Base::Detail
