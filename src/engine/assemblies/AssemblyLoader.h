#pragma once

#include "base/Bytes.h"

namespace Base {
class Assembly;
}

namespace Engine {

enum class MetadataMode { Superset };

enum class MetadataResult { Ok, BadImage, HostAssemblyNotFound, AbiMismatch };

/// Brings hot-update code into the process. Main thread only.
///
/// An assembly is a shared object built with `qor_add_assembly`. It binds to the host's statics and types,
/// keeps its own to itself, and is never unloaded. Loading runs its code: check where the bytes came from
/// first.
class AssemblyLoader {
public:
    /// Loads exactly these bytes and lets the assembly register its types. `symbols` is the list that the
    /// build writes beside it, and names its private functions in stack traces. Throws `InvalidDataError` for
    /// bytes that are no assembly for this host.
    static const Base::Assembly& Load(Base::ByteView image, Base::ByteView symbols = {});

    /// Native code needs no metadata to run, so a metadata file only states what the hot-update code was
    /// built against: the name of a host assembly, a blank, and the ABI version. Answers whether this host
    /// matches.
    static MetadataResult LoadMetadata(Base::ByteView metadata, MetadataMode mode);
};

} // namespace Engine
