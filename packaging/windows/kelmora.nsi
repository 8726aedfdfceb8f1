; The Windows installer, made by Debian's NSIS (makensis); packaging/windows/build.sh runs it.
; It installs for the current user, needing no administrator rights, into
; %LOCALAPPDATA%\Programs\Kelmora with its uninstall entry under HKCU; with /AllUsers, for every
; user into Program Files with the entry under HKLM (administrators only). /S installs silently,
; /D=FOLDER (last on the line) chooses the folder. The pages speak Chinese or English by the
; system's language.
;
; makensis -DVERSION=1.0.0 -DPUBLISHER=NAME -DSOURCE=STAGING-DIR -DOUTFILE=SETUP.EXE kelmora.nsi
; NAME is the publisher of cmake/publisher.cmake, the program's own.
; STAGING-DIR holds kelmora.exe, LICENSE.txt and kelmora.ico. Each file's time, which the
; installer keeps and gives the installed file, is the staging file's: build.sh sets them to the
; release date, so that the installer is the same bytes whenever it is built.

Unicode true
; Qt 6 runs on 64-bit Windows only, and a 64-bit installer writes the native registry view.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
; Administrator rights are asked for by nobody: an all-users install is started elevated.
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT Kelmora
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelmora"
; The files the installer writes; the uninstaller removes these and no others.
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=0 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileDescription "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=0 LegalCopyright "Copyright (c) 2026 ${PUBLISHER}, MIT License"

!define MUI_ICON "${SOURCE}\kelmora.ico"
!define MUI_UNICON "${SOURCE}\kelmora.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\kelmora.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a system that speaks neither.
!insertmacro MUI_LANGUAGE English
!insertmacro MUI_LANGUAGE SimpChinese

LangString CannotWrite ${LANG_ENGLISH} \
    "Kelmora cannot be installed in$\r$\n$INSTDIR$\r$\nbecause that folder cannot be written. Please choose another folder."
LangString CannotWrite ${LANG_SIMPCHINESE} \
    "无法将 Kelmora 安装到$\r$\n$INSTDIR$\r$\n因为该文件夹无法写入。请选择其他文件夹。"
LangString NeedsAdministrator ${LANG_ENGLISH} \
    "Installing Kelmora for all users needs administrator rights. Start the installer as administrator, or without /AllUsers to install it for yourself."
LangString NeedsAdministrator ${LANG_SIMPCHINESE} \
    "为所有用户安装 Kelmora 需要管理员权限。请以管理员身份运行安装程序，或不带 /AllUsers 参数为自己安装。"
LangString OldNotRemoved ${LANG_ENGLISH} \
    "The installed version of Kelmora in$\r$\n$0$\r$\ncould not be removed. Close Kelmora and try again."
LangString OldNotRemoved ${LANG_SIMPCHINESE} \
    "无法删除已安装在$\r$\n$0$\r$\n的 Kelmora 旧版本。请关闭 Kelmora 后重试。"

; "all" or "current": whose install this is, as SetShellVarContext names it. NSIS's own
; MultiUser.nsh (3.08) is not used for this: its MULTIUSER_INIT sets $INSTDIR to its default for
; the chosen context (MULTIUSER_INSTALLMODE_INSTDIR) in .onInit, after /D= has set it, so that a
; folder given with /D= is lost.
Var Context

!macro ChooseContext UN
Function ${UN}ChooseContext
    ${If} $Context == all
        UserInfo::GetAccountType
        Pop $0
        ${If} $0 != Admin
            MessageBox MB_OK|MB_ICONSTOP "$(NeedsAdministrator)" /SD IDOK
            SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
            Quit
        ${EndIf}
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd
!macroend
!insertmacro ChooseContext ""
!insertmacro ChooseContext "un."

Function .onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/AllUsers" $1
    ${If} ${Errors}
        StrCpy $Context current
    ${Else}
        StrCpy $Context all
    ${EndIf}
    Call ChooseContext
    ; /D= has set the folder before this runs.
    ${If} $INSTDIR == ""
        ${If} $Context == all
            StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
        ${Else}
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
        ${EndIf}
    ${EndIf}
FunctionEnd

; WritableInstDir: pushes 1 when the folder can be written (making it, as the install would),
; else 0, having removed the folder should it have made it.
Function WritableInstDir
    Push $0
    StrCpy $0 0
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
        StrCpy $0 1
    ${EndIf}
    ClearErrors
    CreateDirectory "$INSTDIR"
    FileOpen $1 "$INSTDIR\kelmora-setup.tmp" w
    ${If} ${Errors}
        ${If} $0 == 1
            RMDir "$INSTDIR"
        ${EndIf}
        StrCpy $0 0
    ${Else}
        FileClose $1
        Delete "$INSTDIR\kelmora-setup.tmp"
        StrCpy $0 1
    ${EndIf}
    Exch $0
FunctionEnd

; On the folder page a folder that cannot be written keeps the user there to choose another.
Function DirectoryLeave
    Call WritableInstDir
    Pop $0
    ${If} $0 == 0
        MessageBox MB_OK|MB_ICONSTOP "$(CannotWrite)"
        Abort
    ${EndIf}
FunctionEnd

; RemoveOlder: the install this context's uninstall entry names is taken away by its own
; uninstaller, which knows what it wrote, before the new files go in, whatever its version: it
; compares none, as there is one Kelmora per context, and a user who runs an older installer
; over a newer install means to go back to it. An entry whose folder has lost its uninstaller
; (the user deleted the folder) names nothing left to remove.
Function RemoveOlder
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
        ; _?= runs the uninstaller where it is, so that ExecWait waits for it.
        ClearErrors
        ExecWait '"$0\${UNINSTALLER}" /S _?=$0' $1
        ${If} ${Errors}
        ${OrIf} $1 != 0
            MessageBox MB_OK|MB_ICONSTOP "$(OldNotRemoved)" /SD IDOK
            SetErrorLevel 2
            Quit
        ${EndIf}
        Delete "$0\${UNINSTALLER}"
        RMDir "$0"
    ${EndIf}
FunctionEnd

Section
    Call WritableInstDir
    Pop $0
    ${If} $0 == 0
        MessageBox MB_OK|MB_ICONSTOP "$(CannotWrite)" /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    Call RemoveOlder

    SetOutPath "$INSTDIR"
    File "${SOURCE}\kelmora.exe"
    File "${SOURCE}\LICENSE.txt"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\kelmora.exe" "" "$INSTDIR\kelmora.exe" 0

    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\kelmora.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

; The uninstaller's context is the one whose entry names its folder.
Function un.onInit
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 == $INSTDIR
        StrCpy $Context all
    ${Else}
        StrCpy $Context current
    ${EndIf}
    Call un.ChooseContext
FunctionEnd

Section Uninstall
    Delete "$INSTDIR\kelmora.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ; Run in place (_?=, as the installer does), the uninstaller cannot remove itself: its caller
    ; does. Started by the user, it runs from a copy, and does.
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Only when empty: files the user put there stay.
    RMDir "$INSTDIR"
SectionEnd
