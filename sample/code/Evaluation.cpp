/*
 * Starts the evaluation service when the settings give a port number, and does nothing otherwise.
 */
#include "Sample.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "engine/core/Application.h"
#include "qor/evaluator/remote/EvaluationService.h"

using namespace Engine;
using Qor::Torsk::EvaluationService;

void Sample::ServeEvaluationIfAsked() {
    const auto port = Base::ParseNumber<int>(Application::Setting("SampleEvalPort").value_or(""));
    if (!port)
        return;
    const Handle<EvaluationService> service = EvaluationService::Run(*port, /*autoDetection*/ false);
    // Announced only once the service is up, with the port it reports itself.
    if (EvaluationService::Initialized())
        Say(Base::Format("evaluation service on port {0}", service->Port()));
}
