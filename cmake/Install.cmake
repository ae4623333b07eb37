# `cmake --install` puts the layers' headers and libraries, the built-in resources, the player and the packer under
# the prefix, and the CMake package with which a game's own build finds them (docs/guide.md).

include(CMakePackageConfigHelpers)

# What code built against the installed headers must share with the libraries beside them: the language, the
# definitions and options that change what a header means, and the same inline maths. This tree sets them for
# every target.
target_compile_features(base PUBLIC cxx_std_20)
target_compile_definitions(base INTERFACE $<INSTALL_INTERFACE:_FILE_OFFSET_BITS=64>
                                          $<INSTALL_INTERFACE:GLM_FORCE_CTOR_INIT>)
target_compile_options(base INTERFACE $<INSTALL_INTERFACE:-pthread> $<INSTALL_INTERFACE:-ffp-contract=off>)
target_link_options(base INTERFACE $<INSTALL_INTERFACE:-pthread>)
if(QOR_SANITIZE)
    target_compile_options(base INTERFACE $<INSTALL_INTERFACE:-fsanitize=${QOR_SANITIZE}>
                                          $<INSTALL_INTERFACE:-fno-sanitize-recover=all>
                                          $<INSTALL_INTERFACE:-fno-omit-frame-pointer>)
    target_link_options(base INTERFACE $<INSTALL_INTERFACE:-fsanitize=${QOR_SANITIZE}>)
endif()

# The folders that call a third-party library directly stay behind.
install(DIRECTORY src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h"
        REGEX "/engine/graphics/gl$" EXCLUDE REGEX "/engine/physics/bullet$" EXCLUDE)
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/qor/assets)

set(package ${CMAKE_INSTALL_LIBDIR}/cmake/Qor)
install(EXPORT QorTargets NAMESPACE Qor:: DESTINATION ${package})
configure_package_config_file(cmake/QorConfig.cmake.in ${PROJECT_BINARY_DIR}/QorConfig.cmake
                              INSTALL_DESTINATION ${package})
# Assemblies are built for one host ABI, which a minor release may change.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QorConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QorConfig.cmake ${PROJECT_BINARY_DIR}/QorConfigVersion.cmake
              cmake/QorAssembly.cmake DESTINATION ${package})
