# A hot-update assembly, built as assemblies/<name>.dll.bytes, with its symbols in <name>.dll.pdb.bytes. Without
# a sanitizer, whose reports take the lines from the loaded code, the debug sections move to <name>.dll.debug,
# where a symbolizer finds the line of an offset in a stack trace: they are most of the file, which a game
# downloads, inflates and checks.
#
#     qor_add_assembly(Game SOURCES Main.cpp USES Qor::qor_boot)
#
# It takes the .cpp files of the calling folder and below unless SOURCES names them. USES are the libraries that
# its code calls; the player has them all loaded, so the assembly binds to the player's copies. The same function
# serves this tree and a game that builds against an installed Qor through find_package(Qor).
function(qor_add_assembly name)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
    add_library(${name} MODULE)
    if(COMMAND _qor_sources)
        # Inside Qor's own tree, which shares one precompiled header.
        _qor_sources(${name} ${ARG_SOURCES})
    else()
        set(sources ${ARG_SOURCES})
        if(NOT sources)
            file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
        endif()
        target_sources(${name} PRIVATE ${sources})
    endif()
    target_link_libraries(${name} PRIVATE Qor::engine_assemblies ${ARG_USES})
    set(folder ${PROJECT_BINARY_DIR}/assemblies)
    # The host's own language, without the compiler's extensions.
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX .dll.bytes SKIP_BUILD_RPATH ON
                                             LIBRARY_OUTPUT_DIRECTORY ${folder}
                                             CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
    set(file $<TARGET_FILE:${name}>)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_NM} --defined-only --print-size ${file} > ${folder}/${name}.dll.pdb.bytes)
    if(NOT QOR_SANITIZE)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${folder}/${name}.dll.debug
            COMMAND ${CMAKE_OBJCOPY} --strip-debug ${file})
    endif()
endfunction()
