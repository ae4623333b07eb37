/*
 * Runs a wave simulation as a chain of GPU passes, each reading what the one before wrote.
 * ComputeFFT drives it: it rebuilds textures and the initial spectrum when their settings change,
 * then advances the spectrum in time, transforms rows and columns into the displacement, draws
 * normals and optional foam, and hands the results to the materials. The textures are bound to the
 * passes once, in InitializeResources, so replacing a texture means binding it again. waterSystem
 * must be set before ComputeFFT, because the passes read their loop duration and foam fade from
 * it.
 */
#include "qor/water/waves/FFT_GPU.h"

#include "base/Error.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/graphics/Draw.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Ocq_CoreUtils.h"

#include <bit>
#include <numbers>

using namespace Engine;

namespace Ocq {
namespace {

constexpr int GroupSide = 8;

// Counts trailing zero bits, which is the logarithm only for a power of two: 256 gives 8.
// ComputeFFT rejects other sizes.
int Log2(int size) {
    return std::countr_zero(static_cast<unsigned>(size));
}

/// The first of the two kernels for a size.
int RowKernel(int size) {
    // Size 32 gives 0, 64 gives 2 and 512 gives 8, with the column kernel one higher. The shader's
    // kernels must keep this order.
    return 2 * (Log2(size) - Log2(32));
}

// Each simulation binds its own textures and values, so it works on a copy and not on the shared
// shader.
Handle<ComputeShader> CopyOfComputeShader(std::string_view name) {
    return Base::Require(BuiltInResources::Load<ComputeShader>(name), name).Copy();
}

Handle<Material> MaterialOf(std::string_view shaderName) {
    return Create<Material>(&Base::Require(Shader::Find(shaderName), shaderName));
}

// The last value allows the random writes that compute kernels need. The wave tile repeats, so its
// texture wraps.
Handle<RenderTarget> MakeComputeTarget(int size, TextureFormat format) {
    const auto target =
        Create<RenderTarget>(TextureDescription{size, size, format, {}, false, 0, false, 0, false, true});
    target->sampling.wrap = TextureWrap::Repeat;
    return target;
}

// These are drawn into by blits, not written by kernels, so they ask for mipmaps and no random
// writes.
Handle<RenderTarget> MakeSurfaceTarget(int size, int anisoLevel) {
    const auto target =
        Create<RenderTarget>(TextureDescription{size, size, TextureFormat::Rgba16F, {}, true});
    target->sampling = {TextureFilter::Trilinear, TextureWrap::Repeat, anisoLevel};
    return target;
}

void SetTextures(PropertyBlock& values, std::array<PropertyId, 3> ids,
                 const std::array<FFT_GPU::Target, 3>& targets) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        values.SetTexture(ids[i], targets[i]);
}

} // namespace

// The table covers three slots; at() throws std::out_of_range for LOD3 and LOD4. LOD0 has an empty
// foam id, which must not be used to set a texture.
const FFT_GPU::SlotIds& FFT_GPU::SlotIds::Of(LodPrefix slot) {
    // One foam property serves both slots.
    static const std::array<SlotIds, 3> slots{{
        {"Oc_DispTex", "Oc_NormTex", {}, "Oc_FFTDomainSize", "Oc_NormMipCount"},
        {"Oc_DispTex_LOD1", "Oc_NormTex_LOD1", "Oc_FoamTex_LOD2", "Oc_FFTDomainSize_LOD1",
         "Oc_NormMipCount_LOD1"},
        {"Oc_DispTex_LOD2", "Oc_NormTex_LOD2", "Oc_FoamTex_LOD2", "Oc_FFTDomainSize_LOD2",
         "Oc_NormMipCount_LOD2"},
    }};
    return slots.at(static_cast<std::size_t>(slot));
}

void FFT_GPU::ComputeFFT(LodPrefix lodPrefix, LodPrefix /*bakeLodPrefix*/, int size, int anisoLevel,
                         float domainSize, float windTurbulence, float windSpeed, float windRotation,
                         float timeOffset, std::span<const Handle<Material>> materials, bool isFoam) {
    // The lower bound also rules out negative sizes before the cast. The later steps rely on a
    // power of two for the kernel index, the butterfly table and the group counts.
    if (size < 32 || size > 512 || !std::has_single_bit(static_cast<unsigned>(size)))
        throw Base::OutOfRangeError("size");
    // Written as a negation so that NaN is rejected as well.
    if (!(domainSize > 0))
        throw Base::OutOfRangeError("domainSize");
    lodName = "LOD" + std::to_string(static_cast<int>(lodPrefix)) + "_";
    // The first test shields the others from null textures. Foam asked for later forces a rebuild,
    // but turning it off keeps its textures.
    if (!isInitialized || DisplaceTexture->Width() != size ||
        NormalTexture->sampling.anisotropy != anisoLevel || (isFoam && !FoamTexture1))
        InitializeResources(size, anisoLevel, isFoam);

    if (std::abs(m_SpectrumWind.turbulence - windTurbulence) > 0.001f ||
        std::abs(m_SpectrumWind.speed - windSpeed) > 0.01f ||
        std::abs(m_SpectrumWind.rotation - windRotation) > 0.01f)
        InitializeSpectrum(size, domainSize, {windTurbulence, windSpeed, windRotation});
    UpdateSpectrum(size, timeOffset);
    DispatchFFT(size);
    RenderNormals(size, domainSize, windSpeed);
    // Foam comes after the normals because its material reads NormalTexture.
    if (isFoam)
        RenderFoam();

    for (const Handle<Material>& material : materials)
        if (material)
            UpdateMaterialParameters(lodPrefix, size, domainSize, *material);
}

void FFT_GPU::Release() {
    Oc_Extensions::SafeDestroy(spectrumShader, shaderFFT, texButterfly, normalComputeMaterial,
                               foamComputeMaterial, DisplaceTexture, NormalTexture, FoamTexture1,
                               FoamTexture2, spectrumInitRenderTexture);
    for (std::size_t i = 0; i < m_Spectra.size(); ++i)
        Oc_Extensions::SafeDestroy(m_Spectra[i], m_RowResults[i]);
    isInitialized = false;
    // Back to -1, so that the next ComputeFFT sees a change, for example 1 against a turbulence of
    // 0, and fills the new spectrum texture.
    m_SpectrumWind = {};
}

Handle<Texture> FFT_GPU::CreateButterflyTable(int size) {
    std::vector<Color> texels;
    // One row per stage, with span doubling from 1: size 32 gives 5 rows, matching Log2(size)
    // below.
    for (int span = 1; span < size; span *= 2) {
        // The second half of each group lies half a turn further, which negates it.
        for (int column = 0; column < size; ++column) {
            // With span 2, column 1 gives a quarter turn, stored as (0, -1), and column 3 gives
            // three quarters, stored as (0, 1).
            const double angle = std::numbers::pi * (column % (2 * span)) / span;
            texels.push_back(
                {static_cast<float>(std::cos(angle)), static_cast<float>(-std::sin(angle)), 0, 1});
        }
    }
    const Handle<Texture> table = Create<Texture>(size, Log2(size), TextureFormat::Rgba32F);
    table->SetPixels(texels);
    return table;
}

void FFT_GPU::InitializeResources(int size, int anisoLevel, bool isFoam) {
    Release();
    spectrumShader = CopyOfComputeShader("Common/FFT/Spectrum_GPU");
    shaderFFT = CopyOfComputeShader("Common/FFT/ComputeFFT_GPU");
    kernelSpectrumInit = spectrumShader->FindKernel("SpectrumInitalize");
    kernelSpectrumUpdate = spectrumShader->FindKernel("SpectrumUpdate");
    normalComputeMaterial = MaterialOf("Pelagord/Water/ComputeNormal");
    foamComputeMaterial = MaterialOf("Pelagord/Water/ComputeFoam");

    texButterfly = CreateButterflyTable(size);
    spectrumInitRenderTexture = MakeComputeTarget(size, TextureFormat::Rgba32F);
    // A complex value takes two channels of four: phones need not write images of two channels.
    for (std::size_t i = 0; i < m_Spectra.size(); ++i) {
        m_Spectra[i] = MakeComputeTarget(size, TextureFormat::Rgba32F);
        m_RowResults[i] = MakeComputeTarget(size, TextureFormat::Rgba32F);
    }
    DisplaceTexture = MakeComputeTarget(size, TextureFormat::Rgba32F);
    NormalTexture = MakeSurfaceTarget(size, anisoLevel);
    if (isFoam) {
        FoamTexture1 = MakeSurfaceTarget(size, anisoLevel);
        FoamTexture2 = MakeSurfaceTarget(size, anisoLevel);
        // The first foam pass reads this texture as the previous foam, so it must start out empty.
        Ocq_CoreUtils::ClearRenderTexture(FoamTexture2, ClearFlag::Color, Colors::Clear);
    }

    // The initial spectrum is written by one kernel and read by the other, so it is bound to both
    // under different names.
    spectrumShader->KernelValues(kernelSpectrumInit).SetTexture("resultInit", spectrumInitRenderTexture);
    PropertyBlock& update = spectrumShader->KernelValues(kernelSpectrumUpdate);
    update.SetTexture("init0", spectrumInitRenderTexture);
    SetTextures(update, {"resultHeight", "resultDisplaceX", "resultDisplaceZ"}, m_Spectra);

    shaderFFT->Values().SetTexture("inputButterfly", texButterfly);
    PropertyBlock& rows = shaderFFT->KernelValues(RowKernel(size));
    SetTextures(rows, {"inputH", "inputX", "inputZ"}, m_Spectra);
    SetTextures(rows, {"output1", "output2", "output3"}, m_RowResults);
    // The column pass takes the three row results and merges them into the single displacement
    // texture.
    PropertyBlock& columns = shaderFFT->KernelValues(RowKernel(size) + 1);
    SetTextures(columns, {"inputH", "inputX", "inputZ"}, m_RowResults);
    columns.SetTexture("output", DisplaceTexture);

    normalComputeMaterial->SetTexture("_DispTex", DisplaceTexture);
    foamComputeMaterial->SetTexture("_Displacement", DisplaceTexture);
    foamComputeMaterial->SetTexture("_FoamTexture", FoamTexture2);
    foamComputeMaterial->SetTexture("_Bump", NormalTexture);
    // Set last: if a shader is missing and an exception leaves this method, the next ComputeFFT
    // starts the setup again.
    isInitialized = true;
}

void FFT_GPU::InitializeSpectrum(int size, float domainSize, Wind wind) {
    ShaderValues& values = spectrumShader->Values();
    values.SetInt("size", size);
    values.SetFloat("domainSize", domainSize);
    values.SetFloats("turbulence", {wind.turbulence});
    values.SetFloat("windSpeed", wind.speed);
    values.SetFloat("windRotation", wind.rotation);
    // Valid sizes are multiples of 32, so the division leaves no rest: 256 takes 32 groups each
    // way.
    spectrumShader->Dispatch(kernelSpectrumInit, {size / GroupSide, size / GroupSide, 1});
    m_SpectrumWind = wind;
}

void FFT_GPU::UpdateSpectrum(int size, float time) {
    static const PropertyId loopDurationId("loopDuration"), timeId("time");
    // Set on every update, so a changed LoopDuration takes effect without a rebuild.
    spectrumShader->Values().SetFloat(loopDurationId, waterSystem->LoopDuration);
    spectrumShader->Values().SetFloat(timeId, time);
    spectrumShader->Dispatch(kernelSpectrumUpdate, {size / GroupSide, size / GroupSide, 1});
}

void FFT_GPU::DispatchFFT(int size) {
    // One group handles a whole line, so 256 rows take 256 groups, and then the columns as many.
    // The column pass reads the row results and has to come second.
    shaderFFT->Dispatch(RowKernel(size), {1, size, 1});
    shaderFFT->Dispatch(RowKernel(size) + 1, {size, 1, 1});
}

void FFT_GPU::RenderNormals(int size, float domainSize, float windSpeed) {
    static const PropertyId sizeLogId("_SizeLog"), windSpeedId("_WindSpeed");
    // The material belongs to this simulation alone, so it uses the first slot's property
    // whichever slot is being computed.
    normalComputeMaterial->SetFloat(SlotIds::Of(LodPrefix::LOD0).domainSize, domainSize);
    // Size 32 gives 1 and 512 gives 5.
    normalComputeMaterial->SetFloat(sizeLogId, Log2(size) - 4);
    normalComputeMaterial->SetFloat(windSpeedId, windSpeed);
    Draw::Blit(nullptr, NormalTexture, *normalComputeMaterial);
}

void FFT_GPU::RenderFoam() {
    static const PropertyId fadeId("_Fade");
    foamComputeMaterial->SetFloat(fadeId, waterSystem->FoamFade);
    Draw::Blit(nullptr, FoamTexture1, *foamComputeMaterial);
    // The foam material reads FoamTexture2 while drawing into FoamTexture1, because a pass should
    // not sample its own target. The copy carries this foam into the next call.
    Draw::Copy(FoamTexture1, FoamTexture2);
}

void FFT_GPU::UpdateMaterialParameters(LodPrefix lodPrefix, int size, float domainSize,
                                       Material& material) const {
    static const PropertyId normalLodId("Oc_NormalLod");
    // LOD3 and LOD4 have no properties, so they are skipped before Of could throw.
    if (lodPrefix < LodPrefix::LOD0 || lodPrefix > LodPrefix::LOD2)
        return;
    const SlotIds& ids = SlotIds::Of(lodPrefix);
    material.SetTexture(ids.displacement, DisplaceTexture);
    material.SetTexture(ids.normal, NormalTexture);
    material.SetFloat(ids.domainSize, domainSize);
    material.SetFloat(ids.mipCount, Log2(size));
    // The first slot gets a normal level in place of foam. The others set the foam texture even
    // when it is null, and since they share one property, a material used for both keeps what the
    // later call set.
    if (lodPrefix == LodPrefix::LOD0)
        material.SetFloat(normalLodId, Log2(size) - 4);
    else
        material.SetTexture(ids.foam, FoamTexture1);
}

} // namespace Ocq
