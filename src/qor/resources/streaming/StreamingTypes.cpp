/*
 * Describes the streaming enums, settings, group and manager to a reflection assembly, each under
 * a full name that starts with "Qor.". RegisterStreamingTypes is the way in and runs the three
 * helpers one after the other. The names are plain strings beside the C++ members, so renaming a
 * member does not rename what the assembly knows it by.
 */
#include "qor/resources/streaming/StreamingTypes.h"

#include "base/reflection/Registration.h"
#include "qor/resources/streaming/StreamingManager.h"
#include "qor/resources/streaming/StreamingSettings.h"

using Base::Assembly;

namespace Qor::ResourceManagement {
namespace {

// A new enumerator needs a line here to be known by name. StreamingTasks.cpp keeps its own tables
// for timing and type, which must be extended as well.
void RegisterEnums(Assembly& assembly) {
    assembly.Enum<RetrieveStatus>("Qor.ResourceManagement.RetrieveStatus",
                                  {{"None", RetrieveStatus::None},
                                   {"Waiting", RetrieveStatus::Waiting},
                                   {"Retrieving", RetrieveStatus::Retrieving},
                                   {"Suspended", RetrieveStatus::Suspended},
                                   {"Completed", RetrieveStatus::Completed}});
    assembly.Enum<RetrieveTiming>(
        "Qor.ResourceManagement.RetrieveTiming",
        {{"AnyTime", RetrieveTiming::AnyTime}, {"WifiAvailable", RetrieveTiming::WifiAvailable}});
    assembly.Enum<RetrieveType>(
        "Qor.ResourceManagement.RetrieveType",
        {{"Immediately", RetrieveType::Immediately}, {"Background", RetrieveType::Background}});
}

void RegisterSettings(Assembly& assembly) {
    assembly.Struct<RetrieveSetting>("Qor.RetrieveSetting")
        .Field("retrieveTiming", &RetrieveSetting::retrieveTiming)
        .Field("retrieveType", &RetrieveSetting::retrieveType);
    // StreamingGroups has an empty body, so its binding comes from the dictionary it derives from.
    StreamingGroups::BindFields(assembly.Class<StreamingGroups>("Qor.StreamingGroups"));
    // An object made through this constructor starts with the initial values in the struct, such
    // as a streamingThreshold of 4.
    assembly.Class<StreamingSettings, Settings::QorProjectSettingBase>("Qor.StreamingSettings")
        .Constructor<>()
        .Field("hotfixGroup", &StreamingSettings::hotfixGroup)
        .Field("defaultRetrieveTiming", &StreamingSettings::defaultRetrieveTiming)
        .Field("streamingThreshold", &StreamingSettings::streamingThreshold)
        .Field("streamingGroups", &StreamingSettings::streamingGroups);
}

void RegisterManager(Assembly& assembly) {
    using Manager = StreamingManager;
    // No constructor is registered for a group; reflected callers get theirs from GetGroup on the
    // manager.
    assembly.Class<StreamingGroup>("Qor.ResourceManagement.StreamingGroup")
        .Property("Name", &StreamingGroup::Name)
        .Property("Status", &StreamingGroup::Status)
        .Property("Progress", &StreamingGroup::Progress)
        .Property("ChangedCount", &StreamingGroup::ChangedCount);
    // The strings in braces name the parameters in the order of the C++ signature. ResumeGroup has
    // two overloads, so the cast picks the one that takes only a name; the one with a timing is
    // not registered. Init, AddGroup and the listener calls are not registered either.
    assembly.StaticClass<Manager>("Qor.ResourceManagement.StreamingManager")
        .Property("IsGroupsInit", &Manager::IsGroupsInit)
        .Method("RetrieveGroup", &Manager::RetrieveGroup, {"groupName", "timing", "retrieveType"})
        .Method("CancelGroup", &Manager::CancelGroup, {"groupName"})
        .Method("CancelAllGroups", &Manager::CancelAllGroups)
        .Method("SuspendGroup", &Manager::SuspendGroup, {"groupName"})
        .Method("ResumeGroup", static_cast<void (*)(const std::string&)>(&Manager::ResumeGroup),
                {"groupName"})
        .Method("GetGroup", &Manager::GetGroup, {"groupName"})
        .Method("IsGroupReady", &Manager::IsGroupReady, {"groupName"})
        .Method("IsGroupRetrieving", &Manager::IsGroupRetrieving, {"groupName"})
        .Method("GetGroupSize", &Manager::GetGroupSize, {"groupName"})
        .Method("GetGroupUnDownloadedSize", &Manager::GetGroupUnDownloadedSize, {"groupName"})
        .Method("GetChangedCount", &Manager::GetChangedCount);
}

} // namespace

void RegisterStreamingTypes(Assembly& assembly) {
    RegisterEnums(assembly);
    RegisterSettings(assembly);
    RegisterManager(assembly);
}

} // namespace Qor::ResourceManagement
