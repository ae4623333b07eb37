/*
 * Tells an Android build on a PC from one on a phone by looking for either of two system features,
 * and keeps the first answer for the life of the process.
 */
#include "qor/input/InputUtils.h"

#include "engine/core/Application.h"

namespace QorInput {

bool InputUtils::IsGooglePC() {
    const Engine::HostFacts& facts = Engine::Application::Facts();
    if (facts.platform != Engine::Platform::Android)
        return false;
    static const bool isPc =
        facts.systemFeatures.contains("com.google.android.play.feature.HPE_EXPERIENCE") ||
        facts.systemFeatures.contains("org.chromium.arc");
    return isPc;
}

} // namespace QorInput
