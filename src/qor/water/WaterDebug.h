#pragma once

#include "qor/water/WaterSystem.h"

/// Components that hold the settings of editing tools, so that scenes which carry them load. They draw
/// nothing.
namespace Ocq {

class Ocq_Debug_GUI final : public Engine::Component {
public:
    Engine::Handle<WaterSystem> WaterSystemDebug;
    Engine::Handle<Engine::Material> TestMat; ///< Destroyed with the component.
    std::int32_t DebugSize = 200;
    bool IsDipTexOn = true;
    bool IsFoamTexOn = true;
    bool IsLOD0On = true;
    bool IsLOD1On = true;
    bool IsLOD2On = true;

private:
    void OnDestroy() override { Engine::DestroyNow(TestMat); }
};

class Ocq_Debug_Viewer : public Engine::Component {
public:
    Engine::Handle<WaterSystem> Water;
    Engine::Handle<Engine::Component> Image;
};

class Ocq_Debug_Displacement final : public Ocq_Debug_Viewer {};
class Ocq_Debug_Material final : public Ocq_Debug_Viewer {};
class Ocq_Debug_Normal final : public Ocq_Debug_Viewer {};
class Ocq_Debug_Foam final : public Ocq_Debug_Viewer {};

} // namespace Ocq
