#include "engine/core/FrameLoop.h"
#include "qor/resources/download/WebRequest.h"

#include <csignal>

/// Downloads argv[1] to argv[2], and is killed once half has arrived.
int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const auto request = Qor::ResourceManagement::WebRequest::Get(argv[1], argv[2]);
    request->onProgress.Add([](float progress) {
        if (progress >= 0.5f)
            std::raise(SIGKILL);
    });
    request->SetTimeOut(60);
    request->SendWebRequest();
    Engine::FrameLoop::Run({.frames = 60 * 60});
    return 1;
}
