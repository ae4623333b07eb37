// Runs the documents' blocks whose effect the text describes, as they are printed; the blocks themselves are
// compiled into this program from the Markdown.
#include "base/reflection/Assembly.h"
#include "engine/console/ConsoleView.h"
#include "engine/core/FrameLoop.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "qor/common/scheduling/ThreadMgr.h"
#include "qor/devtools/console/DebugConsoleMain.h"
#include "support/GraphicsTest.h"
#include "support/HttpServer.h"

using namespace Engine;
using namespace Testing;
using testing::Contains;
using testing::Field;

// From the guide.
extern "C" void QorRegisterAssembly(Base::Assembly& assembly);
// Declared by hand because the definitions come from the documents' own blocks; the signatures
// must match what is printed there, or the program won't link.
void OpenConsole();
void StartBanner(Handle<Image> image, std::string url);

namespace {

class DocumentedSnippetsTest : public GraphicsTest {};

TEST_F(DocumentedSnippetsTest, TheConsoleCommandShowsWhatItAnswersInTheConsolesWindow) {
    QorRegisterAssembly(Base::Assembly::Define("Game"));
    OpenConsole();
    const auto& host = DebugConosle::DebugConsoleMain::GetInstance();
    // Stops the test here if no window exists, as the next line goes through the pointer.
    ASSERT_TRUE(host.ViewInstance());
    const auto view = host.ViewInstance()->GetComponent<ConsoleView>();
    EXPECT_THAT(view->Lines(), Contains(Field(&ConsoleView::Line::text, "100 gold")));
    // The command adds to the 100 gold already shown, so 105 proves that the amount is kept
    // between commands.
    DebugConosle::DebugConsoleMain::ExecuteCommand("gold 5");
    EXPECT_EQ(view->Lines().back().text, "105 gold");
}

TEST_F(DocumentedSnippetsTest, TheBannerRoutineStartedOnItsImageShowsThePicture) {
    Qor::ThreadMgr::Init();
    // Routines started through ThreadMgr advance when its FixedUpdate is called, so it is hooked
    // into the frame loop before the banner starts.
    FrameLoop::On(FramePhase::FixedUpdate).Add(&Qor::ThreadMgr::FixedUpdate);
    HttpServer server;
    // Width and height differ, so the final check for 5 would notice swapped sides.
    const std::string url =
        server.Serve("/sale.png", std::string(Base::AsText(Create<Texture>(3, 5)->EncodePng())));
    const auto image = SceneObject::Create("Banner")->AddComponent<Image>();
    StartBanner(image, url);
    // The number of frames a download takes isn't fixed, so the test waits for the sprite itself.
    StepUntil([&] { return image->sprite != nullptr; });
    EXPECT_EQ(image->sprite->GetTexture()->Height(), 5);
}

} // namespace
