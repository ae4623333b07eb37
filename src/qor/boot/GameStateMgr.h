#pragma once

#include "qor/common/Singleton.h"

namespace Boot {

/// The stages of a launch. The game moves on from the first, and may add numbers of its own.
struct GameState {
    static constexpr int GS_Boot = 0;
    static constexpr int GS_Hotfix = 1;
    static constexpr int GS_Init = 2;
    static constexpr int GS_Playing = 3;
};

/// Keeps the present `GameState`. Main thread only.
class GameStateMgr : public Singleton<GameStateMgr> {
public:
    int CurrentGameState() const { return m_CurrentGameState; }

    /// Logs the change, if it is one.
    void SwitchState(int newState);

private:
    int m_CurrentGameState = GameState::GS_Boot;
};

} // namespace Boot
