# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# What a Windows user downloads: the installer and the portable zip, each
# holding korvena.exe with help\ and LICENSES\ beside it, and the source
# archive that goes with both.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION help)

if(NOT KORVENA_QT_SOURCE OR NOT KORVENA_JPEG_SOURCE OR NOT KORVENA_GUMBO_SOURCE OR NOT KORVENA_SOURCE_PACKAGES)
  message(FATAL_ERROR "The Windows dependency cache predates the kept source packages: "
                      "run bash scripts/windows-deps.sh (make windows does)")
endif()
# The link lists which libraries, and which of their parts, went into the
# exe: the notices are made from that list.
target_link_options(korvena PRIVATE "LINKER:--verbose")
set_property(TARGET korvena PROPERTY CXX_LINKER_LAUNCHER
             bash ${PROJECT_SOURCE_DIR}/scripts/link-members.sh ${CMAKE_BINARY_DIR}/korvena.linked.txt)

add_custom_target(windows-dist
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-dist.sh ${CMAKE_BINARY_DIR}
          ${KORVENA_QT_SOURCE} ${KORVENA_JPEG_SOURCE} ${KORVENA_GUMBO_SOURCE} ${KORVENA_SOURCE_PACKAGES}
  DEPENDS korvena
  COMMENT "Windows installer, zip, source archive and SHA256SUMS in ${CMAKE_BINARY_DIR}/dist"
  VERBATIM)
