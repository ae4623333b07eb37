#include "qor/evaluator/binding/ExtensionMethodCache.h"

#include "base/Immortal.h"
#include "qor/evaluator/binding/ExtensionMethodFinder.h"

#include <mutex>

using namespace Base;

namespace Torsk {
namespace {

/// Holds the types themselves, not their names: two assemblies may each have a class under one name.
struct Key {
    std::string methodName;
    const Type* targetType;
    std::optional<TypeList> genericArguments; // Absent in the plain search.
    TypeList argumentTypes;

    auto operator<=>(const Key&) const = default;
};

struct Cache {
    std::mutex mutex;
    std::map<Key, const Method*> methods;
};

const Method* Search(const Key& key) {
    return key.genericArguments
               ? ExtensionMethodFinder::FindExtensionMethod(key.methodName, *key.targetType,
                                                            *key.genericArguments, key.argumentTypes)
               : ExtensionMethodFinder::FindExtensionMethod(*key.targetType, key.methodName,
                                                            key.argumentTypes);
}

const Method* Find(Key key) {
    static Immortal<Cache> cache;
    std::unique_lock lock(cache->mutex);
    if (const auto found = cache->methods.find(key); found != cache->methods.end())
        return found->second;

    lock.unlock();
    const Method* method = Search(key);
    lock.lock();
    if (method)
        cache->methods.try_emplace(std::move(key), method);
    return method;
}

} // namespace

const Method* ExtensionMethodCache::FindExtensionMethod(const Type& targetType, std::string_view methodName,
                                                        const TypeList& parameterTypes) {
    return Find({std::string(methodName), &targetType, std::nullopt, parameterTypes});
}

const Method* ExtensionMethodCache::FindExtensionMethods(std::string_view methodName, const Type& targetType,
                                                         const TypeList& genericArguments,
                                                         const TypeList& argumentTypes) {
    return Find({std::string(methodName), &targetType, genericArguments, argumentTypes});
}

} // namespace Torsk
