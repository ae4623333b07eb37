#pragma once

#include "base/reflection/Members.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Qor::Gm::Runtime::GMPanel {

/// A node of the GM menu. Folders are button records without a method. Main thread only.
struct GmElementData {
    virtual ~GmElementData() = default;

    std::int32_t UuId = 0;
    std::int32_t ParentId = 0;
    std::int32_t Level = 0;
    std::string Title;
    /// None until the first child is added, except for folders.
    std::optional<std::vector<std::shared_ptr<GmElementData>>> Children;

    bool HasChildren() const { return Children && !Children->empty(); }
};

struct GmButtonData : GmElementData {
    Base::Value Instance;
    const Base::Method* MethodInfo = nullptr;

    /// None for a folder; otherwise what the method gives. What it throws passes on.
    virtual Base::Value Invoke();
};

/// A command whose parameters are filled from text fields; the texts are passed as they are.
struct GmParameterButtonData final : GmButtonData {
    std::vector<std::optional<std::string>> ParaNames;
    std::vector<std::optional<std::string>> ParaValues;
    bool IsPop = false;
    /// The method takes one list of texts, which gets all the values; none counts as empty there.
    bool ParaIsArray = false;

    Base::Value Invoke() override;
};

struct GmTextData final : GmElementData {
    std::optional<std::string> TextInfo;
};

struct GmToggleData final : GmElementData {
    bool Value = false;
    Base::Value Instance;
    const Base::Property* PropertyInfo = nullptr;
};

struct GmKeyInfoData {
    std::optional<std::string> KeyInfo;
    const Base::Method* MethodInfo = nullptr;
    Base::Value Instance;
    float Interval = 0;
};

} // namespace Qor::Gm::Runtime::GMPanel
