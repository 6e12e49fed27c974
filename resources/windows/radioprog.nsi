; SPDX-License-Identifier: GPL-3.0-or-later
; The radioprog installer. scripts/build-windows.sh runs makensis with
;   -DVERSION=x.y.z -DSOURCE=<the program's folder> -DOUTFILE=<setup.exe>
;   -DINSTALL_LIST=<File lines> -DUNINSTALL_LIST=<Delete lines>
; (the two lists name every file of the folder, so the uninstaller removes exactly what was
; installed). Silent: setup.exe /S [/D=folder], uninstall.exe /S.
; A 64-bit installer for the 64-bit program: it runs wherever the program can.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"

Name "radioprog ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\radioprog"
InstallDirRegKey HKLM "Software\radioprog" "InstallFolder"
BrandingText "radioprog ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\radioprog"
!define PROG_ID "radioprog.DataFile"

!define MUI_ICON "${SOURCE}/radioprog.ico"
!define MUI_UNICON "${SOURCE}/radioprog.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\radioprog.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

; The Start menu's entries, in the language the installer runs in (the system's).
LangString EntryProgram ${LANG_ENGLISH} "radioprog"
LangString EntryProgram ${LANG_SIMPCHINESE} "radioprog 写频软件"
LangString EntryManual ${LANG_ENGLISH} "radioprog User Manual"
LangString EntryManual ${LANG_SIMPCHINESE} "radioprog 用户手册"
LangString EntryUninstall ${LANG_ENGLISH} "Uninstall radioprog"
LangString EntryUninstall ${LANG_SIMPCHINESE} "卸载 radioprog"
LangString FileType ${LANG_ENGLISH} "radioprog data file"
LangString FileType ${LANG_SIMPCHINESE} "radioprog 数据文件"

Function .onInit
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "radioprog"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    !include "${INSTALL_LIST}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The entries are named in the installer's language; which language they were made in is
    ; kept, so the uninstaller removes the same names.
    CreateDirectory "$SMPROGRAMS\radioprog"
    CreateShortCut "$SMPROGRAMS\radioprog\$(EntryProgram).lnk" "$INSTDIR\radioprog.exe"
    CreateShortCut "$SMPROGRAMS\radioprog\$(EntryManual).lnk" "$INSTDIR\manual\index.html"
    CreateShortCut "$SMPROGRAMS\radioprog\$(EntryUninstall).lnk" "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "Software\radioprog" "InstallFolder" "$INSTDIR"
    WriteRegStr HKLM "Software\radioprog" "StartMenuProgram" "$(EntryProgram)"
    WriteRegStr HKLM "Software\radioprog" "StartMenuManual" "$(EntryManual)"
    WriteRegStr HKLM "Software\radioprog" "StartMenuUninstall" "$(EntryUninstall)"

    ; .dat files open in radioprog: its own file type, offered for every .dat file, and the
    ; type .dat opens with when no other program had claimed it (kept, to be undone).
    WriteRegStr HKLM "Software\Classes\${PROG_ID}" "" "$(FileType)"
    WriteRegStr HKLM "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\radioprog.exe,0"
    WriteRegStr HKLM "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\radioprog.exe" "%1"'
    WriteRegStr HKLM "Software\Classes\.dat\OpenWithProgids" "${PROG_ID}" ""
    ReadRegStr $0 HKLM "Software\Classes\.dat" ""
    ${If} $0 == ""
        WriteRegStr HKLM "Software\Classes\.dat" "" "${PROG_ID}"
        WriteRegStr HKLM "Software\radioprog" "ClaimedDat" "1"
    ${EndIf}
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "radioprog ${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "RadioProg developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\radioprog.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    ; Exactly the files installed: nothing the user put in the folder is touched.
    !include "${UNINSTALL_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    ReadRegStr $0 HKLM "Software\radioprog" "StartMenuProgram"
    ReadRegStr $1 HKLM "Software\radioprog" "StartMenuManual"
    ReadRegStr $2 HKLM "Software\radioprog" "StartMenuUninstall"
    Delete "$SMPROGRAMS\radioprog\$0.lnk"
    Delete "$SMPROGRAMS\radioprog\$1.lnk"
    Delete "$SMPROGRAMS\radioprog\$2.lnk"
    RMDir "$SMPROGRAMS\radioprog"

    ReadRegStr $0 HKLM "Software\radioprog" "ClaimedDat"
    ReadRegStr $1 HKLM "Software\Classes\.dat" ""
    ${If} $0 == "1"
    ${AndIf} $1 == "${PROG_ID}"
        DeleteRegValue HKLM "Software\Classes\.dat" ""
    ${EndIf}
    DeleteRegValue HKLM "Software\Classes\.dat\OpenWithProgids" "${PROG_ID}"
    DeleteRegKey /ifempty HKLM "Software\Classes\.dat\OpenWithProgids"
    DeleteRegKey /ifempty HKLM "Software\Classes\.dat"
    DeleteRegKey HKLM "Software\Classes\${PROG_ID}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\radioprog"
SectionEnd
