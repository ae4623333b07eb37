#pragma once

#include "base/Bytes.h"
#include "engine/web/HttpResponse.h"

namespace Engine {

/// Takes the body of one transfer, that of an error page too.
///
/// The calls come one at a time on the I/O thread, so they must not touch engine objects or wait for the main
/// thread; after an abort, `End` comes on the thread that aborted. Whatever a call throws fails the transfer.
class BodyReceiver {
public:
    virtual ~BodyReceiver() = default;

    virtual void Begin(const HttpResponse&) {}
    virtual void Receive(Base::ByteView chunk) = 0;

    /// The last call, made exactly once, with or without a `Begin`. `succeeded` is the outcome so far.
    virtual void End(bool /*succeeded*/) {}
};

/// Collects the body. Read it once the transfer is done.
class MemoryReceiver : public BodyReceiver {
public:
    Base::SharedBytes GetBytes() const { return m_Bytes; }

    void Receive(Base::ByteView chunk) override {
        m_Bytes->insert(m_Bytes->end(), chunk.begin(), chunk.end());
    }

private:
    std::shared_ptr<Base::Bytes> m_Bytes = std::make_shared<Base::Bytes>();
};

} // namespace Engine
