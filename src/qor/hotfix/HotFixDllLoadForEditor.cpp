#include "qor/hotfix/HotFixDllLoadForEditor.h"

#include "base/io/File.h"
#include "engine/core/Application.h"
#include "engine/scene/Scene.h"
#include "qor/hotfix/HotFixMgr.h"

using namespace Engine;

namespace UI {

void HotFixDllLoadForEditor::Init() {
    if (!Application::Facts().isEditor || Scene::Loaded().size() > 1)
        return;
    const std::string scene = Scene::Active()->Name();
    if (scene != "Qor_Logo" && scene != "Qor_Boot")
        HotFix::HotFixMgr::Initialize(Base::ReadAllBytes, true, nullptr, true).Forget();
}

} // namespace UI
