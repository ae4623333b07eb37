#include "Feed.h"
#include "qor/network/common/CPack.h"
#include "qor/network/common/MemoryStreamPool.h"
#include "qor/network/tcp/TCPConnection.h"

using namespace Net::Common;
using namespace Net::Tcp::Common;

namespace {

/// The receiving half of a connection, without its thread.
class Decoder final : public IIOCP {
public:
    std::shared_ptr<SharedSocket> Socket() const override { return nullptr; }
    void IOCPInitialize(ReceiveState&) override {}
    void IOCPClose() override {}

    bool IOCPReceived(int len, ReceiveState& state) override {
        TCPConnection::SplitPack(len, state, [&](Base::ByteView buffer, int offset, int size) {
            CPack().Decode(buffer, *ScratchStream(), offset, size, m_Decryptor, m_Count++ % 31);
        });
        if (state.room <= 0) // The real loop would take this for the peer's shutdown.
            std::abort();
        return true;
    }

private:
    Crypto::AesDecryptor m_Decryptor{Base::Bytes(16), Base::Bytes(16)};
    int m_Count = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Fuzzing::Feed(std::make_shared<Decoder>(), {data, size});
    } catch (const Base::InvalidDataError&) {
        // A damaged stream. Any other error is a finding.
    }
    return 0;
}
