/*
 * Replaces the client's current session with a new one and takes it through the TCP connect, the
 * key offer, the session key and the running connection. An attempt carries these steps across
 * threads and checks at the later ones that its record is still the client's, so one that was
 * replaced ends without telling the handler. The client's lock guards the current record and
 * options; records are swapped under it and closed outside it.
 */
#include "qor/network/tcp/TCPClient.h"

#include "base/text/Format.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "qor/network/common/CPack.h"
#include "qor/network/crypto/Rsa.h"
#include "qor/network/helper/NetHelper.h"
#include "qor/network/tcp/AesKeyIV.h"
#include "qor/network/tcp/AesKeyIVAes.h"
#include "qor/network/tcp/BackgroundThread.h"
#include "qor/network/tcp/IOCPConn.h"
#include "qor/network/tcp/TCPConnection.h"

namespace Net::Tcp::Client {

using namespace Base;
using namespace Net::Common;
using namespace Net::Tcp::Common;
using Engine::Log;
using Helper::NetHelper;

namespace {

EndPoint FindServer(const std::string& ip, int port) {
    std::exception_ptr cause;
    try {
        if (const std::optional<IpAddress> address = NetHelper::ParseIpAddressV6(ip, port))
            return NetHelper::ToEndPoint(*address, port);
    } catch (const SocketError&) {
        cause = std::current_exception();
    }
    // Both a name that gives no address and a failed lookup end here; only the latter has a cause.
    throw Error("Unknown address: " + ip, cause);
}

} // namespace

/// The steps from a new record to a running connection. Each thread on the way has its own copy, which does
/// not keep the client alive.
class TCPClient::Attempt {
public:
    // The weak pointer is empty unless a shared pointer owns the client, which is why clients are
    // made through Create.
    Attempt(TCPClient& client, std::shared_ptr<SocketArgs> record, Options options)
        : m_Client(client.weak_from_this()),
          m_Handler(client.m_Handler),
          m_Record(std::move(record)),
          m_Options(std::move(options)) {}

    const SocketArgs& Record() const { return *m_Record; }

    // Blocks the caller for the TCP connect and the offer only. The session key comes later, on
    // the receive thread.
    void ConnectNow() const {
        ConnectSocket(Socket::NoLimit);
        Log::Info("NetClient Connected");
        OnConnected();
    }

    void ConnectInBackground(int timeout) const {
        // Captures a copy, because the original is a local of the caller and may be gone before
        // the thread runs.
        StartBackgroundThread("net connect",
                              [self = *this, timeout] { self.ConnectCallback(self.TryConnect(timeout)); });
    }

    void End() const {
        Detach();
        m_Record->Close();
    }

private:
    /// Makes the client forget the record. False when it had moved on already.
    bool Detach() const {
        // Declared before the lock: should this be the last owner, the mutex is unlocked before
        // the client is destroyed.
        const std::shared_ptr<TCPClient> client = m_Client.lock();
        if (!client)
            return false;
        std::lock_guard lock(client->m_Lock);
        // The test and the change share one lock, so of several threads only one gets true for a
        // record. That one reports the failure, and the end of an old session cannot clear a newer
        // one.
        if (client->m_SocketArgs != m_Record)
            return false;
        client->m_SocketArgs = nullptr;
        return true;
    }

    bool IsCurrent() const {
        const std::shared_ptr<TCPClient> client = m_Client.lock();
        if (!client)
            return false;
        std::lock_guard lock(client->m_Lock);
        return client->m_SocketArgs == m_Record;
    }

    void ConnectSocket(Socket::Duration limit) const {
        const std::shared_ptr<SharedSocket> socket = m_Record->Socket();
        // The record was closed before the connect began.
        if (!socket)
            throw SocketError(SocketErrorCode::ConnectionAborted);
        socket->Connect(m_Options.remote, limit);
    }

    bool TryConnect(int timeout) const {
        try {
            // The timeout is in seconds: 5 waits five seconds, while zero or less waits without
            // limit.
            ConnectSocket(timeout > 0 ? std::chrono::seconds(timeout) : Socket::NoLimit);
            return true;
        } catch (const SocketError& error) {
            if (timeout > 0 && error.Code() == SocketErrorCode::TimedOut)
                Log::Info("BeginConnect TimeOut");
            return false;
        }
    }

    void ConnectCallback(bool isConnected) const {
        if (!IsCurrent())
            return CloseReplaced();
        try {
            if (!isConnected)
                throw SocketError(SocketErrorCode::TimedOut); // A refusal too is reported as this.
            OnConnected();
        } catch (...) {
            // Asks again, as the client may have closed or moved on while the steps above ran.
            Detach() ? ReportFailure() : CloseReplaced();
        }
    }

    void ReportFailure() const {
        Log::Error(Format("ConnectCallback exception:  {0}", Describe().FullText()));
        Log::Exception();
        // The record is detached and closed before the handler hears of it, so the handler may
        // connect anew from its callback.
        m_Record->Close();
        // Guarded one by one, so that a throw from the first call does not suppress the second.
        Engine::RunGuarded([&] { m_Handler->HandleConnected(false); });
        Engine::RunGuarded([&] { m_Handler->HandleClose(); });
    }

    void CloseReplaced() const {
        try {
            m_Record->Close();
            Log::Info("Close Last Connect");
        } catch (...) {
            Log::Error("ConnectCallback timeout! exception: " + Describe().FullText());
            Log::Exception();
        }
    }

    void OnConnected() const {
        // Whoever waits on this learns only that TCP is up; the client counts as connected once
        // the session key has come.
        m_Record->Semaphore()->Release();
        const std::shared_ptr<SharedSocket> socket = m_Record->Socket();
        if (!socket || !IsCurrent())
            return;
        Bytes clientKey = AesKeyIV::GenKeyIV();
        AesKeyIV::SendAesKeyIVRsa(socket, m_Options.rsaPub, clientKey);
        const auto onKeyed = [self = *this](const auto&, ByteView key) { self.KIVHandleConnected(key); };
        const auto onFailed = [](const auto& record) { record->Close(); };
        // The reader needs the same client key to decrypt the answer, so the key is given away
        // only after the offer has used it.
        IOCPConn::Start(std::make_shared<AesKeyIVAes>(m_Record, onKeyed, onFailed, std::move(clientKey)));
    }

    void KIVHandleConnected(ByteView sessionKey) const {
        const std::shared_ptr<SharedSocket> socket = m_Record->Socket();
        if (!socket || !IsCurrent())
            return;
        // The record and the connection hold each other until either closes.
        const auto connection = std::make_shared<TCPConnection>(
            socket, m_Handler, m_Options.pack, [self = *this](const auto&) { self.End(); }, sessionKey,
            m_Options.cccFlag);
        // Attached before it starts, so that a close from then on finds the connection in the
        // record. If the record closed meanwhile, the connection is dropped without being started.
        if (m_Record->Attach(connection))
            connection->Initialize();
    }

    std::weak_ptr<TCPClient> m_Client;
    std::shared_ptr<IHandlerMessage> m_Handler;
    std::shared_ptr<SocketArgs> m_Record;
    Options m_Options;
};

std::shared_ptr<TCPClient> TCPClient::Create(std::shared_ptr<IHandlerMessage> handler) {
    if (!handler)
        throw ArgumentNullError("handler");
    return std::shared_ptr<TCPClient>(new TCPClient(std::move(handler)));
}

TCPClient::TCPClient(std::shared_ptr<IHandlerMessage> handler)
    : m_Handler(std::move(handler)), m_Options{.pack = std::make_shared<CPack>()} {}

// No attempt can lock its weak pointer any more, so a thread still on its way finds no client.
// Closing the record ends its socket.
TCPClient::~TCPClient() {
    Close();
}

std::string TCPClient::DefaultRsaPub() {
    return Engine::Application::Setting("DefaultRsaPub").value_or("");
}

bool TCPClient::Running() const {
    std::lock_guard lock(m_Lock);
    return m_SocketArgs != nullptr;
}

bool TCPClient::Connected() const {
    std::lock_guard lock(m_Lock);
    // Takes the record's lock inside the client's. The record never calls out under its own lock,
    // so the order cannot be reversed there.
    return m_SocketArgs && m_SocketArgs->IsConnected();
}

TCPClient::Options TCPClient::CurrentOptions() const {
    std::lock_guard lock(m_Lock);
    return m_Options;
}

void TCPClient::SetPack(std::shared_ptr<IPack> pack) {
    if (!pack)
        throw ArgumentNullError("pack");
    std::unique_lock lock(m_Lock);
    // Swapped rather than assigned, so the old pack is destroyed with the parameter, after the
    // lock is released.
    if (!m_SocketArgs)
        return m_Options.pack.swap(pack);
    lock.unlock();
    Log::Error("Please set before connect.");
}

std::shared_ptr<Semaphore> TCPClient::Connect(const std::string& ip, int port, int timeout) {
    return Connect(ip, port, "", timeout);
}

std::shared_ptr<Semaphore> TCPClient::Connect(const std::string& ip, int port, const std::string& pub,
                                              int timeout) {
    return Connect(ip, port, pub, true, NetHelper::CCC_All, timeout);
}

std::shared_ptr<Semaphore> TCPClient::Connect(const std::string& ip, int port, const std::string& pub,
                                              bool async, std::uint8_t cccFlag, int timeout) {
    const auto self = shared_from_this(); // The handler may drop us when it hears of the close.
    // Resolved before the close, so an unknown address leaves the running session alone. A bad key
    // is found only after it, when that session has ended.
    const EndPoint remote = FindServer(ip, port);
    Close();
    const std::string rsaPub = pub.empty() ? DefaultRsaPub() : pub;
    if (rsaPub.empty() || !Crypto::Rsa::CheckIsPub(rsaPub))
        throw Error("RsaPub error ");

    const Attempt attempt = Begin({remote, rsaPub, cccFlag, Pack()});
    try {
        Log::Info(Format("TCP client connecting {0}:{1}", remote.address, port));
        // The timeout applies to the background way alone. That one throws here only if its thread
        // cannot start; its connect failures go to the handler.
        async ? attempt.ConnectInBackground(timeout) : attempt.ConnectNow();
    } catch (...) {
        attempt.End();
        throw;
    }
    // The semaphore is shared, so a caller may go on waiting on it after the record is replaced.
    return attempt.Record().Semaphore();
}

TCPClient::Attempt TCPClient::Begin(Options options) {
    const auto socket = std::make_shared<SharedSocket>(options.remote.address.Version());
    socket->Raw().SetNoDelay(true);
    const auto record = std::make_shared<SocketArgs>(socket);

    std::unique_lock lock(m_Lock);
    // Set together with the record under one lock, so a reader never pairs a new record with old
    // options.
    m_Options = options;
    const auto rival = std::exchange(m_SocketArgs, record); // The handler or another thread was quicker.
    lock.unlock();
    // Closed outside the lock, since the end of a connection comes back through Detach, which
    // takes it.
    if (rival)
        rival->Close();
    return {*this, record, std::move(options)};
}

void TCPClient::Close() {
    std::unique_lock lock(m_Lock);
    // Forgotten before it is closed, so the connection's close callback finds nothing left to
    // detach.
    const auto record = std::exchange(m_SocketArgs, nullptr);
    lock.unlock();
    if (record)
        record->Close();
}

} // namespace Net::Tcp::Client
