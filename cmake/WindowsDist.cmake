# What a Windows user downloads: the installer and the portable zip, each
# holding korvena.exe with help\ beside it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION help)

set(KORVENA_DIST ${CMAKE_BINARY_DIR}/dist)
set(KORVENA_PORTABLE korvena-${PROJECT_VERSION}-win64)
find_program(KORVENA_MAKENSIS makensis REQUIRED)
add_custom_target(windows-dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KORVENA_DIST}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${KORVENA_DIST}/${KORVENA_PORTABLE}
          --strip --component Unspecified
  COMMAND ${CMAKE_COMMAND} -E chdir ${KORVENA_DIST}
          ${CMAKE_COMMAND} -E tar cf ${KORVENA_PORTABLE}.zip --format=zip ${KORVENA_PORTABLE}
  COMMAND ${KORVENA_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
          -DSTAGE=${KORVENA_DIST}/${KORVENA_PORTABLE}
          -DOUTFILE=${KORVENA_DIST}/korvena-${PROJECT_VERSION}-setup.exe
          -DICON=${PROJECT_SOURCE_DIR}/res/korvena.ico
          ${PROJECT_SOURCE_DIR}/res/windows/korvena.nsi
  DEPENDS korvena
  COMMENT "Windows installer and zip in ${KORVENA_DIST}"
  VERBATIM)
