# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Корвена's identity, stated once (the version is project()'s). Every file
# that names the program, its publisher, version or release date is made
# from these: the desktop entry, AppStream data, manual page, Debian
# changelog and copyright, Windows version resource and installer, the
# notices, the window title; scripts and tests read identity.json.
set(KORVENA_NAME "Корвена")
set(KORVENA_PUBLISHER "Тервандо")
set(KORVENA_RELEASE_DATE "2026-12-15")  # the day PROJECT_VERSION was released
set(KORVENA_APP_ID "bg.tervando.Korvena")

string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _date "${KORVENA_RELEASE_DATE}")
if(NOT _date)
  message(FATAL_ERROR "KORVENA_RELEASE_DATE must be YYYY-MM-DD, not '${KORVENA_RELEASE_DATE}'")
endif()
set(KORVENA_RELEASE_YEAR ${CMAKE_MATCH_1})
# The same day as RFC 2822 wants it (Debian's changelog): weekday by
# Sakamoto's method, month by name.
math(EXPR _month "${CMAKE_MATCH_2}")
math(EXPR _day "${CMAKE_MATCH_3}")
set(_year ${CMAKE_MATCH_1})
if(_month LESS 3)
  math(EXPR _year "${_year} - 1")
endif()
set(_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR _index "${_month} - 1")
list(GET _offsets ${_index} _offset)
math(EXPR _weekday "(${_year} + ${_year} / 4 - ${_year} / 100 + ${_year} / 400 + ${_offset} + ${_day}) % 7")
set(_weekdays Sun Mon Tue Wed Thu Fri Sat)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _weekdays ${_weekday} _weekday_name)
list(GET _months ${_index} _month_name)
set(KORVENA_RELEASE_DATE_RFC2822
    "${_weekday_name}, ${CMAKE_MATCH_3} ${_month_name} ${KORVENA_RELEASE_YEAR} 12:00:00 +0000")

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/identity.json CONTENT [[{
  "name": "@KORVENA_NAME@",
  "publisher": "@KORVENA_PUBLISHER@",
  "version": "@PROJECT_VERSION@",
  "release_date": "@KORVENA_RELEASE_DATE@",
  "app_id": "@KORVENA_APP_ID@"
}
]] @ONLY)
