/*
 * Builds the tree of menu entries and the overlay lines from attributes on registered types, and
 * tells subscribers what changed. Collect walks the assemblies and CollectType turns attributes
 * into entries; AddChildData links each new node to its parent and indexes it by id. Tree changes
 * are published as the id of the parent whose children changed, after the change is made. Timers
 * read toggles and overlay lines again through weak references. Dispose empties the maps, root
 * included, so path lookups here come after a check for that state.
 */
#include "qor/devtools/gm/GmModel.h"

#include "base/Error.h"
#include "base/reflection/Assembly.h"
#include "base/reflection/Type.h"
#include "base/text/Text.h"
#include "engine/console/ConsoleCommands.h"
#include "qor/common/D.h"
#include "qor/devtools/gm/GmAttributes.h"

#include <iostream>

namespace Qor::Gm::Runtime::GMPanel {
namespace {

const Base::Type& TextListType() {
    return Base::TypeOf<std::vector<std::string>>();
}

/// Field names and values of a parameter button.
std::pair<Texts, Texts> FilterParaNameArr(const std::optional<Texts>& paraNames,
                                          const std::optional<Texts>& paraValues,
                                          const std::vector<Base::Parameter>& parameters, bool isDiscrete) {
    // A list method gets as many fields as there are names, and at least one; other methods get
    // exactly one field a parameter. With three names, a method taking one list shows three
    // fields, while a method with two parameters shows two and drops the third name.
    const Texts names = paraNames.value_or(Texts());
    std::size_t count = parameters.size();
    if (!isDiscrete)
        count = std::max<std::size_t>(std::max(names.size(), parameters.size()), 1);
    Texts outNames(count), outValues(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i < names.size() && names[i] && !names[i]->empty())
            outNames[i] = names[i];
        else if (i < parameters.size())
            outNames[i] = parameters[i].name;
        // A list takes a value for each of its fields, not only for the first.
        const bool hasDefault = i < parameters.size() && parameters[i].defaultValue;
        // A declared default wins over a value passed in `paraValues`. A default that is not text
        // leaves the field at none.
        if (hasDefault)
            outValues[i] = parameters[i].defaultValue->Is<std::string>()
                               ? std::optional(parameters[i].defaultValue->As<std::string>())
                               : std::nullopt;
        else if ((i < parameters.size() || !isDiscrete) && paraValues && i < paraValues->size())
            outValues[i] = (*paraValues)[i];
    }
    return {std::move(outNames), std::move(outValues)};
}

// Titles are compared exactly and a node of any kind matches. Among children with equal titles the
// one added first is found, which hides the later ones from path lookups.
std::shared_ptr<GmElementData> FirstChildTitled(const GmElementData& parent, std::string_view title) {
    if (!parent.Children)
        return nullptr;
    for (const auto& child : *parent.Children)
        if (child->Title == title)
            return child;
    return nullptr;
}

} // namespace

Base::Value GmButtonData::Invoke() {
    if (!MethodInfo)
        return {};
    return MethodInfo->Invoke(Instance);
}

Base::Value GmParameterButtonData::Invoke() {
    if (!MethodInfo)
        return {};
    std::vector<Base::Value> arguments;
    // With the fields "1", none and "3", a list method gets one argument holding "1", "" and "3";
    // another method gets three arguments, the second an empty Value.
    if (ParaIsArray) {
        std::vector<std::string> all;
        for (const auto& value : ParaValues)
            all.push_back(value.value_or(""));
        arguments.push_back(Base::Value::Of(std::move(all)));
    } else {
        for (const auto& value : ParaValues)
            arguments.push_back(value ? Base::Value::Of(*value) : Base::Value());
    }
    return MethodInfo->Invoke(Instance, arguments);
}

// Collecting waits until a shared_ptr owns the model, because StartTimer uses weak_from_this.
// Called from the constructor, that would give an empty pointer and the timers would refresh
// nothing.
std::shared_ptr<GmModel> GmModel::Make() {
    auto model = std::make_shared<GmModel>();
    model->Collect();
    return model;
}

GmModel::GmModel() {
    // The root bypasses AddChildData, so it keeps level 0 and its direct children get level 1.
    auto root = std::make_shared<GmElementData>();
    m_DataDic[m_RootId] = root;
}

GmModel::~GmModel() {
    Dispose();
}

void GmModel::Collect() {
    for (const Base::Assembly* assembly : Base::Assembly::All()) {
        // Entries added before an exception stay in the model.
        try {
            for (const auto& attribute : assembly->Attributes())
                if (const auto* registered =
                        dynamic_cast<const Runtime::GmRegisterAssemblyAttribute*>(attribute.get()))
                    CollectType(registered->Type());
        } catch (...) {
            // The rest of this assembly is skipped; the next one is collected.
        }
    }
    if (const D* log = D::I()) {
        log->Log(fmt::format("收集常驻数据计数:{}", m_keyInfoDataList.size()));
        // The count includes the root and the folders, so a model without entries reports 1.
        log->Log(fmt::format("收集Gm数据计数:{}", m_DataDic.size()));
    }
}

void GmModel::CollectType(const Base::Type& type) {
    Base::Value instance;
    // The instance is created when the first usable member asks for it and then serves all members
    // of the type, so commands and toggles share its state. A type without such members is never
    // constructed.
    const auto need = [&] {
        if (!instance)
            instance = type.Create();
        return instance;
    };
    for (const Base::Method* method :
         type.Methods(Base::BindingFlags::Public | Base::BindingFlags::Instance)) {
        // The overlay attribute takes precedence: a method that also has a path attribute gets
        // neither a button nor a console command.
        if (const auto* keyInfo = method->FindAttribute<Runtime::GmKeyInfoAttribute>()) {
            CreateKeyInfoData(keyInfo->Interval(), need(), method);
            continue;
        }
        const auto* attribute = method->FindAttribute<Runtime::GmAttributeBase>();
        if (!attribute)
            continue;
        if (const auto* button = dynamic_cast<const Runtime::GmButtonAttribute*>(attribute)) {
            std::optional<Texts> names;
            if (button->ParaNames()) {
                names.emplace();
                for (std::string& name : Base::Split(*button->ParaNames(), ','))
                    names->push_back(std::move(name));
            }
            // A taken path adds no button, yet the console command below is still registered.
            CreateButtonData(Base::Split(button->Path(), '/'), need(), method, names, button->IsPop(), {});
        }
        // A failed registration costs only this command. Anything not derived from std::exception
        // passes on to Collect, which then skips the rest of the assembly.
        try {
            Engine::ConsoleCommands::RegisterInstanceCommand(method->name, attribute->Info().value_or(""),
                                                             method->name, need());
        } catch (const std::exception& error) {
            std::cout << error.what() << std::endl;
        }
    }
    for (const Base::Property* property :
         type.Properties(Base::BindingFlags::Public | Base::BindingFlags::Instance)) {
        const auto* toggle = property->FindAttribute<Runtime::GmToggleAttribute>();
        // A property that does not qualify is passed over silently, without creating the instance
        // for it.
        if (toggle && property->getter && property->setter && property->use.type == &Base::TypeOf<bool>())
            CreateToggleData(Base::Split(toggle->Path(), '/'), property, need(), toggle->Interval());
    }
}

// Walks every segment but the last, which is the entry's own title, and adds the folders it
// misses. For "Debug/Gold/Add" it returns Gold, created under Debug if need be. A path of one
// segment, or none, gives the root.
std::shared_ptr<GmElementData> GmModel::CreateOrGetParentData(const Path& path) {
    std::shared_ptr<GmElementData> current = m_DataDic.at(m_RootId);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        auto next = FirstChildTitled(*current, path[i]);
        if (!next) {
            auto folder = std::make_shared<GmButtonData>();
            folder->Title = path[i];
            // The empty list marks the node as a folder before its first child arrives.
            folder->Children.emplace();
            AddChildData(*current, folder);
            next = folder;
        }
        current = next;
    }
    return current;
}

// An empty path gives the root, so CreateButtonData treats that path as taken.
std::shared_ptr<GmElementData> GmModel::GetDataByPath(const Path& path) const {
    std::shared_ptr<GmElementData> current = m_DataDic.at(m_RootId);
    for (const std::string& segment : path)
        if (!(current = FirstChildTitled(*current, segment)))
            return nullptr;
    return current;
}

// Publishes nothing itself; callers do so once the node is complete. The level and parent id are
// copied from the parent here, so the parent must already be in the tree.
void GmModel::AddChildData(GmElementData& parent, const std::shared_ptr<GmElementData>& data) {
    if (!parent.Children)
        parent.Children.emplace();
    parent.Children->push_back(data);
    data->Level = parent.Level + 1;
    data->UuId = m_DataIdCount++;
    data->ParentId = parent.UuId;
    m_DataDic[data->UuId] = data;
}

void GmModel::CreateButtonData(const Path& pathArr, const Base::Value& instance,
                               const Base::Method* methodInfo, const std::optional<Texts>& paraNames,
                               bool isPop, const std::optional<Texts>& paraValues) {
    // The first entry at a path wins, whatever its kind: a folder or toggle there also keeps a
    // button out.
    if (m_IsDisposed || GetDataByPath(pathArr))
        return;
    if (!methodInfo)
        throw Base::ArgumentNullError("methodInfo");
    const auto parent = CreateOrGetParentData(pathArr);
    const std::string title = pathArr.empty() ? std::string() : pathArr.back();
    std::shared_ptr<GmButtonData> button;
    const auto& parameters = methodInfo->parameters;
    if (parameters.empty()) {
        button = std::make_shared<GmButtonData>();
    } else {
        auto withFields = std::make_shared<GmParameterButtonData>();
        // Types are compared by address. Only a single parameter of exactly this list type counts;
        // a list among several parameters is handled as an ordinary field.
        withFields->ParaIsArray = parameters.size() == 1 && parameters[0].type == &TextListType();
        auto [names, values] = FilterParaNameArr(paraNames, paraValues, parameters, !withFields->ParaIsArray);
        withFields->IsPop = isPop;
        withFields->ParaNames = std::move(names);
        withFields->ParaValues = std::move(values);
        button = withFields;
    }
    button->Title = title;
    button->Instance = instance;
    button->MethodInfo = methodInfo;
    AddChildData(*parent, button);
    m_OnDataChange.OnNext(parent->UuId);
}

// True for any kind of node at the path, folders and toggles included, which is the same test
// CreateButtonData uses.
bool GmModel::HasButtonData(const Path& pathArr) const {
    return !m_IsDisposed && GetDataByPath(pathArr) != nullptr;
}

void GmModel::RemoveButtonData(const Path& pathArr) {
    if (m_IsDisposed || pathArr.empty())
        return;
    // Looked up without making folders: a missing one would show in the menu and block a later button.
    const Path parentPath(pathArr.begin(), pathArr.end() - 1);
    const auto parent = GetDataByPath(parentPath);
    if (!parent || !parent->Children)
        return;
    // Folders are button records too, so a folder is removed with everything below it, while
    // toggles and texts do not match. The walk ends at the first match, because RemoveChildTree
    // changes the list being walked.
    for (const auto& child : *parent->Children)
        if (std::dynamic_pointer_cast<GmButtonData>(child) && child->Title == pathArr.back())
            return RemoveChildTree(*parent, child);
}

void GmModel::RemoveChildTree(GmElementData& parent, const std::shared_ptr<GmElementData>& child) {
    if (child->Children)
        for (const auto& grandChild : std::vector(*child->Children))
            RemoveChildTree(*child, grandChild);
    std::erase(*parent.Children, child);
    m_OnDataChange.OnNext(parent.UuId);
}

void GmModel::FreshTextData(std::int32_t parentId, const std::optional<std::string>& textInfo) {
    const auto found = m_DataDic.find(parentId);
    if (m_IsDisposed || found == m_DataDic.end())
        return;
    const auto element = found->second;
    // An element shows one refreshed text: the first text child is reused, and a new one, titled
    // like the element, is added only if there is none.
    if (element->Children)
        for (const auto& child : *element->Children)
            if (const auto text = std::dynamic_pointer_cast<GmTextData>(child)) {
                text->TextInfo = textInfo;
                return m_OnDataChange.OnNext(parentId);
            }
    auto text = std::make_shared<GmTextData>();
    text->Title = element->Title;
    text->TextInfo = textInfo;
    AddChildData(*element, text);
    m_OnDataChange.OnNext(parentId);
}

void GmModel::CreateTextData(const Path& pathArr, const std::optional<std::string>& textInfo) {
    if (m_IsDisposed)
        return;
    // Existing titles are not checked, so repeated calls add further texts under the same parent.
    const auto parent = CreateOrGetParentData(pathArr);
    auto text = std::make_shared<GmTextData>();
    text->Title = pathArr.empty() ? std::string() : pathArr.back();
    text->TextInfo = textInfo;
    AddChildData(*parent, text);
    m_OnDataChange.OnNext(parent->UuId);
}

void GmModel::FreshToggleData(std::int32_t id, bool value) {
    const auto found = m_DataDic.find(id);
    // An unknown id throws, and after Dispose every id is unknown. An id of another kind of node
    // is ignored.
    if (found == m_DataDic.end())
        throw Base::KeyNotFoundError(fmt::format("There is no GM element {}", id));
    const auto toggle = std::dynamic_pointer_cast<GmToggleData>(found->second);
    if (!toggle)
        return;
    toggle->PropertyInfo->Set(toggle->Instance, Base::Value::Of(value));
    // Read back, because the setter may refuse or adjust the value: if it keeps false when given
    // true, the menu goes on showing false. Subscribers are told either way, so that a switch
    // already flipped on screen can be corrected.
    toggle->Value = toggle->PropertyInfo->Get(toggle->Instance).As<bool>();
    m_OnDataChange.OnNext(toggle->ParentId);
}

std::shared_ptr<GmElementData> GmModel::GetGmDataById(std::int32_t id) const {
    const auto found = m_DataDic.find(id);
    return found == m_DataDic.end() ? nullptr : found->second;
}

std::int32_t GmModel::GetParentDataIdByPath(const Path& pathArr) const {
    // After Dispose there is no root, and `at` below would throw.
    if (m_DataDic.empty())
        return -1;
    std::shared_ptr<GmElementData> current = m_DataDic.at(m_RootId);
    for (std::size_t i = 0; i + 1 < pathArr.size(); ++i)
        if (!(current = FirstChildTitled(*current, pathArr[i])))
            return -1;
    // The last segment is never looked up: "Debug/Gold" gives the id of Debug even if Gold does
    // not exist.
    return current->UuId;
}

void GmModel::StartTimer(const void* record, float interval, std::function<void(GmModel&)> refresh) {
    // Without a timer the value read at creation stays until something else refreshes it. An
    // interval of 0 still starts one.
    if (interval < 0)
        return;
    // Held weakly, and strongly while it runs: a refresh may dispose the model's owner.
    auto timer = TimerManager::Tick(static_cast<double>(TimerManager::Inf), interval,
                                    [weak = weak_from_this(), refresh = std::move(refresh)] {
                                        if (const auto self = weak.lock(); self && !self->m_IsDisposed)
                                            refresh(*self);
                                    });
    // Keyed by the record's address, which is how RemoveKeyInfoData finds the timer again.
    m_timerDic[record] = std::move(timer);
}

void GmModel::CreateToggleData(const Path& pathArr, const Base::Property* propertyInfo,
                               const Base::Value& instance, float interval) {
    if (m_IsDisposed)
        return;
    const auto parent = CreateOrGetParentData(pathArr);
    auto toggle = std::make_shared<GmToggleData>();
    toggle->Title = pathArr.empty() ? std::string() : pathArr.back();
    // Read before the toggle joins the tree, so subscribers see the real state at the first
    // notice.
    toggle->Value = propertyInfo->Get(instance).As<bool>();
    toggle->Instance = instance;
    toggle->PropertyInfo = propertyInfo;
    AddChildData(*parent, toggle);
    m_OnDataChange.OnNext(parent->UuId);
    // The weak pointer keeps the timer from prolonging the toggle's life.
    StartTimer(toggle.get(), interval, [weakToggle = std::weak_ptr(toggle)](GmModel& model) {
        const auto toggle = weakToggle.lock();
        if (!toggle)
            return;
        const bool value = toggle->PropertyInfo->Get(toggle->Instance).As<bool>();
        // Publishing only real changes spares subscribers a redraw on every tick.
        if (value != toggle->Value) {
            toggle->Value = value;
            model.m_OnDataChange.OnNext(toggle->ParentId);
        }
    });
}

void GmModel::CreateKeyInfoData(float interval, const Base::Value& instance, const Base::Method* methodInfo) {
    if (m_IsDisposed)
        return;
    if (!methodInfo)
        throw Base::ArgumentNullError("methodInfo");
    // Overlay lines have a numbering of their own; these keys are not ids of tree nodes.
    const std::int32_t key = ++m_nextTimerId;
    auto record = std::make_shared<GmKeyInfoData>();
    record->Interval = interval;
    record->MethodInfo = methodInfo;
    record->Instance = instance;
    // Must precede the refresh, which finds the record by key. The refresh fills the line at once
    // instead of after the first interval; if the method throws there, no timer is started.
    m_keyInfoDataList[key] = record;
    FreshKeyInfoData(key);
    StartTimer(record.get(), interval, [key](GmModel& model) { model.FreshKeyInfoData(key); });
}

void GmModel::FreshKeyInfoData(std::int32_t key) {
    const auto found = m_keyInfoDataList.find(key);
    if (found == m_keyInfoDataList.end())
        return;
    const std::shared_ptr<GmKeyInfoData> record = found->second; // The method may remove its own line.
    const Base::Value result = record->MethodInfo->Invoke(record->Instance);
    std::optional<std::string> text;
    if (result)
        text = result.As<std::string>();
    // The checks come after the call because the method may have disposed the model or removed
    // this line. A first result of none equals the initial state and is not published.
    if (text == record->KeyInfo || m_IsDisposed || !m_keyInfoDataList.contains(key))
        return;
    record->KeyInfo = text;
    m_OnKeyInfoDataChange.OnNext({key, text});
}

void GmModel::RemoveKeyInfoData(const Base::Method* methodInfo) {
    for (const auto& [key, record] : m_keyInfoDataList) {
        if (record->MethodInfo != methodInfo)
            continue;
        // `key` refers into the map node that the erase destroys, so it is copied for the notice.
        const std::int32_t removed = key;
        // The timer goes first, while the record whose address is its key still exists.
        if (const auto timer = m_timerDic.find(record.get()); timer != m_timerDic.end()) {
            timer->second->Destroy();
            m_timerDic.erase(timer);
        }
        m_keyInfoDataList.erase(removed);
        m_OnKeyInfoDataRemove.OnNext(removed);
        // Leaves at once, as the erase has invalidated the loop's position. Only one line is
        // removed a call, even if several use the method.
        return;
    }
}

void GmModel::Dispose() {
    // The flag is set before any cleanup, so a nested call returns here and a refresh still
    // running publishes nothing.
    if (std::exchange(m_IsDisposed, true))
        return;
    // The map is emptied before the timers are destroyed, so the loop runs over a separate copy
    // that changes to `m_timerDic` cannot disturb.
    for (const auto& [_, timer] : std::exchange(m_timerDic, {}))
        timer->Destroy();
    m_DataDic.clear();
    m_keyInfoDataList.clear();
    m_OnDataChange.Dispose();
    m_OnKeyInfoDataChange.Dispose();
    m_OnKeyInfoDataRemove.Dispose();
}

} // namespace Qor::Gm::Runtime::GMPanel
