#pragma once

#include "base/reflection/Assembly.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "qor/hotfix/ReflectionAssist.h"
#include "qor/hotfix/ResourceImplement.h"

namespace HotFix {

/// Loads the hot-update assemblies that `Qor::HotUpdateConfig` names, starts each through its class
/// "HotFix.HotFixLogicMain", and reaches their types by name.
///
///     HotFixMgr::Load("Minigame", true, false);
///     Value board = HotFixMgr::Instantiate("Minigame", "Minigame.Board");
///     HotFixMgr::Invoke(board, "Deal", {Value::Of(7)});
///
/// Main thread only. No assembly is loaded unless its signature matches the package's public key. Assemblies
/// and their entry objects stay for the life of the process.
class HotFixMgr {
public:
    using Reader = QorCore::Script::HotFix::ResourceImplement::Reader;
    using Predicate = std::function<bool(const std::string& dllName)>;
    using Arguments = ReflectionAssist::Arguments;

    /// The package setting with the Ed25519 public key, as PEM text.
    static constexpr std::string_view PublicKeySetting = "HotUpdatePublicKey";

    /// Keeps the reader, takes the names from the configuration anew, and runs `Load`.
    static Engine::Task<> Initialize(Reader loadTextBytes, bool isSync, Predicate predicate, bool loadPdb);

    /// Loads the metadata, then the assemblies that `predicate` (if any) accepts, then calls their entry
    /// classes. Unless `isSync`, each file gets a frame of its own.
    static Engine::Task<> Load(bool isSync, Predicate predicate, bool loadPdb);

    /// Loads one assembly, unless it is registered already. Throws when its bytes or its signature are
    /// missing or wrong. A signed copy in the persistent data folder wins over the resource system's. An
    /// editor has the code built in and reads nothing; there the answer is false when it lacks the assembly.
    static bool Load(const std::string& dllName, bool callMain, bool loadPdb);

    /// What the entry class's constructor throws reaches the caller; what `Main` throws is logged.
    static void CallMain(const Base::Assembly& assembly);

    /// Whether the persistent data folder has its own copy of the file; `path` is empty when not. Names that
    /// would lead out of the folder are logged, and have none.
    static bool GetLocalDllPath(std::string_view suffix, std::string_view dllName, std::string& path);

    /// The configured names, without ".dll".
    static std::vector<std::string> HotupdateDllNames();

    static void UpdateAssembly(std::string_view assemblyName, const Base::Assembly& assembly);

    /// Null for a hot-update assembly that is not loaded yet. Any other name is looked up in the host, and
    /// throws `KeyNotFoundError` when that lacks it.
    static const Base::Assembly* GetAssembly(std::string_view assemblyName);

    /// While the named assembly is not loaded, the first registered one with such a type answers.
    static const Base::Type* GetType(std::string_view assemblyName, std::string_view typeName);

    /// None, or a default `T`, when there is no such type.
    static Base::Value Instantiate(std::string_view assemblyName, std::string_view rTypeName,
                                   Arguments rArgs = {});
    template <class T>
    static T Instantiate(std::string_view assemblyName, std::string_view rTypeName, Arguments rArgs = {}) {
        const Base::Value instance = Instantiate(assemblyName, rTypeName, std::move(rArgs));
        return instance ? instance.As<T>() : T();
    }

    /// These reach private methods too. `InvokeParent` is the same as `Invoke`.
    static Base::Value Invoke(const Base::Value& rObj, std::string_view rMethodName, Arguments rArgs = {});
    static Base::Value InvokeParent(const Base::Value& rObj, std::string_view rMethodName,
                                    Arguments rArgs = {});
    static Base::Value InvokeStatic(std::string_view assemblyName, std::string_view rTypeName,
                                    std::string_view rMethodName, Arguments rArgs = {});

    /// Logs that a component has started before its assembly was loaded.
    static void WarnWrongInitTime(const Engine::Handle<Engine::Component>& mono,
                                  std::string_view assemblyName);
};

} // namespace HotFix
