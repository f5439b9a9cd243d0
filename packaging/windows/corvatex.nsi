; The Windows setup program: the editor, corvatex-cli, the two sound-bank tools,
; the starter catalogue and the two READMEs, for all users (Program Files, with
; elevation) or for the current user only (their own programs folder, without
; elevation).
;
; makensis -DVERSION=<x.y.z> -DPUBLISHER=<text> -DPROGRAMS=<folder of the .exe files>
;          -DCATALOGUE=<starter catalogue> -DICON=<corvatex.ico> -DLICENCE=<LICENSE.txt>
;          -DREADME=<README.txt> -DREADME_HTML=<README.html>
;          -DWELCOME_BITMAP=<164 x 314 BMP> -DOUTFILE=<setup.exe> corvatex.nsi
;
; Silent use: setup.exe /S [/AllUsers | /CurrentUser] [/D=<folder>]
;             uninstall.exe /S (the uninstall key's QuietUninstallString)

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user  ; MultiUser asks for more when it installs for all users

!define APP "Corvatex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvatex"
!define PROGID "Corvatex.Skin"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_USE_PROGRAMFILES64
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include x64.nsh

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; Our picture on the welcome and finish pages of the setup and the uninstaller.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME_BITMAP}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WELCOME_BITMAP}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\corvatex.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start the ${APP} skin editor"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"


; The folder of /D=, which MultiUser's choice of mode would otherwise replace by
; its default folder for that mode.
Var GivenInstDir

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${APP} ${VERSION} needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  StrCpy $GivenInstDir $INSTDIR  ; empty without /D=
  !insertmacro MULTIUSER_INIT
  ${If} $GivenInstDir != ""
    StrCpy $INSTDIR $GivenInstDir
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; "Open with" for one extension: a value under its OpenWithProgids, which adds the
; editor to the list without taking the default program's place.
!macro OpenWith ROOT EXTENSION
  WriteRegStr ${ROOT} "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
!macroend
; Our value goes, then each key that holds nothing else: the keys may hold other
; programs' entries and the type's default program, which stay (DeleteRegKey
; /ifempty deletes a key only when it has neither values nor subkeys).
!macro UnOpenWith ROOT EXTENSION
  DeleteRegValue ${ROOT} "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty ${ROOT} "Software\Classes\${EXTENSION}\OpenWithProgids"
  DeleteRegKey /ifempty ${ROOT} "Software\Classes\${EXTENSION}"
!macroend

!macro WriteKeys ROOT
  WriteRegStr ${ROOT} "Software\Classes\${PROGID}" "" "${APP} skin"
  WriteRegStr ${ROOT} "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\corvatex.exe,0"
  WriteRegStr ${ROOT} "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\corvatex.exe" "%1"'
  WriteRegStr ${ROOT} "Software\Classes\Applications\corvatex.exe\SupportedTypes" ".bmp" ""
  WriteRegStr ${ROOT} "Software\Classes\Applications\corvatex.exe\SupportedTypes" ".gif" ""
  WriteRegStr ${ROOT} "Software\Classes\Applications\corvatex.exe\SupportedTypes" ".jpg" ""
  WriteRegStr ${ROOT} "Software\Classes\Applications\corvatex.exe\SupportedTypes" ".jpeg" ""
  WriteRegStr ${ROOT} "Software\Classes\Applications\corvatex.exe\SupportedTypes" ".png" ""
  !insertmacro OpenWith ${ROOT} ".bmp"
  !insertmacro OpenWith ${ROOT} ".gif"
  !insertmacro OpenWith ${ROOT} ".jpg"
  !insertmacro OpenWith ${ROOT} ".jpeg"
  !insertmacro OpenWith ${ROOT} ".png"

  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayName" "${APP} ${VERSION}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\corvatex.exe,0"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "EstimatedSize" "$0"
!macroend

!macro RemoveKeys ROOT
  !insertmacro UnOpenWith ${ROOT} ".bmp"
  !insertmacro UnOpenWith ${ROOT} ".gif"
  !insertmacro UnOpenWith ${ROOT} ".jpg"
  !insertmacro UnOpenWith ${ROOT} ".jpeg"
  !insertmacro UnOpenWith ${ROOT} ".png"
  DeleteRegKey ${ROOT} "Software\Classes\${PROGID}"
  DeleteRegKey ${ROOT} "Software\Classes\Applications\corvatex.exe"
  DeleteRegKey ${ROOT} "${UNINSTALL_KEY}"
!macroend

; What the editor's file dialogs leave in the registry: Qt keeps their last folder,
; history, view and column widths under QtProject\OrganizationDefaults\FileDialog
; in the current user's key (and makes OrganizationDefaults on the first start).
; These values go, then each key of them that holds nothing else: what another Qt
; program keeps there stays.
!define QT_KEY "Software\QtProject"
!define QT_FILE_DIALOG_KEY "${QT_KEY}\OrganizationDefaults\FileDialog"
!macro RemoveQtFileDialogSettings
  DeleteRegValue HKCU "${QT_FILE_DIALOG_KEY}" "history"
  DeleteRegValue HKCU "${QT_FILE_DIALOG_KEY}" "lastVisited"
  DeleteRegValue HKCU "${QT_FILE_DIALOG_KEY}" "qtVersion"
  DeleteRegValue HKCU "${QT_FILE_DIALOG_KEY}" "shortcuts"
  DeleteRegValue HKCU "${QT_FILE_DIALOG_KEY}" "sidebarWidth"
  DeleteRegValue HKCU "${QT_FILE_DIALOG_KEY}" "treeViewHeader"
  DeleteRegValue HKCU "${QT_FILE_DIALOG_KEY}" "viewMode"
  DeleteRegKey /ifempty HKCU "${QT_FILE_DIALOG_KEY}"
  DeleteRegKey /ifempty HKCU "${QT_KEY}\OrganizationDefaults"
  DeleteRegKey /ifempty HKCU "${QT_KEY}"
!macroend

Section "Install"
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\corvatex.exe"
  File "${PROGRAMS}\corvatex-cli.exe"
  File "${PROGRAMS}\bankdump.exe"
  File "${PROGRAMS}\bankbuild.exe"
  File "${README}"
  File "${README_HTML}"
  File "${LICENCE}"
  ; The starter catalogue: read only, copied for each user on the editor's first
  ; start (to %LOCALAPPDATA%\Corvatex\catalogue), which the uninstaller leaves alone.
  SetOutPath "$INSTDIR\starter-catalogue"
  File /r "${CATALOGUE}\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\corvatex.exe" "" "$INSTDIR\corvatex.exe" 0 \
                 SW_SHOWNORMAL "" "${APP} skin editor"
  CreateShortcut "$SMPROGRAMS\${APP} README.lnk" "$INSTDIR\README.txt" "" "" 0 \
                 SW_SHOWNORMAL "" "${APP} quick start"

  ${If} $MultiUser.InstallMode == "AllUsers"
    !insertmacro WriteKeys HKLM
  ${Else}
    !insertmacro WriteKeys HKCU
  ${EndIf}
  ; Explorer picks up the new "Open with" entries.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\corvatex.exe"
  Delete "$INSTDIR\corvatex-cli.exe"
  Delete "$INSTDIR\bankdump.exe"
  Delete "$INSTDIR\bankbuild.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\README.html"
  Delete "$INSTDIR\LICENSE.txt"
  RMDir /r "$INSTDIR\starter-catalogue"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP}.lnk"
  Delete "$SMPROGRAMS\${APP} README.lnk"
  ${If} $MultiUser.InstallMode == "AllUsers"
    !insertmacro RemoveKeys HKLM
  ${Else}
    !insertmacro RemoveKeys HKCU
  ${EndIf}
  !insertmacro RemoveQtFileDialogSettings
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
