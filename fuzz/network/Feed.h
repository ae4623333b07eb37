#pragma once

#include "qor/network/common/ReceivePools.h"
#include "qor/network/helper/NetHelper.h"
#include "qor/network/tcp/IIOCP.h"

#include <algorithm>

namespace Fuzzing {

/// Plays the receive loop for a reader. The first byte of the input picks the wire's byte order and the size
/// of the reads; the rest is what the peer sends.
inline void Feed(const std::shared_ptr<Net::Tcp::Common::IIOCP>& reader, Base::ByteView input) {
    if (input.empty())
        return;
    Helper::NetHelper::NetBigEndian = input[0] & 1;
    const std::size_t readSize = input[0] / 2 + 1;
    input = input.subspan(1);

    const auto state = Net::Common::SocketAsyncEventArgsPool::Get();
    state->owner = reader;
    reader->IOCPInitialize(*state);
    while (const std::size_t count =
               std::min({input.size(), readSize, static_cast<std::size_t>(state->room)})) {
        std::ranges::copy(input.first(count), state->buffer.begin() + state->position);
        input = input.subspan(count);
        if (!reader->IOCPReceived(static_cast<int>(count), *state))
            return;
    }
}

} // namespace Fuzzing
