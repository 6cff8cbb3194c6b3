# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Installed layout and the Debian package.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvena/help)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvena)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${KORVENA_PUBLISHER}")
set(KORVENA_MAINTAINER "${KORVENA_PUBLISHER} <korvena@tervando.example>" CACHE STRING
    "Name and e-mail address of the package's maintainer")
set(CPACK_PACKAGE_CONTACT "${KORVENA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVENA_MAINTAINER}")
# Debian's copyright file and changelog.
configure_file(${PROJECT_SOURCE_DIR}/res/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/korvena.1.in ${CMAKE_BINARY_DIR}/debian/korvena.1 @ONLY)
# Debian wants these gzipped with no name or time stamp inside; made when
# building, from the configured changelog and manual page.
set(gzipped "")
foreach(from ${CMAKE_BINARY_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/debian/korvena.1)
  get_filename_component(name ${from} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/${name}.gz
                     COMMAND gzip -9nc ${from} > ${CMAKE_BINARY_DIR}/debian/${name}.gz
                     DEPENDS ${from}
                     COMMENT "Compressing ${name}"
                     VERBATIM)
  list(APPEND gzipped ${CMAKE_BINARY_DIR}/debian/${name}.gz)
endforeach()
add_custom_target(debian-docs ALL DEPENDS ${gzipped})
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/debian/korvena.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes the META tags of a web page's HEAD (Bulgarian interface)")
set(CPACK_PACKAGE_DESCRIPTION
    "${KORVENA_NAME} turns eight values (charset, keywords, description, revisit\n\
days, robots, Cache-Control, copyright, author) into up to eight META\n\
lines to copy into a page.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${AuthorPageAddress}")
# Libraries come from dpkg-shlibdeps; the platform plugin and the fonts are
# loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# One of the packages of each designed font's stand-ins (res/font-substitutes.txt).
file(STRINGS ${PROJECT_SOURCE_DIR}/res/font-substitutes.txt font_packages REGEX "^[^#].* = ")
file(STRINGS ${PROJECT_SOURCE_DIR}/res/font-substitutes.txt font_families REGEX "^[^#=]+:")
set(font_depends "")
foreach(line IN LISTS font_families)
  string(REGEX REPLACE "^[^:]+: *" "" stand_ins "${line}")
  string(REGEX REPLACE " *, *" ";" stand_ins "${stand_ins}")
  set(alternatives "")
  foreach(stand_in IN LISTS stand_ins)
    foreach(package_line IN LISTS font_packages)
      if(package_line MATCHES "^${stand_in} = (.+)$")
        list(APPEND alternatives "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
  list(JOIN alternatives " | " alternatives)
  list(APPEND font_depends "${alternatives}")
endforeach()
list(REMOVE_DUPLICATES font_depends)
list(JOIN font_depends ", " font_depends)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, ${font_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
