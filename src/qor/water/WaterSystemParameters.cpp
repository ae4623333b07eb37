// What the water gives its shaders in every frame.

#include "engine/graphics/Lighting.h"
#include "engine/scene/Transform.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/support/Ocq_Settings.h"
#include "qor/water/support/Ocq_ShaderConstants.h"

using namespace Engine;

namespace Ocq {
namespace {

using Ocq_ShaderConstants::WaterID;
using Ocq_ShaderConstants::WaterKeywords;

// Reads the matrices of one camera once, so that the globals and all the materials of a frame get
// the same values.
struct CameraMatrices {
    // The camera matrix inverts the transform's own matrix, whereas the view-projection in
    // `UpdateShaderParameters` uses `WorldToCamera`. Don't swap one for the other without checking
    // that they agree.
    explicit CameraMatrices(const Camera& camera)
        : projection(camera.Projection()),
          viewToWorld(camera.CameraToWorld()),
          projectionToView(glm::inverse(projection)),
          cameraMatrix(projection * glm::inverse(camera.GetTransform().LocalToWorld())) {
        // Flips the vertical scale after the inversion, so this matrix alone is mirrored;
        // `projection` and `cameraMatrix` keep the camera's own sign.
        projectionToView[1][1] *= -1;
    }

    // Takes the type that the globals and a material have in common, so one function fills both.
    void Upload(PropertyBlock& values) const {
        values.SetMatrix(WaterID().Oc_ViewToWorld, viewToWorld);
        values.SetMatrix(WaterID().Oc_ProjToView, projectionToView);
        values.SetMatrix(WaterID().Oc_CameraMatrix, cameraMatrix);
    }

    // Must stay the first member: members are initialized in the order of declaration, and two of
    // the matrices below are computed from this one.
    Mat4 projection;
    Mat4 viewToWorld;
    Mat4 projectionToView;
    Mat4 cameraMatrix;
};

} // namespace

void WaterSystem::UpdateAmbientLight() const {
    // One probe sample at the water's position stands for the whole surface. The result is a
    // global, so with several waters the last one to write it counts for all.
    const LightProbe probe = SampleLightProbe(WaterWorldPosition());
    // The clamp works per channel and keeps a dark probe from giving negative light: 0.2 less 0.3
    // becomes 0, not -0.1.
    ShaderGlobals().SetVector(WaterID().Ocq_AmbientColor, glm::max(probe[0] - probe[6], 0.0f));
}

// Needs a live `_currentCamera`, which is dereferenced at once. The globals are shared between
// waters, clock included, so they hold the values of the water that uploaded last; what must
// differ between waters belongs in the materials.
void WaterSystem::UpdateShaderParameters() {
    static const PropertyId rotationId("Oc_CameraRotation"), matrixId("Ocq_MATRIX_VP"),
        inverseId("Ocq_MATRIX_I_VP");
    const CameraMatrices matrices(*_currentCamera);
    const Mat4 viewProjection = matrices.projection * _currentCamera->WorldToCamera();

    ShaderValues& globals = ShaderGlobals();
    // The yaw goes out as a fraction of a turn: 90 degrees become 0.25.
    globals.SetFloat(rotationId, _currentCamera->GetTransform().EulerAngles().y / 360);
    globals.SetFloat(WaterID().Oc_Time, totalTime);
    globals.SetFloat(WaterID().Oc_GlobalTimeScale, TimeScale);
    globals.SetFloat(WaterID().Ocq_SunMaxValue, Ocq_Settings::Reflection::MaxSunStrength);
    matrices.Upload(globals);
    globals.SetMatrix(WaterID().Ocq_CameraProjectionMatrix, matrices.projection);
    globals.SetMatrix(matrixId, viewProjection);
    globals.SetMatrix(inverseId, glm::inverse(viewProjection));

    ForEachMaterial([&](Material& material) {
        // Under weather control the colours are left alone, so the materials keep what was last
        // set on them. Transparency is still written, because its getters pick the weather's
        // values themselves.
        if (!UseWeatherControl)
            UploadColors(material);
        UploadCameraHeight(material);
        matrices.Upload(material);
        UploadSurface(material);
        UploadWaves(material);
        UploadReflection(material);
    });
}

void WaterSystem::UploadColors(Material& material) const {
    const auto& id = WaterID();
    material.SetFloat(id.Oc_ShallowPow, ShallowPow);
    material.SetFloat(id.Oc_ShallowArea, ShallowArea);
    material.SetColor(id.Oc_ShallowColor, ShallowColor);
    material.SetColor(id.Oc_TurbidityColor, TurbidityColor);
    material.SetColor(id.Oc_FakeSSSColor, FakeSSSColor);
    material.SetColor(id.Ocq_SpecularColor, SpecularColor);
    material.SetColor(id.Ocq_SpecularSSSColor, SpecularSSSColor);
    material.SetColor(id.Ocq_FogColor, FogColor);
    material.SetColor(id.Oc_FoamColor, FoamColor);
    material.SetFloat(id.Ocq_SunCloudiness, ReflectedSunCloudinessStrength);
    material.SetFloat(id.Ocq_SunStrength, ReflectedSunStrength);
}

void WaterSystem::UploadCameraHeight(Material& material) const {
    const auto& id = WaterID();
    material.SetFloat(id.Ocq_FakeSSSRange, FakeSSSRange);
    // `CustomCamera` must be set whenever `UseCustomCamera` is on. Otherwise the height is the
    // last one given to `SyncCameraData`, which is 0 after an invalid call.
    const float height = UseCustomCamera ? CustomCamera->GetTransform().Position().y : m_BindCameraPositionY;
    material.SetFloat(id.Ocq_SpecularSSSStrength, SpecularSSSStrength.Evaluate(height));
    material.SetFloat(id.Ocq_FogDistance, FogDistance.Evaluate(height));
    material.SetFloat(id.Ocq_SpecularSSSArea, SpecularSSSArea.Evaluate(height));
    // The first two components say which measure applies, and the last carries the height for the
    // first case. A camera 12 units up gives (1, 0, 0, 12). Another type leaves the vector as it
    // was.
    if (CameraDisType == CameraDistanceType::Height)
        material.SetVector(id.Oc_CameraDistance, Vec4(1, 0, 0, height));
    else if (CameraDisType == CameraDistanceType::Distance)
        material.SetVector(id.Oc_CameraDistance, Vec4(0, 1, 0, 0));
}

void WaterSystem::UploadSurface(Material& material) const {
    const auto& id = WaterID();
    material.SetVector(id.Oc_WaterPosition, WaterWorldPosition());
    material.SetFloat(id.Oc_WaterFarDistance, _lastInfiniteMeshSize);
    material.SetInt(id.Ocq_IsCustomMesh, WaterMeshType == WaterMeshTypeEnum::CustomMesh);
    material.SetKeyword(WaterKeywords().RECEIVE_SHAODW, ShadowOn);

    material.SetFloat(id.Oc_Transparent, GetTranparent());
    material.SetFloat(id.Oc_TransPow, GetWaterTransparentPow());
    material.SetFloat(id.Oc_Turbidity, Turbidity);
    material.SetVector(id.Ocq_FogEdgeArea, FogEdgeArea);
    material.SetColor(id.Oc_FresnelNearColor, FresnelNearColor);
    material.SetFloat(id.Oc_FresnelSSSPow, FresnelSSSPow);
    material.SetFloat(id.Oc_WaterFadeMulti, WaterFadeMulti);
    material.SetColor(id.Oc_LayerColor, LayerColor);

    material.SetTexture(id.Oc_FoamDetail, FoamDetial);
    material.SetTexture(id.Oc_FoamMask, FoamMask);
    material.SetFloat(id.Oc_MaskSize, MaskSize);
    material.SetFloat(id.Oc_FoamTilling, FoamTilling);
    material.SetVector(id.Oc_FoamDistance, FoamDistance);
    material.SetVector(id.Oc_FoamAreaRange, FoamAreaRange);
    // The comparison becomes 1 for wave height and 0 for any other area type.
    material.SetFloat(id.Oc_FoamAreaType, FoamAreaT == FoamAreaType::WaveHeight);
    material.SetFloat(id.Oc_EdgeFoamArea, EdgeFoamArea);
    material.SetFloat(id.Oc_EdgeFoamStrength, EdgeFoamStrength);
}

void WaterSystem::UploadWaves(Material& material) const {
    const auto& id = WaterID();
    const auto& keywords = WaterKeywords();
    const float wind = GetWindSpeed();
    // A rotation of exactly 0 switches the keyword off, and the material then keeps its previous
    // angle unwritten.
    material.SetKeyword(keywords.ROTATE_TEX, WaveTexRot != 0);
    if (WaveTexRot != 0)
        material.SetFloat(id.Oc_WaveTexRot, WaveTexRot);
    material.SetVector(id.Oc_BaseWaveDir, BaseWaveDir);
    material.SetVector(id.Oc_SpecialWaveDir, SpecialWaveDir);
    material.SetVector(id.Oc_WaveHeightCamRange, WaveHeightCamRange);
    material.SetFloat(id.Oc_WindSpeed, wind);

    // The exponent of the grid size, with the size held to at least 1 so that the logarithm stays
    // finite. A size of 256 gives 8, and from that 0.75 for the normalized size below.
    const float sizeLog = std::round(std::log2(std::max(static_cast<float>(FFT_SimulationSize), 1.0f)));
    material.SetFloat(id.Oc_FFT_Size_Normalized, (sizeLog - 5) * 0.25f);
    // Wind adds up to one level, reached at a speed of 3. With a size of 256 and a wind of 1.5 the
    // sum is 2 + 0.5 + 0.5 = 3.
    material.SetFloat(id.Oc_NormalScattering_Lod, (sizeLog - 4) * 0.5f + 0.5f + Clamp01(wind / 3));

    material.SetKeyword(keywords.USE_MULTIPLE_SIMULATIONS, SimulationsLevel > 0);
    material.SetKeyword(keywords.REALTIME_WAVE, isRealtime);
    // These limits repeat those by which `RenderWaves` picks its levels, and must change together
    // with them. A wind of 4 turns on the second keyword alone, a wind of 6 both. At 2 or less no
    // level is stepped, and both keywords keep their last state.
    if (wind > 2) {
        material.SetKeyword(keywords.DETAIL_LEVEL_1, wind <= 3 || wind > 5);
        material.SetKeyword(keywords.DETAIL_LEVEL_2, wind > 3);
    }
}

void WaterSystem::UploadReflection(Material& material) const {
    const auto& id = WaterID();
    const bool isCube = ReflectionMode == ReflectionModeEnum::CubemapReflection;
    const bool isColor = ReflectionMode == ReflectionModeEnum::ColorOnly;
    material.SetKeyword(WaterKeywords().CUBEMAP_REFLECTION, isCube);
    material.SetKeyword(WaterKeywords().PURE_COLOR_REFLECTION, isColor);
    // Both modes share the Fresnel and scale values; in any other mode both keywords are off and
    // these values stay as they were.
    if (isCube || isColor) {
        material.SetFloat(id.Oc_ReflectionFresnel, ReflectionFresnel);
        material.SetFloat(id.Oc_ReflectionScale, ReflectionScale);
    }
    if (isCube) {
        material.SetTexture(id.Oc_ReflectionCube, ReflectionCube);
        material.SetFloat(id.Oc_ReflectionExposure, ReflectionExposure);
    }
    // As with the other colours, weather control leaves this one untouched.
    if (isColor && !UseWeatherControl)
        material.SetColor(id.Oc_ReflectionDayColor, ReflectedDayColor);
    material.SetFloat(id.Ocq_SunCustomDirection, ReflectedCustomSunDir);
    material.SetVector(id.Ocq_SunDirectionSpecular, ReflectedSunDir);
}

} // namespace Ocq
