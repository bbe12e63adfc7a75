# The DOS release archive KVSCAN<major><minor>.ZIP: the door, the sysop
# manual as DOS text (tools/doc_text.py, with the text of its screen dumps),
# the file description and the sample node batch file (dist/dos), README.LOG,
# the licence and the release notes made from the changelog, all text in
# code page 437 with CR LF. Included by dos.cmake
# once the DOS executables are known; the DOSBox tests run the door from it.

set(DOS_ARCHIVE ${DOS_DIR}/KVSCAN${PROJECT_VERSION_MAJOR}${PROJECT_VERSION_MINOR}.ZIP)
set(DOS_MANUAL ${DOS_DIR}/release/KVSCAN.DOC)
set(DOS_WHATSNEW ${DOS_DIR}/release/WHATSNEW.TXT)
set(DOS_RELEASE_TEXTS
  ${CMAKE_SOURCE_DIR}/dist/dos/FILE_ID.DIZ
  ${CMAKE_SOURCE_DIR}/dist/dos/KVSCAN.BAT
  ${CMAKE_SOURCE_DIR}/docs/README.LOG
  LICENSE.TXT=${CMAKE_SOURCE_DIR}/LICENSE
  ${DOS_WHATSNEW})
set(DOS_RELEASE_SOURCES ${DOS_RELEASE_TEXTS})
list(TRANSFORM DOS_RELEASE_SOURCES REPLACE "^[A-Z.]+=" "")
file(GLOB DOS_MANUAL_SCREENS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/images/*.dump)

add_custom_command(OUTPUT ${DOS_MANUAL}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DOS_DIR}/release
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/doc_text.py ${CMAKE_SOURCE_DIR}/docs/sysop.md ${DOS_MANUAL}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/doc_text.py ${CMAKE_SOURCE_DIR}/docs/sysop.md ${DOS_MANUAL_SCREENS}
  COMMENT "DOS: the sysop manual as KVSCAN.DOC" VERBATIM)
add_custom_command(OUTPUT ${DOS_WHATSNEW}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DOS_DIR}/release
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/changelog.py whatsnew ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${DOS_WHATSNEW}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/changelog.py ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  COMMENT "DOS: the release notes from the changelog" VERBATIM)
add_custom_command(OUTPUT ${DOS_ARCHIVE}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/dos_release.py ${DOS_ARCHIVE}
          ${DOS_DIR}/KVSCAN.EXE ${DOS_MANUAL} ${DOS_RELEASE_TEXTS}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/dos_release.py ${CMAKE_SOURCE_DIR}/tools/doc_text.py
          ${DOS_DIR}/KVSCAN.EXE ${DOS_MANUAL} ${DOS_RELEASE_SOURCES}
  COMMENT "DOS: the release archive" VERBATIM)
add_custom_target(dos_release ALL DEPENDS ${DOS_ARCHIVE})
# The executables are made by the target `dos` alone: two targets that both
# run the link rule would link at the same moment in a parallel build.
add_dependencies(dos_release dos)
