#pragma once

#include "engine/core/Task.h"
#include "engine/graphics/Material.h"
#include "engine/scene/Component.h"
#include "qor/water/support/TemporaryRenderTexture.h"

namespace Base {
class Assembly;
}

namespace Ocq {

class WaterSystem;

/// Gives a water a flow map: a square texture over the water's area, centred on the water, whose red and
/// green say how fast the surface drifts along x and z (0.5 is still). Without a map the water gets a
/// neutral texture.
///
///     flow->WaterInstance = water;
///     co_await flow->ReadFlowMap(water->WaterGUID());
///
/// Editing: `InitializeFlowMapEditorResources` makes a map that `DrawOnFlowMap` paints and `RedrawFlowMap`
/// rescales; `SaveFlowMap` stores its parameters. Main thread only. Everything it made is released when it
/// is disabled.
class Oc_FlowMap final : public Engine::Component {
public:
    class FlowMapData {
    public:
        int AreaSize = 0; ///< The side of the world area that the map covers, in metres; 0 for no map.
        int TextureSize = 0;
    };

    static void RegisterType(Base::Assembly& assembly);

    Engine::Handle<WaterSystem> WaterInstance;
    TemporaryRenderTexture _flowmapRT;             ///< The map being edited.
    Engine::Handle<Engine::Texture> _flowMapTex2D; ///< The map read from the file.

    /// True when a map was read and given to the water. A GUID that cannot name a folder counts as no file.
    Engine::Task<bool> ReadFlowMap(std::string GUID);
    /// The parameters last read: null before a read, or when there were none.
    std::shared_ptr<FlowMapData> GetFlowMapDataFromFile() const { return _loadedFlowmapData; }
    /// Those being edited or shown.
    std::shared_ptr<const FlowMapData> CurrentFlowMapData() const { return _currentFlowmapData; }

    /// Makes or resizes the editable map, taking over the one read from the file, and shows it on the water.
    void InitializeFlowMapEditorResources(int size, int areaSize);
    /// Paints a disc of `circleRadius` metres around `brushPosition`, which is relative to the area's centre.
    /// Throws `InvalidOperationError` without an editable map, and `OutOfRangeError` for a radius or area
    /// that is not above 0 or for a value that is not finite.
    void DrawOnFlowMap(Engine::Vec3 brushPosition, Engine::Vec3 brushMoveDirection, float circleRadius,
                       float brushStrength, bool eraseMode);
    /// Keeps the map where it lies in the world while its area becomes `newAreaSize`. Throws like
    /// `DrawOnFlowMap`.
    void RedrawFlowMap(int newAreaSize);
    /// Stores the parameters, not the map.
    void SaveFlowMap(int areaSize, std::string GUID);
    /// Deletes the stored map and makes the editable one still. Throws `InvalidOperationError`, deleting
    /// nothing, without an editable map.
    void ClearFlowMap(std::string GUID);
    /// Safe at any time.
    void Release();

    /// The brush, once the map has been drawn on.
    const Engine::Handle<Engine::Material>& BrushMaterial() const { return _flowmapMaterial; }

private:
    void OnDisable() override { Release(); }

    void DrawFlowmapPass(int pass);
    void ShowOnWater(const Engine::Handle<Engine::Texture>& texture, float areaSize);
    const Engine::Handle<Engine::Texture>& NeutralTexture();
    void RequireEditableMap() const;
    float RequireArea() const;

    Engine::Handle<Engine::Material> _flowmapMaterial;
    Engine::Handle<Engine::Texture> _neutralTexture;
    std::shared_ptr<FlowMapData> _currentFlowmapData;
    std::shared_ptr<FlowMapData> _loadedFlowmapData;
    int m_Releases = 0;
};

} // namespace Ocq
