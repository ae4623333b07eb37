/*
 * Stores the new state and compares the old one to log real changes only.
 */
#include "qor/boot/GameStateMgr.h"

#include "qor/common/D.h"

namespace Boot {

void GameStateMgr::SwitchState(int newState) {
    if (std::exchange(m_CurrentGameState, newState) != newState)
        QOR_LOG(Qor::D::cGlobal, "GameState Switched to {0}", newState);
}

} // namespace Boot
