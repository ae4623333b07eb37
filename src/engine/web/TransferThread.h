#pragma once

#include "engine/web/CurlTransfer.h"

#include <list>
#include <thread>

namespace Engine {

/// The one thread that moves every transfer. It starts at first use, and at exit it aborts what is left.
/// Internal to this library.
class TransferThread {
public:
    static TransferThread& Get();

    TransferThread();

    void Add(std::shared_ptr<HttpTransfer> transfer);

    /// Makes the thread notice a transfer that was aborted.
    void Wake();

private:
    void Run();
    bool StartNewcomers();
    void FinishEnded();
    void Stop();
    static void ReadLocalFile(HttpTransfer& transfer, const std::string& path);

    void* m_Multi = nullptr;
    std::list<CurlTransfer> m_Running;

    std::mutex m_Mutex;
    std::vector<std::shared_ptr<HttpTransfer>> m_Newcomers;
    bool m_Stopping = false;
    std::thread m_Thread;
};

} // namespace Engine
