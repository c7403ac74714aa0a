# make package: one Debian package of the three programs, through CPack.
# Its dependencies are the shared libraries the programs link to, found by
# dpkg-shlibdeps, and the Qt SQL drivers the ledger loads at run time, which
# no link names: SQLite's, since a station's ledger is an SQLite file, and
# PostgreSQL's, recommended, for a ledger on a server. The package test (tests/test_package.sh) builds it into a
# folder of its own, unpacks it and checks it from outside.
set(TALYN_PACKAGE_MAINTAINER "Talyn Flasher maintainers <maintainers@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# CPack packs the tree as it was built, without building it first: the
# package test runs beside the other suites, whose programs must not be
# relinked under them. `make package` builds the tree before it packs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talyn-flasher)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TALYN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "firmware flasher for Talyn devices on a serial line")
set(CPACK_PACKAGE_DESCRIPTION
    "Talyn Flasher opens a firmware package (.fwp), finds the Talyn device on a
serial port by itself, writes the microcontroller firmware through the
device's boot loader in checked blocks, then writes the media image into the
device's DataFlash chip page by page, reading every page back.

The package holds the window (talyn-flasher), the command line for scripts
and service benches (talyn), and a simulated device for trying both without
hardware (talyn-sim).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALYN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6sql6-sqlite)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libqt6sql6-psql)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

if(NOT TALYN_SANITIZE AND NOT TALYN_FUZZ)
  add_test(NAME package COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_package.sh ${CMAKE_CURRENT_BINARY_DIR})
  # Started first: lintian and the build of the package take longest. The
  # suites beside it depend on no margin of time that its load could eat.
  set_tests_properties(package PROPERTIES TIMEOUT 600 COST 90)
endif()
