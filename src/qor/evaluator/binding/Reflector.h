#pragma once

#include "base/reflection/Assembly.h"
#include "base/reflection/Type.h"

namespace Torsk {

/// How the evaluator finds named types and members. Install your own, say to hide some, with
/// `Context::RegisterReflector`. What is not found is null.
class IReflector {
public:
    virtual ~IReflector() = default;

    virtual const Base::Type* GetType(const Base::Assembly& assembly, std::string_view name) = 0;
    virtual const Base::Field* GetField(const Base::Type& type, std::string_view name,
                                        Base::BindingFlags flags) = 0;
    virtual const Base::Property* GetProperty(const Base::Type& type, std::string_view name,
                                              Base::BindingFlags flags) = 0;
    /// The order decides between overloads.
    virtual std::vector<const Base::Method*> GetMethods(const Base::Type& type, std::string_view name,
                                                        Base::BindingFlags flags) = 0;
};

/// Answers with everything that is registered.
class DefaultReflector final : public IReflector {
public:
    const Base::Type* GetType(const Base::Assembly& assembly, std::string_view name) override;
    const Base::Field* GetField(const Base::Type& type, std::string_view name,
                                Base::BindingFlags flags) override;
    const Base::Property* GetProperty(const Base::Type& type, std::string_view name,
                                      Base::BindingFlags flags) override;
    std::vector<const Base::Method*> GetMethods(const Base::Type& type, std::string_view name,
                                                Base::BindingFlags flags) override;
};

/// The one reflector of the process. It has no lock: replace it before evaluations start.
class Reflector {
public:
    static IReflector& Instance();
    static void SetInstance(std::shared_ptr<IReflector> reflector);

    static const Base::Type* GetType(const Base::Assembly& assembly, std::string_view name) {
        return Instance().GetType(assembly, name);
    }
    static const Base::Field* GetField(const Base::Type& type, std::string_view name,
                                       Base::BindingFlags flags) {
        return Instance().GetField(type, name, flags);
    }
    static const Base::Property* GetProperty(const Base::Type& type, std::string_view name,
                                             Base::BindingFlags flags) {
        return Instance().GetProperty(type, name, flags);
    }
    static auto GetMethods(const Base::Type& type, std::string_view name, Base::BindingFlags flags) {
        return Instance().GetMethods(type, name, flags);
    }
};

} // namespace Torsk
