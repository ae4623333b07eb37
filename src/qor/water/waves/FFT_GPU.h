#pragma once

#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/scene/Component.h"

namespace Ocq {

class WaterSystem;

/// Simulates one tile of waves on the GPU: a spectrum, its inverse FFT, then normals and foam. A
/// `WaterSystem` makes and drives one for each wave slot. It owns its textures, until `Release` or until it
/// is disabled.
class FFT_GPU final : public Engine::Component {
public:
    enum class SizeSetting : std::int32_t {
        Size_32 = 32,
        Size_64 = 64,
        Size_128 = 128,
        Size_256 = 256,
        Size_512 = 512
    };
    enum class TextureType : std::int32_t { Displacement, Normal, Foam, NormalFoam };
    enum class LodPrefix : std::int32_t { LOD0, LOD1, LOD2, LOD3, LOD4 };

    using Target = Engine::Handle<Engine::RenderTarget>;

    /// The properties through which materials get the textures of one slot.
    struct SlotIds {
        Engine::PropertyId displacement, normal, foam, domainSize, mipCount;

        /// For `LOD0` to `LOD2`.
        static const SlotIds& Of(LodPrefix slot);
    };

    /// Where the baked sequences are.
    static constexpr std::string_view recordPath = "Assets/Q7/Res/WaterSystem/FFTTexture";

    Engine::Handle<WaterSystem> waterSystem;
    Target DisplaceTexture; ///< Metres along x, y and z.
    Target NormalTexture;   ///< The normal, and in alpha how far the surface folds.
    Target FoamTexture1;    ///< The normal, and in alpha the foam; null without foam.
    Target FoamTexture2;
    std::string lodName;

    /// `windRotation` is in radians. Throws when `size` is none of `SizeSetting`'s, or a shader is missing.
    void ComputeFFT(LodPrefix lodPrefix, LodPrefix bakeLodPrefix, int size, int anisoLevel, float domainSize,
                    float windTurbulence, float windSpeed, float windRotation, float timeOffset,
                    std::span<const Engine::Handle<Engine::Material>> materials, bool isFoam);

    void Release();

    /// The twiddle factors of each stage, a row for each.
    static Engine::Handle<Engine::Texture> CreateButterflyTable(int size);

private:
    struct Wind {
        float turbulence = -1;
        float speed = -1;
        float rotation = -1;
    };

    void OnDisable() override { Release(); }

    void InitializeResources(int size, int anisoLevel, bool isFoam);
    void InitializeSpectrum(int size, float domainSize, Wind wind);
    void UpdateSpectrum(int size, float time);
    void DispatchFFT(int size);
    void RenderNormals(int size, float domainSize, float windSpeed);
    void RenderFoam();
    void UpdateMaterialParameters(LodPrefix lodPrefix, int size, float domainSize,
                                  Engine::Material& material) const;

    Target spectrumInitRenderTexture;
    std::array<Target, 3> m_Spectra; // Height, x and z.
    std::array<Target, 3> m_RowResults;
    Engine::Handle<Engine::Material> normalComputeMaterial;
    Engine::Handle<Engine::Material> foamComputeMaterial;
    Engine::Handle<Engine::ComputeShader> spectrumShader;
    Engine::Handle<Engine::ComputeShader> shaderFFT;
    Engine::Handle<Engine::Texture> texButterfly;
    Wind m_SpectrumWind;
    int kernelSpectrumInit = 0;
    int kernelSpectrumUpdate = 0;
    bool isInitialized = false;
};

} // namespace Ocq
