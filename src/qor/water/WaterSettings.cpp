/*
 * Describes WaterSystem to the reflection system: its enums, then the class with its fields,
 * properties and methods. Most of the fields are declared in WaterSettings, whose defaults apply
 * when a component is made. Nothing here reads or changes a water; the one function only records
 * names next to values and pointers. RegisterModule calls it after the FFT_GPU size enum, which
 * one of the fields uses.
 */
#include "qor/water/WaterSettings.h"

#include "base/reflection/Registration.h"
#include "qor/water/WaterSystem.h"

namespace Ocq {

// The enums come first, so that those declared in WaterSettings are named before the fields that
// use them are added. Their registered names begin with Ocq.WaterSystem, although WaterSettings
// declares them. The values come from the C++ enumerators, so a changed number there carries over
// here, while a new enumerator needs its own pair to get a name.
void WaterSystem::RegisterType(Base::Assembly& assembly) {
    // Used by FoamAreaT, which starts at Bake.
    assembly.Enum<FoamAreaType>("Ocq.WaterSystem.FoamAreaType",
                                {{"Bake", FoamAreaType::Bake}, {"WaveHeight", FoamAreaType::WaveHeight}});
    // Used by CameraDisType, which starts at Distance, value 1, and not at the zero value Height.
    assembly.Enum<CameraDistanceType>(
        "Ocq.WaterSystem.CameraDistanceType",
        {{"Height", CameraDistanceType::Height}, {"Distance", CameraDistanceType::Distance}});
    // Used by ReflectionMode. The default is CubemapReflection, value 1, so Off, value 0, has to
    // be chosen on purpose.
    assembly.Enum<ReflectionModeEnum>("Ocq.WaterSystem.ReflectionModeEnum",
                                      {{"Off", ReflectionModeEnum::Off},
                                       {"CubemapReflection", ReflectionModeEnum::CubemapReflection},
                                       {"ColorOnly", ReflectionModeEnum::ColorOnly}});
    // Has a single value, and WaterSettings keeps the field only for editing tools. The type is
    // still named, because the field RefractionMode below is registered with it.
    assembly.Enum<RefractionModeEnum>("Ocq.WaterSystem.RefractionModeEnum",
                                      {{"Simple", RefractionModeEnum::Simple}});
    // Decides which mesh WaterSystem::InitializeOrUpdateMesh shows. The first three values have a
    // branch of their own there and the last branch takes everything else, so a value added here
    // without a branch would show CustomMesh.
    assembly.Enum<WaterMeshTypeEnum>("Ocq.WaterSystem.WaterMeshTypeEnum",
                                     {{"InfiniteOcean", WaterMeshTypeEnum::InfiniteOcean},
                                      {"FiniteBox", WaterMeshTypeEnum::FiniteBox},
                                      {"River", WaterMeshTypeEnum::River},
                                      {"CustomMesh", WaterMeshTypeEnum::CustomMesh}});
    // The numbers are not counts but inputs to 4q + 4 quads a side: _250k is 33, which gives 136,
    // and _10k is 5, which gives 24. The leading underscore is there because a C++ name cannot
    // begin with a digit; the strings repeat it.
    assembly.Enum<WaterInfiniteMeshQualityEnum>("Ocq.WaterSystem.WaterInfiniteMeshQualityEnum",
                                                {{"_250k", WaterInfiniteMeshQualityEnum::_250k},
                                                 {"_100k", WaterInfiniteMeshQualityEnum::_100k},
                                                 {"_25k", WaterInfiniteMeshQualityEnum::_25k},
                                                 {"_10k", WaterInfiniteMeshQualityEnum::_10k}});
    // Kept apart from the enum above because shared names carry other numbers: _25k is 26 here,
    // for 108 quads a side, but 10 there, for 44. The number 10 in turn means _5k here. A bare
    // number therefore makes sense only with the right enum.
    assembly.Enum<WaterFiniteMeshQualityEnum>("Ocq.WaterSystem.WaterFiniteMeshQualityEnum",
                                              {{"_100k", WaterFiniteMeshQualityEnum::_100k},
                                               {"_50k", WaterFiniteMeshQualityEnum::_50k},
                                               {"_25k", WaterFiniteMeshQualityEnum::_25k},
                                               {"_10k", WaterFiniteMeshQualityEnum::_10k},
                                               {"_5k", WaterFiniteMeshQualityEnum::_5k},
                                               {"_1k", WaterFiniteMeshQualityEnum::_1k}});

    // The fields of WaterSettings are all listed, in the order of their declaration; a setting
    // added there needs a line here to be known to reflection. The names are plain strings, so
    // renaming a member in C++ does not rename its entry, and whatever looks a field up by name
    // relies on the registered spelling. Ins, the weather values and the sea height name are
    // static, so they are passed by address and have one value for all waters. The properties get
    // a getter and no setter. Methods list their parameter names because a member pointer does not
    // carry them.
    assembly.Class<WaterSystem, Component>("Ocq.WaterSystem")
        .Constructor<>()
        .Field("UseWeatherControl", &WaterSystem::UseWeatherControl)
        .Field("Transparent", &WaterSystem::Transparent)
        .Field("TransPow", &WaterSystem::TransPow)
        .Field("TurbidityColor", &WaterSystem::TurbidityColor)
        .Field("Turbidity", &WaterSystem::Turbidity)
        .Field("ShallowPow", &WaterSystem::ShallowPow)
        .Field("ShallowArea", &WaterSystem::ShallowArea)
        .Field("ShallowColor", &WaterSystem::ShallowColor)
        .Field("FresnelNearColor", &WaterSystem::FresnelNearColor)
        .Field("FresnelSSSPow", &WaterSystem::FresnelSSSPow)
        .Field("WaterFadeMulti", &WaterSystem::WaterFadeMulti)
        .Field("FakeSSSColor", &WaterSystem::FakeSSSColor)
        .Field("FakeSSSRange", &WaterSystem::FakeSSSRange)
        .Field("LayerColor", &WaterSystem::LayerColor)
        .Field("FFT_SimulationSize", &WaterSystem::FFT_SimulationSize)
        .Field("StaticHeightMapPath", &WaterSystem::StaticHeightMapPath)
        .Field("DomainSizeLod1", &WaterSystem::DomainSizeLod1)
        .Field("DomainSizeLod2", &WaterSystem::DomainSizeLod2)
        .Field("SimulationsLevel", &WaterSystem::SimulationsLevel)
        .Field("WindSpeed", &WaterSystem::WindSpeed)
        .Field("WaveTexRot", &WaterSystem::WaveTexRot)
        .Field("BaseWaveDir", &WaterSystem::BaseWaveDir)
        .Field("SpecialWaveDir", &WaterSystem::SpecialWaveDir)
        .Field("WaveHeightCamRange", &WaterSystem::WaveHeightCamRange)
        .Field("WindRotation", &WaterSystem::WindRotation)
        .Field("WindTurbulence", &WaterSystem::WindTurbulence)
        .Field("TimeScale", &WaterSystem::TimeScale)
        .Field("isBakingFFT", &WaterSystem::isBakingFFT)
        .Field("isRealtime", &WaterSystem::isRealtime)
        .Field("FPS", &WaterSystem::FPS)
        .Field("LoopDuration", &WaterSystem::LoopDuration)
        .Field("FoamDetial", &WaterSystem::FoamDetial)
        .Field("MaskSize", &WaterSystem::MaskSize)
        .Field("FoamMask", &WaterSystem::FoamMask)
        .Field("FoamColor", &WaterSystem::FoamColor)
        .Field("FoamAreaRange", &WaterSystem::FoamAreaRange)
        .Field("FoamDistance", &WaterSystem::FoamDistance)
        .Field("FoamFade", &WaterSystem::FoamFade)
        .Field("FoamTilling", &WaterSystem::FoamTilling)
        .Field("EdgeFoamArea", &WaterSystem::EdgeFoamArea)
        .Field("EdgeFoamStrength", &WaterSystem::EdgeFoamStrength)
        .Field("FoamAreaT", &WaterSystem::FoamAreaT)
        .Field("CameraDisType", &WaterSystem::CameraDisType)
        .Field("UseCustomCamera", &WaterSystem::UseCustomCamera)
        .Field("CustomCamera", &WaterSystem::CustomCamera)
        .Field("ReflectionMode", &WaterSystem::ReflectionMode)
        .Field("ReflectionCube", &WaterSystem::ReflectionCube)
        .Field("ReflectionScale", &WaterSystem::ReflectionScale)
        .Field("ReflectionExposure", &WaterSystem::ReflectionExposure)
        .Field("ReflectionFresnel", &WaterSystem::ReflectionFresnel)
        .Field("ReflectedSunCloudinessStrength", &WaterSystem::ReflectedSunCloudinessStrength)
        .Field("ReflectedSunStrength", &WaterSystem::ReflectedSunStrength)
        .Field("ReflectedCustomSunDir", &WaterSystem::ReflectedCustomSunDir)
        .Field("ReflectedSunDir", &WaterSystem::ReflectedSunDir)
        .Field("ReflectedDayColor", &WaterSystem::ReflectedDayColor)
        .Field("SpecularSSSArea", &WaterSystem::SpecularSSSArea)
        .Field("SpecularColor", &WaterSystem::SpecularColor)
        .Field("SpecularSSSColor", &WaterSystem::SpecularSSSColor)
        .Field("SpecularSSSStrength", &WaterSystem::SpecularSSSStrength)
        .Field("FogDistance", &WaterSystem::FogDistance)
        .Field("FogEdgeArea", &WaterSystem::FogEdgeArea)
        .Field("FogColor", &WaterSystem::FogColor)
        .Field("ShadowOn", &WaterSystem::ShadowOn)
        .Field("WaterMeshType", &WaterSystem::WaterMeshType)
        .Field("CustomMesh", &WaterSystem::CustomMesh)
        .Field("InfiniteMeshQuality", &WaterSystem::InfiniteMeshQuality)
        .Field("FiniteMeshQuality", &WaterSystem::FiniteMeshQuality)
        .Field("MeshSize", &WaterSystem::MeshSize)
        .Field("RefractionMode", &WaterSystem::RefractionMode)
        .Field("SplineMeshInEditMode", &WaterSystem::SplineMeshInEditMode)
        .Field("RiverSplineNormalOffset", &WaterSystem::RiverSplineNormalOffset)
        .Field("RiverSplineVertexCountBetweenPoints", &WaterSystem::RiverSplineVertexCountBetweenPoints)
        .Field("ShowColorSettings", &WaterSystem::ShowColorSettings)
        .Field("ShowWaves", &WaterSystem::ShowWaves)
        .Field("ShowFoamSettings", &WaterSystem::ShowFoamSettings)
        .Field("ShowReflectionSettings", &WaterSystem::ShowReflectionSettings)
        .Field("ShowExpertReflectionSettings", &WaterSystem::ShowExpertReflectionSettings)
        .Field("ShowRefractionSettings", &WaterSystem::ShowRefractionSettings)
        .Field("ShowMeshSettings", &WaterSystem::ShowMeshSettings)
        .Field("_waterGUID", &WaterSystem::_waterGUID)
        .Private()
        .Field("Ins", &Ins)
        .Field("WeatherWindSpeed", &WeatherWindSpeed)
        .Field("WaterTransparent", &WaterTransparent)
        .Field("WaterTransparentPow", &WaterTransparentPow)
        .Field("WeatherSeaHeightDataName", &WeatherSeaHeightDataName)
        .Property("GetWindSpeed", &WaterSystem::GetWindSpeed)
        .Property("GetTranparent", &WaterSystem::GetTranparent)
        .Property("GetWaterTransparentPow", &WaterSystem::GetWaterTransparentPow)
        .Property("WorldSpaceBounds", &WaterSystem::WorldSpaceBounds)
        .Property("WaterGUID", &WaterSystem::WaterGUID)
        .Property("IsWaterVisible", &WaterSystem::IsWaterVisible)
        .Method("GetWaterSurfaceData", &WaterSystem::GetWaterSurfaceData, {"worldPosition", "isEmpty"})
        .Method("SyncCameraData", &WaterSystem::SyncCameraData, {"isValid", "heightY"})
        .Method("DestroyAllBakedHeightData", &WaterSystem::DestroyAllBakedHeightData);
}

} // namespace Ocq
