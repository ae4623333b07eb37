/*
 * Uploads a file through ObjectStore to a local server and checks the request, the text of a
 * refusal and the effect of a stop. The signature is computed a second time by a Python script
 * from the headers that the server received. Script and fixture must therefore agree on the region
 * and the secret.
 */
#include "base/Error.h"
#include "engine/web/ObjectStore.h"
#include "support/Folders.h"
#include "support/HttpServer.h"
#include "support/Process.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

using namespace Engine;
using namespace Testing;

namespace {

// Takes the target and then the headers as name=value; prints the signature that they call for.
constexpr std::string_view Signer = R"py(
import hashlib, hmac, re, sys
headers = dict(argument.split('=', 1) for argument in sys.argv[2:])
names = re.search('SignedHeaders=([^,]*)', headers['authorization'])[1]
lines = ''.join(f'{name}:{headers[name]}\n' for name in names.split(';'))
request = '\n'.join(['PUT', sys.argv[1], '', lines, names, headers['x-amz-content-sha256']])
scope = [headers['x-amz-date'][:8], 'us-west-2', 's3', 'aws4_request']
digest = hashlib.sha256(request.encode()).hexdigest()
key = b'AWS4secret'
for text in scope + ['\n'.join(['AWS4-HMAC-SHA256', headers['x-amz-date'], '/'.join(scope), digest])]:
    key = hmac.digest(key, text.encode(), 'sha256')
print('Signature=' + key.hex(), end='')
)py";

class ObjectStoreTest : public testing::Test {
protected:
    // The endpoint belongs to the class and not to one store, so each test has to point it at its
    // own server before the first Put.
    ObjectStoreTest() { ObjectStore::SetEndpoint(m_Server.Url()); }

    std::string Put(const std::stop_token& token = {}) const {
        return ObjectStore({"id", "secret", "token"}, "us-west-2").Put("bucket", "a//b c+é", m_File, token);
    }

    TemporaryFolder m_Folder;
    HttpServer m_Server;
    const std::string m_Content = NoiseBytes(5000);
    const std::string m_File = m_Folder.Write("file", m_Content);
};

TEST_F(ObjectStoreTest, SendsTheFileUnderItsEncodedKeyWithAValidSignature) {
    EXPECT_EQ(Put(), "\"stored\"");

    const HttpServer::Request request = m_Server.Requests().at(0);
    // Slashes stay, even doubled, while the space, the plus and the two UTF-8 bytes of é are
    // escaped.
    EXPECT_EQ(request.target, "/bucket/a//b%20c%2B%C3%A9");
    EXPECT_TRUE(request.body == m_Content);
    EXPECT_EQ(request.headers.at("x-amz-security-token"), "token");

    std::string command =
        fmt::format("/usr/bin/python3 {} {}", m_Folder.Write("sign.py", Signer), request.target);
    // The quotes keep the shell from splitting values that contain spaces. The script splits at
    // the first equals sign, so a value may contain more of them.
    for (const auto& [name, value] : request.headers)
        command += fmt::format(" '{}={}'", name, value);
    const CommandResult signature = RunCommand(command);
    ASSERT_EQ(signature.exitCode, 0) << signature.output;
    // The signature ends the header, and the script prints no newline, so its output can be
    // compared as a suffix.
    EXPECT_THAT(request.headers.at("authorization"), testing::EndsWith(signature.output));
}

TEST_F(ObjectStoreTest, ARefusalNamesOnlyTheStatusAndTheCode) {
    // The whole message is compared, so the token in the first body must not appear in it. A 307
    // is reported and not followed, and without a code in the body the brackets are dropped.
    const std::pair<HttpServer::Answer, std::string> cases[] = {
        {{403, "<Error><Code>InvalidToken</Code><Token>token</Token></Error>"},
         "HTTP status 403 (InvalidToken)"},
        {{307, "", {{"Location", m_Server.Url("/elsewhere")}}}, "HTTP status 307"}};
    for (const auto& [answer, message] : cases) {
        m_Server.AnswerNext(answer);
        EXPECT_THAT([&] { Put(); }, testing::ThrowsMessage<Base::IoError>(message));
    }
}

TEST_F(ObjectStoreTest, AStopInterruptsAPutThatGetsNoAnswer) {
    m_Server.Misbehave(Quirk::Silent);
    // The destructor of the jthread requests the stop and joins. The loop below holds it back
    // until the request has arrived, so the stop meets a Put that is waiting for its answer;
    // HasFailure ends the loop if Put gave up earlier.
    const std::jthread worker([&](std::stop_token token) { EXPECT_THROW(Put(token), Base::CancelledError); });
    while (m_Server.Requests().empty() && !HasFailure())
        std::this_thread::yield();
}

} // namespace
