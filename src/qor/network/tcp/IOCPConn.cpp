/*
 * Runs one background thread for each reader. A pass waits briefly, reads into the room the reader
 * has set, hands over the count and lets the reader set the next room. The loop ends when the
 * reader answers false, the socket is closed or a read fails; a failure closes the reader through
 * the state's owner.
 */
#include "qor/network/tcp/IOCPConn.h"

#include "base/text/Format.h"
#include "engine/core/Log.h"
#include "qor/network/common/NetErrors.h"
#include "qor/network/common/ReceivePools.h"
#include "qor/network/helper/Slice.h"
#include "qor/network/tcp/BackgroundThread.h"

#include <thread>

namespace Net::Tcp::Common {

using namespace Base;
using namespace Net::Common;
using namespace std::chrono_literals;
using Engine::Log;

namespace {

// Bounds the wait, so that a quiet connection still looks at the reader's socket again on every
// pass.
constexpr auto PollLimit = 50ms;
constexpr auto PauseAfterPass = 1ms;

/// Reads until the room is full or no more is there. The outcome of the last read stays in the state.
int ReadAvailable(Socket& socket, ReceiveState& state) {
    const auto room = Helper::Slice(std::span(state.buffer), state.position, state.room);
    std::size_t total = 0;
    state.error = SocketErrorCode::Success;
    while (total < room.size()) {
        const SocketResult result = socket.Receive(room.subspan(total));
        state.error = result.error;
        // No bytes can mean would-block, an error or the peer's end; the state's error tells
        // which. With room for 10 bytes, a read of 6 and then a would-block give 6.
        if (result.count == 0)
            break;
        total += result.count;
    }
    return static_cast<int>(total);
}

void Fail(ReceiveState& state, std::string_view message, SocketErrorCode error) {
    Log::Error(message);
    IOCPConn::Close(state);
    IOCPConn::PushError(error);
}

/// Answers whether to go on.
bool ReceiveOnce(IIOCP& reader, ReceiveState& state) {
    const std::shared_ptr<SharedSocket> socket = reader.Socket();
    if (!socket)
        return false;
    socket->Raw().WaitReadable(PollLimit);
    const int count = ReadAvailable(socket->Raw(), state);

    // Tested after the read, to which a close on this side looks like the peer's.
    if (socket->IsClosed()) {
        IOCPConn::Close(state);
        return false;
    }
    // An orderly end of the stream shows as no bytes without an error. If bytes came just before
    // it, this pass delivers them and the next one ends here.
    if (count == 0 && state.error == SocketErrorCode::Success) {
        Fail(state, "******* IOCP: remote host shut down connection", SocketErrorCode::ConnectionReset);
        return false;
    }
    // Would-block only says that the socket is empty for now, so it must not reach the failure
    // below.
    if (state.error == SocketErrorCode::WouldBlock)
        state.error = SocketErrorCode::Success;
    IOCPConn::PushError(state.error);

    // What came before an error is sound: a peer's last words often arrive together with its reset.
    const bool wantsMore = count == 0 || reader.IOCPReceived(count, state);
    if (state.error == SocketErrorCode::Success)
        return wantsMore;
    Fail(state, Format("****** IOCP receive error: {0}", NameOf(state.error)), state.error);
    return false;
}

} // namespace

void IOCPConn::Start(std::shared_ptr<IIOCP> reader) {
    // A std::function needs captures that can be copied, so the pooled state is shared. The
    // deleter returns it to the pool when the last copy goes, also when no thread can be started.
    const std::shared_ptr<ReceiveState> state(
        SocketAsyncEventArgsPool::Get().release(),
        [](ReceiveState* used) { SocketAsyncEventArgsPool::Release(std::unique_ptr<ReceiveState>(used)); });
    state->owner = reader;
    // Must come before the thread starts, as the first read already needs a position and a room.
    Require(reader, "The reader").IOCPInitialize(*state);
    StartBackgroundThread("net receive",
                          [reader = std::move(reader), state] { ReceiveThread(*reader, *state); });
}

void IOCPConn::ReceiveThread(IIOCP& reader, ReceiveState& state) {
    try {
        while (ReceiveOnce(reader, state))
            std::this_thread::sleep_for(PauseAfterPass);
    } catch (const SocketError&) {
        Close(state);
        PushError(std::current_exception());
    } catch (...) {
        Log::Error(MessageOf());
        Close(state);
        PushError(std::current_exception());
    }
}

void IOCPConn::Close(ReceiveState& state) {
    // The owner is taken out before the call, so a second close through the same state finds null.
    // The local pointer keeps the reader alive meanwhile.
    if (const std::shared_ptr<IIOCP> owner = std::exchange(state.owner, nullptr))
        Engine::RunGuarded([&] { owner->IOCPClose(); });
}

void IOCPConn::Close(const std::shared_ptr<SharedSocket>& socket) {
    if (socket)
        socket->Close();
}

void IOCPConn::PushError(SocketErrorCode error) {
    if (error == SocketErrorCode::Success || error == SocketErrorCode::WouldBlock)
        return;
    if (const auto errors = NetErrors::I())
        errors->PushReceiveError(error);
}

void IOCPConn::PushError(std::exception_ptr exception) {
    if (const auto errors = NetErrors::I())
        errors->PushReceiveError(std::move(exception));
}

} // namespace Net::Tcp::Common
