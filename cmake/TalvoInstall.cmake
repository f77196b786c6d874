# Installation: the plug-in module, the platform libraries and the host database library with their
# headers, the reference host and talvo-sql, and a CMake package (find_package(Talvo)) whose targets
# Talvo::talvo_core ... Talvo::talvo_hostdb carry their include directories and dependencies, and whose
# Talvo::talvo names the plug-in module (for $<TARGET_FILE:Talvo::talvo>).
include(CMakePackageConfigHelpers)

set(TALVO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Talvo)
set(talvo_installed_libs)
foreach(lib talvo_core talvo_db talvo_vcl talvo_lang talvo_report talvo_dotmatrix talvo_hostdb talvo)
  if(TARGET ${lib})
    list(APPEND talvo_installed_libs ${lib})
    # Installed libraries find each other (and the plug-in its platform libraries) next to themselves.
    set_target_properties(${lib} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
endforeach()

install(TARGETS ${talvo_installed_libs} EXPORT TalvoTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(tool talvo-host talvo-sql)
  if(TARGET ${tool})
    set_target_properties(${tool} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Headers: the exports' C header as <talvo/talvo.h>; the platform layers as "core/...", "db/...",
# "vcl/..." (include/talvo/platform); the host database as "host/db/..." (include/talvo).
install(FILES ${CMAKE_SOURCE_DIR}/include/talvo/talvo.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/talvo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/platform/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/talvo/platform
        FILES_MATCHING PATTERN "*.h" PATTERN "*Private.h" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/host/db/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/talvo/host/db
        FILES_MATCHING PATTERN "*.h")

install(EXPORT TalvoTargets NAMESPACE Talvo:: DESTINATION ${TALVO_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/TalvoConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/TalvoConfig.cmake INSTALL_DESTINATION ${TALVO_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TalvoConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TalvoConfig.cmake ${CMAKE_BINARY_DIR}/TalvoConfigVersion.cmake
        DESTINATION ${TALVO_INSTALL_CMAKEDIR})
