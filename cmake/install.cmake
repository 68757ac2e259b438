# Installing like any Debian program: `cmake --install` (make install) puts
# the program and every tool in bin/, the documents and question banks in
# share/velmora/, a manual page per command in share/man/man1/ and a desktop
# entry; the uninstall target removes what install_manifest.txt lists; CPack
# makes the Debian package from the same rules.
include(GNUInstallDirs)

# One version for the program's --version and the package: the constant in
# the program's source.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/shell/command_line.h version_line
     REGEX "kProgramVersion = \"")
string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" VELMORA_VERSION "${version_line}")

# The installed program finds its data from where its executable is, so a
# DESTDIR or relocated install works without a fixed path built in.
file(RELATIVE_PATH velmora_bin_to_data ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/velmora)
target_compile_definitions(velmora PRIVATE VELMORA_BIN_TO_DATA="${velmora_bin_to_data}")

# Every rule is in the one component "velmora": the end-to-end test
# installs it on its own, so its install_manifest_velmora.txt leaves the
# install_manifest.txt of a `make install` alone.
set(VELMORA_COMMANDS velmora ${VELMORA_TOOL_TARGETS})
install(TARGETS ${VELMORA_COMMANDS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT velmora)

file(GLOB velmora_data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
install(FILES ${velmora_data_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora
        COMPONENT velmora)

# Manual pages go out compressed, reproducibly (no name or time stamp in
# the gzip header), as Debian wants them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(velmora_man_out ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${velmora_man_out})
set(velmora_man_pages)
foreach(command ${VELMORA_COMMANDS})
  set(page ${CMAKE_SOURCE_DIR}/man/${command}.1)
  if(NOT EXISTS ${page})
    message(WARNING "${command} has no manual page: write man/${command}.1")
    continue()
  endif()
  add_custom_command(OUTPUT ${velmora_man_out}/${command}.1.gz
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${page} > ${velmora_man_out}/${command}.1.gz
                     DEPENDS ${page} VERBATIM)
  list(APPEND velmora_man_pages ${velmora_man_out}/${command}.1.gz)
endforeach()
add_custom_target(velmora_man ALL DEPENDS ${velmora_man_pages})
install(FILES ${velmora_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT velmora)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/velmora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT velmora)

set(velmora_changelog ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${velmora_changelog}
                   COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog
                           > ${velmora_changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(velmora_changelog ALL DEPENDS ${velmora_changelog})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${velmora_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT velmora)

# The end-to-end test installs the built tree into a scratch DESTDIR.
if(TARGET velmora_e2e)
  target_compile_definitions(velmora_e2e PRIVATE VELMORA_CMAKE_COMMAND="${CMAKE_COMMAND}")
  add_dependencies(velmora_e2e velmora_man velmora_changelog ${VELMORA_TOOL_TARGETS})
endif()

add_custom_target(uninstall
                  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
                          -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
                  VERBATIM)

# The Debian package: the same files under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${VELMORA_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "VELMORA developers <velmora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "study guide for the US amateur radio license exams")
# CPack puts the summary first and indents the rest.
# CPack puts the summary first and indents the lines, but does not wrap them.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "A full-screen 80 x 25 text program for the terminal that helps with the\n"
       "Technician and General exams: a textbook and plain-language summaries of\n"
       "the Part 97 rules in a scrolling viewer, multiple-choice practice tests\n"
       "from question banks, Morse code practice through the sound card, antenna\n"
       "calculators with a band chart, and reference tables.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS nec2c)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
# Installing the one component by name keeps CPack's own install out of the
# install_manifest.txt that `make uninstall` reads.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};velmora;velmora;/")
include(CPack)
