#pragma once

#include "base/reflection/Attribute.h"
#include "qor/devtools/console/DebugConsoleItemAttribute.h"

#include <optional>
#include <string>

namespace Base {
class Type;
}

namespace Qor::Gm::Runtime {

/// The attributes that put members of a type into the GM menu. Every path attribute also makes its method a
/// console command. Attach them in the type's registration:
///
///     assembly.Class<Cheats>("Game.Cheats").Constructor<>()
///         .Method("AddGold", &Cheats::AddGold).With<GmButtonAttribute>("Debug/Gold", "amount")
///         .Property("Fog", &Cheats::Fog, &Cheats::SetFog).With<GmToggleAttribute>("Debug/Fog", 1.0f)
///         .Method("Frame", &Cheats::Frame).With<GmKeyInfoAttribute>(0.5f);
///     assembly.AddAttribute(std::make_shared<GmRegisterAssemblyAttribute>(TypeOf<Cheats>()));
class GmAttributeBase : public DebugConosle::DebugConsoleItemAttribute {
public:
    /// '/'-separated.
    const std::string& Path() const { return m_Path; }

protected:
    explicit GmAttributeBase(std::string path)
        : DebugConsoleItemAttribute(std::nullopt, false, false), m_Path(std::move(path)) {}

private:
    std::string m_Path;
};

/// On a public instance method: a command, with a form of text fields for its parameters.
class GmButtonAttribute final : public GmAttributeBase {
public:
    explicit GmButtonAttribute(std::string path, std::optional<std::string> paraNames = std::nullopt,
                               bool isPop = false)
        : GmAttributeBase(std::move(path)), m_ParaNames(std::move(paraNames)), m_IsPop(isPop) {}

    /// ','-separated field names; none takes the parameters' names.
    const std::optional<std::string>& ParaNames() const { return m_ParaNames; }
    /// Whether the form opens as a pop-up rather than in the menu.
    bool IsPop() const { return m_IsPop; }

private:
    std::optional<std::string> m_ParaNames;
    bool m_IsPop;
};

/// On a public instance bool property that can be read and written: a switch, read again every interval
/// seconds (never, for a negative interval).
class GmToggleAttribute final : public GmAttributeBase {
public:
    GmToggleAttribute(std::string path, float freshIntervalTime)
        : GmAttributeBase(std::move(path)), m_Interval(freshIntervalTime) {}
    float Interval() const { return m_Interval; }

private:
    float m_Interval;
};

/// On a public instance method that returns a text: a line of the always-shown overlay.
class GmKeyInfoAttribute final : public Base::Attribute {
public:
    explicit GmKeyInfoAttribute(float freshIntervalTime) : m_Interval(freshIntervalTime) {}
    float Interval() const { return m_Interval; }

private:
    float m_Interval;
};

/// On an assembly: a type whose members are collected.
class GmRegisterAssemblyAttribute final : public Base::Attribute {
public:
    explicit GmRegisterAssemblyAttribute(const Base::Type& type) : m_Type(&type) {}
    const Base::Type& Type() const { return *m_Type; }

private:
    const Base::Type* m_Type;
};

} // namespace Qor::Gm::Runtime
