#include "qor/evaluator/remote/EvaluationService.h"

#include "base/Immortal.h"
#include "base/text/Format.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "qor/evaluator/remote/EvaluationClient.h"
#include "qor/evaluator/remote/UdpDetector.h"
#include "qor/network/tcp/TCPServer.h"

#include <deque>

using namespace Base;
using namespace Engine;
using Torsk::Context;
using Torsk::EvaluationResult;

namespace Qor::Torsk {
namespace {

constexpr std::string_view NotInitialized = "Evaluation service has not been initialized";
constexpr std::string_view DetectionPrefix = "DETECTION-";

struct Msg {
    std::string id;
    std::string text;
};

struct State {
    Handle<EvaluationService> instance;
    Handle<EvaluationService> stopped; // Until the end of the frame in which it was stopped.
    int port = 0;
    bool autoDetection = false;

    std::recursive_mutex queueMutex; // Taken before the lock of the client table.
    std::deque<Msg> queue;
};

State& GetState() {
    static Immortal<State> state;
    return *state;
}

bool CheckInitialized() {
    if (!EvaluationService::Initialized())
        Engine::Log::Error(NotInitialized);
    return EvaluationService::Initialized();
}

} // namespace

Handle<EvaluationService> EvaluationService::Run(int port, bool autoDetection) {
    State& state = GetState();
    if (state.instance)
        return state.instance;
    if (state.stopped) {
        state.stopped->SetEnabled(false);
        state.stopped->ClosePorts();
    }

    const Handle<SceneObject> object = SceneObject::Create("EvaluationService");
    object->KeepAcrossScenes();
    state.port = port;
    state.autoDetection = autoDetection;
    state.instance = object->AddComponent<EvaluationService>();
    return state.instance;
}

void EvaluationService::Stop() {
    State& state = GetState();
    if (!state.instance)
        return;
    state.stopped = std::exchange(state.instance, nullptr);
    Destroy(state.stopped->Owner());
}

bool EvaluationService::Initialized() {
    return GetState().instance && GetState().instance->m_Context;
}

std::optional<EvaluationResult> EvaluationService::Evaluate(std::string_view text) {
    return CheckInitialized() ? std::optional(GetState().instance->m_Context->Evaluate(text)) : std::nullopt;
}

void EvaluationService::WithReferences(const std::vector<const Assembly*>& assemblies) {
    if (CheckInitialized())
        GetState().instance->m_Context->WithReferences(assemblies);
}

void EvaluationService::AddMessage(std::string id, std::string text) {
    std::lock_guard lock(GetState().queueMutex);
    GetState().queue.push_back({std::move(id), std::move(text)});
}

EvaluationService::EvaluationService() : m_Port(GetState().port) {}

EvaluationService::~EvaluationService() = default;

EvaluationService& EvaluationService::RegisterDumper(::Torsk::ObjDumper::Function dumper) {
    m_Dumper = std::move(dumper);
    if (m_Context)
        m_Context->RegisterDumper(m_Dumper);
    return *this;
}

EvaluationService& EvaluationService::RegisterReflector(std::shared_ptr<::Torsk::IReflector> reflector) {
    if (m_Context)
        m_Context->RegisterReflector(std::move(reflector));
    return *this;
}

std::string EvaluationService::DeviceName() const {
    std::lock_guard lock(m_NameMutex);
    return m_DeviceName;
}

void EvaluationService::SetDeviceName(std::string name) {
    std::lock_guard lock(m_NameMutex);
    m_DeviceName = std::move(name);
}

void EvaluationService::OnWake() {
    SetDeviceName(Application::Facts().deviceName);
    m_Server = Net::Tcp::Server::TCPServer::Create<EvaluationClient>(m_Port);
    m_Server->Start();
    m_Port = m_Server->EndPoint().port;

    if (GetState().autoDetection) {
        m_UdpDetector = std::make_unique<UdpDetector>(DetectionPort, AnswerPort);
        m_Detection = m_UdpDetector->MessageReceived.Add(
            [this](const std::string& message) { OnDetectionMessageReceived(message); });
        m_UdpDetector->Start();
    }

    m_Context = &Context::Create({}, true);
    m_Context->WithReferences(Assembly::All());
    if (m_Dumper)
        m_Context->RegisterDumper(m_Dumper);
}

void EvaluationService::OnUpdate() {
    std::lock_guard lock(GetState().queueMutex);
    std::deque<Msg>& queue = GetState().queue;
    if (queue.empty())
        return;
    const Msg request = std::move(queue.front());
    queue.pop_front();
    EvaluationClient::Send(request.id, Answer(request.text));
}

void EvaluationService::ClosePorts() {
    if (m_UdpDetector) {
        m_UdpDetector->MessageReceived.Remove(m_Detection);
        m_UdpDetector->Stop();
    }
    if (m_Server)
        m_Server->Stop();
}

std::string EvaluationService::Answer(std::string_view text) const {
    if (!m_Context)
        return std::string(NotInitialized);
    try {
        const EvaluationResult result = m_Context->Evaluate(text);
        return result.WithReturn() ? result.ToString() : "$NoReturn";
    } catch (...) {
        return MessageOf();
    }
}

void EvaluationService::OnDetectionMessageReceived(std::string_view message) const {
    if (message.starts_with(DetectionPrefix))
        m_UdpDetector->Send(Format("{0}|{1}|{2}", DeviceName(), UdpDetector::GetLocalIP(), m_Port),
                            message.substr(DetectionPrefix.size()), AnswerPort);
}

} // namespace Qor::Torsk
