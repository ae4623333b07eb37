#pragma once

namespace QorInput {

class InputUtils {
public:
    /// Whether this is the Android build on a PC or a laptop. The device is asked once. Main thread only.
    static bool IsGooglePC();
    static bool IsPC() { return IsGooglePC(); }
};

} // namespace QorInput
