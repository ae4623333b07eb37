#pragma once

#include "engine/web/BodyReceiver.h"

namespace Engine {

/// The base of receivers that take the body piece by piece through a buffer of the caller's choice.
class ChunkReceiver : public BodyReceiver {
public:
    /// Throws for a buffer that is null or empty.
    explicit ChunkReceiver(std::shared_ptr<Base::Bytes> buffer);

    /// Called only when the server names a length.
    virtual void ReceiveContentLengthHeader(std::uint64_t /*contentLength*/) {}

    /// `chunk` lies in the buffer. False aborts the transfer.
    virtual bool ReceiveData(Base::ByteView chunk) = 0;

    /// The transfer has ended, well or not.
    virtual void CompleteContent() {}

    void Begin(const HttpResponse& response) override;
    void Receive(Base::ByteView chunk) final;
    void End(bool succeeded) override;

private:
    std::shared_ptr<Base::Bytes> m_Buffer;
};

} // namespace Engine
