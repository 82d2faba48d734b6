; The Windows installer of the Orvanta tool set: Lastora and its manual into
; the Orvanta's aircraft folder, vandrel.gau into the simulator's Gauges
; folder, and on request the gauge line into the Orvanta's panel.cfg. Built by
; MakeInstaller.cmake, which passes with /D:
;   VERSION    1.0
;   STAGE      the release laid out as the zip holds it
;   HELPER     the stripped vandrel-panel.exe, which edits panel.cfg
;   GAUGE      the gauge line's value, from panel.cfg-snippet.txt
;   SIZE_KB    what an install writes, uninstaller included, in KiB rounded up:
;              the space Setup's pages show and Windows' list of programs
;   MEASURE_UNINSTALLER  (first build only) where to copy the uninstaller, to measure it
;   ICON       Lastora's icon
;   PICTURES   Pictures.nsh: the manual's pictures to install and remove
;   OUT        the installer to write
;
; Silent mode, for administrators and tests:
;   setup.exe /S [/PANEL] [/SIMULATOR=<simulator folder>] [/AIRCRAFT=<aircraft folder>]
; (a folder with spaces quoted as "/AIRCRAFT=<folder>" or /AIRCRAFT="<folder>";
; NSIS's own /D=<simulator folder>, unquoted and last, works too).
; The simulator's folder defaults to what its own installer wrote into the
; registry, else to the folder that holds the aircraft folder's Aircraft
; folder; the aircraft folder to Aircraft\Orvanta in the simulator's folder.
; Exit codes: 2 the aircraft folder holds no Aircraft.cfg; 3 no simulator
; folder (neither FS2002.exe nor Aircraft and Gauges folders in it); 4 the
; gauge line could not be placed (panel.cfg may not be changed): everything
; else is installed; 5 Lastora is running from the aircraft folder: nothing
; is changed; 6 Lastora.exe there is held by another program (a virus
; scanner) and cannot be replaced: nothing is changed. A read-only
; Lastora.exe loses its read-only mark and is replaced. The uninstaller's
; silent exit code is 4 when it could not take out the gauge line it placed,
; 5 when Lastora is running from its folder (nothing is changed then), 6 when
; Lastora.exe could not be removed; run it as
; "Uninstall Lastora.exe" /S _?=<aircraft folder> to wait for that code.
;
; Each aircraft folder is an install of its own, side by side with those in
; other folders (an add-on's variants each have one): its own entry in
; Windows' list of programs, named after the folder, its own Start menu
; entries and uninstaller, which takes out its own gauge line. Installing
; into the same folder again stays one install. vandrel.gau, which the
; installs in one simulator share, is counted as Windows counts shared files
; (the SharedDLLs counter) and goes with the last install that counted it.

; What Setup and the uninstaller load, checked on NSIS 3.08's stub, since the
; uninstaller stands in the aircraft folder and starts from there: its own
; imports are known DLLs (KERNEL32, USER32, GDI32, ADVAPI32, SHELL32, ole32)
; and COMCTL32, which its manifest takes from the side-by-side store (common
; controls 6.0), never from the program's folder. Before anything else it
; calls SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) where Windows
; has it, and loads UXTHEME, USERENV, SETUPAPI, APPHELP, PROPSYS, DWMAPI,
; CRYPTBASE, OLEACC, CLBCATQ and NTMARTA by their full path in the system
; folder. The uninstaller then runs from a copy of itself in the temporary
; folder, and the plug-ins and vandrel-panel.exe (KERNEL32 and msvcrt only)
; from $PLUGINSDIR there.

Unicode true
SetCompressor /SOLID lzma
; Program Files, HKLM and the all-users Start menu: from Vista on, only with
; the administrator's rights that UAC grants on asking.
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh

!define PRODUCT "Orvanta Lastora and vandrel"
!define PUBLISHER "Havrin Simulations"
!define UNINSTALL_ROOT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
; Every install's key starts with it: "Orvanta Lastora (<folder name>)".
!define KEY_PREFIX "Orvanta Lastora"
!define KEY_PREFIX_LENGTH 15
; Windows' count of the installs that share a file, by the file's path.
!define SHARED_DLLS "Software\Microsoft\Windows\CurrentVersion\SharedDLLs"
; Setup and uninstaller: Lastora runs from the aircraft folder, nothing changed.
!define EXIT_RUNNING 5
; Lastora.exe is held by another program and cannot be replaced or removed.
!define EXIT_HELD 6
; Lastora.exe holds this mutex, with its folder's canonical path after it
; (slashes for backslashes, the last 200 characters), for its program's
; folder and the one it works in: planner/win32/RunningMark.cpp.
!define RUNNING_MARK "Global\Lastora running in "
!define RUNNING_MARK_PATH 200
; Microsoft Flight Simulator 2002 keeps its folder here. A 32-bit installer
; reads the 32-bit view of HKLM, where a 32-bit installer wrote it, also on
; 64-bit Windows (the registry's WOW64 redirection does that by itself).
!define SIMULATOR_KEY "Software\Microsoft\Microsoft Games\Flight Simulator\8.0"
!define UNINSTALLER "Uninstall Lastora.exe"
!define START_MENU "$SMPROGRAMS\Orvanta Lastora"

!ifdef MEASURE_UNINSTALLER
  !uninstfinalize 'cp "%1" "${MEASURE_UNINSTALLER}"'
!endif

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
; NSIS shows a space past 1024 KB in MB cut to one decimal ("1.1 MB" for
; 1168 KB, 4 % short): the components page says the figure in KB itself.
SpaceTexts none
ShowUninstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2002 ${PUBLISHER}"

Var AircraftDir
Var AircraftGiven   ; the aircraft folder came from the command line
Var GaugesDir
Var SimulatorFrom   ; registry, aircraft, pilot or "" (not found): where $INSTDIR came from
Var SimulatorNote   ; that, said on the simulator page
Var AircraftNote    ; on the aircraft page: how its folder was found
Var ProposedDir     ; the simulator folder the page proposed
Var NotDone         ; what the finish page says was not done
Var CreatedGauges   ; 1 when the install made the Gauges folder
Var CreatedPanel    ; 1 when it made the aircraft's panel folder
Var InstalledConfig ; 1 when it put Lastora.cfg there
Var UninstallKey    ; this install's key under UNINSTALL_ROOT
Var InstallName     ; the aircraft folder's name, with a number where another folder has that name
Var GaugeKey        ; vandrel.gau's value in SharedDLLs: its canonical path
Var GaugeValues     ; all its values for the Gauges folder, however spelled, each with "|" after it

; The user's VirtualStore, where Windows keeps what Lastora and the simulator
; write under Program Files: its own variables and functions.
!include "${__FILEDIR__}/VirtualStore.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The details stay until the pilot goes on: they say where the gauge line went.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE

!define MUI_WELCOMEPAGE_TITLE "Lastora and the vandrel gauge for the Orvanta"
!define MUI_WELCOMEPAGE_TEXT "This puts the Orvanta's tool set into Microsoft Flight Simulator 2002:$\r$\n$\r$\n\
  - Lastora, the cargo and fuel planner, with its manual, into the Orvanta's aircraft folder;$\r$\n\
  - vandrel.gau, the AUTO START / FUEL switch gauge, into the simulator's Gauges folder, and if you wish onto \
  the Orvanta's panel.$\r$\n$\r$\nThe Orvanta itself must be installed first. Close the simulator before you go on."
!insertmacro MUI_PAGE_WELCOME

!define MUI_PAGE_HEADER_TEXT "Orvanta aircraft folder"
!define MUI_PAGE_HEADER_SUBTEXT "Which folder holds the Orvanta's Aircraft.cfg?"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Lastora works on the Aircraft.cfg of the folder it starts in, so it goes into \
  the Orvanta's own folder, beside that file. $AircraftNote"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Aircraft folder"
!define MUI_DIRECTORYPAGE_VARIABLE $AircraftDir
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE AircraftLeave
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Simulator folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where is Microsoft Flight Simulator 2002 installed?"
!define MUI_DIRECTORYPAGE_TEXT_TOP "vandrel.gau goes into the Gauges folder of this folder. $SimulatorNote"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Simulator folder"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE SimulatorLeave
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_COMPONENTSPAGE_TEXT_TOP "Lastora and the gauge are always installed. Space required: ${SIZE_KB} KB. \
  $\"Gauge on the panel$\" adds the gauge to the Orvanta's panel\panel.cfg, keeping a copy of it first as \
  panel.cfg.before-vandrel."
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "Start Lastora from the Start menu (Orvanta Lastora), or with Lastora.exe in the \
  Orvanta's folder. Its manual is there too, and in the Start menu.$\r$\n$\r$\nTo remove everything again, use \
  $\"Uninstall Lastora ($InstallName)$\" in the Start menu or Windows' list of programs.$NotDone"
!insertmacro MUI_PAGE_FINISH

; "Uninstalling from:" is cut to "Uninstalling" in the page's narrow label.
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Folder:"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

!include "${PICTURES}"

; A row of the details list while the system's own rows are off: they name
; each file by its full path, too wide for the list at 96 dpi.
!macro DetailRow text
  SetDetailsPrint listonly
  DetailPrint "${text}"
  SetDetailsPrint none
!macroend

; The details list's column as wide as its longest row: a row that does
; not fit is scrolled to, never cut with "...". Nothing to do without pages.
!macro WidenDetails
  FindWindow $R0 "#32770" "" $HWNDPARENT
  GetDlgItem $R0 $R0 1016
  SendMessage $R0 0x101E 0 -1  ; LVM_SETCOLUMNWIDTH, LVSCW_AUTOSIZE
  ; The list repaints only the width it gained: the rows drawn cut before
  ; would stay on the screen with their "...".
  System::Call 'user32::InvalidateRect(p r10, p 0, i 1)'
!macroend

Section "Lastora, manual, gauge" SecLastora
  SectionIn RO
  StrCpy $GaugesDir "$INSTDIR\Gauges"
  ; Before anything is written: the pilot may have started Lastora since.
  Push $AircraftDir
  Call WaitForLastoraClosed
  Push $AircraftDir
  Call MakeLastoraReplaceable
  Push $AircraftDir
  Call FindInstall
  ; Short rows: the details list cuts off what does not fit.
  ${Select} $SimulatorFrom
    ${Case} registry
      DetailPrint "Simulator folder (from its registry entry):"
    ${Case} aircraft
      DetailPrint "Simulator folder (from the aircraft folder):"
    ${CaseElse}
      DetailPrint "Simulator folder (as chosen):"
  ${EndSelect}
  DetailPrint "$INSTDIR"
  Call DetailStoreNote
  SetOutPath "$AircraftDir"
  File "${STAGE}\Aircraft\Orvanta\Lastora.exe"
  File "${STAGE}\Aircraft\Orvanta\LastoraHelp.html"
  SetOutPath "$AircraftDir\LastoraHelp"
  !insertmacro InstallPictures
  ${IfNot} ${FileExists} "$AircraftDir\panel\*.*"
    StrCpy $CreatedPanel 1
  ${EndIf}
  SetOutPath "$AircraftDir\panel"
  File "${STAGE}\Aircraft\Orvanta\panel\panel.cfg-snippet.txt"
  ; Never over the pilot's own settings and saved weights.
  SetOutPath "$AircraftDir"
  ${IfNot} ${FileExists} "$AircraftDir\Lastora.cfg"
    File "${STAGE}\Aircraft\Orvanta\Lastora.cfg"
    StrCpy $InstalledConfig 1
  ${EndIf}

  ${IfNot} ${FileExists} "$GaugesDir\*.*"
    StrCpy $CreatedGauges 1
  ${EndIf}
  ; Counted once the folder is there, by its long path.
  SetOutPath "$GaugesDir"
  Call CountSharedGauge
  File "${STAGE}\Gauges\vandrel.gau"

  ; Lastora works in the folder it starts in: the shortcut starts it in the
  ; aircraft folder (CreateShortcut takes the output folder as "Start in").
  SetShellVarContext all
  SetOutPath "$AircraftDir"
  ; Their own rows would be cut off in the details list: one short row instead.
  SetDetailsPrint none
  CreateDirectory "${START_MENU}"
  CreateShortcut "${START_MENU}\Lastora ($InstallName).lnk" "$AircraftDir\Lastora.exe"
  CreateShortcut "${START_MENU}\Lastora manual ($InstallName).lnk" "$AircraftDir\LastoraHelp.html"
  CreateShortcut "${START_MENU}\Uninstall Lastora ($InstallName).lnk" "$AircraftDir\${UNINSTALLER}"
  WriteUninstaller "$AircraftDir\${UNINSTALLER}"
  SetDetailsPrint both
  DetailPrint "Start menu: Orvanta Lastora, Lastora ($InstallName)"
  WriteRegStr HKLM $UninstallKey "InstallName" "$InstallName"
  WriteRegStr HKLM $UninstallKey "DisplayName" "${PRODUCT} ${VERSION} ($InstallName)"
  WriteRegStr HKLM $UninstallKey "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM $UninstallKey "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM $UninstallKey "DisplayIcon" "$AircraftDir\Lastora.exe,0"
  WriteRegDWORD HKLM $UninstallKey "EstimatedSize" ${SIZE_KB}
  WriteRegStr HKLM $UninstallKey "InstallLocation" "$AircraftDir"
  WriteRegStr HKLM $UninstallKey "UninstallString" '"$AircraftDir\${UNINSTALLER}"'
  WriteRegStr HKLM $UninstallKey "QuietUninstallString" '"$AircraftDir\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM $UninstallKey "NoModify" 1
  WriteRegDWORD HKLM $UninstallKey "NoRepair" 1
  WriteRegStr HKLM $UninstallKey "GaugesFolder" "$GaugesDir"
  ; What this install made, for the uninstaller to take back; a reinstall
  ; over them keeps what the first install wrote here.
  ${If} $CreatedGauges == 1
    WriteRegDWORD HKLM $UninstallKey "CreatedGaugesFolder" 1
  ${EndIf}
  ${If} $CreatedPanel == 1
    WriteRegDWORD HKLM $UninstallKey "CreatedPanelFolder" 1
  ${EndIf}
  ${If} $InstalledConfig == 1
    WriteRegDWORD HKLM $UninstallKey "InstalledLastoraCfg" 1
  ${EndIf}
SectionEnd

Section /o "Gauge on the panel" SecPanel
  ; The panel.cfg the simulator reads: the VirtualStore's copy where there is one.
  Call FindPanelFile
  ${If} $PanelFile == ""
    StrCpy $NotDone "$\r$\n$\r$\nNot done: the gauge is not on the panel. The details say why."
    SetErrorLevel 4
    Return
  ${EndIf}
  ${IfNot} ${FileExists} $PanelFile
    DetailPrint "No panel\panel.cfg in the aircraft folder:"
    DetailPrint "the gauge is not placed."
    StrCpy $NotDone "$\r$\n$\r$\nNot done: the gauge is not on the panel (no panel\panel.cfg)."
    MessageBox MB_OK|MB_ICONINFORMATION "The Orvanta's folder has no panel\panel.cfg, so the gauge is not placed \
      on its panel. panel\panel.cfg-snippet.txt there says how to place it by hand." /SD IDOK
    Return
  ${EndIf}
  ; Which file changes: the one the simulator reads.
  DetailPrint "The simulator reads this panel.cfg:"
  DetailPrint $PanelFile
  InitPluginsDir
  SetDetailsPrint none
  File "/oname=$PLUGINSDIR\vandrel-panel.exe" "${HELPER}"
  SetDetailsPrint both
  nsExec::ExecToStack '"$PLUGINSDIR\vandrel-panel.exe" add "$PanelFile" "${GAUGE}"'
  Pop $0
  Pop $1
  Push $1
  Call DetailLines
  ; 0: placed, for the uninstaller to take out; 5: the panel showed it already;
  ; 6: another program placed it while the helper worked, and keeps it;
  ; 4: it has no main panel window; 1: panel.cfg may not be changed.
  ${If} $0 == 0
    WriteRegDWORD HKLM $UninstallKey "PanelGauge" 1
    ; Placed in the VirtualStore's copy: the uninstaller looks for it there.
    ${If} $PanelFile != "$AircraftDir\panel\panel.cfg"
      WriteRegDWORD HKLM $UninstallKey "PanelGaugeInStore" 1
    ${Else}
      DeleteRegValue HKLM $UninstallKey "PanelGaugeInStore"
    ${EndIf}
  ${ElseIf} $0 == 6
    DetailPrint "Another program placed the gauge meanwhile;"
    DetailPrint "it stays on the panel as that program placed it."
  ${ElseIf} $0 != 5
    DetailPrint "The gauge is not placed on the panel."
    StrCpy $NotDone "$\r$\n$\r$\nNot done: the gauge is not on the panel. The details say why; \
      panel\panel.cfg-snippet.txt in the Orvanta's folder says how to place it by hand."
    ; A panel without a main window is the aircraft's way; anything else
    ; (a file that may not be changed, a helper that did not run) is a failure.
    ${If} $0 != 4
      SetErrorLevel 4
      MessageBox MB_OK|MB_ICONEXCLAMATION "The gauge is not placed on the panel:$\r$\n$\r$\n$1$\r$\n$\r$\n\
        Everything else is installed." /SD IDOK
    ${EndIf}
  ${EndIf}
SectionEnd

; Last of all, once every row is there.
Section "-Details"
  !insertmacro WidenDetails
SectionEnd

; Prints the lines of a helper's output (pushed) into the details list, each
; on its own row, where the list shows it whole.
!macro DetailLinesFunction un
Function ${un}DetailLines
  Exch $0
  Push $1
  Push $2
  Push $3
  ${Do}
    StrCpy $2 0
    ${Do}
      StrCpy $1 $0 1 $2
      ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
      ${IfThen} $1 == "$\n" ${|} ${ExitDo} ${|}
      IntOp $2 $2 + 1
    ${Loop}
    StrCpy $1 $0 $2
    ; Windows' C runtime ends lines in CRLF.
    StrCpy $3 $1 1 -1
    ${If} $3 == "$\r"
      StrCpy $1 $1 -1
    ${EndIf}
    ${IfThen} $1 != "" ${|} DetailPrint $1 ${|}
    IntOp $2 $2 + 1
    StrCpy $0 $0 "" $2
  ${LoopUntil} $0 == ""
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro DetailLinesFunction ""
!insertmacro DetailLinesFunction "un."

; An uninstall runs from a copy of itself in a ~nsu*.tmp folder of the
; temporary folder, which NSIS leaves behind (empty once the copy has gone)
; for a restart to take: each run of Setup or the uninstaller removes those
; of earlier runs that are empty by now. Its own stays while it runs.
!macro LeftoversFunction un
Function ${un}RemoveUninstallLeftovers
  Push $0
  Push $1
  FindFirst $0 $1 "$TEMP\~nsu*.tmp"
  ${DoWhile} $1 != ""
    ${If} "$TEMP\$1" != $EXEDIR
      RMDir "$TEMP\$1"
    ${EndIf}
    FindNext $0 $1
  ${Loop}
  FindClose $0
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro LeftoversFunction ""
!insertmacro LeftoversFunction "un."


; Finds the install in the folder (pushed) among the entries in Windows' list
; of programs: its key when it has one, else the first one free for it,
; "Orvanta Lastora (<folder name>)", with a number after the name where
; another folder of that name has it. Sets $UninstallKey and $InstallName.
; Where no entry names the folder as written, one that reaches it by another
; path (a link, a short name) is found by a file made there for the moment.
!define MARKER "~lastora-which-install.tmp"
!macro FindInstallFunction un
Function ${un}FindInstall
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $1 $0 1 -1
  ${IfThen} $1 == "\" ${|} StrCpy $0 $0 -1 ${|}
  StrCpy $UninstallKey ""
  StrCpy $4 1  ; 1: by the path, 2: by the file made there
  ${Do}
    StrCpy $1 0
    ${Do}
      EnumRegKey $2 HKLM "${UNINSTALL_ROOT}" $1
      ${IfThen} $2 == "" ${|} ${ExitDo} ${|}
      IntOp $1 $1 + 1
      StrCpy $3 $2 ${KEY_PREFIX_LENGTH}
      ${If} $3 == "${KEY_PREFIX}"
        ReadRegStr $3 HKLM "${UNINSTALL_ROOT}\$2" "InstallLocation"
        ${If} $4 == 1
          ${IfThen} $3 == $0 ${|} StrCpy $UninstallKey "${UNINSTALL_ROOT}\$2" ${|}
        ${ElseIf} $3 != ""
          ${IfThen} ${FileExists} "$3\${MARKER}" ${|} StrCpy $UninstallKey "${UNINSTALL_ROOT}\$2" ${|}
        ${EndIf}
        ${IfThen} $UninstallKey != "" ${|} ${ExitDo} ${|}
      ${EndIf}
    ${Loop}
    ${IfThen} $4 == 2 ${|} Delete "$0\${MARKER}" ${|}
    ${IfThen} $UninstallKey != "" ${|} ${ExitDo} ${|}
    ${IfThen} $4 == 2 ${|} ${ExitDo} ${|}
    ClearErrors
    FileOpen $3 "$0\${MARKER}" w
    ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
    FileClose $3
    StrCpy $4 2
  ${Loop}
  ${GetFileName} $0 $2
  ${If} $UninstallKey != ""
    ReadRegStr $InstallName HKLM $UninstallKey "InstallName"
    ${IfThen} $InstallName == "" ${|} StrCpy $InstallName $2 ${|}
  ${Else}
    StrCpy $InstallName $2
    StrCpy $1 1
    ${Do}
      ; A key without values is free too.
      ClearErrors
      EnumRegValue $3 HKLM "${UNINSTALL_ROOT}\${KEY_PREFIX} ($InstallName)" 0
      ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
      IntOp $1 $1 + 1
      StrCpy $InstallName "$2 $1"
    ${Loop}
    StrCpy $UninstallKey "${UNINSTALL_ROOT}\${KEY_PREFIX} ($InstallName)"
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro FindInstallFunction ""
!insertmacro FindInstallFunction "un."

; The folder or file (pushed) in one spelling, whichever way it was reached
; (a short name, another case): its long path, in capitals, without a final
; backslash; as given, in capitals, where it does not exist.
!macro CanonicalPathFunction un
Function ${un}CanonicalPath
  Exch $0
  Push $1
  Push $2
  System::Call 'kernel32::GetLongPathNameW(w r0, w .r1, i ${NSIS_MAX_STRLEN}) i .r2'
  ${If} $2 > 0
  ${AndIf} $2 < ${NSIS_MAX_STRLEN}
    StrCpy $0 $1
  ${EndIf}
  ${Do}
    StrLen $2 $0
    ${IfThen} $2 <= 3 ${|} ${ExitDo} ${|}
    StrCpy $1 $0 1 -1
    ${IfThen} $1 != "\" ${|} ${ExitDo} ${|}
    StrCpy $0 $0 -1
  ${Loop}
  System::Call 'user32::CharUpperW(w r0 r0)'
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro CanonicalPathFunction ""
!insertmacro CanonicalPathFunction "un."

; Pushes 1 when a Lastora runs from the folder (pushed) or works in it, else
; 0: it holds the folder's named mark while it runs. A mark that exists but
; may not be opened (another user's Lastora) counts as running too.
!macro RunningFunctions un
Function ${un}LastoraRunning
  Exch $0
  Push $1
  Push $2
  Push $0
  Call ${un}CanonicalPath
  Pop $1
  ${WordReplace} $1 "\" "/" "+" $1
  StrLen $2 $1
  ${If} $2 > ${RUNNING_MARK_PATH}
    StrCpy $1 $1 "" -${RUNNING_MARK_PATH}
  ${EndIf}
  ; SYNCHRONIZE: the least right there is to ask for.
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARK}$1") p .r1 ?e'
  Pop $2
  ${If} $1 != 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
  ${ElseIf} $2 == 5
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Returns once no Lastora runs from the folder (pushed): the pilot closes it
; and chooses Retry. Cancel, or a silent run at once, ends Setup or the
; uninstaller with EXIT_RUNNING before anything has changed.
Function ${un}WaitForLastoraClosed
  Exch $0
  Push $1
  ${Do}
    Push $0
    Call ${un}LastoraRunning
    Pop $1
    ${IfThen} $1 == 0 ${|} ${ExitDo} ${|}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Lastora is running from$\r$\n$0$\r$\n$\r$\nClose Lastora, \
      then click Retry. Cancel leaves everything as it is." /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${EXIT_RUNNING}
    Quit
    retry:
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd

; Lastora.exe in the folder (pushed), which no Lastora runs, is made ready
; for its new version before anything changes: a read-only mark (a copy from
; a CD, the pilot's own) is cleared; a file that still cannot be opened to
; write is held by another program (a virus scanner, a backup): the pilot
; closes it and chooses Retry; Cancel, or a silent run at once, ends with
; EXIT_HELD.
Function ${un}MakeLastoraReplaceable
  Exch $0
  Push $1
  Push $2
  ${If} ${FileExists} "$0\Lastora.exe"
    System::Call 'kernel32::GetFileAttributesW(w "$0\Lastora.exe") i .r1'
    IntOp $2 $1 & 1  ; FILE_ATTRIBUTE_READONLY
    ${If} $1 != -1
    ${AndIf} $2 == 1
      IntOp $1 $1 - 1
      System::Call 'kernel32::SetFileAttributesW(w "$0\Lastora.exe", i r1)'
    ${EndIf}
    ${Do}
      ClearErrors
      FileOpen $1 "$0\Lastora.exe" a
      ${IfNot} ${Errors}
        FileClose $1
        ${ExitDo}
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Lastora.exe in$\r$\n$0$\r$\ncannot be changed: another \
        program holds it open (a virus scanner, a backup), or Windows does not let it be changed. Lastora \
        itself is not running.$\r$\n$\r$\nClose that program, then click Retry. Cancel leaves everything as \
        it is." /SD IDCANCEL IDRETRY retry
      SetErrorLevel ${EXIT_HELD}
      Quit
      retry:
    ${Loop}
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro RunningFunctions ""
!insertmacro RunningFunctions "un."

; vandrel.gau's counts in SharedDLLs for this Gauges folder. Ours is
; $GaugeKey: the folder's canonical path and the gauge's name in capitals,
; one value however an install spelled the folder. Installs made before it
; counted under the folder as they were given it (a short name, another
; case); their uninstallers still count off there and remove the gauge when
; that count ends. So every count of the folder, under any spelling, moves
; with each install and uninstall, and the gauge stays while any of them is
; above nought.
!macro GaugeCountFunctions un
; Sets $GaugeKey, and $GaugeValues to the folder's values, each with "|" after it.
Function ${un}FindGaugeValues
  Push $0
  Push $1
  Push $2
  Push $GaugesDir
  Call ${un}CanonicalPath
  Pop $GaugeKey
  StrCpy $GaugeKey "$GaugeKey\VANDREL.GAU"
  StrCpy $GaugeValues ""
  StrCpy $0 0
  ${Do}
    EnumRegValue $1 HKLM "${SHARED_DLLS}" $0
    ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
    IntOp $0 $0 + 1
    ; Value names are alike whatever their case, as the registry takes them.
    StrCpy $2 $1 "" -12
    ${If} $2 == "\vandrel.gau"
      StrCpy $2 $1 -12
      Push $2
      Call ${un}CanonicalPath
      Pop $2
      ${IfThen} "$2\VANDREL.GAU" == $GaugeKey ${|} StrCpy $GaugeValues "$GaugeValues$1|" ${|}
    ${EndIf}
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Adds the number pushed (1 or -1) to each of $GaugeValues, taking out those
; that come to nought; pushes the largest count left.
Function ${un}ChangeGaugeCounts
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $4 0
  StrCpy $1 $GaugeValues
  ${Do}
    ${IfThen} $1 == "" ${|} ${ExitDo} ${|}
    ${WordFind} $1 "|" "+1" $2
    StrLen $3 $2
    IntOp $3 $3 + 1
    StrCpy $1 $1 "" $3
    ReadRegDWORD $3 HKLM "${SHARED_DLLS}" $2
    ${IfThen} $3 == "" ${|} StrCpy $3 0 ${|}
    IntOp $3 $3 + $0
    ${If} $3 > 0
      WriteRegDWORD HKLM "${SHARED_DLLS}" $2 $3
      ${IfThen} $3 > $4 ${|} StrCpy $4 $3 ${|}
    ${Else}
      DeleteRegValue HKLM "${SHARED_DLLS}" $2
    ${EndIf}
  ${Loop}
  StrCpy $0 $4
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro GaugeCountFunctions ""
!insertmacro GaugeCountFunctions "un."

; Counts this install among those that share vandrel.gau, once per install.
; A gauge there without any count was put there by someone else, who keeps
; it: it counts as one, as Windows' installers count a shared file they find.
Function CountSharedGauge
  ReadRegDWORD $0 HKLM $UninstallKey "CountsGauge"
  ${IfThen} $0 == 1 ${|} Return ${|}
  Call FindGaugeValues
  ReadRegDWORD $0 HKLM "${SHARED_DLLS}" $GaugeKey
  ${If} $0 == ""
    ${If} $GaugeValues == ""
    ${AndIf} ${FileExists} "$GaugesDir\vandrel.gau"
      WriteRegDWORD HKLM "${SHARED_DLLS}" $GaugeKey 1
    ${EndIf}
    StrCpy $GaugeValues "$GaugeValues$GaugeKey|"
  ${EndIf}
  Push 1
  Call ChangeGaugeCounts
  Pop $0
  WriteRegDWORD HKLM $UninstallKey "CountsGauge" 1
FunctionEnd

; Takes this install's count off vandrel.gau; pushes how many others still
; use it (0: it may go).
Function un.ReleaseSharedGauge
  Push $0
  Push $1
  StrCpy $1 0
  ReadRegDWORD $0 HKLM $UninstallKey "CountsGauge"
  ${If} $0 == 1
    Call un.FindGaugeValues
    Push -1
    Call un.ChangeGaugeCounts
    Pop $1
    ; Counted off once, should this uninstall be run again.
    DeleteRegValue HKLM $UninstallKey "CountsGauge"
  ${EndIf}
  Exch
  Pop $0
  Exch $1
FunctionEnd

Function un.onInit
  Call un.RemoveUninstallLeftovers
  Call un.FindVirtualStore
  Push $INSTDIR
  Call un.FindInstall
  ${If} ${Silent}
    Push $INSTDIR
    Call un.WaitForLastoraClosed
  ${EndIf}
FunctionEnd

; After the sections, whose numbers it uses.
Function .onInit
  Call RemoveUninstallLeftovers
  Call FindVirtualStore
  Push "/AIRCRAFT="
  Call CommandLineOption
  Pop $AircraftDir
  ${If} $AircraftDir != ""
    StrCpy $AircraftGiven 1
  ${EndIf}
  Push "/SIMULATOR="
  Call CommandLineOption
  Pop $0
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PANEL" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecPanel} ${SF_SELECTED}
  ${EndIf}

  ; What an install writes, byte for byte, rather than NSIS's own sum, which
  ; rounds each file up and leaves out the uninstaller.
  SectionSetSize ${SecLastora} ${SIZE_KB}
  ; The gauge's line is all it adds to the panel, not the helper that writes it.
  SectionSetSize ${SecPanel} 1

  ; /D= sets the folder before this runs; else the simulator's own entry, else
  ; the folder above the aircraft folder's Aircraft folder.
  ${If} $INSTDIR != ""
    StrCpy $SimulatorFrom pilot
  ${Else}
    Call SimulatorFromRegistry
  ${EndIf}
  ${If} $INSTDIR == ""
  ${AndIf} $AircraftGiven == 1
    Call SimulatorFromAircraft
  ${EndIf}
  Call DefaultAircraftDir
  ${If} $AircraftDir == ""
    StrCpy $AircraftNote "Setup found no simulator in the registry: choose the Orvanta's folder, in the \
      simulator's Aircraft folder."
  ${Else}
    StrCpy $AircraftNote "Choose another folder if your Orvanta lives elsewhere."
  ${EndIf}

  ${If} ${Silent}
    ${IfNot} ${FileExists} "$AircraftDir\Aircraft.cfg"
      SetErrorLevel 2
      Quit
    ${EndIf}
    Call IsSimulatorFolder
    Pop $0
    ${If} $0 != 1
      SetErrorLevel 3
      Quit
    ${EndIf}
    Push $AircraftDir
    Call WaitForLastoraClosed
  ${EndIf}
FunctionEnd

Function SimulatorFromRegistry
  ReadRegStr $INSTDIR HKLM "${SIMULATOR_KEY}" "EXE Path"
  ${If} $INSTDIR != ""
    StrCpy $SimulatorFrom registry
    ; The entry may name the program itself, and may end in a backslash.
    StrCpy $1 $INSTDIR 4 -4
    ${If} $1 == ".exe"
      ${GetParent} $INSTDIR $INSTDIR
    ${EndIf}
    StrCpy $1 $INSTDIR 1 -1
    ${If} $1 == "\"
      StrCpy $INSTDIR $INSTDIR -1
    ${EndIf}
  ${EndIf}
FunctionEnd

; <simulator>\Aircraft\<aircraft>: the simulator's folder, or "" where the
; aircraft folder stands in no folder called Aircraft.
Function SimulatorFromAircraft
  StrCpy $INSTDIR ""
  StrCpy $SimulatorFrom ""
  StrCpy $0 $AircraftDir
  StrCpy $1 $0 1 -1
  ${If} $1 == "\"
    StrCpy $0 $0 -1
  ${EndIf}
  ${GetParent} $0 $0
  ${GetFileName} $0 $1
  ${If} $1 == "Aircraft"
    ${GetParent} $0 $INSTDIR
    ${If} $INSTDIR != ""
      StrCpy $SimulatorFrom aircraft
    ${EndIf}
  ${EndIf}
FunctionEnd

; Pushes 1 when $INSTDIR holds the simulator's program, or its Aircraft and
; Gauges folders, else 0 (uses $0).
Function IsSimulatorFolder
  StrCpy $0 0
  ${If} $INSTDIR == ""
    ; no folder at all
  ${ElseIf} ${FileExists} "$INSTDIR\FS2002.exe"
    StrCpy $0 1
  ${ElseIf} ${FileExists} "$INSTDIR\Aircraft\*.*"
  ${AndIf} ${FileExists} "$INSTDIR\Gauges\*.*"
    StrCpy $0 1
  ${EndIf}
  Push $0
FunctionEnd

; The value of a command line option, "" when it is missing: push the option
; ("/AIRCRAFT="), call, pop the value. It may stand as /AIRCRAFT=C:\x y (up to
; the next " /"), /AIRCRAFT="C:\x y" or "/AIRCRAFT=C:\x y", the way programs
; quote an argument with spaces when they start another.
Function CommandLineOption
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrLen $1 $0
  StrCpy $2 0
  ${Do}
    StrCpy $3 $CMDLINE $1 $2
    ${If} $3 == ""
      StrCpy $0 ""
      Goto done
    ${EndIf}
    ${IfThen} $3 == $0 ${|} ${ExitDo} ${|}
    IntOp $2 $2 + 1
  ${Loop}
  ; $3: the character that ends the value.
  StrCpy $3 " /"
  ${If} $2 > 0
    IntOp $4 $2 - 1
    StrCpy $4 $CMDLINE 1 $4
    ${IfThen} $4 == "$\"" ${|} StrCpy $3 "$\"" ${|}
  ${EndIf}
  IntOp $2 $2 + $1
  StrCpy $0 $CMDLINE "" $2
  StrCpy $4 $0 1
  ${If} $3 == " /"
  ${AndIf} $4 == "$\""
    StrCpy $3 "$\""
    StrCpy $0 $0 "" 1
  ${EndIf}
  StrLen $1 $3
  StrCpy $2 0
  ${Do}
    StrCpy $4 $0 $1 $2
    ${IfThen} $4 == "" ${|} ${ExitDo} ${|}
    ${IfThen} $4 == $3 ${|} ${ExitDo} ${|}
    IntOp $2 $2 + 1
  ${Loop}
  StrCpy $0 $0 $2
  ; Trailing blanks of an unquoted value that ended the command line.
  ${Do}
    StrCpy $4 $0 1 -1
    ${IfThen} $4 != " " ${|} ${ExitDo} ${|}
    StrCpy $0 $0 -1
  ${Loop}
  done:
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

Function DefaultAircraftDir
  ${If} $AircraftGiven != 1
  ${AndIf} $INSTDIR != ""
    StrCpy $AircraftDir "$INSTDIR\Aircraft\Orvanta"
  ${EndIf}
FunctionEnd

Function AircraftLeave
  ${IfNot} ${FileExists} "$AircraftDir\Aircraft.cfg"
    MessageBox MB_OK|MB_ICONEXCLAMATION "There is no Aircraft.cfg in$\r$\n$AircraftDir$\r$\n$\r$\n\
      Lastora needs the Orvanta's own folder: install the Orvanta first, then choose its folder \
      (the one that holds its Aircraft.cfg)."
    Abort
  ${EndIf}
  ; Without the simulator's registry entry, its folder is the one that holds
  ; the aircraft's Aircraft folder, as the pilot chose it just now.
  ${If} $SimulatorFrom != registry
  ${AndIf} $SimulatorFrom != pilot
    Call SimulatorFromAircraft
  ${EndIf}
  ${Select} $SimulatorFrom
    ${Case} registry
      StrCpy $SimulatorNote "Setup read it from the simulator's registry entry."
    ${Case} aircraft
      StrCpy $SimulatorNote "The simulator's registry entry is missing: this is the folder that holds the \
        Orvanta's Aircraft folder."
    ${Case} pilot
      StrCpy $SimulatorNote "It is the folder given on Setup's command line."
    ${CaseElse}
      StrCpy $SimulatorNote "Setup found no simulator: its registry entry is missing and the Orvanta's folder \
        is not in an Aircraft folder. Choose the folder that holds FS2002.exe."
  ${EndSelect}
  StrCpy $ProposedDir $INSTDIR
FunctionEnd

Function SimulatorLeave
  Call IsSimulatorFolder
  Pop $0
  ${If} $0 != 1
    MessageBox MB_OK|MB_ICONEXCLAMATION "This folder holds no simulator:$\r$\n$INSTDIR$\r$\n$\r$\n\
      Choose the folder of Microsoft Flight Simulator 2002: the one that holds FS2002.exe, or its Aircraft \
      and Gauges folders."
    Abort
  ${EndIf}
  ${If} $INSTDIR != $ProposedDir
    StrCpy $SimulatorFrom pilot
  ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecLastora} "Lastora.exe, its manual and Lastora.cfg into the aircraft \
    folder, vandrel.gau into the simulator's Gauges folder, and the Start menu entries."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPanel} "Adds the gauge's line to the main panel window of the \
    Orvanta's panel\panel.cfg."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Pushes 1 when the two files (pushed) hold the same bytes, else 0.
Function un.SameFile
  Exch $1
  Exch
  Exch $0
  Push $2
  Push $3
  Push $4
  StrCpy $4 0
  ClearErrors
  FileOpen $2 $0 r
  ${IfNot} ${Errors}
    FileOpen $3 $1 r
    ${IfNot} ${Errors}
      ${Do}
        ClearErrors
        FileReadByte $2 $0
        ${If} ${Errors}
          ; The first has ended: the same when the second has too.
          ClearErrors
          FileReadByte $3 $1
          ${IfThen} ${Errors} ${|} StrCpy $4 1 ${|}
          ${ExitDo}
        ${EndIf}
        FileReadByte $3 $1
        ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
        ${IfThen} $0 != $1 ${|} ${ExitDo} ${|}
      ${Loop}
      FileClose $3
    ${EndIf}
    FileClose $2
  ${EndIf}
  StrCpy $0 $4
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

Section "Uninstall"
  ; The uninstaller stands in the aircraft folder. Before anything goes: the
  ; pilot may have started Lastora since.
  Push $INSTDIR
  Call un.WaitForLastoraClosed
  ReadRegStr $GaugesDir HKLM $UninstallKey "GaugesFolder"
  Call un.DetailStoreNote
  InitPluginsDir
  ReadRegDWORD $0 HKLM $UninstallKey "PanelGauge"
  ${If} $0 == 1
    SetDetailsPrint none
    File "/oname=$PLUGINSDIR\vandrel-panel.exe" "${HELPER}"
    SetDetailsPrint both
    ; Out of the panel.cfg it went into, and the one the simulator reads.
    Call un.TakeOutGauge
  ${EndIf}

  Push $INSTDIR
  Call un.MakeLastoraReplaceable
  ; Short rows of our own say what went (DetailRow).
  SetDetailsPrint none
  Delete "$INSTDIR\Lastora.exe"
  Delete "$INSTDIR\LastoraHelp.html"
  !insertmacro RemovePictures
  RMDir "$INSTDIR\LastoraHelp"
  Delete "$INSTDIR\panel\panel.cfg-snippet.txt"
  ReadRegDWORD $0 HKLM $UninstallKey "CreatedPanelFolder"
  ${If} $0 == 1
    RMDir "$INSTDIR\panel"
  ${EndIf}
  ${If} $GaugesDir != ""
    Call un.ReleaseSharedGauge
    Pop $0
    ${If} $0 == 1
      !insertmacro DetailRow "vandrel.gau stays: used by 1 other install."
    ${ElseIf} $0 > 1
      !insertmacro DetailRow "vandrel.gau stays: used by $0 other installs."
    ${Else}
      Delete "$GaugesDir\vandrel.gau"
      !insertmacro DetailRow "vandrel.gau removed from the Gauges folder."
      ReadRegDWORD $0 HKLM $UninstallKey "CreatedGaugesFolder"
      ${If} $0 == 1
        RMDir "$GaugesDir"
      ${EndIf}
    ${EndIf}
  ${EndIf}

  SetShellVarContext all
  Delete "${START_MENU}\Lastora ($InstallName).lnk"
  Delete "${START_MENU}\Lastora manual ($InstallName).lnk"
  Delete "${START_MENU}\Uninstall Lastora ($InstallName).lnk"
  ; The folder goes with the last install's entries.
  RMDir "${START_MENU}"
  !insertmacro DetailRow "Start menu: Lastora ($InstallName) removed."
  ${IfNot} ${FileExists} "$INSTDIR\Lastora.exe"
    !insertmacro DetailRow "Lastora, its manual and the panel snippet removed."
  ${EndIf}
  SetDetailsPrint both

  ; The original Aircraft.cfg back, from the copy Lastora kept before its
  ; first save, in the aircraft folder or the user's VirtualStore
  ; (un.FindOriginal), where the simulator reads it; Lastora's own files then
  ; go in both places (un.PutOriginalBack). No keeps them: they are the pilot's.
  Call un.FindOriginal
  ${If} $Original != ""
    MessageBox MB_YESNO|MB_DEFBUTTON2|MB_ICONQUESTION "Lastora kept the Orvanta's Aircraft.cfg as it was before \
      its first save, as Aircraft.cfg.before-lastora.$\r$\n$\r$\nPut that original Aircraft.cfg back?$\r$\n$\r$\n\
      Yes puts it back, and so undoes every change made to Aircraft.cfg since Lastora's first save: the cargo \
      and fuel, the weight settings and any other change.$\r$\n$\r$\nNo keeps Aircraft.cfg as it is now." \
      /SD IDNO IDNO keep
    Call un.PutOriginalBack
    keep:
  ${EndIf}
  Call un.DetailStoreKept

  ; Lastora.cfg goes only as the installer put it there: once Lastora or the
  ; pilot changed it, it holds the pilot's settings.
  SetDetailsPrint none
  ReadRegDWORD $0 HKLM $UninstallKey "InstalledLastoraCfg"
  ${If} $0 == 1
  ${AndIf} ${FileExists} "$INSTDIR\Lastora.cfg"
    File "/oname=$PLUGINSDIR\Lastora.cfg" "${STAGE}\Aircraft\Orvanta\Lastora.cfg"
    Push "$INSTDIR\Lastora.cfg"
    Push "$PLUGINSDIR\Lastora.cfg"
    Call un.SameFile
    Pop $0
    ${If} $0 == 1
      Delete "$INSTDIR\Lastora.cfg"
    ${Else}
      !insertmacro DetailRow "Lastora.cfg holds your settings: it stays."
    ${EndIf}
  ${EndIf}
  SetDetailsPrint both

  ; A Lastora started in the moment since the check keeps its file: the
  ; entry and the uninstaller stay for another go, and the run says so.
  ${If} ${FileExists} "$INSTDIR\Lastora.exe"
    Push $INSTDIR
    Call un.LastoraRunning
    Pop $0
    ${If} $0 == 1
      SetErrorLevel ${EXIT_RUNNING}
      StrCpy $1 "Lastora was started meanwhile: close Lastora, then uninstall again."
    ${Else}
      SetErrorLevel ${EXIT_HELD}
      StrCpy $1 "Another program holds it open (a virus scanner, a backup): close that program, then \
        uninstall again."
    ${EndIf}
    DetailPrint "Lastora.exe could not be removed."
    DetailPrint $1
    MessageBox MB_OK|MB_ICONEXCLAMATION "Lastora.exe could not be removed from$\r$\n$INSTDIR$\r$\n$\r$\n$1" /SD IDOK
    !insertmacro WidenDetails
    Return
  ${EndIf}
  DeleteRegKey HKLM $UninstallKey
  !insertmacro WidenDetails
  ; Last, so that a script waiting for the uninstaller knows it is done.
  SetDetailsPrint none
  Delete "$INSTDIR\${UNINSTALLER}"
  SetDetailsPrint both
SectionEnd
