/*
 * Builds a small game assembly whose entry class prints a line and then starts a coroutine that
 * loads a text asset and prints it.
 */
#include "engine/assemblies/AssemblyEntry.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Task.h"
#include "qor/resources/ResourceMgr.h"

#include <cstdio>

namespace {

Engine::Task<> Greet() {
    const auto text =
        co_await Qor::ResourceMgr::LoadResourceAsync<Engine::TextAsset>("Assets/Hello/Hello.txt");
    std::printf("hello: %s\n", text ? text->Text().c_str() : "(the asset did not load)");
    // Output to a pipe is buffered, so without the flush the line could stay unseen while the
    // player runs on.
    std::fflush(stdout);
}

} // namespace

namespace HotFix {

/// The boot calls `Main` once the assembly is loaded.
class HotFixLogicMain {
public:
    void Main() {
        std::printf("hello: the entry class runs\n");
        Greet().Forget();
    }
};

} // namespace HotFix

QOR_ASSEMBLY("Hello", assembly) {
    assembly.Class<HotFix::HotFixLogicMain>("HotFix.HotFixLogicMain")
        .Constructor<>()
        .Method("Main", &HotFix::HotFixLogicMain::Main);
}
