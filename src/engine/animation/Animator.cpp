/*
 * Moves each layer's playheads through the controller's states and answers questions about them.
 * Time arrives from `OnUpdate` or `OnFixedUpdate`, or from a caller, and `Advance` spends it: it
 * moves the playheads, then either looks for a transition or carries the running fade on.
 * Transitions, `Play` and `CrossFade` all change state through `LayerState::Enter`. `Rebind` fills
 * the parameters and layers from the bound controller; before that there are none, and the queries
 * give empty answers.
 */
#include "engine/animation/Animator.h"

#include "base/SaturatingCast.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Engine {

void Animator::set_runtimeAnimatorController(Handle<AnimationController> controller) {
    if (controller)
        controller->Validate();
    // The old layers may point into a controller that this line frees. `Rebind` clears them below
    // without reading them.
    m_Bound =
        controller ? std::static_pointer_cast<AnimationController>(controller->shared_from_this()) : nullptr;
    m_Controller = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    m_Values.clear();
    m_Layers.clear();
    if (!m_Bound)
        return;
    for (const AnimationController::Parameter& parameter : m_Bound->parameters)
        m_Values.push_back({NameHash(parameter.name), parameter.kind, parameter.initial});
    // `front()` relies on `Validate` having refused a layer without states.
    for (const AnimationController::Layer& layer : m_Bound->layers)
        m_Layers.push_back({&layer, layer.weight, {&layer.states.front()}, {}, {}});
}

void Animator::OnUpdate() {
    if (m_UpdateMode != AnimationTiming::FixedStep)
        Advance(m_UpdateMode == AnimationTiming::Unscaled ? Clock::UnscaledDeltaTime() : Clock::DeltaTime());
}

void Animator::OnFixedUpdate() {
    if (m_UpdateMode == AnimationTiming::FixedStep)
        Advance(Clock::FixedDeltaTime());
}

void Animator::OnDisable() {
    // A component that is only switched off keeps its state, for callers that advance it themselves.
    if (!m_KeepStateOnDisable && IsEnabled())
        Rebind();
}

void Animator::Advance(float seconds) {
    seconds *= m_Speed;
    for (LayerState& layer : m_Layers) {
        // Each playhead counts in lengths of its own clip: half a second adds 0.25 in a clip of
        // two seconds.
        for (Playhead* playhead : {&layer.current, &layer.next})
            if (playhead->state)
                playhead->time += seconds / ClipOf(*playhead->state).length;
        // Transitions wait until a fade is over. `Enter` sets `next` only with a positive
        // duration, so the division has a divisor. Steps of 0.1 s in a fade of 0.25 s add 0.4
        // each, and the third ends it; `next` then becomes `current` and keeps its time. The
        // absolute value lets a fade finish when the speed is negative.
        if (!layer.next.state)
            TakeTransition(layer);
        else if (layer.fade.normalizedTime += std::abs(seconds) / layer.fade.duration;
                 layer.fade.normalizedTime >= 1)
            layer.Enter(layer.next, 0);
    }
}

void Animator::TakeTransition(LayerState& layer) {
    // The first open transition in list order wins, at most one a step. One without conditions is
    // open as soon as its exit time allows.
    for (const AnimationController::Transition& transition : layer.current.state->transitions) {
        if ((transition.exitTime > 0 && layer.current.time < transition.exitTime) ||
            !std::ranges::all_of(transition.conditions,
                                 [&](const auto& condition) { return Holds(condition); }))
            continue;
        // Triggers are spent only once all conditions hold, so a transition that fails leaves them
        // for another. Parameters of other kinds are not touched.
        for (const AnimationController::Condition& condition : transition.conditions)
            ResetTrigger(condition.parameter);
        if (const State* state = layer.Find(NameHash(transition.to)))
            layer.Enter({state}, transition.fadeSeconds);
        return;
    }
}

bool Animator::Holds(const AnimationController::Condition& condition) const {
    const auto value = std::ranges::find(m_Values, NameHash(condition.parameter), &Value::id);
    // An unknown parameter fails every test, `IsClear` included.
    if (value == m_Values.end())
        return false;
    // Compared as `float`, the type of the threshold, so that a parameter set to 0.1f equals a
    // threshold of 0.1f.
    const auto number = static_cast<float>(value->number);
    switch (condition.test) {
        using enum AnimationController::Test;
    case IsSet: return number != 0;
    case IsClear: return number == 0;
    case Greater: return number > condition.threshold;
    case Less: return number < condition.threshold;
    case Equal: return number == condition.threshold;
    case NotEqual: return number != condition.threshold;
    }
    // Reached only when `test` holds a number that is no enumerator.
    return false;
}

const Animator::State* Animator::LayerState::Find(int hash) const {
    // The empty layer that `LayerAt` hands out has no `layer`.
    if (layer)
        for (const State& state : layer->states)
            if (NameHash(state.name) == hash || NameHash(layer->name + "." + state.name) == hash)
                return &state;
    return nullptr;
}

// `playhead` is a copy because `Advance` passes `next` itself, which the first line clears. A fade
// already running is dropped, and a new one starts from `current`.
void Animator::LayerState::Enter(Playhead playhead, float fadeSeconds) {
    next = {};
    fade = {std::max(0.0f, fadeSeconds)};
    (fadeSeconds > 0 ? next : current) = playhead;
}

const Animator::LayerState& Animator::LayerAt(int index) const {
    // One shared empty layer answers for every bad index, which spares the getters their own
    // checks.
    static const LayerState none;
    return index >= 0 && index < layerCount() ? m_Layers[index] : none;
}

std::pair<Animator::LayerState*, const Animator::State*> Animator::Locate(int state, int layerIndex) {
    // With `AnyLayer` the first layer that has the state wins. A bad layer index matches no round
    // and ends in the warning.
    for (int i = 0; i < layerCount(); ++i)
        if (const State* found = m_Layers[i].Find(state);
            found && (layerIndex == AnyLayer || layerIndex == i))
            return {&m_Layers[i], found};
    Log::Write(LogLevel::Warning, "The animator has no state " + std::to_string(state) + ".", this);
    return {};
}

void Animator::Play(int state, int layerIndex, float normalizedTime) {
    if (const auto [layer, found] = Locate(state, layerIndex); found)
        layer->Enter({found, normalizedTime}, 0);
}

void Animator::PlayInFixedTime(int state, int layerIndex, float seconds) {
    // One second into a clip of four enters at 0.25.
    if (const auto [layer, found] = Locate(state, layerIndex); found)
        layer->Enter({found, seconds / ClipOf(*found).length}, 0);
}

void Animator::CrossFade(int state, float normalizedDuration, int layerIndex) {
    // The other way round: 0.25 of a clip of two seconds fades for half a second. Zero or less
    // cuts at once.
    if (const auto [layer, found] = Locate(state, layerIndex); found)
        layer->Enter({found}, normalizedDuration * ClipOf(*found).length);
}

bool Animator::HasState(int layerIndex, int stateID) const {
    return LayerAt(layerIndex).Find(stateID) != nullptr;
}

double Animator::Read(int id, Kind kind) const {
    const auto value = std::ranges::find(m_Values, id, &Value::id);
    // The kind must match; nothing is converted, so an `Int` read as a `Float` gives zero.
    return value != m_Values.end() && value->kind == kind ? value->number : 0;
}

void Animator::Write(int id, Kind kind, double number) {
    if (const auto value = std::ranges::find(m_Values, id, &Value::id);
        value != m_Values.end() && value->kind == kind)
        value->number = number;
}

bool Animator::GetBool(int id) const {
    return Read(id, Kind::Bool) != 0 || Read(id, Kind::Trigger) != 0;
}

int Animator::GetInteger(int id) const {
    // An initial value is a `double` and may lie outside `int`, where a plain cast is undefined.
    return Base::SaturatingCast<int>(Read(id, Kind::Int));
}

float Animator::GetFloat(int id) const {
    return static_cast<float>(Read(id, Kind::Float));
}

void Animator::SetBool(int id, bool value) {
    Write(id, Kind::Bool, value);
}

void Animator::SetInteger(int id, int value) {
    Write(id, Kind::Int, value);
}

void Animator::SetFloat(int id, float value) {
    Write(id, Kind::Float, value);
}

// Exponential, so that the result does not depend on how the time is cut into steps.
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    // The exponential is the share of the gap that stays. With both times 1 it is 0.37, so a move
    // from 0 to 10 reaches about 6.3; two steps of 0.5 end in the same place.
    SetFloat(id, dampTime > 0 ? std::lerp(value, GetFloat(id), std::exp(-deltaTime / dampTime)) : value);
}

void Animator::SetTrigger(int id) {
    Write(id, Kind::Trigger, 1);
}

void Animator::ResetTrigger(int id) {
    Write(id, Kind::Trigger, 0);
}

StateStatus Animator::StatusOf(const LayerState& layer, Playhead playhead) const {
    if (!playhead.state)
        return {};
    const std::string& name = playhead.state->name;
    const AnimationController::Clip& clip = ClipOf(*playhead.state);
    return {NameHash(name), NameHash(layer.layer->name + "." + name), playhead.time, clip.length, clip.loop};
}

FadeStatus Animator::GetAnimatorTransitionInfo(int layerIndex) const {
    return LayerAt(layerIndex).fade;
}

StateStatus Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    return StatusOf(LayerAt(layerIndex), LayerAt(layerIndex).current);
}

StateStatus Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    return StatusOf(LayerAt(layerIndex), LayerAt(layerIndex).next);
}

std::vector<WeightedClip> Animator::GetCurrentAnimatorClipInfo(int layerIndex) const {
    // The two clip lists share the fade: at 0.4 this clip has 0.6 and the next one 0.4. Outside a
    // fade this one has 1.
    if (const LayerState& layer = LayerAt(layerIndex); layer.current.state)
        return {{ClipOf(*layer.current.state).name, 1 - layer.fade.normalizedTime}};
    return {};
}

std::vector<WeightedClip> Animator::GetNextAnimatorClipInfo(int layerIndex) const {
    if (const LayerState& layer = LayerAt(layerIndex); layer.next.state)
        return {{ClipOf(*layer.next.state).name, layer.fade.normalizedTime}};
    return {};
}

StateBehaviours Animator::GetBehaviours(int fullPathHash, int layerIndex) const {
    const State* state = LayerAt(layerIndex).Find(fullPathHash);
    return state ? state->behaviours : StateBehaviours();
}

StateBehaviours Animator::GetAllBehaviours() const {
    StateBehaviours all;
    // In layer order, then state order; a behaviour attached to two states appears twice.
    for (const LayerState& layer : m_Layers)
        for (const State& state : layer.layer->states)
            all.insert(all.end(), state.behaviours.begin(), state.behaviours.end());
    return all;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i)
        if (m_Layers[i].layer->name == layerName)
            return i;
    return -1;
}

std::string Animator::GetLayerName(int layerIndex) const {
    const AnimationController::Layer* layer = LayerAt(layerIndex).layer;
    return layer ? layer->name : std::string();
}

float Animator::GetLayerWeight(int layerIndex) const {
    return LayerAt(layerIndex).weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    // Tests the index through `LayerAt` but writes through `m_Layers`, as the shared empty layer
    // must stay empty.
    if (LayerAt(layerIndex).layer)
        m_Layers[layerIndex].weight = weight;
}

} // namespace Engine
