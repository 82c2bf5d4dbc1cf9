# `make install` and `make package`: where the files go follows GNUInstallDirs, so a packager's
# CMAKE_INSTALL_* settings apply.
include(GNUInstallDirs)

# The sample club as a ready GOLF.DAT, made with the program's own encoding.
set(SAMPLE_GOLF_DAT ${CMAKE_BINARY_DIR}/sample/GOLF.DAT)
add_custom_command(
  OUTPUT ${SAMPLE_GOLF_DAT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/sample
  COMMAND ${CMAKE_COMMAND} -E rm -f ${SAMPLE_GOLF_DAT}
  COMMAND make_sample_club ${CMAKE_SOURCE_DIR}/sample/club.txt ${SAMPLE_GOLF_DAT}
  DEPENDS make_sample_club ${CMAKE_SOURCE_DIR}/sample/club.txt
  VERBATIM)
add_custom_target(sample_club ALL DEPENDS ${SAMPLE_GOLF_DAT})

install(TARGETS golf golf-export golf-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/man/golf.1 ${CMAKE_SOURCE_DIR}/man/golf-export.1
              ${CMAKE_SOURCE_DIR}/man/golf-import.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/sample/club.txt ${SAMPLE_GOLF_DAT}
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/sample)

# A Debian package of what `make install` puts in place, with the library dependencies that
# dpkg-shlibdeps finds in the programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME golf)
set(CPACK_PACKAGE_CONTACT "golf maintainers <golf@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "handicap records of a golf club, on a text terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "golf keeps the handicap records of a golf club in GOLF.DAT: one operator adds\n"
    "golfers and scores, browses, corrects and prints records, and purges the\n"
    "records marked for deletion, from a menu on an 80 x 25 terminal.\n"
    "golf-export writes the records as CSV or JSON and checks a data file.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
