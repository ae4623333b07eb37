# The compiler settings that every target shares.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    # g++ 12 frees the captures of a lambda passed to an awaited call too early.
    message(FATAL_ERROR "Qor needs clang 19 or later. Run scripts/setup, then `cmake --preset release`.")
endif()

set(QOR_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
option(QOR_BENCHMARKS "Build the benchmarks" OFF)
option(QOR_FUZZERS "Build the fuzz targets" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Programs export their symbols too, so that an assembly loaded later binds to the host's copy of every
# template static instead of making its own.
set(CMAKE_ENABLE_EXPORTS ON)

# -fPIC for programs as well, so that one precompiled header serves every target.
set(CMAKE_CXX_COMPILE_OPTIONS_PIE -fPIC)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-Wall -Wextra -Werror -Wnon-virtual-dtor -Wimplicit-fallthrough
                    -Wno-missing-field-initializers -ffp-contract=off -fvisibility-inlines-hidden -pthread)
add_compile_definitions(_FILE_OFFSET_BITS=64 GLM_FORCE_CTOR_INIT)
# Debug information names files from the top of the tree, so that what is built holds no path of this machine and
# an install can move anywhere.
add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
add_link_options(-fuse-ld=lld -pthread)

if(QOR_SANITIZE)
    add_compile_options(-fsanitize=${QOR_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${QOR_SANITIZE})
else()
    # A sanitizer's run time lives in the program, so only plain builds can demand this of a library.
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")
endif()

find_program(QOR_CCACHE ccache)
if(QOR_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${QOR_CCACHE})
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

find_package(PkgConfig REQUIRED)
