#pragma once

namespace Qor {

/// The adapter of a third party's kit; see `SDKManager`. Derive from the `ISDKEvent`s that it wants as well.
class SDKBase {
public:
    virtual ~SDKBase() = default;
    virtual void Update() {}

protected:
    SDKBase() = default;
};

class ISDKEvent {
public:
    virtual ~ISDKEvent() = default;
};

class IApplicationFocus : public virtual ISDKEvent {
public:
    virtual void OnApplicationFocus(bool isFocus) = 0;
};

class IApplicationPause : public virtual ISDKEvent {
public:
    virtual void OnApplicationPause(bool isPause) = 0;
};

} // namespace Qor
