/*
 * Keeps used receive buffers and receive states on two process-wide stacks, one for each type, so
 * that later connections take them up again. A state travels without its buffer: releasing it
 * sends the two to their own stacks, and getting one joins a state with whichever buffer is on
 * top. An empty stack is no error, as a new object is made instead.
 */
#include "qor/network/common/ReceivePools.h"

#include "base/Immortal.h"

#include <mutex>
#include <optional>

namespace Net::Common {

namespace {

template <class T>
class SharedStack {
public:
    static SharedStack& Instance() {
        static Base::Immortal<SharedStack> stack;
        return *stack;
    }

    void Push(T item) {
        std::lock_guard lock(m_Mutex);
        m_Items.push_back(std::move(item));
    }

    // Last in, first out; nothing when empty, which leaves it to the caller to make a new item.
    std::optional<T> Pop() {
        std::lock_guard lock(m_Mutex);
        if (m_Items.empty())
            return std::nullopt;
        T item = std::move(m_Items.back());
        m_Items.pop_back();
        return item;
    }

private:
    std::mutex m_Mutex;
    std::vector<T> m_Items;
};

using Buffers = SharedStack<Base::Bytes>;
using States = SharedStack<std::unique_ptr<ReceiveState>>;

} // namespace

// A recycled buffer still holds the bytes of its last use.
Base::Bytes BufferManager::Pop() {
    auto pooled = Buffers::Instance().Pop();
    return pooled ? std::move(*pooled) : Base::Bytes(BufferSize);
}

void BufferManager::Push(Base::Bytes buffer) {
    if (buffer.size() == BufferSize)
        Buffers::Instance().Push(std::move(buffer));
}

// The buffer must be in place before `ReadFrom`, which derives the room from its size: 4096 bytes
// give position 0 and room 4096.
void BufferManager::Alloc(ReceiveState& state) {
    state.buffer = Pop();
    state.ReadFrom(0);
}

// The exchange leaves an empty buffer, so the room becomes 0. Freeing again pushes nothing, since
// size 0 is not `BufferSize`.
void BufferManager::Free(ReceiveState& state) {
    Push(std::exchange(state.buffer, {}));
    state.ReadFrom(0);
}

std::unique_ptr<ReceiveState> SocketAsyncEventArgsPool::Get() {
    auto pooled = States::Instance().Pop();
    auto state = pooled ? std::move(*pooled) : std::make_unique<ReceiveState>();
    BufferManager::Alloc(*state);
    return state;
}

void SocketAsyncEventArgsPool::Release(std::unique_ptr<ReceiveState> state) {
    BufferManager::Free(Base::Require(state, "The receive state"));
    *state = {};
    // Comes after the reset, which lets go of the owner and clears the error: once pushed, the
    // state may be taken by another thread.
    States::Instance().Push(std::move(state));
}

} // namespace Net::Common
