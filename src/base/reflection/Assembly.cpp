/*
 * Keeps the process-wide list of assemblies and, for each, its types in order of registration and
 * by full name. The list is created on first use and begins with "System", whose types are
 * registered at that moment. One mutex guards the list and the tables, and queries hand out copies
 * made under it, so callers can walk them without the lock.
 */
#include "base/reflection/Assembly.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/reflection/SystemTypes.h"
#include "base/reflection/Type.h"

#include <mutex>

namespace Base {
namespace {

// Guards the list of assemblies and each one's tables of types.
std::mutex g_Mutex;

struct Assemblies {
    Assemblies() { RegisterSystemTypes(list.emplace_back("System", "1.0.0.0", "")); }

    // A deque, because Define and All hand out references and pointers to its elements, and
    // appending to a deque leaves those valid.
    std::deque<Assembly> list;
};

std::deque<Assembly>& GetAssemblies() {
    static Immortal<Assemblies> assemblies;
    return assemblies->list;
}

} // namespace

Assembly& Assembly::Define(std::string name, std::string version, std::string copyright) {
    // Fetched before locking: the first call runs RegisterSystemTypes, and the mutex is not
    // recursive, so an Add from there would lock it a second time.
    std::deque<Assembly>& assemblies = GetAssemblies();
    std::lock_guard lock(g_Mutex);
    return assemblies.emplace_back(std::move(name), std::move(version), std::move(copyright));
}

std::vector<const Assembly*> Assembly::All() {
    const std::deque<Assembly>& assemblies = GetAssemblies();
    std::lock_guard lock(g_Mutex);
    std::vector<const Assembly*> all;
    for (const Assembly& assembly : assemblies)
        all.push_back(&assembly);
    return all;
}

const Assembly* Assembly::Find(std::string_view name) {
    const Assembly* newest = nullptr;
    // Names may repeat. Define appends, so the last match is the newest.
    for (const Assembly* assembly : All())
        if (assembly->m_Name == name)
            newest = assembly;
    return newest;
}

Assembly::Assembly(std::string name, std::string version, std::string copyright)
    : m_Name(std::move(name)), m_Version(std::move(version)), m_Copyright(std::move(copyright)) {}

std::vector<const Type*> Assembly::Types() const {
    std::lock_guard lock(g_Mutex);
    return m_Types;
}

const Type* Assembly::FindType(std::string_view fullName) const {
    std::lock_guard lock(g_Mutex);
    const auto found = m_TypesByName.find(fullName);
    return found == m_TypesByName.end() ? nullptr : found->second;
}

void Assembly::Add(const Type& type) {
    std::lock_guard lock(g_Mutex);
    // The name is entered first, so a duplicate throws before m_Types changes and the two tables
    // stay in step. Only the pointer is kept, so the type must outlive its use through the
    // assembly.
    if (!m_TypesByName.emplace(type.FullName(), &type).second)
        throw InvalidOperationError(m_Name + " already has a type named " + type.FullName() + ".");
    m_Types.push_back(&type);
}

} // namespace Base
