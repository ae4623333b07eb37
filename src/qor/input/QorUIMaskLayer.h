#pragma once

#include "engine/ui/Graphic.h"

namespace Base {
class Assembly;
}

namespace QorInput {

/// What the UI keeps the world from doing with a touch.
struct UiBlocks {
    bool click = false;
    bool drag = false;
};

/// An invisible graphic behind a screen's other elements, which decides what becomes of the touches that miss
/// them. It fills a canvas whose reference size is 1920 x 1080. Main thread only.
///
/// It begins as a ray-cast target. Once it is told, or judges, not to block clicks, it stops being one:
/// touches fall through it, so it no longer blocks drags and its judges are no longer asked.
class QorUIMaskLayer : public Engine::Graphic {
public:
    /// When set, these decide for each touch from its pixel, and their answers replace the flags.
    std::function<bool(Engine::Vec2)> JudgePostionDrag;
    std::function<bool(Engine::Vec2)> JudgePostionClick;

    bool BlockClick() const { return mBlockClick; }
    void SetBlockClick(bool value) { mBlockClick = isRayCastTarget = value; }
    bool BlockDrag() const { return m_BlockDrag; }
    void SetBlockDrag(bool value) { m_BlockDrag = value; }

    /// The layer that the latest touch test met, or null.
    static Engine::Handle<QorUIMaskLayer>& m_GlobalBlockClick();

    /// A destroyed layer blocks nothing.
    static UiBlocks TestTouch(const Engine::Handle<QorUIMaskLayer>& layer, Engine::Vec2 position);

    void PopulateMesh(Engine::GraphicMesh& mesh, const Engine::Rect&) const override { mesh.Clear(); }
    Engine::Handle<Engine::Material> GetMaterial() const override { return nullptr; }

    static void RegisterType(Base::Assembly& assembly);

protected:
    void OnStart() override;

private:
    bool mBlockClick = false;
    bool m_BlockDrag = false;
};

} // namespace QorInput
