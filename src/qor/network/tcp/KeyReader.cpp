/*
 * Collects a length head and then a body of that length, over as many reads as they take, and
 * gives the body to the subclass. Success stops the thread but leaves the socket open; failure
 * closes the reader.
 */
#include "qor/network/tcp/KeyReader.h"

#include "base/text/Format.h"
#include "engine/core/Log.h"
#include "qor/network/common/ReceivePools.h"
#include "qor/network/helper/NetHelper.h"
#include "qor/network/tcp/AesKeyIV.h"
#include "qor/network/tcp/IOCPConn.h"

namespace Net::Tcp::Common {

using Helper::NetHelper;
using Net::Common::BufferManager;

void KeyReader::IOCPInitialize(ReceiveState& state) {
    state.position = 0;
    state.room = NetHelper::PackHeadSize;
}

bool KeyReader::IOCPReceived(int len, ReceiveState& state) {
    // If 100 bytes of a 256-byte body arrive, the next read starts at position 100 with room for
    // 156.
    if (len < state.room) {
        state.position += len;
        state.room -= len;
        return true;
    }
    const bool isHead = m_ReadState == ReadState::Head;
    // A good head answers true to go on reading, a good body false to stop.
    if (isHead ? BeginBody(state) : ProcessBody(state.buffer))
        return isHead;
    IOCPConn::Close(state);
    return false;
}

bool KeyReader::BeginBody(ReceiveState& state) {
    const std::int32_t length = NetHelper::ToInt32(state.buffer, 0);
    if (length < 0 || length > BufferManager::BufferSize) {
        Engine::Log::Error(Base::Format("Invalid data length: {0}", length));
        return false;
    }
    // The body is passed on as the whole buffer, so the buffer's size must match the length
    // exactly.
    if (std::cmp_not_equal(length, state.buffer.size())) {
        BufferManager::Free(state);
        state.buffer.resize(static_cast<std::size_t>(length));
    }
    state.ReadFrom(0);
    m_ReadState = ReadState::Body;
    return true;
}

bool KeyReader::CheckKey(Base::ByteView key) {
    const bool isKey = AesKeyIV::Check(key);
    if (!isKey)
        Engine::Log::Error(Base::Format("Aes Key IV len error {0}", key.size()));
    return isKey;
}

} // namespace Net::Tcp::Common
