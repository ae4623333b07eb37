# The few kinds of target that the project has. Each takes the .cpp files of the calling folder and below,
# unless SOURCES names them.

include(GNUInstallDirs)
set(QOR_LAYERS ${PROJECT_SOURCE_DIR}/src)

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/Precompiled.cpp CONTENT "")
add_library(precompiled OBJECT ${PROJECT_BINARY_DIR}/Precompiled.cpp)
target_precompile_headers(precompiled PRIVATE
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <coroutine> <deque> <filesystem>
    <functional> <map> <memory> <mutex> <optional> <set> <span> <stop_token> <string> <string_view> <thread>
    <unordered_map> <unordered_set> <variant> <vector>
    <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(_qor_sources target)
    set(sources ${ARGN})
    if(NOT sources)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    endif()
    target_sources(${target} PRIVATE ${sources})
    target_precompile_headers(${target} REUSE_FROM precompiled)
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
endfunction()

# Adds every folder directly below `parent` that has a CMakeLists.txt.
function(qor_add_subdirectories parent)
    file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# An installed program finds its libraries and the built-in resources from its own folder, so that the prefix can
# be moved.
file(RELATIVE_PATH QOR_PROGRAM_TO_LIBRARIES ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH QOR_PROGRAM_TO_ASSETS ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/qor/assets)

# A layer or module. USES are the libraries that its headers need, PRIVATE those that only its sources call. The
# layers under src/ are what a game builds against: they are installed and exported as Qor::<name>, a name that
# works inside this tree as well.
function(qor_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES;PRIVATE" ${ARGN})
    add_library(${name} SHARED)
    add_library(Qor::${name} ALIAS ${name})
    _qor_sources(${name} ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_PRIVATE})
    set_target_properties(${name} PROPERTIES INSTALL_RPATH $ORIGIN)
    cmake_path(IS_PREFIX QOR_LAYERS ${CMAKE_CURRENT_SOURCE_DIR} exported)
    if(exported)
        install(TARGETS ${name} EXPORT QorTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
endfunction()

# Installs programs, and libraries that only they use.
function(qor_install)
    foreach(target IN LISTS ARGN)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            set_target_properties(${target} PROPERTIES INSTALL_RPATH $ORIGIN/${QOR_PROGRAM_TO_LIBRARIES})
        endif()
        install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
                                  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endforeach()
endfunction()

function(qor_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
    add_executable(${name})
    _qor_sources(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_USES})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/QorAssembly.cmake)

# The program test_<name>, from the .cpp files directly in the calling folder. NEEDS are the programs and
# assemblies that its cases start or load. Each case runs in a process of its own, whether CTest or a person runs
# the program (tests/support/Main.cpp).
function(qor_add_tests name)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES;NEEDS;LABELS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS *.cpp)
    endif()
    qor_add_program(test_${name} SOURCES ${ARG_SOURCES} USES test_support test_main ${ARG_USES})
    if(ARG_NEEDS)
        add_dependencies(test_${name} ${ARG_NEEDS})
    endif()
    list(JOIN ARG_LABELS "," labels)
    # Without TZ, the C library reloads the zone for each ZIP entry's date, under a lock that the thread sanitizer
    # cannot see.
    gtest_discover_tests(test_${name} TEST_PREFIX ${name}/ DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp
                                    ENVIRONMENT_MODIFICATION TZ=set::/etc/localtime
                                    TIMEOUT 180 LABELS "${labels}")
endfunction()

# The program bench_<name>; see bench/support/Comparison.h.
function(qor_add_benchmarks name)
    if(QOR_BENCHMARKS)
        qor_add_program(bench_${name} ${ARGN})
        target_link_libraries(bench_${name} PRIVATE bench_support)
    endif()
endfunction()

# The libFuzzer program fuzz_<name>, and the CTest case TEST that runs it for a few seconds with OPTIONS. The
# case starts from the inputs in seeds/<name>/ beside the calling list, and keeps what it finds in the build tree.
function(qor_add_fuzzer name)
    cmake_parse_arguments(ARG "" "TEST" "SOURCES;USES;OPTIONS" ${ARGN})
    if(QOR_FUZZERS)
        qor_add_program(fuzz_${name} SOURCES ${ARG_SOURCES} USES ${ARG_USES})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
        file(MAKE_DIRECTORY ${corpus})
        set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
        if(NOT IS_DIRECTORY ${seeds})
            set(seeds "")
        endif()
        add_test(NAME ${ARG_TEST} COMMAND fuzz_${name} -seed=1 -runs=20000 -max_total_time=20 ${ARG_OPTIONS}
                                          ${corpus} ${seeds})
    endif()
endfunction()

if(QOR_FUZZERS)
    target_compile_options(precompiled PRIVATE -fsanitize=fuzzer-no-link)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
