#pragma once

#include "base/streams/Disposable.h"
#include "base/streams/Subject.h"
#include "qor/common/scheduling/TimerManager.h"
#include "qor/devtools/gm/IGmContract.h"

#include <map>
#include <memory>

namespace Qor::Gm::Runtime::GMPanel {

/// The GM menu as a tree of elements addressed by '/'-separated paths, and the lines of the overlay. It is
/// filled from the GM attributes of every loaded assembly when it is made, and by the GM system at run time,
/// and tells its changes through streams.
///
///     auto model = GmModel::Make();
///     model->OnDataChange().Subscribe([](std::int32_t parent) { ... });
///
/// Main thread only. Made by `Make`, since its timers hold it weakly and keep it alive while they run.
/// Element ids and line keys count up from 1 and are never reused; removed elements stay addressable by id.
class GmModel final : public IGmContract::IModel,
                      public Base::Disposable,
                      public std::enable_shared_from_this<GmModel> {
public:
    /// Makes a model and collects the attributed members of the assemblies loaded now.
    static std::shared_ptr<GmModel> Make();
    /// An empty model, for a caller that collects later, or never.
    GmModel();
    ~GmModel() override;

    Base::Stream<std::int32_t> OnDataChange() const override { return m_OnDataChange.AsStream(); }
    Base::Stream<KeyInfoChange> OnKeyInfoDataChange() const override {
        return m_OnKeyInfoDataChange.AsStream();
    }
    Base::Stream<std::int32_t> OnKeyInfoDataRemove() const override {
        return m_OnKeyInfoDataRemove.AsStream();
    }

    /// The first element at a path wins.
    void CreateButtonData(const Path& pathArr, const Base::Value& instance, const Base::Method* methodInfo,
                          const std::optional<Texts>& paraNames, bool isPop,
                          const std::optional<Texts>& paraValues) override;
    bool HasButtonData(const Path& pathArr) const override;
    /// Removes the button at the path with all below it; a path whose folders are missing changes nothing.
    void RemoveButtonData(const Path& pathArr) override;
    void FreshTextData(std::int32_t parentId, const std::optional<std::string>& textInfo) override;
    /// Throws `KeyNotFoundError` for an id that was never given out.
    void FreshToggleData(std::int32_t id, bool value) override;
    std::shared_ptr<GmElementData> GetGmDataById(std::int32_t id) const override;
    const std::map<std::int32_t, std::shared_ptr<GmKeyInfoData>>& GetGmKeyInfoDataList() const override {
        return m_keyInfoDataList;
    }
    std::int32_t GetGmDataRootId() const override { return m_RootId; }
    /// -1 when the element of all segments but the last is missing.
    std::int32_t GetParentDataIdByPath(const Path& pathArr) const override;
    void CreateKeyInfoData(float interval, const Base::Value& instance,
                           const Base::Method* methodInfo) override;
    void RemoveKeyInfoData(const Base::Method* methodInfo) override;

    void CreateToggleData(const Path& pathArr, const Base::Property* propertyInfo,
                          const Base::Value& instance, float interval);
    void FreshKeyInfoData(std::int32_t key);
    void CreateTextData(const Path& pathArr, const std::optional<std::string>& textInfo);

    /// Collects the GM members of every assembly loaded now.
    void Collect();

    /// Stops the timers and forgets everything; the streams end. A second call does nothing.
    void Dispose() override;

    /// How many refresh timers run.
    std::size_t TimerCount() const { return m_timerDic.size(); }

private:
    void CollectType(const Base::Type& type);
    std::shared_ptr<GmElementData> CreateOrGetParentData(const Path& path);
    std::shared_ptr<GmElementData> GetDataByPath(const Path& path) const;
    void AddChildData(GmElementData& parent, const std::shared_ptr<GmElementData>& data);
    void RemoveChildTree(GmElementData& parent, const std::shared_ptr<GmElementData>& child);
    void StartTimer(const void* record, float interval, std::function<void(GmModel&)> refresh);

    std::map<std::int32_t, std::shared_ptr<GmElementData>> m_DataDic;
    std::map<std::int32_t, std::shared_ptr<GmKeyInfoData>> m_keyInfoDataList;
    std::int32_t m_RootId = 0;
    std::int32_t m_DataIdCount = 1;
    std::map<const void*, std::shared_ptr<TimerHandler>> m_timerDic;
    Base::Subject<std::int32_t> m_OnDataChange;
    Base::Subject<KeyInfoChange> m_OnKeyInfoDataChange;
    Base::Subject<std::int32_t> m_OnKeyInfoDataRemove;
    std::int32_t m_nextTimerId = 0;
    bool m_IsDisposed = false;
};

} // namespace Qor::Gm::Runtime::GMPanel
