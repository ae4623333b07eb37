/*
 * Pairs the names that C++ code uses with the strings that shaders declare. Each struct gives its
 * members default initializers, so constructing one looks up its whole set of names, and the
 * accessor declared after it returns one shared const instance. Code passes a member on as the id
 * of a property or keyword, and only the string in braces takes part in the match with the shader.
 * The shader names stand apart as plain text, because a shader is found by its name and not by an
 * id.
 */
#pragma once

#include "engine/graphics/PropertyId.h"

/// The names that bind the water's code to its shaders. A group of ids is looked up when it is first used:
///
///     material->SetFloat(Ocq_ShaderConstants::WaterID().Oc_Time, time);
namespace Ocq::Ocq_ShaderConstants {

namespace ShaderNames {
// Compile-time text, so these need no accessor and no first use. Each must equal the name under
// which the shader is registered, letter for letter.
inline constexpr std::string_view WaterShaderName = "Pelagord/Ocq/Water";
inline constexpr std::string_view FlowMapShaderName = "Hidden/Pelagord/Ocq/FlowMapEdit";
inline constexpr std::string_view ShorelineFoamParticles_shaderName = "Hidden/Pelagord/Ocq/FoamParticles";
inline constexpr std::string_view ShorelineFoamParticlesShadow_shaderName =
    "Hidden/Pelagord/Ocq/FoamParticlesShadow";
} // namespace ShaderNames

// Member names and strings need not agree: some strings repeat the member, others drop its prefix.
// A string that no shader declares still compiles, so check the string and not the member when a
// value seems to have no effect.
struct WaterIDGroup {
    Engine::PropertyId Oc_Time{"Oc_Time"};
    Engine::PropertyId Oc_GlobalTimeScale{"Oc_GlobalTimeScale"};
    Engine::PropertyId Oc_Transparent{"Oc_Transparent"};
    // The shader knows this one as _TransPow, while its neighbours on both sides keep their prefix
    // in the string.
    Engine::PropertyId Oc_TransPow{"_TransPow"};
    Engine::PropertyId Oc_Turbidity{"Oc_Turbidity"};
    Engine::PropertyId Oc_TurbidityColor{"Oc_TurbidityColor"};
    Engine::PropertyId Oc_ShallowPow{"Oc_ShallowPow"};
    Engine::PropertyId Oc_ShallowArea{"Oc_ShallowArea"};
    Engine::PropertyId Oc_ShallowColor{"Oc_ShallowColor"};
    Engine::PropertyId Oc_FresnelNearColor{"_FresnelNearColor"};
    Engine::PropertyId Oc_FresnelSSSPow{"_FresnelSSSPow"};
    Engine::PropertyId Oc_WaterFadeMulti{"_WaterFadeMulti"};
    Engine::PropertyId Oc_WaveHeightCamRange{"_WaveHeightCamRange"};
    // More than the prefix differs here: setting Oc_FoamDetail fills the shader's _FoamTex.
    Engine::PropertyId Oc_FoamDetail{"_FoamTex"};
    Engine::PropertyId Oc_MaskSize{"_MaskSize"};
    Engine::PropertyId Oc_FoamMask{"_FoamMask"};
    Engine::PropertyId Oc_FoamAreaRange{"_FoamAreaRange"};
    Engine::PropertyId Oc_FoamAreaType{"_FoamAreaType"};
    Engine::PropertyId Oc_FoamColor{"_FoamColor"};
    Engine::PropertyId Oc_FakeSSSColor{"_FakeSSSColor"};
    Engine::PropertyId Oc_FoamTilling{"_FoamTilling"};
    Engine::PropertyId Oc_FoamDistance{"_FoamDistance"};
    Engine::PropertyId Oc_CameraDistance{"_CameraDistance"};
    // The words change places between member and string, _FoamEdgeArea for Oc_EdgeFoamArea, while
    // the next entry keeps their order.
    Engine::PropertyId Oc_EdgeFoamArea{"_FoamEdgeArea"};
    Engine::PropertyId Oc_EdgeFoamStrength{"_EdgeFoamStrength"};
    Engine::PropertyId Oc_LayerColor{"_LayerColor"};
    Engine::PropertyId Oc_NormalScattering_Lod{"Oc_NormalScattering_Lod"};
    Engine::PropertyId Oc_WaterPosition{"Oc_WaterPosition"};
    Engine::PropertyId Oc_ViewToWorld{"Oc_ViewToWorld"};
    Engine::PropertyId Oc_ProjToView{"Oc_ProjToView"};
    Engine::PropertyId Oc_CameraMatrix{"Oc_CameraMatrix"};
    Engine::PropertyId Ocq_CameraProjectionMatrix{"Ocq_CameraProjectionMatrix"};
    Engine::PropertyId Oc_WaterFarDistance{"Oc_WaterFarDistance"};
    Engine::PropertyId Oc_FFT_Size_Normalized{"Oc_FFT_Size_Normalized"};
    Engine::PropertyId Oc_WindSpeed{"Oc_WindSpeed"};
    Engine::PropertyId Oc_WaveTexRot{"_WaveTexRot"};
    // This direction and the next one reach the shader as UV offset directions, _SpecialUVOffDir
    // and _BaseUVOffDir.
    Engine::PropertyId Oc_SpecialWaveDir{"_SpecialUVOffDir"};
    Engine::PropertyId Oc_BaseWaveDir{"_BaseUVOffDir"};
    Engine::PropertyId Oc_ReflectionCube{"_ReflectionCube"};
    Engine::PropertyId Oc_ReflectionScale{"_ReflectionScale"};
    Engine::PropertyId Oc_ReflectionExposure{"_ReflectionExposure"};
    Engine::PropertyId Oc_ReflectionFresnel{"_ReflectionFresnel"};
    Engine::PropertyId Oc_ReflectionDayColor{"_ReflectionDayColor"};
    Engine::PropertyId Ocq_SunCloudiness{"Ocq_SunCloudiness"};
    Engine::PropertyId Ocq_SunStrength{"Ocq_SunStrength"};
    Engine::PropertyId Ocq_SunCustomDirection{"Ocq_SunCustomDirection"};
    Engine::PropertyId Ocq_SunDirectionSpecular{"Ocq_SunDirectionSpecular"};
    Engine::PropertyId Ocq_SunMaxValue{"Ocq_SunMaxValue"};
    Engine::PropertyId Ocq_SpecularSSSArea{"Ocq_SpecularSSSArea"};
    // The one member with the Ocq_ prefix whose string lacks it.
    Engine::PropertyId Ocq_FakeSSSRange{"_FakeSSSRange"};
    Engine::PropertyId Ocq_SpecularColor{"Ocq_SpecularColor"};
    Engine::PropertyId Ocq_SpecularSSSColor{"Ocq_SpecularSSSColor"};
    Engine::PropertyId Ocq_SpecularSSSStrength{"Ocq_SpecularSSSStrength"};
    Engine::PropertyId Ocq_FogDistance{"Ocq_FogDistance"};
    Engine::PropertyId Ocq_FogEdgeArea{"Ocq_FogEdgeArea"};
    Engine::PropertyId Ocq_FogColor{"Ocq_FogColor"};
    Engine::PropertyId Ocq_AmbientColor{"Ocq_AmbientColor"};
    Engine::PropertyId Ocq_IsCustomMesh{"Ocq_IsCustomMesh"};
};
// The reference stays valid until the program's statics are destroyed, so callers may keep it.
// Constructing another WaterIDGroup would only repeat the lookups.
const WaterIDGroup& WaterID();

struct FlowmapIDGroup {
    Engine::PropertyId Oc_FlowMapTex{"Oc_FlowMapTex"};
};
const FlowmapIDGroup& FlowmapID();

// In this group member and string are the same throughout, including _PrevTex, which has no prefix
// on either side.
struct DynamicWavesGroup {
    Engine::PropertyId Oc_DynamicWavesWorldPos{"Oc_DynamicWavesWorldPos"};
    Engine::PropertyId Oc_DynamicWavesAreaSize{"Oc_DynamicWavesAreaSize"};
    Engine::PropertyId Oc_DynamicObjectsMap{"Oc_DynamicObjectsMap"};
    Engine::PropertyId Oc_InteractiveWavesPixelSpeed{"Oc_InteractiveWavesPixelSpeed"};
    Engine::PropertyId _PrevTex{"_PrevTex"};
    Engine::PropertyId Oc_AreaOffset{"Oc_AreaOffset"};
    Engine::PropertyId Oc_LastAreaOffset{"Oc_LastAreaOffset"};
    Engine::PropertyId Oc_InteractiveWavesAreaSize{"Oc_InteractiveWavesAreaSize"};
    Engine::PropertyId Oc_DynamicWaves{"Oc_DynamicWaves"};
    Engine::PropertyId Oc_DynamicWavesPrev{"Oc_DynamicWavesPrev"};
    Engine::PropertyId Oc_DynamicWavesNormal{"Oc_DynamicWavesNormal"};
    Engine::PropertyId Oc_DynamicWavesNormalPrev{"Oc_DynamicWavesNormalPrev"};
};
const DynamicWavesGroup& DynamicWaves();

// The first four ids form two parallel sets, numbered 1 and 2, while the two multipliers carry no
// number and exist once.
struct ShorelineIDGroup {
    Engine::PropertyId Oc_BakedWaves1_UV_Angle_Alpha{"Oc_BakedWaves1_UV_Angle_Alpha"};
    Engine::PropertyId Oc_BakedWaves2_UV_Angle_Alpha{"Oc_BakedWaves2_UV_Angle_Alpha"};
    Engine::PropertyId Oc_BakedWaves1_TimeOffset_Scale{"Oc_BakedWaves1_TimeOffset_Scale"};
    Engine::PropertyId Oc_BakedWaves2_TimeOffset_Scale{"Oc_BakedWaves2_TimeOffset_Scale"};
    Engine::PropertyId Oc_GlobalTimeOffsetMultiplier{"Oc_GlobalTimeOffsetMultiplier"};
    Engine::PropertyId Oc_GlobalTimeSpeedMultiplier{"Oc_GlobalTimeSpeedMultiplier"};
};
const ShorelineIDGroup& ShorelineID();

// Keywords have the same type as the ids of values, so the compiler accepts a keyword where a
// texture or number property belongs, and the other way round.
struct WaterKeywordsGroup {
    Engine::PropertyId USE_MULTIPLE_SIMULATIONS{"USE_MULTIPLE_SIMULATIONS"};
    Engine::PropertyId CUBEMAP_REFLECTION{"CUBEMAP_REFLECTION"};
    Engine::PropertyId PURE_COLOR_REFLECTION{"PURE_COLOR_REFLECTION"};
    Engine::PropertyId DETAIL_LEVEL_1{"DETAIL_LEVEL_1"};
    Engine::PropertyId DETAIL_LEVEL_2{"DETAIL_LEVEL_2"};
    // Member and string are spelled differently, and the shader sees only RECEIVE_SHADOW. Renaming
    // the member affects C++ callers alone; changing the string would break the match.
    Engine::PropertyId RECEIVE_SHAODW{"RECEIVE_SHADOW"};
    Engine::PropertyId REALTIME_WAVE{"REALTIME_WAVE"};
    Engine::PropertyId ROTATE_TEX{"ROTATE_TEX"};
};
const WaterKeywordsGroup& WaterKeywords();

struct ShorelineKeywordsGroup {
    Engine::PropertyId FOAM_RECEIVE_SHADOWS{"FOAM_RECEIVE_SHADOWS"};
    Engine::PropertyId FOAM_COMPUTE_WATER_OFFSET{"FOAM_COMPUTE_WATER_OFFSET"};
};
const ShorelineKeywordsGroup& ShorelineKeywords();

} // namespace Ocq::Ocq_ShaderConstants
