# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Installed layout. The Debian package is made from it by debian/rules,
# which also installs the copyright file and the changelog.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvena/help)
configure_file(${PROJECT_SOURCE_DIR}/res/korvena.1.in ${CMAKE_BINARY_DIR}/korvena.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/korvena.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's font dependencies: for each designed font, one of the
# packages of its stand-ins (res/font-substitutes.txt), as Debian's Depends
# field writes alternatives. The fonts are found at run time, so nothing
# else would name them.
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
file(WRITE ${CMAKE_BINARY_DIR}/font-depends.txt "${font_depends}\n")
