/*
 * Keeps the enabled suns and skies in lists and turns the first of each into global shader values.
 * Colours are made linear on the way, so all sums and products here are of linear light.
 */
#include "engine/graphics/Lighting.h"

#include "engine/graphics/Enabled.h"
#include "engine/graphics/PropertyBlock.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

Vec3 Linear(Color color) {
    // Negative parts are cut off first, since a power of 2.2 is undefined for them. Alpha is
    // dropped; 0.5 becomes about 0.218.
    return glm::pow(glm::max(Vec3(color.ToVector()), 0.0f), Vec3(2.2f));
}

} // namespace

Handle<Sun> Sun::Current() {
    return Enabled<Sun>().empty() ? nullptr : Enabled<Sun>().front();
}

void Sun::OnEnable() {
    Enabled<Sun>().push_back(this);
}

void Sun::OnDisable() {
    std::erase(Enabled<Sun>(), this);
}

SkyColors Sky::Current() {
    return Enabled<Sky>().empty() ? SkyColors{} : Enabled<Sky>().front()->colors;
}

void Sky::OnEnable() {
    Enabled<Sky>().push_back(this);
}

void Sky::OnDisable() {
    std::erase(Enabled<Sky>(), this);
}

LightProbe SampleLightProbe(Vec3 /*position*/) {
    const SkyColors sky = Sky::Current();
    const Vec3 above = (Linear(sky.zenith) + Linear(sky.horizon)) / 2.0f;
    const Vec3 below = Linear(sky.ground);
    // The second coefficient is multiplied by the normal's y: facing up gives the sum, which is
    // `above`, facing down the difference, which is `below`, and sideways their mean.
    return {(above + below) / 2.0f, (above - below) / 2.0f};
}

void UploadLighting() {
    static const PropertyId direction("u_SunDirection"), color("u_SunColor"), zenith("u_SkyZenith"),
        horizon("u_SkyHorizon"), clouds("u_Clouds"), ambient("u_Ambient"), ambientUp("u_AmbientUp");
    ShaderValues& globals = ShaderGlobals();
    const Handle<Sun> sun = Sun::Current();
    // Points towards the sun, against its light.
    globals.SetVector(direction, sun ? -sun->GetTransform().Forward() : Axis::Up);
    globals.SetVector(color, sun ? Linear(sun->color) * sun->intensity : Vec3(0));

    const SkyColors sky = Sky::Current();
    globals.SetVector(zenith, Linear(sky.zenith));
    globals.SetVector(horizon, Linear(sky.horizon));
    globals.SetFloat(clouds, sky.clouds);
    const LightProbe probe = SampleLightProbe({});
    globals.SetVector(ambient, probe[0]);
    globals.SetVector(ambientUp, probe[1]);
}

} // namespace Engine
