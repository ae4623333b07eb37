/*
 * Clones the template and calls the handler, setting the done flag last, so waiters resume only
 * after the handler.
 */
#include "qor/resources/asset/InstantiateTask.h"

#include "base/ScopeExit.h"
#include "engine/scene/ObjectTemplate.h"

namespace Qor {

void InstantiateTask::Finish() {
    const Base::ScopeExit done([this] { m_IsDone = true; });
    if (m_Target)
        m_Result = Engine::Clone(m_Target);
    if (m_Handler)
        m_Handler(m_Result);
}

} // namespace Qor
