# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The release date that the AppStream file, the manual page and the identity
# carry, read from changelog trailers of every shape of day and month; and
# the version, without Debian's revision.
#   cmake -DWORK=<folder> -P release_date.cmake
set(cases
  "Sat, 05 Dec 2026|2026-12-05"
  "Sat, 5 Dec 2026|2026-12-05"
  "Tue, 15 Dec 2026|2026-12-15"
  "Fri, 01 Jan 2027|2027-01-01"
  "Wed, 31 Mar 2027|2027-03-31"
  "Thu, 09 Sep 2027|2027-09-09"
  "Sun, 10 Oct 2027|2027-10-10")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 date)
  list(GET case 1 expected)
  set(KORVENA_CHANGELOG ${WORK}/changelog)
  file(WRITE ${KORVENA_CHANGELOG}
       "korvena (1.2.3-1) unstable; urgency=medium\n\n  * An entry.\n\n -- A <a@b.example>  ${date} 12:00:00 +0000\n")
  include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Version.cmake)
  if(NOT KORVENA_VERSION STREQUAL "1.2.3")
    string(APPEND failures "\n  'korvena (1.2.3-1)' gave version '${KORVENA_VERSION}'")
  endif()
  if(NOT KORVENA_RELEASE_DATE STREQUAL expected)
    string(APPEND failures "\n  '${date}' gave '${KORVENA_RELEASE_DATE}', not '${expected}'")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "wrong release dates:${failures}")
endif()
message(STATUS "release dates as written")
