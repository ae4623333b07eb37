/*
 * Cuts an incoming body into pieces that fit the caller's buffer and hands them to ReceiveData one
 * by one. Each piece overwrites the last, so it must be used before ReceiveData returns.
 */
#include "engine/web/ChunkReceiver.h"

#include "base/Error.h"

#include <algorithm>

namespace Engine {

ChunkReceiver::ChunkReceiver(std::shared_ptr<Base::Bytes> buffer) : m_Buffer(std::move(buffer)) {
    // An empty buffer would make Receive loop forever on pieces of 0 bytes.
    if (!m_Buffer || m_Buffer->empty())
        throw Base::ArgumentError("A receive buffer must not be empty.", "buffer");
}

void ChunkReceiver::Begin(const HttpResponse& response) {
    if (const auto length = response.ContentLength())
        ReceiveContentLengthHeader(*length);
}

void ChunkReceiver::Receive(Base::ByteView chunk) {
    while (!chunk.empty()) {
        // A chunk of 10 bytes with a buffer of 4 arrives as 4, 4 and 2.
        const std::size_t count = std::min(chunk.size(), m_Buffer->size());
        std::copy_n(chunk.begin(), count, m_Buffer->begin());
        if (!ReceiveData({m_Buffer->data(), count}))
            throw Base::CancelledError("The receiver refused the data.");
        chunk = chunk.subspan(count);
    }
}

void ChunkReceiver::End(bool) {
    CompleteContent();
}

} // namespace Engine
