# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# What a Windows user downloads: the installer and the portable zip, each
# holding korvena.exe with help\ and LICENSES\ beside it, and the source
# archive that goes with both.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION help)

if(NOT KORVENA_QT_SOURCE OR NOT KORVENA_JPEG_SOURCE OR NOT KORVENA_SOURCE_PACKAGES)
  message(FATAL_ERROR "The Windows dependency cache predates the kept source packages: "
                      "run bash scripts/windows-deps.sh (make windows does)")
endif()
# The linker's map says which libraries, and which of their parts, are in
# the exe: the notices are made from it.
set(KORVENA_MAP ${CMAKE_BINARY_DIR}/korvena.map)
target_link_options(korvena PRIVATE "LINKER:-Map=${KORVENA_MAP}")

set(KORVENA_DIST ${CMAKE_BINARY_DIR}/dist)
set(KORVENA_PORTABLE korvena-${PROJECT_VERSION}-win64)
set(KORVENA_STAGE ${KORVENA_DIST}/${KORVENA_PORTABLE})
find_program(KORVENA_PYTHON python3 REQUIRED)
add_custom_target(windows-dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KORVENA_DIST}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${KORVENA_STAGE}
          --strip --component Unspecified
  COMMAND ${KORVENA_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/windows-notices.py
          --map ${KORVENA_MAP} --qt-source ${KORVENA_QT_SOURCE}
          --jpeg-source ${KORVENA_JPEG_SOURCE} --copying ${PROJECT_SOURCE_DIR}/COPYING
          --identity ${CMAKE_BINARY_DIR}/identity.json --out ${KORVENA_STAGE}/LICENSES
  COMMAND ${CMAKE_COMMAND} -E chdir ${KORVENA_DIST}
          ${CMAKE_COMMAND} -E tar cf ${KORVENA_PORTABLE}.zip --format=zip ${KORVENA_PORTABLE}
  COMMAND makensis -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
          -DNAME=${KORVENA_NAME} -DPUBLISHER=${KORVENA_PUBLISHER} -DYEAR=${KORVENA_RELEASE_YEAR}
          -DSTAGE=${KORVENA_STAGE}
          -DOUTFILE=${KORVENA_DIST}/korvena-${PROJECT_VERSION}-setup.exe
          -DICON=${PROJECT_SOURCE_DIR}/res/korvena.ico
          ${PROJECT_SOURCE_DIR}/res/windows/korvena.nsi
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-source.sh
          ${KORVENA_DIST}/korvena-${PROJECT_VERSION}-source.zip ${CMAKE_BINARY_DIR}/identity.json
          ${KORVENA_SOURCE_PACKAGES}
  DEPENDS korvena
  COMMENT "Windows installer, zip and source archive in ${KORVENA_DIST}"
  VERBATIM)
