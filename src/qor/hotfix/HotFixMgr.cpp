#include "qor/hotfix/HotFixMgr.h"

#include "base/collections/OrderedMap.h"
#include "base/crypto/Ed25519.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/assemblies/AssemblyLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Waits.h"
#include "engine/scene/SceneObject.h"
#include "qor/common/D.h"
#include "qor/hotfix/HotUpdateConfig.h"

#include <fmt/format.h>

using namespace Base;
using namespace Engine;
using Qor::D;
using Qor::HotUpdateConfig;
using QorCore::Script::HotFix::ResourceImplement;

namespace HotFix {
namespace {

constexpr std::string_view EntryClass = "HotFix.HotFixLogicMain";
constexpr const char* AssemblyEnding = ".dll.bytes";
constexpr std::string_view SignatureEnding = ".dll.sig.bytes";
constexpr std::string_view SymbolsEnding = ".dll.pdb.bytes";

struct State {
    std::vector<std::string> hotupdateDllNames;
    OrderedMap<std::string, const Assembly*> loadedDll;
    std::vector<Value> entryObjects; // `Main` may have left callbacks that refer to its object.
};

State& GetState() {
    static Immortal<State> state;
    return *state;
}

const HotUpdateConfig& Config() {
    return Require(HotUpdateConfig::Instance(), "HotUpdateConfig");
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

std::string Beside(const std::string& assemblyPath, std::string_view ending) {
    return ReplaceAll(assemblyPath, AssemblyEnding, ending);
}

std::optional<Bytes> ReadResource(const std::string& assetPath) {
    const HotFixMgr::Reader reader = ResourceImplement::LoadTextBytes();
    if (!reader)
        throw InvalidOperationError("HotFixMgr has no reader: call Initialize first.");
    return reader(assetPath);
}

std::optional<Bytes> ReadLocalFile(const std::string& path) {
    return FileExists(path) ? std::optional(ReadAllBytes(path)) : std::nullopt;
}

Bytes ReadRequired(const HotFixMgr::Reader& read, const std::string& path) {
    std::optional<Bytes> bytes = read(path);
    if (!bytes)
        throw IoError(path + " is missing.", ENOENT);
    return std::move(*bytes);
}

Bytes ReadVerified(const HotFixMgr::Reader& read, const std::string& path) {
    const std::optional<std::string> publicKey = Application::Setting(HotFixMgr::PublicKeySetting);
    if (!publicKey)
        throw InvalidOperationError(fmt::format("The package has no setting \"{}\" to check {} with.",
                                                HotFixMgr::PublicKeySetting, path));
    Bytes image = ReadRequired(read, path);
    if (!Ed25519::Verify(*publicKey, image, ReadRequired(read, Beside(path, SignatureEnding))))
        throw InvalidDataError(path + " does not match its signature.");
    return image;
}

/// Null after a logged failure. No cache clear removes the file, so throwing would fail every launch.
const Assembly* LoadOverride(const std::string& dllName, const std::string& path) {
    try {
        const Bytes image = ReadVerified(ReadLocalFile, path);
        const std::optional<Bytes> symbols = ReadLocalFile(Beside(path, SymbolsEnding));
        if (symbols)
            Log::Info("loading raw dll " + dllName + " pdb hotfix ...");
        return &AssemblyLoader::Load(image, symbols ? *symbols : ByteView());
    } catch (...) {
        Log::Error("The local copy of " + dllName + " is refused: " + MessageOf());
        return nullptr;
    }
}

const Assembly* LoadAssembly(const std::string& dllName, bool loadPdb) {
    const std::string bundlePath = Config().BundlePath;
    std::string localPath;
    const bool hasOverride = HotFixMgr::GetLocalDllPath(bundlePath, dllName, localPath);
    if (Application::Facts().isEditor)
        return Assembly::Find(dllName);
    if (const Assembly* assembly = hasOverride ? LoadOverride(dllName, localPath) : nullptr)
        return assembly;

    const std::string path = bundlePath + dllName + AssemblyEnding;
    const Bytes image = ReadVerified(ReadResource, path);
    const std::optional<Bytes> symbols = loadPdb ? ReadResource(Beside(path, SymbolsEnding)) : std::nullopt;
    return &AssemblyLoader::Load(image, symbols ? *symbols : ByteView());
}

std::string_view NameOf(MetadataResult result) {
    switch (result) {
    case MetadataResult::Ok: return "Ok";
    case MetadataResult::BadImage: return "BadImage";
    case MetadataResult::HostAssemblyNotFound: return "HostAssemblyNotFound";
    case MetadataResult::AbiMismatch: return "AbiMismatch";
    }
    return {};
}

void LoadMetadata(const std::string& aot) {
    const std::string folder = Config().MetaBundlePath;
    std::string localPath;
    const Bytes metadata = HotFixMgr::GetLocalDllPath(folder, aot, localPath)
                               ? ReadAllBytes(localPath)
                               : ReadRequired(ReadResource, folder + aot + ".bytes");
    const MetadataResult result = AssemblyLoader::LoadMetadata(metadata, MetadataMode::Superset);
    QOR_LOG(D::cGlobal, "load metadata for aot assembly {0} mode:{1} result:{2}", aot, "Superset",
            NameOf(result));
}

/// The names come from the configuration, which an update can replace; they must not lead out of the folder.
bool StaysInFolder(std::string_view relative) {
    while (relative.starts_with('/'))
        relative.remove_prefix(1);
    return StaysBelowFolder(relative);
}

const Assembly* FindLoaded(std::string_view name) {
    const Assembly* const* entry = GetState().loadedDll.Find(name);
    return entry ? *entry : nullptr;
}

} // namespace

Task<> HotFixMgr::Initialize(Reader loadTextBytes, bool isSync, Predicate predicate, bool loadPdb) {
    if (!HotUpdateConfig::bUseHotFix)
        co_return;
    GetState().hotupdateDllNames.clear();
    ResourceImplement::LoadTextBytes() = std::move(loadTextBytes);
    co_await Load(isSync, std::move(predicate), loadPdb);
}

Task<> HotFixMgr::Load(bool isSync, Predicate predicate, bool loadPdb) {
    // A copy, since the configuration may be reloaded between frames.
    const std::vector<std::string> metadataFiles = Config().AOTAssemblys;
    for (const std::string& aot : metadataFiles) {
        LoadMetadata(aot);
        if (!isSync)
            co_await NextFrame();
    }

    std::vector<std::string> names;
    for (const std::string& name : HotupdateDllNames()) {
        if ((predicate && !predicate(name)) || Contains(Config().CannotAutoLoadDllNames, name))
            continue;
        Load(name, false, loadPdb);
        names.push_back(name);
        if (!isSync)
            co_await NextFrame();
    }

    for (const std::string& name : names)
        if (const Assembly* assembly = FindLoaded(name))
            CallMain(*assembly);
}

bool HotFixMgr::Load(const std::string& dllName, bool callMain, bool loadPdb) {
    if (FindLoaded(dllName))
        return true;
    Log::Info("load dll " + dllName);
    const Assembly* assembly = LoadAssembly(dllName, loadPdb);
    if (!assembly) {
        Log::Error("Assembly " + dllName + " could not be loaded.");
        return false;
    }
    UpdateAssembly(dllName, *assembly);
    if (callMain)
        CallMain(*assembly);
    return true;
}

void HotFixMgr::CallMain(const Assembly& assembly) {
    const Value entry = Instantiate(assembly.Name(), EntryClass);
    if (!entry) {
        Log::Error(fmt::format("Assembly {} has no entry class {}.", assembly.Name(), EntryClass));
        return;
    }
    GetState().entryObjects.push_back(entry);
    Log::Info(fmt::format("Invoke assembly = {}, typeName = {}, Main().", assembly.Name(), EntryClass));
    RunGuarded([&] { Invoke(entry, "Main"); });
}

bool HotFixMgr::GetLocalDllPath(std::string_view suffix, std::string_view dllName, std::string& path) {
    path.clear();
    const std::string relative =
        ReplaceAll(suffix, "Assets", "") + ReplaceAll(dllName, ".dll", "") + AssemblyEnding;
    if (!StaysInFolder(relative)) {
        Log::Error(
            fmt::format("The local copy of {} would lie outside the persistent data folder.", dllName));
        return false;
    }
    const std::string local = Application::Facts().persistentDataPath + relative;
    if (!FileExists(local))
        return false;
    Log::Info(fmt::format("loading raw dll {} hotfix ...", dllName));
    path = local;
    return true;
}

std::vector<std::string> HotFixMgr::HotupdateDllNames() {
    std::vector<std::string>& names = GetState().hotupdateDllNames;
    if (names.empty()) {
        const HotUpdateConfig& config = Config();
        for (const auto* list : {&config.HotupdateDllNames, &config.HotupdateAsmdefNames})
            for (const std::string& name : *list)
                names.push_back(ReplaceAll(name, ".dll", ""));
    }
    return names;
}

void HotFixMgr::UpdateAssembly(std::string_view assemblyName, const Assembly& assembly) {
    GetState().loadedDll.Set(assemblyName, &assembly);
}

const Assembly* HotFixMgr::GetAssembly(std::string_view assemblyName) {
    if (const Assembly* loaded = FindLoaded(assemblyName))
        return loaded;
    if (Contains(HotupdateDllNames(), assemblyName))
        return nullptr;
    if (const Assembly* host = Assembly::Find(assemblyName))
        return host;
    throw KeyNotFoundError(fmt::format("There is no assembly named {}.", assemblyName));
}

const Type* HotFixMgr::GetType(std::string_view assemblyName, std::string_view typeName) {
    if (const Assembly* assembly = GetAssembly(assemblyName))
        return assembly->FindType(typeName);
    for (const auto& [name, assembly] : GetState().loadedDll)
        if (const Type* type = assembly->FindType(typeName))
            return type;
    Log::Error(fmt::format("{}中的类型{}没有找到", assemblyName, typeName));
    return nullptr;
}

Value HotFixMgr::Instantiate(std::string_view assemblyName, std::string_view rTypeName, Arguments rArgs) {
    const Type* type = GetType(assemblyName, rTypeName);
    return type ? type->Create(rArgs) : Value();
}

Value HotFixMgr::Invoke(const Value& rObj, std::string_view rMethodName, Arguments rArgs) {
    return ReflectionAssist::MethodMember(rObj, rMethodName, ReflectionAssist::flags_method_inst,
                                          std::move(rArgs));
}

Value HotFixMgr::InvokeParent(const Value& rObj, std::string_view rMethodName, Arguments rArgs) {
    return Invoke(rObj, rMethodName, std::move(rArgs));
}

Value HotFixMgr::InvokeStatic(std::string_view assemblyName, std::string_view rTypeName,
                              std::string_view rMethodName, Arguments rArgs) {
    return ReflectionAssist::MethodMember(GetType(assemblyName, rTypeName), rMethodName,
                                          ReflectionAssist::flags_method_static, std::move(rArgs));
}

void HotFixMgr::WarnWrongInitTime(const Handle<Component>& mono, std::string_view assemblyName) {
    const Handle<SceneObject> owner = mono->Owner();
    Log::Error(fmt::format("热更dll:{}还没加载完成，组件:{}就启动了，真机上会有问题", assemblyName,
                           Value::Of(mono).GetType()->FullName()),
               owner);
}

} // namespace HotFix
