#pragma once

namespace Base {

/// For a class whose stored fields only mirror its real state. Cloning calls both hooks too.
class ISerializationHooks {
public:
    virtual void OnBeforeSave() {}
    virtual void OnAfterLoad() {}

protected:
    ~ISerializationHooks() = default;
};

} // namespace Base
