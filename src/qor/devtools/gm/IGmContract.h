/*
 * Keeps GM data and its display apart behind abstract types. Callers edit the model by path or by
 * id, and it announces changes through streams. A change to an element carries only an id, so a
 * listener fetches the current data with GetGmDataById.
 */
#pragma once

#include "base/streams/Stream.h"
#include "qor/devtools/gm/GmElementData.h"
#include "qor/devtools/markup/IMarkupUIContract.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Qor::Gm::Runtime::GMPanel {

using Path = std::vector<std::string>;
/// A key-info line's key and new text.
using KeyInfoChange = std::pair<std::int32_t, std::optional<std::string>>;
using Texts = std::vector<std::optional<std::string>>;

/// The contracts between the GM model and its views.
struct IGmContract {
    class IModel {
    public:
        virtual ~IModel() = default;
        /// The id of an element whose children changed.
        virtual Base::Stream<std::int32_t> OnDataChange() const = 0;
        // Carries the new text itself, so a listener can update the line without looking it up.
        virtual Base::Stream<KeyInfoChange> OnKeyInfoDataChange() const = 0;
        virtual Base::Stream<std::int32_t> OnKeyInfoDataRemove() const = 0;
        virtual void CreateButtonData(const Path& pathArr, const Base::Value& instance,
                                      const Base::Method* methodInfo, const std::optional<Texts>& paraNames,
                                      bool isPop, const std::optional<Texts>& paraValues) = 0;
        virtual bool HasButtonData(const Path& pathArr) const = 0;
        virtual void RemoveButtonData(const Path& pathArr) = 0;
        virtual void FreshTextData(std::int32_t parentId, const std::optional<std::string>& textInfo) = 0;
        virtual void FreshToggleData(std::int32_t id, bool value) = 0;
        virtual std::shared_ptr<GmElementData> GetGmDataById(std::int32_t id) const = 0;
        // A reference to the map, not a copy; iteration runs by ascending key.
        virtual const std::map<std::int32_t, std::shared_ptr<GmKeyInfoData>>&
        GetGmKeyInfoDataList() const = 0;
        virtual std::int32_t GetGmDataRootId() const = 0;
        virtual std::int32_t GetParentDataIdByPath(const Path& pathArr) const = 0;
        virtual void CreateKeyInfoData(float interval, const Base::Value& instance,
                                       const Base::Method* methodInfo) = 0;
        // Takes no instance, unlike CreateKeyInfoData, so entries that share a method cannot be
        // told apart here.
        virtual void RemoveKeyInfoData(const Base::Method* methodInfo) = 0;
    };

    // Only declared here and defined in GmViews.h, which keeps the widget headers out of code that
    // needs just the model.
    class IView;
    class IKeyInfoView;
};

} // namespace Qor::Gm::Runtime::GMPanel
