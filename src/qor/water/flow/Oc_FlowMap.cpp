/*
 * Keeps the water's flow map: reads it from disk, lets a brush edit it on the GPU and binds it to
 * the water. Whatever the water samples goes through ShowOnWater, be it the neutral texture, the
 * loaded map or the editable target. ReadFlowMap fills _currentFlowmapData and _flowMapTex2D;
 * InitializeFlowMapEditorResources then moves that picture into _flowmapRT, without which
 * painting, rescaling and clearing throw. Release raises m_Releases, which tells a read that is
 * still waiting to drop its result.
 */
#include "qor/water/flow/Oc_FlowMap.h"

#include "base/Error.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "base/reflection/Registration.h"
#include "engine/graphics/Draw.h"
#include "engine/physics/Finite.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/flow/FlowMapsFolder.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Ocq_CoreUtils.h"
#include "qor/water/support/Ocq_Settings.h"
#include "qor/water/support/Ocq_ShaderConstants.h"

#include <cmath>

using namespace Engine;

namespace Ocq {
namespace {

namespace Paths = Ocq_Settings::DataPaths;

constexpr Color Still{0.5f, 0.5f, 0.5f, 0.5f};
// Brush moves shorter than this count as no direction at all.
constexpr float ShortestDirection = 0.001f;

struct BrushIds {
    PropertyId mousePosition{"_MousePos"};
    PropertyId direction{"_Direction"};
    PropertyId size{"_Size"};
    PropertyId strength{"_BrushStrength"};
    PropertyId isErase{"isErase"};
    PropertyId uvScale{"_UvScale"};
    // Where the water's shaders place the map; it is centred on the water.
    PropertyId areaSize{"Oc_FlowMapAreaSize"};
};

const BrushIds& Ids() {
    static const BrushIds ids;
    return ids;
}

} // namespace

void Oc_FlowMap::RegisterType(Base::Assembly& assembly) {
    assembly.Class<FlowMapData>("Ocq.Oc_FlowMap.FlowMapData")
        .Constructor<>()
        .Field("AreaSize", &FlowMapData::AreaSize)
        .Field("TextureSize", &FlowMapData::TextureSize);
    assembly.Class<Oc_FlowMap, Component>("Ocq.Oc_FlowMap")
        .Constructor<>()
        .Field("WaterInstance", &Oc_FlowMap::WaterInstance);
}

// The component can be destroyed or released during either wait, so self and the release count are
// taken first and compared after each one, before any member is touched. A read begun at count 0
// gives up once Release has made it 1.
Task<bool> Oc_FlowMap::ReadFlowMap(std::string GUID) {
    const Handle<Oc_FlowMap> self = this;
    const int releases = m_Releases;
    std::shared_ptr<FlowMapData> data;
    if (const std::optional<std::string> file = FlowMapsFile(GUID, Paths::FlowmapData))
        data = co_await Oc_Extensions::DeserializeFromFile<FlowMapData>(*file);
    if (!self || releases != m_Releases)
        co_return false;

    _loadedFlowmapData = data;
    if (!data || data->AreaSize == 0) {
        ShowOnWater(NeutralTexture(), 0);
        co_return false;
    }
    // The loaded parameters stay as read while the current ones are edited.
    _currentFlowmapData = std::make_shared<FlowMapData>(*data);
    Oc_Extensions::SafeDestroy(_flowMapTex2D);
    Handle<Texture> texture;
    if (const std::optional<std::string> file = FlowMapsFile(GUID, Paths::FlowmapTexture))
        texture = co_await Oc_Extensions::ReadTextureFromFileAsync(*file, true, TextureFilter::Bilinear,
                                                                   TextureWrap::Clamp);
    if (!self || releases != m_Releases) {
        // Nothing else holds this texture yet, so it has to be destroyed here or it would leak.
        Oc_Extensions::SafeDestroy(texture);
        co_return false;
    }
    if (!texture)
        co_return false;
    // A read that began later may have finished first; only one map is kept.
    Oc_Extensions::SafeDestroy(_flowMapTex2D);
    _flowMapTex2D = texture;
    ShowOnWater(_flowMapTex2D, static_cast<float>(data->AreaSize));
    co_return true;
}

void Oc_FlowMap::InitializeFlowMapEditorResources(int size, int areaSize) {
    // A map of another size is copied into a new target before it is replaced, so what was painted
    // survives the resize. In the other branch the target is set up with the still colour, since
    // an uncleared one could hold anything.
    if (_flowmapRT.Get() && _flowmapRT.descriptor.width != size) {
        TemporaryRenderTexture resized;
        resized.Alloc("_flowmapRT", size, size, 0, TextureFormat::Rgba16F);
        Draw::Copy(_flowmapRT.rt, resized.rt);
        _flowmapRT = std::move(resized);
    } else {
        _flowmapRT.Alloc("_flowmapRT", size, size, 0, TextureFormat::Rgba16F,
                         {.clearFlag = ClearFlag::Color, .clearColor = Still});
    }
    // Texels are directions, which blending between them would shorten.
    _flowmapRT.rt->sampling.filter = TextureFilter::Point;

    // A map read from the file replaces what the target holds. It is destroyed after the copy, so
    // a later call does not lay the old file over newer painting.
    if (_flowMapTex2D) {
        Draw::Copy(_flowMapTex2D, _flowmapRT.rt);
        Oc_Extensions::SafeDestroy(_flowMapTex2D);
    }
    if (!_currentFlowmapData)
        _currentFlowmapData = std::make_shared<FlowMapData>();
    _currentFlowmapData->AreaSize = areaSize;
    _currentFlowmapData->TextureSize = size;
    // The water is bound again because the target may be a new one.
    ShowOnWater(_flowmapRT.rt, static_cast<float>(areaSize));
}

void Oc_FlowMap::DrawOnFlowMap(Vec3 brushPosition, Vec3 brushMoveDirection, float circleRadius,
                               float brushStrength, bool eraseMode) {
    // All checks come before the material is touched, so a rejected stroke changes nothing.
    RequireEditableMap();
    const float area = RequireArea();
    if (!(circleRadius > 0) || !std::isfinite(circleRadius))
        throw Base::OutOfRangeError("circleRadius");
    // The brush's values reach the map's texels, where a NaN would stay for good.
    if (!IsFinite(brushPosition) || !IsFinite(brushMoveDirection) || !std::isfinite(brushStrength))
        throw Base::OutOfRangeError("brush");
    if (glm::length(brushMoveDirection) < ShortestDirection)
        brushMoveDirection.x = brushMoveDirection.z = 0;

    if (!_flowmapMaterial)
        _flowmapMaterial = Ocq_CoreUtils::CreateMaterial(Ocq_ShaderConstants::ShaderNames::FlowMapShaderName);
    Material& brush = *_flowmapMaterial;
    // Metres from the centre become texture coordinates from 0 to 1: in an area of 200, x = 50
    // gives 50 / 200 + 0.5 = 0.75.
    brush.SetVector(Ids().mousePosition,
                    Vec4(brushPosition.x / area + 0.5f, brushPosition.z / area + 0.5f, 0, 0));
    brush.SetVector(Ids().direction, Vec4(brushMoveDirection.x, brushMoveDirection.z, 0, 0));
    // The size is a reciprocal, so a wider brush gives a smaller number: area 200 with radius 10
    // gives 15, and radius 20 gives 7.5.
    brush.SetFloat(Ids().size, area / circleRadius * 0.75f);
    // Wider brushes are weakened in proportion: strength 1 becomes 1/30 at radius 10.
    brush.SetFloat(Ids().strength, brushStrength / (circleRadius * 3));
    brush.SetFloat(Ids().isErase, eraseMode ? 1.0f : 0.0f);
    DrawFlowmapPass(0);
}

void Oc_FlowMap::RedrawFlowMap(int newAreaSize) {
    RequireEditableMap();
    // The old area has to be read before AreaSize is overwritten below, as the scale is the ratio
    // of the two.
    const float oldArea = RequireArea();
    if (newAreaSize <= 0)
        throw Base::OutOfRangeError("newAreaSize");
    if (!_flowmapMaterial)
        _flowmapMaterial = Ocq_CoreUtils::CreateMaterial(Ocq_ShaderConstants::ShaderNames::FlowMapShaderName);
    // Growing the area from 200 to 400 gives a scale of 2.
    _flowmapMaterial->SetFloat(Ids().uvScale, static_cast<float>(newAreaSize) / oldArea);
    _currentFlowmapData->AreaSize = newAreaSize;
    DrawFlowmapPass(1);
    ShowOnWater(_flowmapRT.rt, static_cast<float>(newAreaSize));
}

// The pass reads the map it changes, so it draws into a temporary target and the result is copied
// back. Copying, rather than swapping the two, keeps the target that the water is already bound
// to; DrawOnFlowMap relies on this and does not bind it again. The callers set the material's
// values first.
void Oc_FlowMap::DrawFlowmapPass(int pass) {
    TemporaryRenderTexture temporary("_TempRT", _flowmapRT);
    Draw::Blit(_flowmapRT.rt, temporary.rt, *_flowmapMaterial, pass);
    Draw::Copy(temporary.rt, _flowmapRT.rt);
    temporary.Release();
}

// The areaSize argument counts only when there are no parameters yet; otherwise the current ones
// are written as they stand.
void Oc_FlowMap::SaveFlowMap(int areaSize, std::string GUID) {
    if (!_currentFlowmapData) {
        _currentFlowmapData = std::make_shared<FlowMapData>();
        _currentFlowmapData->AreaSize = areaSize;
    }
    if (const std::optional<std::string> file = FlowMapsFile(GUID, Paths::FlowmapData))
        Oc_Extensions::SerializeToFile(*file, _currentFlowmapData);
}

void Oc_FlowMap::ClearFlowMap(std::string GUID) {
    RequireEditableMap();
    if (const std::optional<std::string> folder = Oc_Extensions::GetWaterFolder(Paths::FlowmapFolder, GUID)) {
        // FlowMapsFile yields names without an extension, so the endings of the stored files are
        // added here.
        Base::DeleteFile(Base::CombinePath(*folder, Paths::FlowmapTexture) + ".gz");
        Base::DeleteFile(Base::CombinePath(*folder, Paths::FlowmapData) + ".txt");
    }
    Ocq_CoreUtils::ClearRenderTexture(_flowmapRT.rt, ClearFlag::Color, Still);
    ShowOnWater(_flowmapRT.rt, _currentFlowmapData ? static_cast<float>(_currentFlowmapData->AreaSize) : 0);
}

void Oc_FlowMap::Release() {
    // This comes first so that any read still waiting finds a different count and discards its
    // texture.
    ++m_Releases;
    // The water must not go on sampling a target that the pool may hand to someone else.
    if (WaterInstance && _flowmapRT.Get())
        ShowOnWater(nullptr, 0);
    _flowmapRT.Release();
    Oc_Extensions::SafeDestroy(_flowmapMaterial, _flowMapTex2D, _neutralTexture);
}

// The texture and its area are set together, because the area tells the shaders how to place the
// texture. Throws without a water, which is why Release checks for one first.
void Oc_FlowMap::ShowOnWater(const Handle<Texture>& texture, float areaSize) {
    WaterSystem& water = Base::Require(WaterInstance, "WaterInstance");
    Ocq_CoreUtils::SetTextures(water, {{Ocq_ShaderConstants::FlowmapID().Oc_FlowMapTex, texture}});
    Ocq_CoreUtils::SetFloats(water, {{Ids().areaSize, areaSize}});
}

// Made on first use and again after a Release, which destroys it.
const Handle<Texture>& Oc_FlowMap::NeutralTexture() {
    if (!_neutralTexture) {
        _neutralTexture = Create<Texture>(2, 2, TextureFormat::Rgba8);
        const std::array<Color, 4> still{
            Color{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}};
        _neutralTexture->SetPixels(still);
        _neutralTexture->SetHiding(Hiding::HiddenAndUnsaved);
    }
    return _neutralTexture;
}

void Oc_FlowMap::RequireEditableMap() const {
    if (!_flowmapRT.Get())
        throw Base::InvalidOperationError(
            "The flow map has no editable map; initialise the editor resources first.");
}

// The area is used as a divisor, so 0 and negative values are refused along with missing
// parameters.
float Oc_FlowMap::RequireArea() const {
    if (!_currentFlowmapData || _currentFlowmapData->AreaSize <= 0)
        throw Base::OutOfRangeError("AreaSize");
    return static_cast<float>(_currentFlowmapData->AreaSize);
}

} // namespace Ocq
