; Per-user setup program for Tessiva: no administrator rights, installs into
; %LOCALAPPDATA%\Programs\Tessiva. Built by scripts/package, which passes
; SOURCE (the folder holding tessiva.exe and resources\) and OUTFILE.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; File times are not stored, so the same inputs give the same setup file.
SetDateSave off
SetOverwrite on
XPStyle on

!ifndef SOURCE
  !error "SOURCE (the folder with tessiva.exe) is not defined"
!endif
!ifndef OUTFILE
  !error "OUTFILE is not defined"
!endif

!define PRODUCT "Tessiva"
!define VERSION "1.0.0"
!define PUBLISHER "Velkorin"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessiva"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SETTINGS_FOLDER "$LOCALAPPDATA\Velkorin\Tessiva"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tessiva"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!addincludedir "${__FILEDIR__}"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"
!include "sha256.nsh"

!define MUI_ICON "${SOURCE}\resources\tessiva.ico"
!define MUI_UNICON "${SOURCE}\resources\tessiva.ico"
!define MUI_ABORTWARNING

; A per-user tray utility: it replaces no system file and never needs a restart.
!define MUI_WELCOMEPAGE_TEXT "Setup will install $(^NameDA) for your user account. It needs no administrator rights and no restart.$\r$\n$\r$\n$_CLICK"
!define MUI_FINISHPAGE_NOREBOOTSUPPORT

!define MUI_FINISHPAGE_RUN "$INSTDIR\tessiva.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Tessiva"
; The second check box of the finish page deletes the setup file.
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Delete this setup file when it has finished"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION DeleteSetupFile

; Modern UI gives its pages the caption " ", which would show as a trailing
; space in the window title: each page puts the plain title back.
!macro PlainTitlePage PAGE
  !define MUI_PAGE_CUSTOMFUNCTION_SHOW PlainTitle
  !insertmacro MUI_PAGE_${PAGE}
!macroend
!macro PlainTitleUnPage PAGE
  !define MUI_PAGE_CUSTOMFUNCTION_SHOW un.PlainTitle
  !insertmacro MUI_UNPAGE_${PAGE}
!macroend

!insertmacro PlainTitlePage WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_SHOW PlainTitle
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\resources\LICENSE"
!insertmacro PlainTitlePage COMPONENTS
!insertmacro PlainTitlePage INSTFILES
!insertmacro PlainTitlePage FINISH

!insertmacro PlainTitleUnPage CONFIRM
; Nothing is installed by the uninstaller: no "Space required" line.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ComponentsWithoutSpace
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro PlainTitleUnPage INSTFILES
!define MUI_FINISHPAGE_TEXT "$(^NameDA) has been removed from your computer.$\r$\n$\r$\nClick Finish to close the uninstaller."
!insertmacro PlainTitleUnPage FINISH

!insertmacro MUI_LANGUAGE "English"

Function PlainTitle
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^SetupCaption)"
FunctionEnd
Function un.PlainTitle
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^UninstallCaption)"
FunctionEnd
Function un.ComponentsWithoutSpace
  Call un.PlainTitle
  ShowWindow $mui.ComponentsPage.SpaceRequired ${SW_HIDE}
FunctionEnd

; Asks a running copy to quit and waits for its orderly shut-down (it saves
; any pending change first), so its files can be replaced or removed.
!macro QuitRunningCopy EXE
  ${If} ${FileExists} "${EXE}"
    ExecWait '"${EXE}" --quit'
  ${EndIf}
!macroend

Section "Tessiva" SecProgram
  SectionIn RO
  !insertmacro QuitRunningCopy "$INSTDIR\tessiva.exe"
  SetOutPath "$INSTDIR"
  File "${SOURCE}\tessiva.exe"
  SetOutPath "$INSTDIR\resources"
  File /r "${SOURCE}\resources\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\unins000.exe"

  CreateShortcut "$SMPROGRAMS\Tessiva.lnk" "$INSTDIR\tessiva.exe" "" "$INSTDIR\resources\tessiva.ico" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\tessiva.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\unins000.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\unins000.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "Start with Windows" SecStartup
  Call StartupCommand
  Pop $0
  WriteRegStr HKCU "${RUN_KEY}" "Tessiva" "$0"
SectionEnd

LangString DESC_SecProgram ${LANG_ENGLISH} "The program and its resources."
LangString DESC_SecStartup ${LANG_ENGLISH} "Start Tessiva in the notification area when you sign in."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} $(DESC_SecProgram)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecStartup} $(DESC_SecStartup)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The Run value exactly as the program writes it for "Start with Windows":
; the executable, quoted only when it holds a space, tab or quote (a folder
; cannot hold a quote), then --tray.
!macro StartupCommandBody
  Push $1
  Push $2
  Push $3
  StrCpy $1 "$INSTDIR\tessiva.exe"
  StrCpy $2 0
  loop_${__MACRO__}:
    StrCpy $3 $1 1 $2
    StrCmp $3 "" plain_${__MACRO__}
    StrCmp $3 " " quoted_${__MACRO__}
    StrCmp $3 "$\t" quoted_${__MACRO__}
    IntOp $2 $2 + 1
    Goto loop_${__MACRO__}
  quoted_${__MACRO__}:
    StrCpy $1 '"$1"'
  plain_${__MACRO__}:
  StrCpy $0 "$1 --tray"
  Pop $3
  Pop $2
  Pop $1
  Push $0
!macroend
Function StartupCommand
  Push $0
  !insertmacro StartupCommandBody
  Exch
  Pop $0
FunctionEnd
Function un.StartupCommand
  Push $0
  !insertmacro StartupCommandBody
  Exch
  Pop $0
FunctionEnd

Function .onInit
  SetShellVarContext current
  ; /STARTUP chooses "Start with Windows" for a silent installation.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/STARTUP" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecStartup}
  ${EndIf}
FunctionEnd

; Hands the setup file to the installed program, which deletes it once this
; installer has exited and only when the file still has the digest computed
; here.
Function DeleteSetupFile
  System::Call 'kernel32::GetCurrentProcessId() i .r0'
  !insertmacro Sha256OfFile "$EXEPATH" $1
  ${If} $1 != ""
    Exec '"$INSTDIR\tessiva.exe" --cleanup-setup $0 $1 "$EXEPATH"'
  ${EndIf}
FunctionEnd

Function .onInstSuccess
  ; A silent install has no finish page; /CLEANUP asks for the same clean-up.
  ${If} ${Silent}
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/CLEANUP" $R1
    ${IfNot} ${Errors}
      Call DeleteSetupFile
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "un.Tessiva" UnSecProgram
  SectionIn RO
  SetShellVarContext current
  !insertmacro QuitRunningCopy "$INSTDIR\tessiva.exe"
  Delete "$INSTDIR\tessiva.exe"
  RMDir /r "$INSTDIR\resources"
  Delete "$SMPROGRAMS\Tessiva.lnk"
  ; Only the value that points at this copy belongs to it.
  ReadRegStr $0 HKCU "${RUN_KEY}" "Tessiva"
  Call un.StartupCommand
  Pop $1
  ${If} $0 == $1
    DeleteRegValue HKCU "${RUN_KEY}" "Tessiva"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\unins000.exe"
  RMDir "$INSTDIR"
SectionEnd

Section /o "un.Remove my settings" UnSecSettings
  RMDir /r "${SETTINGS_FOLDER}"
  RMDir "$LOCALAPPDATA\Velkorin"
SectionEnd

LangString DESC_UnSecSettings ${LANG_ENGLISH} "Also delete your presets and settings. Leave this unticked to keep them for a later installation."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecSettings} $(DESC_UnSecSettings)
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
