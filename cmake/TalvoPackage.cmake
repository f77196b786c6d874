# `make package`: Debian packages made by CPack from the install rules' three parts, split as Debian splits
# a library and its programs:
#   libtalvo0     the platform libraries, the host database library and the plug-in (runtime)
#   libtalvo-dev  headers, the libraries' link names and the CMake package (dev)
#   talvo         talvo-host and talvo-sql, the host's desktop entry and icon, their manual pages (programs)
# The dependencies on Debian's Qt, SQLite, libpq and CUPS packages come from dpkg-shlibdeps.
set(TALVO_DEB_MAINTAINER "Talvo developers <talvo@example.com>")
set(TALVO_DEB_RELEASE 1)
set(TALVO_DEB_VERSION "${PROJECT_VERSION}-${TALVO_DEB_RELEASE}")
set(talvo_deb_packages libtalvo${PROJECT_VERSION_MAJOR} libtalvo-dev talvo)
set(talvo_deb_components runtime dev programs)

# What every package carries in /usr/share/doc/<package>: the copyright and the changelog, compressed
# the way Debian's tools compress it (no time stamp, so the same bytes every build).
set(talvo_doc_dir ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${talvo_doc_dir}/changelog.Debian @ONLY)
set(talvo_compressed ${talvo_doc_dir}/changelog.Debian.gz)
foreach(page talvo-host.1 talvo-sql.1)
  list(APPEND talvo_compressed ${talvo_doc_dir}/${page}.gz)
endforeach()
add_custom_command(
  OUTPUT ${talvo_compressed}
  COMMAND gzip -9nc ${talvo_doc_dir}/changelog.Debian > ${talvo_doc_dir}/changelog.Debian.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/talvo-host.1 > ${talvo_doc_dir}/talvo-host.1.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/talvo-sql.1 > ${talvo_doc_dir}/talvo-sql.1.gz
  DEPENDS ${talvo_doc_dir}/changelog.Debian ${CMAKE_SOURCE_DIR}/packaging/talvo-host.1
          ${CMAKE_SOURCE_DIR}/packaging/talvo-sql.1
  COMMENT "Compressing the packages' changelog and manual pages")
add_custom_target(talvo_package_docs ALL DEPENDS ${talvo_compressed})

foreach(package component IN ZIP_LISTS talvo_deb_packages talvo_deb_components)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${talvo_doc_dir}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/talvo-host.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programs)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/talvo-host.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT programs)
install(FILES ${talvo_doc_dir}/talvo-host.1.gz ${talvo_doc_dir}/talvo-sql.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)

# `make package` builds only what the packages hold (not the tests of the same build folder) before CPack
# installs it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvo)
set(CPACK_PACKAGE_VENDOR "Talvo developers")
set(CPACK_PACKAGE_CONTACT "${TALVO_DEB_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${talvo_deb_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TALVO_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALVO_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packages' own libraries, for dpkg-shlibdeps to read while none of them is installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libtalvo${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# shlibs for the libraries' users, and ldconfig run by a trigger rather than by maintainer scripts (the
# package's own postinst and postrm do nothing, so CPack writes none that call it).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/runtime/triggers
    ${CMAKE_SOURCE_DIR}/packaging/runtime/postinst ${CMAKE_SOURCE_DIR}/packaging/runtime/postrm)
string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "commission and waybill plug-in of Talvo - libraries\n"
    "The plug-in module that adds the register of sales commission types and\n"
    "the printing of freight waybills on dot-matrix forms to its host, and\n"
    "the shared libraries it and its host are built on: values and formats,\n"
    "database access on SQLite and PostgreSQL, the widget layer, the report\n"
    "engine and the dot-matrix print component.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtalvo-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "qt6-base-dev")
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
string(CONCAT CPACK_COMPONENT_DEV_DESCRIPTION
    "commission and waybill plug-in of Talvo - development files\n"
    "Headers of the platform libraries and the host database library, their\n"
    "link names and the CMake package (find_package(Talvo)) for building a\n"
    "host of the Talvo plug-in.")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME talvo)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_PROGRAMS_DEPENDS runtime)
string(CONCAT CPACK_COMPONENT_PROGRAMS_DESCRIPTION
    "commission and waybill plug-in of Talvo - reference host and tools\n"
    "talvo-host opens a host database, loads the Talvo plug-in and opens its\n"
    "windows: commission types and freight waybills. talvo-sql creates the\n"
    "host database with its demo data and runs statements on it.")

include(CPack)
