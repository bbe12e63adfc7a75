# Installing on Linux (GNUInstallDirs): the two programs, their man pages,
# the sysop manual and README, the sample host; and the packages CPack makes
# of the same files, a Debian package and a .tar.gz.

install(TARGETS kvscan kvscan_hold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/kvscan.1 ${CMAKE_SOURCE_DIR}/docs/man/kvscan_hold.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/docs/sysop.md ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The bundled sample host, for a first local run (kvscan(1) shows how).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/sample/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kvscan/sample)
# The manual's screen pictures, where the manual has them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/images
        OPTIONAL FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_NAME kvscan)
set(CPACK_PACKAGE_VENDOR "The KVSCAN project")
set(CPACK_PACKAGE_CONTACT "The KVSCAN project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "message base scan door for the Kestovar bulletin-board host")
set(CPACK_PACKAGE_DESCRIPTION
    "KVSCAN counts the messages waiting for a caller in every conference of a Kestovar host's message base and names the conferences that hold them. This package holds the Linux build, which serves callers on serial devices, TCP connections or an inetd-style listener's sockets.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The KVSCAN project")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# The tests of the packages use a release tree of their own, built once,
# installed to /usr as the Debian package is.
if(BUILD_TESTING)
  set(RELEASE_TREE ${CMAKE_BINARY_DIR}/release)
  add_test(NAME release_tree_build
    COMMAND sh -c "\"$0\" -S \"$1\" -B \"$2\" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKVSCAN_DOS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null && \"$0\" --build \"$2\" -j8"
            ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR} ${RELEASE_TREE})
  set_tests_properties(release_tree_build PROPERTIES FIXTURES_SETUP release_tree TIMEOUT 300)
  add_python_tests(release ${CMAKE_SOURCE_DIR}/tests/release
    "KVSCAN_RELEASE_TREE=${RELEASE_TREE};KVSCAN_SOURCE_DIR=${CMAKE_SOURCE_DIR}" release_tree)
  # Both install from the one tree, which keeps the last install's manifest.
  set_tests_properties(release_test_install release_test_debian_package PROPERTIES RESOURCE_LOCK release_tree)
endif()
