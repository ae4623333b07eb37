#pragma once

#include "base/LineAligned.h"
#include "qor/vertexanimation/CustomAnimStateTransition.h"

namespace VertexAnimation {

class CustomAnimationStateMachine;

/// One state of a machine, which owns it: where its clip stands, and which events this pass has fired.
///
/// A crowd's playing states are each read every frame, so what a step reads fits one cache line, when the
/// state starts one: keep them in `CustomAnimationStates`.
class alignas(Base::CacheLine) CustomAnimationState {
public:
    /// The records must outlive it.
    CustomAnimationState(int id, const AnimationStateInfo& state, const AnimationInfo& clip, int clipIndex,
                         std::vector<const MaterialInfo*> materials);

    /// Links the transitions, once all states exist.
    void PostInit(CustomAnimationStateMachine& stateMachine);

    /// Moves to the clock's reading in a clip that runs from `start` to `end`, and fires the events on the
    /// way. Transitions are only looked at near the clip's end. Returns the state to go to, or null.
    CustomAnimationState* Update(float animTime, float start, float end,
                                 const CustomAnimationStateMachine& stateMachine);
    CustomAnimationState* CheckTransition(Parameters parameters) const;
    void Reset(float startTime);

    int GetFrame(float time) const;
    float GetNormalizedCurrentTime() const;

    /// With the clip spread over all its frames.
    float currentFrame() const { return static_cast<float>(mCurrentFrame); }
    /// With the clip spread over the intervals between its frames.
    float currentFrameFlaot() const { return mCurrentFrameFloat; }
    const AnimationInfo& animInfo() const { return *mAnimInfo; }
    const AnimationStateInfo& animStateInfo() const { return *mAnimStateInfo; }
    int id() const { return mID; }
    int clipIndex() const { return mClipIndex; }

private:
    /// One mark per event: those of the first 64 in a word of the state, beside what a step reads, and the
    /// others apart.
    class EventMarks {
    public:
        explicit EventMarks(std::size_t count) : m_More(count > Near ? count - Near : 0) {}

        bool IsSet(std::size_t event) const {
            return event < Near ? (m_Near >> event & 1) != 0 : m_More[event - Near];
        }
        void Set(std::size_t event) {
            if (event < Near)
                m_Near |= std::uint64_t{1} << event;
            else
                m_More[event - Near] = true;
        }
        void Clear() {
            m_Near = 0;
            std::fill(m_More.begin(), m_More.end(), false);
        }

    private:
        static constexpr std::size_t Near = 64;

        std::uint64_t m_Near = 0;
        std::vector<bool> m_More;
    };

    /// False when a callback has switched states, which ends the step.
    bool FireEvents(float until, const CustomAnimationStateMachine& stateMachine);
    CustomAnimationState* FindDestination(float normalizedTime, Parameters parameters) const;
    void BeginPass(float pass);

    // What a step reads comes first, up to the marks' word.
    const AnimationInfo* mAnimInfo;
    const AnimationStateInfo* mAnimStateInfo;
    float mCurrentTime = 0;
    int mCurrentFrame = 0;
    float mCurrentFrameFloat = 0;
    float mTimeStep;
    float mPass = 0; // Whole clip lengths since the start.
    std::uint32_t mResetCount = 0;
    bool mPassWasChecked = false;
    int mID;
    EventMarks mTriggeredEvents;
    int mClipIndex;
    std::vector<CustomAnimStateTransition> mTransitions;

public:
    /// By the renderer's position in the player's list.
    std::vector<const MaterialInfo*> materialInfos;
};

using CustomAnimationStates =
    std::vector<CustomAnimationState, Base::LineAlignedAllocator<CustomAnimationState>>;

} // namespace VertexAnimation
