# `make install` and `make package`: where the files go follows GNUInstallDirs, so a packager's
# CMAKE_INSTALL_* settings apply. The tree is laid out as Debian's policy asks (man pages and long
# documents compressed, samples under examples/), so that the package is `make install`'s tree.
include(GNUInstallDirs)

# The maintainer named in the package and its changelog: GOLF_MAINTAINER, else Debian's own
# DEBFULLNAME and DEBEMAIL, else the project's address.
if(DEFINED ENV{GOLF_MAINTAINER} AND NOT "$ENV{GOLF_MAINTAINER}" STREQUAL "")
  set(golf_maintainer_default "$ENV{GOLF_MAINTAINER}")
elseif(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(golf_maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(golf_maintainer_default "golf developers <golf-developers@example.org>")
endif()
set(GOLF_MAINTAINER "${golf_maintainer_default}"
    CACHE STRING "Name <address> of the package's maintainer")

set(GOLF_INSTALL_STAGE ${CMAKE_BINARY_DIR}/install-stage)
file(MAKE_DIRECTORY ${GOLF_INSTALL_STAGE})

# gzip -9n: the best compression and no name or time stamp inside, as policy asks.
set(golf_compressed)
function(golf_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND gzip -9n < ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  set(golf_compressed ${golf_compressed} ${output} PARENT_SCOPE)
endfunction()

# Every page in man/, each into the section its name ends with: the programs in 1, the folder's
# files in 5. A new page adds itself to this list.
set(GOLF_MAN_PAGES golf.1 golf-export.1 golf-import.1 golf.5)
foreach(page ${GOLF_MAN_PAGES})
  string(REGEX REPLACE ".*\\." "" section ${page})
  golf_gzip(${CMAKE_SOURCE_DIR}/man/${page} ${GOLF_INSTALL_STAGE}/${page}.gz)
  install(FILES ${GOLF_INSTALL_STAGE}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

golf_gzip(${CMAKE_SOURCE_DIR}/README.md ${GOLF_INSTALL_STAGE}/README.md.gz)
# The users' guides the README's recipes lead to, beside it (doc/'s other pages are for
# developers).
set(GOLF_USER_GUIDES import.md scores.md board.md)
set(golf_user_guides)
foreach(guide ${GOLF_USER_GUIDES})
  golf_gzip(${CMAKE_SOURCE_DIR}/doc/${guide} ${GOLF_INSTALL_STAGE}/${guide}.gz)
  list(APPEND golf_user_guides ${GOLF_INSTALL_STAGE}/${guide}.gz)
endforeach()

# Debian's changelog (dated with the release date), compressed; the copyright file, plain.
execute_process(COMMAND date -u -R -d "${GOLF_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE GOLF_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${GOLF_INSTALL_STAGE}/changelog @ONLY)
golf_gzip(${GOLF_INSTALL_STAGE}/changelog ${GOLF_INSTALL_STAGE}/changelog.gz)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${GOLF_INSTALL_STAGE}/copyright @ONLY)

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
add_custom_target(install_documents ALL DEPENDS ${golf_compressed})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The programs a user runs: installed, and built by `make run` (a test holds the Makefile to it).
set(GOLF_PROGRAMS golf golf-export golf-import)
install(TARGETS ${GOLF_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${GOLF_INSTALL_STAGE}/README.md.gz ${golf_user_guides}
              ${GOLF_INSTALL_STAGE}/changelog.gz ${GOLF_INSTALL_STAGE}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/sample/club.txt ${SAMPLE_GOLF_DAT}
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Shell completion where bash-completion looks for it, by the program's name: one file, which
# golf-export and golf-import are links to.
set(golf_completion_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
file(MAKE_DIRECTORY ${GOLF_INSTALL_STAGE}/completion)
foreach(program golf-export golf-import)
  file(CREATE_LINK golf ${GOLF_INSTALL_STAGE}/completion/${program} SYMBOLIC)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/completion/golf ${GOLF_INSTALL_STAGE}/completion/golf-export
              ${GOLF_INSTALL_STAGE}/completion/golf-import
        DESTINATION ${golf_completion_dir})

# The desktop entry, its icon and its AppStream metainfo. The entry and its launcher name
# installed paths, so they are written as they are installed, for the prefix installed to:
# `make install` (/usr/local) and the package (/usr) install one build under two prefixes.
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/org.example.golf.metainfo.xml.in
               ${GOLF_INSTALL_STAGE}/org.example.golf.metainfo.xml @ONLY)
install(FILES ${GOLF_INSTALL_STAGE}/org.example.golf.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/golf.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(golf_desktop_entry [[
  function(golf_installed_dir dir result)
    if(IS_ABSOLUTE "${dir}")
      set(${result} "${dir}" PARENT_SCOPE)
    else()
      set(${result} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
    endif()
  endfunction()
  golf_installed_dir("@CMAKE_INSTALL_BINDIR@" bindir)
  golf_installed_dir("@CMAKE_INSTALL_LIBEXECDIR@" libexecdir)
  golf_installed_dir("@CMAKE_INSTALL_DATADIR@" datadir)
  set(GOLF_PROGRAM "${bindir}/golf")
  set(GOLF_LAUNCHER "${libexecdir}/golf/golf-desktop")
  set(stage "@GOLF_INSTALL_STAGE@/desktop")
  foreach(file golf-desktop golf.desktop)
    file(READ "@CMAKE_SOURCE_DIR@/data/desktop/${file}.in" text)
    string(CONFIGURE "${text}" text @ONLY)
    file(WRITE "${stage}/${file}" "${text}")
  endforeach()
  file(INSTALL DESTINATION "${libexecdir}/golf" TYPE PROGRAM FILES "${stage}/golf-desktop")
  file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${stage}/golf.desktop")
]])
string(CONFIGURE "${golf_desktop_entry}" golf_desktop_entry @ONLY)
install(CODE "${golf_desktop_entry}")

# lintian's overrides, where lintian reads them: in the package (prefix /usr) only.
set(golf_lintian_overrides [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/lintian/overrides" TYPE FILE
         FILES "@CMAKE_SOURCE_DIR@/data/lintian/golf")
  endif()
]])
string(CONFIGURE "${golf_lintian_overrides}" golf_lintian_overrides @ONLY)
install(CODE "${golf_lintian_overrides}")

# An installed, stripped program (install-strip, the package) also loses its .comment section,
# the compilers' names, as Debian's dh_strip does. Last, so that it sees every program. (The
# list of installed files leaves DESTDIR out.)
set(golf_strip_comment [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      if(file MATCHES "/@CMAKE_INSTALL_BINDIR@/[^/]+$")
        execute_process(COMMAND "@CMAKE_OBJCOPY@" --remove-section=.comment "$ENV{DESTDIR}${file}"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
]])
string(CONFIGURE "${golf_strip_comment}" golf_strip_comment @ONLY)
install(CODE "${golf_strip_comment}")

# A Debian package of what `make install` puts in place, with the library dependencies that
# dpkg-shlibdeps finds in the programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME golf)
set(CPACK_PACKAGE_CONTACT "${GOLF_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "handicap records of a golf club, on a text terminal")
# One line for each program; a line of its own for a new one.
set(CPACK_PACKAGE_DESCRIPTION
    "golf keeps the handicap records of a golf club in GOLF.DAT: one operator adds"
    "golfers and scores, browses, corrects and prints records, and purges the"
    "records marked for deletion, from a menu on an 80 x 25 terminal."
    " "
    "golf-export writes the records as CSV, JSON or a handicap board (HTML) and"
    "checks a data file. golf-import brings golfers in from a spreadsheet, posts"
    "a competition's results (and takes a posting back), and brings purged"
    "golfers back from DELETED.DTA.")
# Each item a line, joined here: a semicolon or a newline inside an item would break a line in
# the middle of a sentence or leave an empty line, which dpkg shows as a paragraph of its own.
string(REPLACE ";" "\n" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
