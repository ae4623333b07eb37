# Cross-compiles for 32-bit ARM (Debian's armhf) against the sysroot that scripts/sysroot makes, whose folder
# CMAKE_SYSROOT names. Tests and the programs that the build runs go through qemu-arm; see scripts/emulate.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER_TARGET arm-linux-gnueabihf)
set(CMAKE_CXX_COMPILER_TARGET arm-linux-gnueabihf)

# The compiler checks link before the project's own options apply, and the host's linker knows no ARM.
foreach(kind IN ITEMS EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT -fuse-ld=lld)
endforeach()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${CMAKE_SYSROOT}/usr/lib/arm-linux-gnueabihf/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig)

cmake_path(SET emulator NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../scripts/emulate)
set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator} ${CMAKE_SYSROOT})
