#include "engine/assemblies/AssemblyEntry.h"

namespace {

struct Top {
    int turns = 0;
    std::string owner = "nobody";

    int Spin(int more) { return turns += more; }
    static int Twice(int number) { return 2 * number; }
};

} // namespace

// clang-format off
QOR_ASSEMBLY("Toys", assembly) {
    assembly.Class<Top>("Toys.Top")
        .Constructor<>().Private()
        .Constructor<int>()
        .Constructor<int, std::string>().Private()
        .Field("turns", &Top::turns)
        .Field("owner", &Top::owner).Private()
        .Method("Spin", &Top::Spin).Private()
        .Method("Twice", &Top::Twice);
}
// clang-format on
