#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Light that shines along its object's Z axis from infinitely far. The first enabled one lights the scene.
class Sun final : public Component {
public:
    Color color{1, 0.96f, 0.88f};
    float intensity = 1.6f;
    bool castsShadows = true;
    float shadowDistance = 60; ///< How far ahead of the camera shadows reach.

    /// Null when there is none.
    static Handle<Sun> Current();

private:
    void OnEnable() override;
    void OnDisable() override;
};

struct SkyColors {
    Color zenith{0.25f, 0.47f, 0.82f};
    Color horizon{0.76f, 0.85f, 0.94f};
    Color ground{0.36f, 0.38f, 0.40f}; ///< Lights things from below; never seen itself.
    float clouds = 0.45f;              ///< The covered share of the sky, 0 to 1.
};

/// The backdrop and the ambient light. The first enabled one counts; without any, the default colours do.
class Sky final : public Component {
public:
    SkyColors colors;

    static SkyColors Current();

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Ambient light as second-order spherical harmonics, in linear colour. The light on a surface with the
/// normal n is the sum of the coefficients times 1, y, z, x, xy, yz, 3zz - 1, xz and xx - yy.
using LightProbe = std::array<Vec3, 9>;

/// The sky is the only source, so the light is the same everywhere.
LightProbe SampleLightProbe(Vec3 position);

/// Gives the sun and the sky to the shaders' global values; see Lighting.glsl.
void UploadLighting();

} // namespace Engine
