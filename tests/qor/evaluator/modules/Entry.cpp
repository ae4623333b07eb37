#include "Demo.h"
#include "engine/assemblies/AssemblyEntry.h"

QOR_ASSEMBLY("Demo", assembly) {
    Demo::Register(assembly);
}
