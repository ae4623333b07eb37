/*
 * On load, adds its name's length to the shared score and marks a pooled Scoreboard.
 */
#include "Shared.h"
#include "engine/assemblies/AssemblyEntry.h"
#include "qor/common/pools/StaticPools.h"

QOR_ASSEMBLY("CommonUser", assembly) {
    Scoreboard::I().points += static_cast<int>(assembly.Name().size());
    Qor::Utility::Pool<Scoreboard>::Get()->points = 5;
}
