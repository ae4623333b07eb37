#include "../support/Engine.h"
#include "qor/resources/streaming/StreamingTasks.h"

using namespace Qor::ResourceManagement;

namespace {

std::vector<StreamingTasks::Request> Restore() {
    std::vector<StreamingTasks::Request> requests;
    StreamingTasks::Restore([&](const StreamingTasks::Request& request) { requests.push_back(request); });
    return requests;
}

bool Same(const StreamingTasks::Request& a, const StreamingTasks::Request& b) {
    return a.groupName == b.groupName && a.timing == b.timing && a.type == b.type;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::StartEngine();
    return 0;
}

// What a launch restores, saved by that launch, must come back whole at the next; and a restore empties the
// file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::Place(Engine::Application::Facts().persistentDataPath + "/STREAMING_TASKS", {data, size});
    const std::vector<StreamingTasks::Request> restored = Restore();
    if (!Restore().empty())
        std::abort();
    // A text file that starts with a byte-order mark is read without it, so such a first name cannot return.
    if (!restored.empty() && restored.front().groupName.starts_with("\xEF\xBB\xBF"))
        return 0;
    StreamingTasks::Save(restored);
    if (!std::ranges::equal(Restore(), restored, Same))
        std::abort();
    return 0;
}
