# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The version and release date are those of the newest entry of
# debian/changelog, which Debian's tools read and which must come first in
# it; every other file takes them from here. Read before project().
# KORVENA_CHANGELOG names another changelog (the date test's own).
if(NOT KORVENA_CHANGELOG)
  set(KORVENA_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
endif()
file(STRINGS ${KORVENA_CHANGELOG} _changelog ENCODING UTF-8)
set(_version "")
set(KORVENA_RELEASE_DATE "")
foreach(_line IN LISTS _changelog)
  # The version without Debian's revision ("-1"): the program's own.
  if(NOT _version AND _line MATCHES "^korvena \\(([0-9]+(\\.[0-9]+)*)(-[0-9A-Za-z.+~]+)?\\) ")
    set(_version ${CMAKE_MATCH_1})
  elseif(_version AND _line MATCHES "^ -- .+  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(_day ${CMAKE_MATCH_1})
    set(_year ${CMAKE_MATCH_3})
    set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND _months "${CMAKE_MATCH_2}" _month)
    if(_month LESS 0)
      break()
    endif()
    math(EXPR _month "${_month} + 1")
    if(_month LESS 10)
      set(_month 0${_month})
    endif()
    # The day comes as "5" or "05".
    if(_day MATCHES "^[0-9]$")
      set(_day 0${_day})
    endif()
    set(KORVENA_RELEASE_DATE "${_year}-${_month}-${_day}")
    set(KORVENA_RELEASE_YEAR ${_year})
    break()
  endif()
endforeach()
if(NOT _version OR NOT KORVENA_RELEASE_DATE)
  message(FATAL_ERROR "debian/changelog must begin with an entry 'korvena (VERSION) ...' "
                      "closed by a ' -- NAME <MAIL>  RFC 2822 DATE' line")
endif()
set(KORVENA_VERSION ${_version})
