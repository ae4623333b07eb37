#pragma once

#include "qor/network/common/IHandlerMessage.h"
#include "qor/network/common/IPack.h"
#include "qor/network/tcp/IIOCP.h"
#include "qor/network/tcp/OutgoingQueue.h"

namespace Net::Tcp::Common {

/// Carries packets over a socket whose session key has been agreed. A client or server makes it, in a
/// `shared_ptr`; its receive thread then keeps it and its handler alive until it closes. Safe on any thread.
class TCPConnection final : public Net::Common::IConnection,
                            public IIOCP,
                            public std::enable_shared_from_this<TCPConnection> {
public:
    TCPConnection(std::shared_ptr<SharedSocket> socket, std::shared_ptr<Net::Common::IHandlerMessage> handler,
                  std::shared_ptr<Net::Common::IPack> pack, Net::Common::CloseAction close,
                  Base::ByteView sessionKey, std::uint8_t cccFlag);

    /// Before `Initialize` it closes the socket, and the handler hears nothing.
    void Close() override;
    /// When the handler throws, closes and passes the error on.
    void Initialize() override;
    bool Send(Base::ByteView buffer, int offset, int len) override;
    bool Send(Base::ByteView buffer, int offset, int len, std::chrono::milliseconds limit) override;
    /// As `Send`, and in order with it, but what the socket cannot take now is copied and written later.
    void BeginSend(Base::ByteView buffer, int offset, int len);

    std::shared_ptr<Net::Common::IHandlerMessage> Handler() const override;
    bool Running() const override;
    Base::EndPoint EndPoint() const override { return m_EndPoint; }
    std::shared_ptr<Net::Common::IPack> Pack() const override { return m_Pack; }

    std::shared_ptr<SharedSocket> Socket() const override;
    void IOCPInitialize(ReceiveState& state) override;
    bool IOCPReceived(int len, ReceiveState& state) override;
    void IOCPClose() override { Close(); }

    using PacketCallback = std::function<void(Base::ByteView buffer, int offset, int size)>;

    /// Hands on each packet that the `len` new bytes complete, and readies the state for the next read.
    /// Throws InvalidDataError for a length that no packet can have.
    static void SplitPack(int len, ReceiveState& state, const PacketCallback& callback);

private:
    enum class Phase { Made, Running, Closed };

    bool BeginRunning();
    void Greet();
    void LeaveStage();
    void PushPack(Base::ByteView buffer, int offset, int size);

    template <class Write>
    bool EncodeAndWrite(Base::ByteView buffer, int offset, int len, Write write);
    void DrainInBackground(const std::shared_ptr<SharedSocket>& socket);
    void FailSend();

    const Base::EndPoint m_EndPoint;
    const std::shared_ptr<Net::Common::IPack> m_Pack;
    const std::uint8_t m_CCCFlag;

    mutable std::mutex m_Lock; // Never held during a write or a callback.
    Phase m_Phase = Phase::Made;
    int m_StagesLeft = 0; // Of greeting and closing; whichever ends last takes leave of the handler.
    std::shared_ptr<SharedSocket> m_Socket;
    std::shared_ptr<Net::Common::IHandlerMessage> m_Handler;
    Net::Common::CloseAction m_Close;

    std::mutex m_SendLock;
    Crypto::AesEncryptor m_AesEncryptor;
    int m_SendIdx = 0;
    OutgoingQueue m_Outgoing;

    // The receive thread's alone.
    Crypto::AesDecryptor m_AesDecryptor;
    int m_RecvIdx = 0;
};

} // namespace Net::Tcp::Common
