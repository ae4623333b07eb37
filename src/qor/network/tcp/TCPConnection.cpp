/*
 * Carries packets both ways over one socket, coding them with AES state made from the session key.
 * Received bytes enter at `IOCPReceived`, are cut into packets by `SplitPack`, decoded by
 * `PushPack` and given to the handler. Sends are encoded, then written or queued, under
 * `m_SendLock`, and a failed one closes the connection. The phase only moves forward, from Made
 * through Running to Closed. Greeting and closing each count as a stage, so the handler's farewell
 * waits until both have ended.
 */
#include "qor/network/tcp/TCPConnection.h"

#include "base/ScopeExit.h"
#include "base/text/Format.h"
#include "engine/core/Log.h"
#include "qor/network/common/MemoryStreamPool.h"
#include "qor/network/common/NetErrors.h"
#include "qor/network/helper/NetHelper.h"
#include "qor/network/tcp/BackgroundThread.h"
#include "qor/network/tcp/IOCPConn.h"

#include <cstring>

namespace Net::Tcp::Common {

using namespace Net::Common;
using Base::ByteView;
using Engine::RunGuarded;
using Helper::NetHelper;

namespace {

// Runs from 0 to 30 and round again: 29 gives 30, and 30 gives 31 % 31 = 0.
int NextIndex(int index) {
    return (index + 1) % 31;
}

// Compared while unsigned, so a length such as 0xFFFFFFFF counts as huge and is refused before the
// cast could make it negative.
int ReadLength(ByteView buffer, int offset) {
    const std::uint32_t length = NetHelper::ToUInt32(buffer, offset);
    if (length < NetHelper::MinPackLength || length > NetHelper::MaxPackLength)
        throw Base::InvalidDataError(Base::Format("Recv error length {0}", length));
    return static_cast<int>(length);
}

} // namespace

// `m_EndPoint` is declared before `m_Socket` and so is initialised first, while `socket` has not
// yet been moved from.
TCPConnection::TCPConnection(std::shared_ptr<SharedSocket> socket, std::shared_ptr<IHandlerMessage> handler,
                             std::shared_ptr<IPack> pack, CloseAction close, ByteView sessionKey,
                             std::uint8_t cccFlag)
    : m_EndPoint(Base::Require(socket, "The socket").RemoteEndPoint()),
      m_Pack(std::move(pack)),
      m_CCCFlag(cccFlag),
      m_Socket(std::move(socket)),
      m_Handler(std::move(handler)),
      m_Close(std::move(close)),
      m_AesEncryptor(sessionKey, sessionKey),
      m_AesDecryptor(sessionKey, sessionKey) {
    Base::Require(m_Pack, "The codec");
}

std::shared_ptr<IHandlerMessage> TCPConnection::Handler() const {
    std::lock_guard lock(m_Lock);
    return m_Handler;
}

bool TCPConnection::Running() const {
    std::lock_guard lock(m_Lock);
    return m_Phase == Phase::Running;
}

std::shared_ptr<SharedSocket> TCPConnection::Socket() const {
    std::lock_guard lock(m_Lock);
    return m_Socket;
}

void TCPConnection::Initialize() {
    const auto self = shared_from_this();
    if (!BeginRunning())
        return;
    try {
        // The greeting ends before receiving starts, so no packet can reach a handler that is
        // still being greeted.
        Greet();
        IOCPConn::Start(self);
    } catch (...) {
        // `Greet` has left its stage by now even if it threw, so this close takes the count to 0
        // and the handler still gets its farewell.
        Close();
        throw;
    }
}

void TCPConnection::Greet() {
    // Must run on a throw too, or the count would never reach 0 and the handler would be neither
    // told of the end nor released.
    const Base::ScopeExit greeted([&] { LeaveStage(); });
    if (const auto handler = Handler()) {
        handler->HandleInitialize(shared_from_this());
        // `HandleInitialize` may have closed the connection; the handler then gets its farewell
        // without ever hearing that it was connected.
        if (Running())
            handler->HandleConnected(true);
    }
}

bool TCPConnection::BeginRunning() {
    std::lock_guard lock(m_Lock);
    if (m_Phase != Phase::Made)
        return false;
    m_Phase = Phase::Running;
    // Set under the same lock as the phase, so a `Close` that sees Running finds its stage already
    // counted.
    m_StagesLeft = 2;
    return true;
}

// The exchange of the phase picks one closer. Any other call returns at once, perhaps before the
// handler has been told.
void TCPConnection::Close() {
    // The close action may drop the owner's pointer, so this one keeps the object alive until the
    // return.
    const auto self = shared_from_this();
    std::unique_lock lock(m_Lock);
    const Phase before = std::exchange(m_Phase, Phase::Closed);
    if (before == Phase::Closed)
        return;
    IOCPConn::Close(std::exchange(m_Socket, nullptr));
    const CloseAction close = std::exchange(m_Close, nullptr);
    // With no greeting there will be no farewell to release the handler, so it is let go here. The
    // local pointer dies at the return, when the lock is free.
    const auto neverGreeted = before == Phase::Made ? std::exchange(m_Handler, nullptr) : nullptr;
    lock.unlock();

    if (close)
        RunGuarded([&] { close(self); });
    if (before == Phase::Running)
        LeaveStage();
}

// Whoever comes first takes the count from 2 to 1 and returns; the second takes it to 0 and says
// farewell. If the handler closes the connection during its greeting, `Close` is the first and the
// end of `Greet` the second, so the handler is not told of the end in the middle of its own call.
void TCPConnection::LeaveStage() {
    std::unique_lock lock(m_Lock);
    if (--m_StagesLeft > 0 || !m_Handler)
        return;
    const auto handler = m_Handler;
    lock.unlock();
    RunGuarded([&] { handler->HandleDisconnected(); });
    RunGuarded([&] { handler->HandleClose(); });

    const std::lock_guard relock(m_Lock); // Released before `handler`, whose destructor may call us.
    m_Handler = nullptr;
}

void TCPConnection::IOCPInitialize(ReceiveState& state) {
    state.ReadFrom(0);
}

// Bytes read for another owner are left unparsed, and false tells the caller so.
bool TCPConnection::IOCPReceived(int len, ReceiveState& state) {
    if (state.owner.get() != this)
        return false;
    SplitPack(len, state, [this](ByteView buffer, int offset, int size) { PushPack(buffer, offset, size); });
    return true;
}

// Take a 4-byte head and 200 bytes in all. A first length of 116 fills 120 bytes and is handed on.
// A second length of 300 needs 304 but has 80, so those 80 move to the front, a buffer smaller
// than 304 grows to 512, and the next read lands behind them.
void TCPConnection::SplitPack(int len, ReceiveState& state, const PacketCallback& callback) {
    if (len < 0 || len > state.room)
        throw Base::OutOfRangeError("len");
    const int total = state.position + len;
    int start = 0;
    int awaited = 0; // The size of the packet that has begun to arrive, with its length field.
    while (total - start > NetHelper::PackHeadSize) {
        const int length = ReadLength(state.buffer, start);
        if (total - start < NetHelper::PackHeadSize + length) {
            awaited = NetHelper::PackHeadSize + length;
            break;
        }
        // The packet is a view into the receive buffer and must be used before the callback
        // returns: the move below and the next read overwrite it.
        callback(state.buffer, start + NetHelper::PackHeadSize, length);
        start += NetHelper::PackHeadSize + length;
    }

    if (start > 0)
        std::memmove(state.buffer.data(), state.buffer.data() + start,
                     static_cast<std::size_t>(total - start));
    if (std::cmp_less(state.buffer.size(), awaited))
        state.buffer.resize(static_cast<std::size_t>(NetHelper::NextPow2(awaited + 1)));
    state.ReadFrom(total - start);
}

void TCPConnection::PushPack(ByteView buffer, int offset, int size) {
    // Asked for each packet, so when a handler closes the connection, the rest of the same read is
    // dropped.
    if (!Running())
        return;
    std::shared_ptr<PooledMemoryStream> message = MemoryStreamPool::Get();
    m_Pack->Decode(buffer, *message, offset, size, m_AesDecryptor, m_RecvIdx);
    m_RecvIdx = NextIndex(m_RecvIdx);
    // Asked again because another thread may close during the decoding, while `Handler` still
    // returns the handler until its farewell is over.
    if (const auto handler = Handler(); handler && Running())
        handler->Handle(std::move(message));
}

template <class Write>
bool TCPConnection::EncodeAndWrite(ByteView buffer, int offset, int len, Write write) {
    const auto self = shared_from_this();
    try {
        // One hold of the lock covers taking the index, encoding and writing; otherwise a packet
        // with a later index could overtake an earlier one.
        std::lock_guard lock(m_SendLock);
        // A pointer of its own keeps the socket object alive through the write, though `Close` may
        // clear the member meanwhile.
        const std::shared_ptr<SharedSocket> socket = Socket();
        if (!socket)
            throw Base::ObjectDisposedError("Cannot send: the connection is closed.");
        const ScratchStream packet;
        m_Pack->Encode(buffer, *packet, offset, len, m_AesEncryptor, m_SendIdx, m_CCCFlag);
        m_SendIdx = NextIndex(m_SendIdx);
        write(socket, packet->View());
        return true;
    } catch (...) {
        FailSend(); // Outside the send lock: the handler may send when it hears of the close.
        return false;
    }
}

bool TCPConnection::Send(ByteView buffer, int offset, int len) {
    return Send(buffer, offset, len, Base::Socket::NoLimit);
}

bool TCPConnection::Send(ByteView buffer, int offset, int len, std::chrono::milliseconds limit) {
    return EncodeAndWrite(buffer, offset, len, [&](const auto& socket, ByteView packet) {
        if (!m_Outgoing.Write(*socket, packet, limit))
            throw Base::SocketError(Base::SocketErrorCode::TimedOut,
                                    Base::Format("{0}:{1} has not taken a packet of {2} bytes within {3} ms",
                                                 m_EndPoint.address, m_EndPoint.port, packet.size(),
                                                 limit.count()));
    });
}

// The result is dropped, so a caller learns of a failure through the close and the pushed error.
void TCPConnection::BeginSend(ByteView buffer, int offset, int len) {
    EncodeAndWrite(buffer, offset, len, [&](const auto& socket, ByteView packet) {
        if (m_Outgoing.Post(*socket, packet))
            DrainInBackground(socket);
    });
}

// The inner catch runs on the new thread, which has no caller to tell, so it closes the connection
// itself. The outer one covers a thread that cannot start and leaves the closing to
// `EncodeAndWrite`.
void TCPConnection::DrainInBackground(const std::shared_ptr<SharedSocket>& socket) {
    try {
        StartBackgroundThread("net send", [self = shared_from_this(), socket] {
            try {
                self->m_Outgoing.Drain(*socket);
            } catch (...) {
                self->m_Outgoing.Abandon(*socket);
                self->FailSend();
            }
        });
    } catch (...) {
        m_Outgoing.Abandon(*socket);
        throw;
    }
}

// Call it from a catch block, as it reports the exception being handled. The close comes first, so
// whoever receives the error finds the connection no longer running.
void TCPConnection::FailSend() {
    Engine::Log::Error(Base::MessageOf());
    Close();
    if (const auto errors = NetErrors::I())
        errors->PushSendError(std::current_exception());
}

} // namespace Net::Tcp::Common
