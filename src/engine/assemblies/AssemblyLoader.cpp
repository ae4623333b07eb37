#include "engine/assemblies/AssemblyLoader.h"

#include "base/Error.h"
#include "base/StackTrace.h"
#include "base/reflection/Assembly.h"
#include "base/text/Parse.h"
#include "base/text/Text.h"
#include "engine/assemblies/AssemblyStamp.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

using namespace Base;

namespace Engine {
namespace {

constexpr std::string_view StampSection{".qor_assembly\0", 14};

ByteView Slice(ByteView image, std::uint64_t offset, std::uint64_t size) {
    if (offset > image.size() || size > image.size() - offset)
        throw InvalidDataError("The bytes are no assembly, or are cut short.");
    return image.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

template <class T>
T ReadAt(ByteView image, std::uint64_t offset, std::uint64_t index = 0) {
    T value;
    std::memcpy(&value,
                Slice(Slice(image, offset, (index + 1) * sizeof(T)), index * sizeof(T), sizeof(T)).data(),
                sizeof(T));
    return value;
}

/// Also makes sure that the image is whole: the dynamic linker maps what the headers promise, and would crash
/// on the missing part of a short file.
AssemblyStamp ReadStamp(ByteView image) {
    const auto header = ReadAt<ElfW(Ehdr)>(image, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        throw InvalidDataError("The bytes are no assembly.");
    if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32))
        throw InvalidDataError("The assembly was built for another processor.");

    for (std::uint32_t i = 0; i < header.e_phnum; ++i) {
        const auto segment = ReadAt<ElfW(Phdr)>(image, header.e_phoff, i);
        Slice(image, segment.p_offset, segment.p_filesz);
    }

    const auto section = [&](std::uint32_t index) {
        return ReadAt<ElfW(Shdr)>(image, header.e_shoff, index);
    };
    const auto nameTable = section(header.e_shstrndx);
    const std::string_view names = AsText(Slice(image, nameTable.sh_offset, nameTable.sh_size));
    std::optional<AssemblyStamp> stamp;
    for (std::uint32_t i = 0; i < header.e_shnum; ++i)
        if (const auto s = section(i);
            s.sh_name < names.size() && names.substr(s.sh_name).starts_with(StampSection))
            stamp = ReadAt<AssemblyStamp>(image, s.sh_offset);
    if (!stamp)
        throw InvalidDataError("The library is no assembly: it lacks QOR_ASSEMBLY.");
    return *stamp;
}

void* OpenFromMemory(ByteView image, const std::string& name) {
    // Stays open for good once loaded: the dynamic linker knows a library by its path, so a reused descriptor
    // number would answer with the earlier library.
    const int descriptor = memfd_create(name.c_str(), MFD_CLOEXEC);
    if (descriptor < 0 || write(descriptor, image.data(), image.size()) != std::ssize(image)) {
        const int number = errno;
        close(descriptor);
        throw IoError::FromErrno("Cannot hold assembly " + name + " in memory", number);
    }

    // Named by the process's number, not "self", so that a symbolizer that the process starts reads it too.
    const std::string path = fmt::format("/proc/{}/fd/{}", getpid(), descriptor);
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        close(descriptor);
        throw InvalidDataError(fmt::format("Assembly {} cannot be loaded: {}", name, dlerror()));
    }
    return library;
}

} // namespace

const Assembly& AssemblyLoader::Load(ByteView image, ByteView symbols) {
    const AssemblyStamp stamp = ReadStamp(image);
    const std::string name(stamp.name, strnlen(stamp.name, sizeof stamp.name));
    if (stamp.abiVersion != HostAbiVersion)
        throw InvalidDataError(fmt::format("Assembly {} was built for ABI version {}, and this host has {}.",
                                           name, stamp.abiVersion, HostAbiVersion));

    void* entry = dlsym(OpenFromMemory(image, name), "QorRegisterAssembly");
    if (!entry)
        throw InvalidDataError("Assembly " + name + " does not export its entry point.");
    StackTrace::DescribeModule(entry, name, AsText(symbols));

    Assembly& assembly = Assembly::Define(name);
    reinterpret_cast<void (*)(Assembly&)>(entry)(assembly);
    return assembly;
}

MetadataResult AssemblyLoader::LoadMetadata(ByteView metadata, MetadataMode) {
    const auto words = Split(Trim(AsText(metadata)), ' ');
    const auto version = words.size() == 2 ? ParseNumber<std::uint32_t>(words[1]) : std::nullopt;
    if (!version)
        return MetadataResult::BadImage;
    if (!Assembly::Find(words[0]))
        return MetadataResult::HostAssemblyNotFound;
    return *version == HostAbiVersion ? MetadataResult::Ok : MetadataResult::AbiMismatch;
}

} // namespace Engine
