# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The author address as configuring makes it safe: normalised where it can
# be, refused with its reason where it cannot.
#   cmake -P author_address.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/AuthorAddress.cmake)
# address | the address used | the screenshot's address, or "refused: <reason>"
set(cases
  "||"
  "https://x.example/|https://x.example/|https://x.example/korvena/screenshot.png"
  "https://x.example|https://x.example/|https://x.example/korvena/screenshot.png"
  "http://x.example:8080|http://x.example:8080/|http://x.example:8080/korvena/screenshot.png"
  "https://x.example/~me/|https://x.example/~me/|https://x.example/~me/korvena/screenshot.png"
  "https://x.example/~me/index.html|https://x.example/~me/index.html|https://x.example/~me/korvena/screenshot.png"
  "https://x.example?a=1&b=2|https://x.example/?a=1&b=2|https://x.example/korvena/screenshot.png"
  "https://x.example/a#top|https://x.example/a#top|https://x.example/korvena/screenshot.png"
  "javascript:alert(1)||refused: must be an http or https URL"
  "file:///etc/passwd||refused: must be an http or https URL"
  "https://x.example/\"><script>||refused: must be an http or https URL"
  "https://x.example/a b||refused: must be an http or https URL")
set(failures "")
foreach(case IN LISTS cases)
  # Rows are split at "|" by hand: a ";" inside one is the case itself.
  string(FIND "${case}" "|" first)
  string(SUBSTRING "${case}" 0 ${first} address)
  math(EXPR first "${first} + 1")
  string(SUBSTRING "${case}" ${first} -1 rest)
  string(FIND "${rest}" "|" second)
  string(SUBSTRING "${rest}" 0 ${second} expected_address)
  math(EXPR second "${second} + 1")
  string(SUBSTRING "${rest}" ${second} -1 expected_screenshot)
  set(got_address "")
  set(got_screenshot "")
  korvena_author_address("${address}" got_address got_screenshot error)
  if(expected_screenshot MATCHES "^refused: (.*)$")
    string(FIND "${error}" "${CMAKE_MATCH_1}" found)
    if(found LESS 0)
      string(APPEND failures "\n  '${address}' was not refused for '${CMAKE_MATCH_1}' (${error})")
    endif()
  elseif(error OR NOT got_address STREQUAL expected_address
         OR NOT got_screenshot STREQUAL expected_screenshot)
    string(APPEND failures
           "\n  '${address}' gave '${got_address}' and '${got_screenshot}' ${error}")
  endif()
endforeach()
# A ";" cannot stand in the table, which is a list itself.
korvena_author_address("https://x.example/a;b" got_address got_screenshot error)
if(NOT error MATCHES "must not hold ';'")
  string(APPEND failures "\n  ';' was not refused (${error})")
endif()
korvena_xml_text("https://x.example/?a=1&b=2" xml)
if(NOT xml STREQUAL "https://x.example/?a=1&amp;b=2")
  string(APPEND failures "\n  '&' reaches the XML as '${xml}'")
endif()
if(failures)
  message(FATAL_ERROR "author addresses:${failures}")
endif()
message(STATUS "author addresses made safe")
