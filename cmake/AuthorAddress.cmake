# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The author link's address goes into C++ strings, the web page, the
# AppStream XML and CMake lists. korvena_author_address() checks it once:
# an address with no path gets its "/", and the screenshot address is
# resolved against it as a browser would; what cannot be carried safely is
# refused with the reason. `error` is empty when the address is usable.
# No address at all is no error: nothing of it is then published.
function(korvena_author_address address out_address out_screenshot out_error)
  set(${out_error} "" PARENT_SCOPE)
  if(address STREQUAL "")
    set(${out_address} "" PARENT_SCOPE)
    set(${out_screenshot} "" PARENT_SCOPE)
    return()
  endif()
  if(address MATCHES ";")
    set(${out_error} "AuthorPageAddress must not hold ';' (CMake splits lists at it): write it as %3B"
        PARENT_SCOPE)
    return()
  endif()
  if(NOT address MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?([/?#][A-Za-z0-9._~!$&'()*+,=:@%/?#-]*)?$")
    set(${out_error} "AuthorPageAddress must be an http or https URL, not '${address}'" PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^https?://[^/?#]+" origin "${address}")
  string(LENGTH "${origin}" length)
  string(SUBSTRING "${address}" ${length} -1 rest)
  if(NOT rest MATCHES "^/")
    set(rest "/${rest}")
  endif()
  set(address "${origin}${rest}")
  # The screenshot sits in "korvena/" of the address's own folder.
  string(REGEX REPLACE "[?#].*$" "" path "${rest}")
  string(FIND "${path}" "/" last REVERSE)
  math(EXPR last "${last} + 1")
  string(SUBSTRING "${path}" 0 ${last} folder)
  set(${out_address} "${address}" PARENT_SCOPE)
  set(${out_screenshot} "${origin}${folder}korvena/screenshot.png" PARENT_SCOPE)
endfunction()

# Text for XML element content: only "&" needs writing out, as the check
# above lets no "<" or ">" through.
function(korvena_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
