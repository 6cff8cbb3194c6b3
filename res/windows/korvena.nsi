; SPDX-License-Identifier: GPL-3.0-or-later
; SPDX-FileCopyrightText: 2026 Тервандо
; The Windows installer: korvena.exe, help\ and LICENSES\ for the current user, no
; administrator rights, a Start-menu entry, an entry among the installed
; programs, and an uninstaller that removes all of it. Its pages are NSIS's
; Modern UI in Bulgarian: welcome, folder, progress, and a finish page that
; offers to start the program. Installing again over an installed copy
; updates it in place, under the same single entry.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

; NAME, PUBLISHER, YEAR, VERSION, STAGE, FILES, OUTFILE and ICON come from the
; build (scripts/windows-dist.sh).
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvena"
; "Open with": the program as Explorer lists it for web pages, for this user.
!define APP_KEY "Software\Classes\Applications\korvena.exe"

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
InstallDir "$LOCALAPPDATA\Programs\Korvena"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\korvena.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Bulgarian"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "FileDescription" "${NAME} ${VERSION}"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_BULGARIAN} "LegalCopyright" "© ${YEAR} ${PUBLISHER}"

Section
  SetShellVarContext current
  ; Over an installed copy in this folder: its help and notices go first,
  ; so none of an older build's files stay behind. Only a folder that the
  ; entry names as ours is touched.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
  ${AndIf} ${FileExists} "$INSTDIR\uninstall.exe"
    RMDir /r "$INSTDIR\help"
    RMDir /r "$INSTDIR\LICENSES"
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${STAGE}\korvena.exe"
  ; help\ and LICENSES\, file by file in name order (made by the build).
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\korvena.exe" "" "$INSTDIR\korvena.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvena.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${APP_KEY}" "FriendlyAppName" "${NAME}"
  WriteRegStr HKCU "${APP_KEY}\shell\open\command" "" '"$INSTDIR\korvena.exe" "%1"'
  ; Offered for a selection of up to 100 pages, not 15. Explorer still starts
  ; one process a page; the program gathers them into one window.
  WriteRegStr HKCU "${APP_KEY}\shell\open" "MultiSelectModel" "Player"
  WriteRegStr HKCU "${APP_KEY}\SupportedTypes" ".html" ""
  WriteRegStr HKCU "${APP_KEY}\SupportedTypes" ".htm" ""
  WriteRegStr HKCU "Software\Classes\.html\OpenWithList\korvena.exe" "" ""
  WriteRegStr HKCU "Software\Classes\.htm\OpenWithList\korvena.exe" "" ""
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size the installed-programs list shows, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${NAME}.lnk"
  RMDir /r "$INSTDIR\help"
  RMDir /r "$INSTDIR\LICENSES"
  Delete "$INSTDIR\korvena.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${APP_KEY}"
  DeleteRegKey HKCU "Software\Classes\.html\OpenWithList\korvena.exe"
  DeleteRegKey HKCU "Software\Classes\.htm\OpenWithList\korvena.exe"
SectionEnd
