# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Корвена's identity, stated once (the version and release date are the
# newest entry of debian/changelog, read by Version.cmake). Every file that
# names the program, its publisher, version or release date is made from
# these: the desktop entry, AppStream data, manual page, Windows version
# resource and installer, the notices, the window title; scripts and tests
# read identity.json. debian/control and debian/copyright name the
# publisher too, as Debian's tools need them written out.
set(KORVENA_NAME "Корвена")
set(KORVENA_PUBLISHER "Тервандо")
set(KORVENA_APP_ID "bg.tervando.Korvena")

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/identity.json CONTENT [[{
  "name": "@KORVENA_NAME@",
  "publisher": "@KORVENA_PUBLISHER@",
  "version": "@PROJECT_VERSION@",
  "release_date": "@KORVENA_RELEASE_DATE@",
  "app_id": "@KORVENA_APP_ID@"
}
]] @ONLY)
