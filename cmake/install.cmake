# What `cmake --install` puts in place for hosts (the binaries' own rules are beside them):
#   include/nuvari/nuvari1.h, nuvari1_c.h     the chief header, in C++ and in C
#   include/nuvari/component/*.h              the component layer's public headers
#   include/nuvari/almanac.h                  the almanac's header (installed by almanac/)
#   <libdir>/cmake/nuvari/                    find_package(nuvari CONFIG): nuvari::component,
#                                             nuvari::nuvari1, nuvari::almanac
#   <libdir>/pkgconfig/nuvari.pc, nuvari-c.pc pkg-config for C++ and C hosts
#   <libdir>/pkgconfig/nuvari-almanac.pc      pkg-config for almanac hosts
#
# The public headers are staged into <build>/include/nuvari with their includes rewritten to
# the installed names, so the in-tree sources keep their root-relative includes and the tests
# compile against exactly what is installed.
include(CMakePackageConfigHelpers)

set(nuvari_staged_include ${PROJECT_BINARY_DIR}/include)
set(nuvari_public_headers ${PROJECT_SOURCE_DIR}/library/nuvari1.h)
if(EXISTS ${PROJECT_SOURCE_DIR}/library/nuvari1_c.h)
  list(APPEND nuvari_public_headers ${PROJECT_SOURCE_DIR}/library/nuvari1_c.h)
endif()
set(nuvari_component_headers)
foreach(name IN ITEMS activation component_c error_info guid hresult interfaces number_text ptr
                      registry text type_info type_library var_type variant)
  list(APPEND nuvari_component_headers ${PROJECT_SOURCE_DIR}/platform/component/${name}.h)
endforeach()
set(nuvari_staged_headers)
foreach(header IN LISTS nuvari_public_headers nuvari_component_headers)
  get_filename_component(name ${header} NAME)
  if(header IN_LIST nuvari_component_headers)
    set(staged ${nuvari_staged_include}/nuvari/component/${name})
  else()
    set(staged ${nuvari_staged_include}/nuvari/${name})
  endif()
  add_custom_command(OUTPUT ${staged}
    COMMAND ${CMAKE_COMMAND} -DIN=${header} -DOUT=${staged}
            -P ${PROJECT_SOURCE_DIR}/cmake/stage_header.cmake
    DEPENDS ${header} ${PROJECT_SOURCE_DIR}/cmake/stage_header.cmake VERBATIM)
  list(APPEND nuvari_staged_headers ${staged})
endforeach()
file(MAKE_DIRECTORY ${nuvari_staged_include}/nuvari/component)
add_custom_target(nuvari_headers ALL DEPENDS ${nuvari_staged_headers})
install(DIRECTORY ${nuvari_staged_include}/nuvari DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT development)

# The chief header as a target: a host links nuvari::nuvari1 and includes <nuvari/nuvari1.h>.
add_library(nuvari1 INTERFACE)
add_dependencies(nuvari1 nuvari_headers)
target_include_directories(nuvari1 INTERFACE $<BUILD_INTERFACE:${nuvari_staged_include}>
                                             $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(nuvari1 INTERFACE component)
install(TARGETS nuvari1 EXPORT nuvari-targets)

set(nuvari_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/nuvari)
install(EXPORT nuvari-targets NAMESPACE nuvari:: DESTINATION ${nuvari_cmake_dir}
        COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/nuvari-config.cmake.in
  ${PROJECT_BINARY_DIR}/nuvari-config.cmake INSTALL_DESTINATION ${nuvari_cmake_dir}
  PATH_VARS CMAKE_INSTALL_LIBDIR NUVARI_SERVER_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/nuvari-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/nuvari-config.cmake
              ${PROJECT_BINARY_DIR}/nuvari-config-version.cmake
        DESTINATION ${nuvari_cmake_dir} COMPONENT development)

# pkg-config: relocatable (the prefix is found from the .pc file's own folder). The run-time path
# is given only where the loader would not look by itself.
file(RELATIVE_PATH nuvari_pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" nuvari_pc_to_prefix "${nuvari_pc_to_prefix}")
set(nuvari_pc_rpath "")
if(NOT CMAKE_INSTALL_FULL_LIBDIR IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
  set(nuvari_pc_rpath " -Wl,-rpath,\${libdir}")
endif()
set(nuvari_pc_std " -std=c++20")
set(nuvari_pc_name nuvari)
set(nuvari_pc_what "C++20 hosts")
configure_file(${PROJECT_SOURCE_DIR}/cmake/nuvari.pc.in ${PROJECT_BINARY_DIR}/nuvari.pc @ONLY)
set(nuvari_pc_std "")
set(nuvari_pc_name nuvari-c)
set(nuvari_pc_what "C hosts (<nuvari/nuvari1_c.h>)")
configure_file(${PROJECT_SOURCE_DIR}/cmake/nuvari.pc.in ${PROJECT_BINARY_DIR}/nuvari-c.pc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/nuvari-almanac.pc.in
               ${PROJECT_BINARY_DIR}/nuvari-almanac.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/nuvari.pc ${PROJECT_BINARY_DIR}/nuvari-c.pc
              ${PROJECT_BINARY_DIR}/nuvari-almanac.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
