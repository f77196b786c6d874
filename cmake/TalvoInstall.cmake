# Installation: the plug-in module (in <libdir>/talvo), the platform libraries and the host database library with their
# headers, the reference host and talvo-sql, and a CMake package (find_package(Talvo)) whose targets
# Talvo::talvo_core ... Talvo::talvo_hostdb carry their include directories and dependencies, and whose
# Talvo::talvo names the plug-in module (for $<TARGET_FILE:Talvo::talvo>).
include(CMakePackageConfigHelpers)

set(TALVO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Talvo)
# Three parts, as the Debian packages split them: `runtime` (the shared libraries and the plug-in), `dev`
# (headers, link names, the CMake package) and `programs` (talvo-host, talvo-sql and their desktop files).
set(talvo_installed_libs)
foreach(lib talvo_core talvo_db talvo_vcl talvo_lang talvo_report talvo_dotmatrix talvo_hostdb)
  if(TARGET ${lib})
    list(APPEND talvo_installed_libs ${lib})
    # Installed libraries find each other next to themselves. The soname carries the major version.
    set_target_properties(${lib} PROPERTIES INSTALL_RPATH "$ORIGIN" VERSION ${PROJECT_VERSION}
                                            SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
endforeach()

install(TARGETS ${talvo_installed_libs} EXPORT TalvoTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
# The plug-in is loaded, never linked: it lives in a folder of its own under the library folder.
if(TARGET talvo)
  set_target_properties(talvo PROPERTIES INSTALL_RPATH "$ORIGIN/..")
  install(TARGETS talvo EXPORT TalvoTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/talvo COMPONENT runtime)
endif()
foreach(tool talvo-host talvo-sql)
  if(TARGET ${tool})
    set_target_properties(${tool} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  endif()
endforeach()
# An installed host looks for the plug-in where the rule above puts it.
if(TARGET talvo_hostapp)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/host/app/HostApp.cpp DIRECTORY ${CMAKE_SOURCE_DIR}/host/app
                              PROPERTIES COMPILE_DEFINITIONS
                                         "TALVO_INSTALLED_PLUGIN=\"${CMAKE_INSTALL_LIBDIR}/talvo/libtalvo.so\"")
endif()

# Headers: the exports' C header as <talvo/talvo.h>; the platform layers as "core/...", "db/...",
# "vcl/..." (include/talvo/platform); the host database as "host/db/..." (include/talvo).
install(FILES ${CMAKE_SOURCE_DIR}/include/talvo/talvo.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/talvo COMPONENT dev)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/platform/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/talvo/platform
        COMPONENT dev FILES_MATCHING PATTERN "*.h" PATTERN "*Private.h" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/host/db/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/talvo/host/db
        COMPONENT dev FILES_MATCHING PATTERN "*.h")

install(EXPORT TalvoTargets NAMESPACE Talvo:: DESTINATION ${TALVO_INSTALL_CMAKEDIR} COMPONENT dev)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/TalvoConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/TalvoConfig.cmake INSTALL_DESTINATION ${TALVO_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TalvoConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TalvoConfig.cmake ${CMAKE_BINARY_DIR}/TalvoConfigVersion.cmake
        DESTINATION ${TALVO_INSTALL_CMAKEDIR} COMPONENT dev)

include(TalvoPackage)
