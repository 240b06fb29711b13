# Installation: the shader library (liboxa_shaders.so.<version>, its soname link and the plain
# liboxa_shaders.so that hosts dlopen), the headers a host builds against (value types, host
# interfaces, the shader base classes, the class list), a CMake package, so that a host's project
# can say find_package(OxaShaders 1) and use the imported target OxaShaders::oxa_shaders, and the
# example host. The tools install themselves beside these (tools/CMakeLists.txt).
include(CMakePackageConfigHelpers)

set(OXA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/OxaShaders)
set(OXA_INSTALL_HEADERDIR ${CMAKE_INSTALL_INCLUDEDIR}/oxa)

install(TARGETS oxa_shaders EXPORT OxaShadersTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${OXA_INSTALL_HEADERDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/runtime ${PROJECT_SOURCE_DIR}/src/host
        DESTINATION ${OXA_INSTALL_HEADERDIR} FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/src/frame/IShaderBase.h
              ${PROJECT_SOURCE_DIR}/src/frame/shader_classes.def
        DESTINATION ${OXA_INSTALL_HEADERDIR}/frame)
install(EXPORT OxaShadersTargets NAMESPACE OxaShaders:: DESTINATION ${OXA_INSTALL_CMAKEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/host/CMakeLists.txt
              ${PROJECT_SOURCE_DIR}/examples/host/host.cpp
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/example)

set(OXA_CLASS_LIST_INSTALLED ${OXA_INSTALL_HEADERDIR}/frame/shader_classes.def)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/OxaShadersConfig.cmake.in
  ${PROJECT_BINARY_DIR}/OxaShadersConfig.cmake
  INSTALL_DESTINATION ${OXA_INSTALL_CMAKEDIR}
  PATH_VARS OXA_CLASS_LIST_INSTALLED)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OxaShadersConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OxaShadersConfig.cmake
              ${PROJECT_BINARY_DIR}/OxaShadersConfigVersion.cmake
        DESTINATION ${OXA_INSTALL_CMAKEDIR})
