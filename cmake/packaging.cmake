# Debian packages, one per install component (cpack -G DEB in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr; scripts/check-packages.sh builds and checks them):
#   nuvari-runtime      the component layer, the server and Planet.dat, the almanac library,
#                       regcomponent and its manual page; installing it registers the server in the system store,
#                       removing it unregisters (postinst and prerm, cmake/debian/)
#   nuvari-development  the headers, the CMake package, the pkg-config files
#   nuvari-tools        autocall and nuvari with their manual pages
#   nuvari-demo         the demonstration window, nuvari-sample
#   python3-nuvari      the Python package nuvari, where Debian's python3 finds it
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nuvari)
set(CPACK_PACKAGE_VENDOR "nuvari developers")
set(CPACK_PACKAGE_CONTACT "nuvari developers <nuvari@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "positional astronomy as an in-process component")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tools demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tools and the demo need the layer of nuvari-runtime (a dependency of theirs below).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)
set(CPACK_COMPONENT_DEMO_DEPENDS runtime)
foreach(part runtime development tools demo)
  string(TOUPPER ${part} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME nuvari-${part})
endforeach()
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "the component layer libnuvari-component.so.9, the server libnuvari.so.9 with its element file, the almanac libnuvari-almanac.so.9, and regcomponent")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "headers <nuvari/...>, the CMake package nuvari (with nuvari::almanac) and the pkg-config files nuvari, nuvari-c and nuvari-almanac")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "autocall, the late-bound host over JSON lines, and nuvari, everyday answers on the command line")
set(CPACK_COMPONENT_DEMO_DESCRIPTION "nuvari-sample, the demonstration window over Tcl/Tk")

# The runtime's maintainer scripts register and unregister the installed server system-wide
# (DPKG_ROOT prefixes the paths when dpkg installs into another root).
set(nuvari_package_regcomponent ${CMAKE_INSTALL_FULL_BINDIR}/regcomponent)
set(nuvari_package_server
    ${CMAKE_INSTALL_PREFIX}/${NUVARI_SERVER_DIR}/libnuvari.so.${PROJECT_VERSION_MAJOR})
foreach(script postinst prerm)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/${script}.in
                 ${PROJECT_BINARY_DIR}/debian/${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endforeach()
# The loader's cache is refreshed through the ldconfig trigger; the postrm of its own keeps
# CPack from adding one that would call ldconfig at removal (and only there).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${PROJECT_BINARY_DIR}/debian/postinst ${PROJECT_BINARY_DIR}/debian/prerm
    ${PROJECT_SOURCE_DIR}/cmake/debian/postrm ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The Python package, when the build has it (Python's development files and pybind11 found).
if(TARGET nuvari_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-nuvari)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_COMPONENT_PYTHON_DEPENDS runtime)
  # The extensions are built for this interpreter's ABI; NumPy is needed for arrays.
  math(EXPR nuvari_python_next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${nuvari_python_next_minor}), python3-numpy")
  set(CPACK_COMPONENT_PYTHON_DESCRIPTION
      "import nuvari: local days of the Sun, the Moon and the planets, positions over NumPy arrays, and the methods of nuvari1 by name")
endif()
include(CPack)
