/*
 * Sends packets in order over a socket that may not take them at once. Leftovers wait in a queue
 * under the mutex, which one drain empties while a blocking write waits for it. A packet leaves
 * the queue only after it is sent, so an empty queue means that none is half written.
 */
#include "qor/network/tcp/OutgoingQueue.h"

namespace Net::Tcp::Common {

using namespace Base;
using namespace std::chrono;

namespace {

constexpr std::size_t SliceSize = 200;

} // namespace

bool OutgoingQueue::Write(SharedSocket& socket, ByteView packet, Socket::Duration limit) {
    const bool isLimited = limit.count() >= 0;
    const auto deadline = steady_clock::now() + (isLimited ? limit : Socket::Duration::zero());
    const auto left = [&] {
        // One deadline covers the wait and all slices. The rest is held at zero, since a negative
        // limit means none here.
        return isLimited
                   ? std::max(floor<Socket::Duration>(deadline - steady_clock::now()), Socket::Duration{})
                   : Socket::NoLimit;
    };
    {
        std::unique_lock lock(m_Mutex);
        const auto isEmpty = [&] { return m_Waiting.empty(); };
        if (!isLimited)
            m_Emptied.wait(lock, isEmpty);
        else if (!m_Emptied.wait_until(lock, deadline, isEmpty))
            return false;
    }
    // A packet of 450 bytes goes out as 200, 200 and 50.
    for (std::size_t start = 0; start < packet.size(); start += SliceSize) {
        try {
            socket.Raw().SendAll(packet.subspan(start, std::min(SliceSize, packet.size() - start)), left());
        } catch (const SocketError& error) {
            if (isLimited && error.Code() == SocketErrorCode::TimedOut)
                return false;
            throw;
        }
    }
    return true;
}

bool OutgoingQueue::Post(SharedSocket& socket, ByteView packet) {
    std::lock_guard lock(m_Mutex);
    const bool wasIdle = m_Waiting.empty();
    if (wasIdle) {
        const SocketResult result = socket.Raw().Send(packet);
        if (result.error != SocketErrorCode::WouldBlock)
            packet = packet.subspan(result.CountOrThrow());
    }
    if (packet.empty())
        return false;
    m_Waiting.emplace_back(packet.begin(), packet.end());
    // True only when the queue was empty before, so a post during a drain does not start a second
    // one.
    return wasIdle;
}

void OutgoingQueue::Drain(SharedSocket& socket) {
    std::unique_lock lock(m_Mutex);
    while (!m_Waiting.empty()) {
        const ByteView next = m_Waiting.front();
        // Lets posts go on during the send. Adding at the end of a deque leaves the view of the
        // first element valid.
        lock.unlock();
        socket.Raw().SendAll(next);
        lock.lock();
        m_Waiting.pop_front();
    }
    m_Emptied.notify_all();
}

void OutgoingQueue::Abandon(SharedSocket& socket) {
    std::lock_guard lock(m_Mutex);
    // Closed under the lock, so a writer woken by the empty queue cannot send behind a broken
    // packet.
    socket.Close();
    m_Waiting.clear();
    m_Emptied.notify_all();
}

} // namespace Net::Tcp::Common
