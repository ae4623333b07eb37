#pragma once

#include "base/Event.h"
#include "engine/scene/Component.h"
#include "qor/evaluator/Context.h"

#include <mutex>

namespace Net::Tcp::Server {
class TCPServer;
}

namespace Qor::Torsk {

class UdpDetector;

/// Evaluates what a desktop tool sends over TCP, in the main context and one request a frame.
///
///     EvaluationService::Run(9000, /*autoDetection*/ true);
///
/// There is no login, and it listens on every interface: whoever has the transport's public key can run code
/// in the game. Start it in development builds only. Main thread only, apart from `AddMessage`.
class EvaluationService final : public Engine::Component {
public:
    static constexpr int DetectionPort = 11112;
    static constexpr int AnswerPort = 11111;

    /// While a service runs, gives that one. When a port cannot be opened, the error is logged and
    /// `Initialized` stays false. Expressions see the assemblies that are loaded by now.
    static Engine::Handle<EvaluationService> Run(int port, bool autoDetection);

    /// The ports close at the end of the frame, or at the next `Run`. Variables and waiting requests stay.
    static void Stop();

    static bool Initialized();

    /// These two log an error, and do nothing, unless the service is initialized.
    static std::optional<::Torsk::EvaluationResult> Evaluate(std::string_view text);
    static void WithReferences(const std::vector<const Base::Assembly*>& assemblies);

    /// Queues a request from the client with this id. Waits while an evaluation runs.
    static void AddMessage(std::string id, std::string text);

    EvaluationService();
    ~EvaluationService() override;

    EvaluationService& RegisterDumper(::Torsk::ObjDumper::Function dumper);
    EvaluationService& RegisterReflector(std::shared_ptr<::Torsk::IReflector> reflector);

    /// The TCP port; the one that the system chose, when 0 was asked for.
    int Port() const { return m_Port; }

    /// What discovery calls this device.
    std::string DeviceName() const;
    void SetDeviceName(std::string name);

private:
    void OnWake() override;
    void OnUpdate() override;
    void OnQuit() override { ClosePorts(); }
    void OnDestroy() override { ClosePorts(); }

    void ClosePorts();
    std::string Answer(std::string_view text) const;
    void OnDetectionMessageReceived(std::string_view message) const;

    int m_Port;
    ::Torsk::Context* m_Context = nullptr;
    ::Torsk::ObjDumper::Function m_Dumper;
    mutable std::mutex m_NameMutex;
    std::string m_DeviceName;
    std::shared_ptr<Net::Tcp::Server::TCPServer> m_Server;
    Base::EventToken m_Detection{};
    std::unique_ptr<UdpDetector> m_UdpDetector; // Last, so that its thread ends before what it reads does.
};

} // namespace Qor::Torsk
