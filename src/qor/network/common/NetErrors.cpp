#include "qor/network/common/NetErrors.h"

#include "base/Immortal.h"

namespace Net::Common {

namespace {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<NetErrors> instance;
};

Slot& GetSlot() {
    static Base::Immortal<Slot> slot;
    return *slot;
}

std::shared_ptr<NetErrors> TakeInstance() {
    std::lock_guard lock(GetSlot().mutex);
    return std::exchange(GetSlot().instance, nullptr);
}

} // namespace

void NetErrors::CreateInstance() {
    std::lock_guard lock(GetSlot().mutex);
    if (!GetSlot().instance)
        GetSlot().instance = std::make_shared<NetErrors>();
}

void NetErrors::DestroyInstance() {
    if (const auto instance = TakeInstance()) {
        instance->SetErrorCallback(nullptr);
        instance->Clear();
    }
}

std::shared_ptr<NetErrors> NetErrors::I() {
    std::lock_guard lock(GetSlot().mutex);
    return GetSlot().instance;
}

bool NetErrors::Active() const {
    std::lock_guard lock(m_Lock);
    return m_IsActive;
}

void NetErrors::SetActive(bool active) {
    std::lock_guard lock(m_Lock);
    m_IsActive = active;
}

void NetErrors::SetErrorCallback(Callback callback) {
    std::lock_guard lock(m_Lock);
    m_ErrorsCallback = callback ? std::make_shared<const Callback>(std::move(callback)) : nullptr;
}

void NetErrors::PushError(Base::SocketErrorCode error, bool isSend) {
    Enqueue({.IsSend = isSend, .Error = error});
}

void NetErrors::PushError(std::exception_ptr exception, bool isSend) {
    Enqueue({.IsSend = isSend, .Exception = std::move(exception)});
}

void NetErrors::Enqueue(NetError error) {
    std::lock_guard lock(m_Lock);
    if (m_IsActive && m_ErrorsCallback)
        m_Errors.push_back(std::move(error));
}

void NetErrors::TryGetErrors() {
    std::lock_guard lock(m_Lock);
    // A callback that sends on a closed connection queues another error each time; those wait their turn.
    for (std::size_t left = m_Errors.size(); left > 0 && !m_Errors.empty(); --left) {
        const NetError error = std::move(m_Errors.front());
        m_Errors.pop_front();
        if (const auto callback = m_ErrorsCallback)
            (*callback)(error);
    }
}

void NetErrors::Clear() {
    std::lock_guard lock(m_Lock);
    m_Errors.clear();
}

} // namespace Net::Common
