#include "qor/network/tcp/BackgroundThread.h"

#include "engine/core/Log.h"

#include <pthread.h>

#include <memory>
#include <system_error>

namespace Net::Tcp::Common {

namespace {

struct Start {
    const char* name;
    std::function<void()> work;
};

void* Run(void* raw) {
    const std::unique_ptr<Start> start(static_cast<Start*>(raw));
    pthread_setname_np(pthread_self(), start->name);
    Engine::RunGuarded(start->work);
    return nullptr;
}

} // namespace

void StartBackgroundThread(const char* name, std::function<void()> work) {
    // Detached from birth: a connect that fails at once ends its thread before a later detach would reach it,
    // and the ARM emulator that runs our tests now and then breaks glibc's hand-over when those two meet.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto start = std::make_unique<Start>(name, std::move(work));
    pthread_t thread{};
    const int error = pthread_create(&thread, &attributes, &Run, start.get());
    pthread_attr_destroy(&attributes);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "Cannot start a thread");
    start.release(); // Now the thread's.
}

} // namespace Net::Tcp::Common
