/*
 * Gives network tests both ends of a connection: a peer that builds and takes apart packets by
 * hand on a plain socket, and a fixture that runs the server with a recording handler for each
 * connection. A peer has to trade keys first, since that creates the codec its packets go through.
 * Handlers note calls and messages under a lock, and the test polls copies until what it expects
 * has arrived. Tear-down drops the server and waits for threads and descriptors to fall back to
 * the counts taken at construction.
 */
#include "NetworkTest.h"

#include "base/crypto/Digest.h"
#include "base/text/Text.h"
#include "qor/network/crypto/ZLib.h"

#include <sys/socket.h>

#include <filesystem>
#include <thread>

namespace Testing {

using namespace Base;
using namespace Net::Common;
using namespace Net::Tcp::Server;
using Net::Tcp::Common::TCPConnection;

namespace {

// Byte 0 is the first on the wire: 300 (0x12c) goes out as 2c 01 00 00, or as 00 00 01 2c when
// NetBigEndian is set.
int ShiftOfByte(int index) {
    return Helper::NetHelper::NetBigEndian ? 24 - 8 * index : 8 * index;
}

void AppendNumber(Bytes& bytes, std::size_t number) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(number >> ShiftOfByte(i)));
}

// A receive may bring less than asked for, so the span shrinks by each count until it is empty. A
// size of 0 returns without touching the socket.
Bytes ReceiveExactly(Socket& socket, std::size_t size) {
    Bytes bytes(size);
    for (std::span<std::uint8_t> room = bytes; !room.empty();) {
        const std::size_t count = socket.Receive(room).CountOrThrow();
        if (count == 0)
            throw IoError("The stream ended early.");
        room = room.subspan(count);
    }
    return bytes;
}

// Listing /proc/self/fd opens a descriptor that is counted too. It is there in each call, so
// counts can be compared with each other.
std::pair<std::ptrdiff_t, std::ptrdiff_t> ThreadsAndDescriptors() {
    const auto count = [](const char* folder) {
        return std::ranges::distance(std::filesystem::directory_iterator(folder));
    };
    return {count("/proc/self/task"), count("/proc/self/fd")};
}

} // namespace

std::string Pattern(std::size_t size, int seed) {
    std::string text(size, 0);
    // Runs of nine equal bytes step by 131, which is odd, so 256 runs (2304 bytes) pass before the
    // steps repeat, and i / 2304 then shifts the next stretch by one. With seed 0, bytes 0 to 8
    // are 0 and bytes 9 to 17 are 131.
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(i / 9 * 131 + i / 2304 + static_cast<std::size_t>(seed));
    return text;
}

// Zips, then encrypts, and takes the CRC last, over the bytes as they travel. Each call uses up a
// packet number, so packets must be sent in the order they were encoded.
Bytes PeerCodec::Encode(std::string_view message, int flags) {
    Bytes payload = flags & 0x80 ? Crypto::ZLib::Zip(AsBytes(message), 0, -1) : ToBytes(message);
    if (flags & 0x40)
        m_Out.Apply(payload, payload);
    Bytes packet;
    AppendNumber(packet, payload.size() + 5);
    // The count modulo 31 stays within 0 to 30 and so fits the five bits below the flags, which
    // start at 0x20.
    packet.push_back(static_cast<std::uint8_t>(flags | m_Sent++ % 31));
    AppendNumber(packet, flags & 0x20 ? Crc32(payload) : 0);
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

std::string PeerCodec::Decode(ByteView packet) {
    // Masking out 0x40 alone means that a CRC or compression flag makes this comparison fail.
    EXPECT_EQ(packet[0] & ~0x40, m_Received++ % 31);
    EXPECT_EQ(ToHex(packet.subspan(1, 4)), "00000000");
    Bytes payload(packet.begin() + 5, packet.end());
    if (packet[0] & 0x40)
        m_In.Apply(payload, payload);
    return std::string(AsText(payload));
}

RawPeer::RawPeer(const EndPoint& server) : RawPeer(Socket::Tcp(server.address.Version())) {
    socket.Connect(server);
}

RawPeer::RawPeer(Socket accepted) : socket(std::move(accepted)) {
    socket.SetNoDelay(true);
    socket.SetReceiveTimeout(std::chrono::minutes(1));
}

// The client key travels under RSA. The answer is the session key, encrypted with a key stream
// made from the client key, and applying the same stream again decrypts it.
void RawPeer::KeyAsClient(const std::string& publicKey) {
    const Bytes clientKey = FromHex("000102030405060708090a0b0c0d0e0f");
    Bytes offer;
    EXPECT_TRUE(Crypto::Rsa::Encrypt(publicKey, clientKey, offer));
    SendBlock(offer);
    Bytes key = ReceiveBlock();
    KeyStream(Aes, clientKey, clientKey).Apply(key, key);
    codec.emplace(key);
}

void RawPeer::KeyAsServer(const std::string& privateKey) {
    Bytes clientKey;
    EXPECT_TRUE(Crypto::Rsa::Decrypt(privateKey, ReceiveBlock(), clientKey));
    Bytes key = FromHex("101112131415161718191a1b1c1d1e1f");
    // Must come before the next line, which encrypts the key in place and would leave the codec
    // with the wrong one.
    codec.emplace(key);
    KeyStream(Aes, clientKey, clientKey).Apply(key, key);
    SendBlock(key);
}

void RawPeer::SendBlock(ByteView body) {
    Bytes head;
    AppendNumber(head, body.size());
    socket.SendAll(ByteView(head).first(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(2)); // So that the halves tend to be read apart.
    socket.SendAll(ByteView(head).last(2));
    socket.SendAll(body);
}

Bytes RawPeer::ReceiveBlock() {
    std::size_t size = 0;
    for (int i = 0; const std::size_t byte : ReceiveExactly(socket, 4))
        size |= byte << ShiftOfByte(i++);
    return ReceiveExactly(socket, size);
}

// Waits up to the receive timeout. A reset counts as hung up just like an orderly end, but an
// unread byte gives false, so replies have to be read first.
bool RawPeer::IsHungUpOn() {
    std::uint8_t byte[1];
    const SocketResult result = socket.Receive(byte);
    return result.count == 0 && result.error != SocketErrorCode::TimedOut;
}

void RawPeer::Reset() {
    // Lingering for zero seconds makes the close discard unsent data and send a reset instead of
    // an orderly end.
    const linger abort{.l_onoff = 1, .l_linger = 0};
    setsockopt(socket.Number(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    socket.Close();
}

std::string Recorder::Calls() const {
    std::lock_guard lock(m_Mutex);
    return m_Calls;
}

std::vector<std::string> Recorder::Messages() const {
    std::lock_guard lock(m_Mutex);
    return m_Messages;
}

std::size_t Recorder::MessageCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Messages.size();
}

std::shared_ptr<TCPConnection> Recorder::Connection() const {
    std::lock_guard lock(m_Mutex);
    return m_Connection;
}

bool Recorder::Send(std::string_view message) const {
    return Connection()->Send(AsBytes(message), 0, static_cast<int>(message.size()));
}

void Recorder::EchoLast() const {
    Send(m_Messages.back()); // Only the calling thread adds to them.
}

void Recorder::HandleInitialize(std::shared_ptr<IConnection> conn) {
    {
        std::lock_guard lock(m_Mutex);
        m_Connection = std::dynamic_pointer_cast<TCPConnection>(conn);
    }
    Note('I');
}

void Recorder::Handle(std::shared_ptr<PooledMemoryStream> msg) {
    EXPECT_EQ(msg->Position(), msg->Length());
    {
        std::lock_guard lock(m_Mutex);
        m_Messages.emplace_back(AsText(msg->View()));
    }
    MemoryStreamPool::Release(msg);
    // Called with the lock released, because hooks call methods that take it and the mutex is not
    // recursive. If the hook throws, the message is already noted and its stream given back.
    if (m_Hook)
        m_Hook(*this, 'M');
}

void Recorder::Note(char call) {
    {
        std::lock_guard lock(m_Mutex);
        m_Calls += call;
    }
    if (m_Hook)
        m_Hook(*this, call);
}

NetworkTest::NetworkTest() {
    Engine::Log::SetTerminalVerbosity(Engine::Log::Verbosity::Nothing);
    Engine::Application::Facts().settings = {{"DefaultRsaPub", m_Keys.publicKey},
                                             {"DefaultRsaKey", m_Keys.privateKey}};
    NetErrors::CreateInstance();
    // The callback holds `this`, so TearDown destroys the instance while the fixture still exists.
    NetErrors::I()->SetErrorCallback([this](const NetError& error) {
        m_Queued.push_back((error.IsSend ? "send: " : "receive: ") +
                           (error.Exception ? MessageOf(error.Exception) : std::string(NameOf(error.Error))));
    });

    // A sanitizer starts a thread with the first of ours, and a helper process with the first stack trace.
    std::thread([] {}).join();
    Error("").StackTrace();
    m_FirstUse = ThreadsAndDescriptors();
}

void NetworkTest::TearDown() {
    Settle();
    NetErrors::DestroyInstance();
    Helper::NetHelper::NetBigEndian = false;
}

void NetworkTest::Settle() {
    m_Server = nullptr;
    StepUntil([&] {
        const auto [threads, descriptors] = ThreadsAndDescriptors();
        return threads <= m_FirstUse.first && descriptors <= m_FirstUse.second;
    });
}

void NetworkTest::Echo(Recorder& recorder, char call) {
    if (call == 'M')
        recorder.EchoLast();
}

Socket NetworkTest::Listen(int backlog) {
    Socket listener = Socket::Tcp();
    listener.Bind({IpAddress::Loopback()});
    listener.Listen(backlog);
    listener.SetReceiveTimeout(std::chrono::minutes(1));
    return listener;
}

EndPoint NetworkTest::Serve(Recorder::Hook hook) {
    const auto registry = std::make_shared<TCPServerHandler>();
    registry->HandleConnFunc = [this, hook](const TCPServerHandler::ConnectionMaker& make) {
        std::lock_guard lock(m_Mutex);
        // The recorder is listed before its connection is made, so a listed one may have no calls
        // yet. The list is not cleared, so numbers run on when a test serves more than once.
        return make(m_Served.emplace_back(std::make_shared<Recorder>(hook)));
    };
    m_Server = std::make_shared<TCPServer>(registry, IpAddress::Loopback(), 0, "");
    m_Server->Start();
    return m_Server->EndPoint();
}

std::vector<std::shared_ptr<Recorder>> NetworkTest::Served() const {
    std::lock_guard lock(m_Mutex);
    return m_Served;
}

std::shared_ptr<Recorder> NetworkTest::Served(std::size_t index) const {
    StepUntil([&] { return Served().size() > index && Served()[index]->Calls().size() >= 2; });
    return Served()[index];
}

void NetworkTest::AwaitCalls(const Recorder& recorder, std::string_view calls) {
    StepUntil([&] { return recorder.Calls().size() >= calls.size(); });
    EXPECT_EQ(recorder.Calls(), calls);
}

std::vector<std::string> NetworkTest::AwaitErrors(std::size_t count) {
    std::vector<std::string> errors;
    StepUntil([&] {
        // Errors are gathered over the rounds, as those taken in one do not come again in the
        // next.
        std::ranges::move(TakeErrors(), std::back_inserter(errors));
        return errors.size() >= count;
    });
    return errors;
}

std::vector<std::string> NetworkTest::AwaitQueued(std::size_t count) {
    // With a count of 0 this still fetches once, and returns whatever was there without waiting.
    StepUntil([&] {
        NetErrors::I()->TryGetErrors();
        return m_Queued.size() >= count;
    });
    return std::exchange(m_Queued, {});
}

void NetworkTest::AwaitMessage(std::string_view line) {
    StepUntil([&] { return std::ranges::count(TakeMessages(), line) > 0; });
}

} // namespace Testing
