#include "qor/network/tcp/BackgroundThread.h"

#include "engine/core/Log.h"

#include <pthread.h>

#include <thread>

namespace Net::Tcp::Common {

void StartBackgroundThread(const char* name, std::function<void()> work) {
    std::thread([name, work = std::move(work)] {
        pthread_setname_np(pthread_self(), name);
        Engine::RunGuarded(work);
    }).detach();
}

} // namespace Net::Tcp::Common
