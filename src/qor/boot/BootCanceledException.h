#pragma once

#include "base/Error.h"

#include <stop_token>

namespace Boot {

/// For the hot-update code to end a start-up of its own with. The framework never throws it.
class BootCanceledException : public Base::Error {
public:
    explicit BootCanceledException(std::string message = "The boot was cancelled.",
                                   std::stop_token token = {})
        : Error(std::move(message)), m_CancellationToken(std::move(token)) {}

    const std::stop_token& CancellationToken() const { return m_CancellationToken; }
    void SetCancellationToken(std::stop_token token) { m_CancellationToken = std::move(token); }

private:
    std::stop_token m_CancellationToken;
};

} // namespace Boot
