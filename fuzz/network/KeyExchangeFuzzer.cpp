/*
 * Feeds the same input to both ends of the key exchange: the server's RSA reader and the client's
 * AES reader. Fuzzing::Feed plays the socket for each, and the stubs here stand in for the server
 * and its handler. Two callbacks abort when a reader accepts what it must not.
 */
#include "Feed.h"
#include "engine/core/Log.h"
#include "qor/network/crypto/Rsa.h"
#include "qor/network/tcp/AesKeyIVAes.h"
#include "qor/network/tcp/AesKeyIVRsa.h"

using namespace Net::Common;
using namespace Net::Tcp::Common;

namespace {

struct Server final : IServer, IHandlerServer {
    std::shared_ptr<IPack> Pack() const override { return nullptr; }
    void Close() override {}
    void Add(const std::shared_ptr<IConnection>&) override {}
    void Remove(const std::shared_ptr<IConnection>&) override {}

    // Nobody stumbles on a valid offer, so a reader that gets here has skipped a check.
    std::shared_ptr<IHandlerMessage> HandleAcceptConnected(const NewConnFunc&) override { std::abort(); }
};

void FeedServer(Base::ByteView input) {
    // Generated once per process, since making an RSA pair for each input would take most of the
    // time.
    static const std::string key = Crypto::Rsa::GenerateKeyPair().privateKey;
    const auto server = std::make_shared<Server>();
    // The one object is passed twice, as the server and as its handler.
    Fuzzing::Feed(std::make_shared<AesKeyIVRsa>(nullptr, server, server, key, 0), input);
}

void FeedClient(Base::ByteView input) {
    const auto onKeyed = [](const auto&, Base::ByteView key) {
        // A key of any length but 16 bytes must not get past the reader.
        if (key.size() != 16)
            std::abort();
    };
    const auto record = std::make_shared<Net::Tcp::Client::SocketArgs>(nullptr);
    Fuzzing::Feed(std::make_shared<AesKeyIVAes>(record, onKeyed, [](const auto&) {}, Base::Bytes(16)), input);
}

// Drops messages and exceptions alike, so that rejected inputs do not flood the output.
struct SilentLog final : Engine::LogHandler {
    void Write(Engine::LogLevel, std::string_view, const Engine::Handle<Engine::Object>&) override {}
    void WriteException(std::exception_ptr, const Engine::Handle<Engine::Object>&) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetHandler(std::make_shared<SilentLog>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FeedServer({data, size});
    FeedClient({data, size});
    return 0;
}
