# Installed layout and the Debian package.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvena/help)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvena)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Тервандо")
set(CPACK_PACKAGE_CONTACT "Тервандо <${AuthorPageAddress}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes the META tags of a web page's HEAD (Bulgarian interface)")
set(CPACK_PACKAGE_DESCRIPTION
    "Корвена turns eight values (charset, keywords, description, revisit days, robots,\n\
Cache-Control, copyright, author) into up to eight META lines to copy into a page.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${AuthorPageAddress}")
# Libraries come from dpkg-shlibdeps; the platform plugin and the fonts are
# loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
