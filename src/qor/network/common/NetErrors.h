#pragma once

#include "base/net/SocketError.h"

#include <deque>
#include <functional>
#include <mutex>

namespace Net::Common {

/// Carries either a code or an exception.
struct NetError {
    bool IsSend = false;
    Base::SocketErrorCode Error = Base::SocketErrorCode::Success;
    std::exception_ptr Exception;
};

/// The errors of all connections, queued for the game to take on a thread of its choice.
///
///     NetErrors::CreateInstance();
///     NetErrors::I()->SetErrorCallback([](const NetError& error) { ... });
///     NetErrors::I()->TryGetErrors(); // Once a frame.
///
/// Errors are dropped unless there is an instance that is active and has a callback. Safe on any thread.
class NetErrors {
public:
    using Callback = std::function<void(const NetError&)>;

    static void CreateInstance();
    static void DestroyInstance();
    /// Null when there is none.
    static std::shared_ptr<NetErrors> I();

    bool Active() const;
    void SetActive(bool active);
    void SetErrorCallback(Callback callback);

    void PushError(Base::SocketErrorCode error, bool isSend);
    void PushError(std::exception_ptr exception, bool isSend);
    void PushSendError(std::exception_ptr exception) { PushError(std::move(exception), true); }
    void PushReceiveError(Base::SocketErrorCode error) { PushError(error, false); }
    void PushReceiveError(std::exception_ptr exception) { PushError(std::move(exception), false); }

    /// Hands the errors queued so far to the callback. It runs under the queue's lock, so it may use the
    /// transport but must not wait for one of its threads.
    void TryGetErrors();
    void Clear();

private:
    void Enqueue(NetError error);

    mutable std::recursive_mutex m_Lock;
    bool m_IsActive = true;
    std::deque<NetError> m_Errors;
    std::shared_ptr<const Callback> m_ErrorsCallback; // Shared, as it may replace itself while it runs.
};

} // namespace Net::Common
