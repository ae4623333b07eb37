#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

/// An object on the Java side. What `id` means is the bridge's own affair.
struct JavaObject {
    std::string className;
    std::int64_t id = 0;

    bool operator==(const JavaObject&) const = default;
};

/// An argument or a result; the first alternative stands for null and for void.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string,
                               std::vector<std::int32_t>, std::vector<std::int64_t>, JavaObject>;

/// Calls into Android by name. The host installs one; every call may throw. Main thread only.
class JavaBridge {
public:
    using Arguments = std::vector<JavaValue>;

    virtual ~JavaBridge() = default;

    virtual JavaObject CurrentActivity() = 0;
    virtual JavaObject Construct(const std::string& className, const Arguments& arguments) = 0;
    virtual JavaValue GetStaticField(const std::string& className, const std::string& field) = 0;
    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const Arguments& arguments) = 0;
    virtual JavaValue Call(const JavaObject& target, const std::string& method,
                           const Arguments& arguments) = 0;

    /// Throws `NotSupportedError` when the host has installed none.
    static JavaBridge& Current();
    static void Install(std::shared_ptr<JavaBridge> bridge);
};

} // namespace Engine
