# Installing on Linux (GNUInstallDirs): the two programs, their man pages
# (compressed), the sysop manual, README, README.LOG, the licence and the
# changelog, the sample host, the telnet service examples; and the packages
# CPack makes of the same files, a Debian package and a .tar.gz.

set(KVSCAN_MAINTAINER "The KVSCAN developers <kvscan@example.org>")
set(PACKAGE_TEXT_DIR ${CMAKE_BINARY_DIR}/package)
set(MAN_PAGES ${CMAKE_SOURCE_DIR}/docs/man/kvscan.1 ${CMAKE_SOURCE_DIR}/docs/man/kvscan_hold.1)
set(PACKAGE_TEXTS ${PACKAGE_TEXT_DIR}/changelog.gz ${PACKAGE_TEXT_DIR}/copyright
    ${PACKAGE_TEXT_DIR}/README.md)
set(PACKAGE_TEXT_COMMANDS)
foreach(page ${MAN_PAGES})
  get_filename_component(name ${page} NAME)
  list(APPEND PACKAGE_TEXTS ${PACKAGE_TEXT_DIR}/${name}.gz)
  list(APPEND PACKAGE_TEXT_COMMANDS COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${page}
       ${PACKAGE_TEXT_DIR}/${name}.gz)
endforeach()
# README as installed: its links to docs/ point beside it, those to the
# changelog and the licence to the package's changelog and copyright file.
add_custom_command(OUTPUT ${PACKAGE_TEXTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGE_TEXT_DIR}
  ${PACKAGE_TEXT_COMMANDS}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/changelog.py debian ${CMAKE_SOURCE_DIR}/CHANGELOG.md
          ${PACKAGE_TEXT_DIR}/changelog.gz kvscan ${KVSCAN_MAINTAINER}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/debian_copyright.py ${CMAKE_SOURCE_DIR}/LICENSE
          ${PACKAGE_TEXT_DIR}/copyright
  COMMAND sed -e "s|](docs/|](|g" -e "s|](CHANGELOG.md)|](changelog.gz)|g"
          -e "s|](LICENSE)|](copyright)|g" ${CMAKE_SOURCE_DIR}/README.md > ${PACKAGE_TEXT_DIR}/README.md
  DEPENDS ${MAN_PAGES} ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/LICENSE
          ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/tools/changelog.py
          ${CMAKE_SOURCE_DIR}/tools/debian_copyright.py
  COMMENT "The package's changelog, copyright file, README and compressed man pages" VERBATIM)
add_custom_target(package_texts ALL DEPENDS ${PACKAGE_TEXTS})

install(TARGETS kvscan kvscan_hold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PACKAGE_TEXT_DIR}/kvscan.1.gz ${PACKAGE_TEXT_DIR}/kvscan_hold.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Every page of docs/, so that README's links lead somewhere.
file(GLOB DOC_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${DOC_PAGES} ${CMAKE_SOURCE_DIR}/docs/README.LOG
        ${PACKAGE_TEXT_DIR}/README.md ${PACKAGE_TEXT_DIR}/changelog.gz ${PACKAGE_TEXT_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The telnet service: the per-call wrapper and the systemd units.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/dist/linux/kvscan-call DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/kvscan.socket ${CMAKE_SOURCE_DIR}/dist/linux/kvscan@.service
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The bundled sample host, for a first local run (kvscan(1) shows how).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/sample/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kvscan/sample)
# The manual's screen pictures, where the manual has them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/images
        OPTIONAL FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_NAME kvscan)
set(CPACK_PACKAGE_VENDOR "The KVSCAN developers")
set(CPACK_PACKAGE_CONTACT ${KVSCAN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "message base scan door for the Kestovar bulletin-board host")
# The long description, wrapped, after the summary line.
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/dist/linux/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KVSCAN_MAINTAINER})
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
