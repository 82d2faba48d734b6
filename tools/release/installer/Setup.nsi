; The Windows installer of the Orvanta tool set: Lastora and its manual into
; the Orvanta's aircraft folder, vandrel.gau into the simulator's Gauges
; folder, and on request the gauge line into the Orvanta's panel.cfg. Built by
; MakeInstaller.cmake, which passes with /D:
;   VERSION    1.0
;   STAGE      the release laid out as the zip holds it
;   HELPER     the stripped vandrel-panel.exe, which edits panel.cfg
;   GAUGE      the gauge line's value, from panel.cfg-snippet.txt
;   SIZE_KB    what the installed files take, for Windows' list of programs
;   ICON       Lastora's icon
;   PICTURES   Pictures.nsh: the manual's pictures to install and remove
;   OUT        the installer to write
;
; Silent mode, for administrators and tests:
;   setup.exe /S [/PANEL] [/SIMULATOR=<simulator folder>] [/AIRCRAFT=<aircraft folder>]
; (a folder with spaces quoted as "/AIRCRAFT=<folder>" or /AIRCRAFT="<folder>";
; NSIS's own /D=<simulator folder>, unquoted and last, works too).
; The simulator's folder defaults to what its own installer wrote into the
; registry, the aircraft folder to Aircraft\Orvanta in it. A folder without
; Aircraft.cfg ends the silent install with exit code 2.

Unicode true
SetCompressor /SOLID lzma
; Program Files, HKLM and the all-users Start menu: from Vista on, only with
; the administrator's rights that UAC grants on asking.
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Orvanta Lastora and vandrel"
!define PUBLISHER "Havrin Simulations"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanta Lastora"
; Microsoft Flight Simulator 2002 keeps its folder here. A 32-bit installer
; reads the 32-bit view of HKLM, where a 32-bit installer wrote it, also on
; 64-bit Windows (the registry's WOW64 redirection does that by itself).
!define SIMULATOR_KEY "Software\Microsoft\Microsoft Games\Flight Simulator\8.0"
!define UNINSTALLER "Uninstall Lastora.exe"
!define START_MENU "$SMPROGRAMS\Orvanta Lastora"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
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

!define MUI_PAGE_HEADER_TEXT "Simulator folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where is Microsoft Flight Simulator 2002 installed?"
!define MUI_DIRECTORYPAGE_TEXT_TOP "vandrel.gau goes into the Gauges folder of this folder. Setup has looked \
  it up where the simulator's own setup wrote it; choose another folder if yours is elsewhere."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Simulator folder"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE SimulatorLeave
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Orvanta aircraft folder"
!define MUI_PAGE_HEADER_SUBTEXT "Which folder holds the Orvanta's Aircraft.cfg?"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Lastora works on the Aircraft.cfg of the folder it starts in, so it goes into \
  the Orvanta's own folder, beside that file. Choose another folder if your Orvanta lives elsewhere."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Aircraft folder"
!define MUI_DIRECTORYPAGE_VARIABLE $AircraftDir
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE AircraftLeave
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_COMPONENTSPAGE_TEXT_TOP "Lastora and the gauge are always installed. $\"Gauge on the panel$\" adds \
  the gauge to the Orvanta's panel\panel.cfg, keeping a copy of it first as panel.cfg.before-vandrel."
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "Start Lastora from the Start menu (Orvanta Lastora), or with Lastora.exe in the \
  Orvanta's folder. Its manual is there too, and in the Start menu.$\r$\n$\r$\nTo remove everything again, use \
  $\"Uninstall Lastora$\" in the Start menu or Windows' list of programs."
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

!include "${PICTURES}"

Section "Lastora, manual, gauge" SecLastora
  SectionIn RO
  StrCpy $GaugesDir "$INSTDIR\Gauges"
  SetOutPath "$AircraftDir"
  File "${STAGE}\Aircraft\Orvanta\Lastora.exe"
  File "${STAGE}\Aircraft\Orvanta\LastoraHelp.html"
  SetOutPath "$AircraftDir\LastoraHelp"
  !insertmacro InstallPictures
  SetOutPath "$AircraftDir\panel"
  File "${STAGE}\Aircraft\Orvanta\panel\panel.cfg-snippet.txt"
  ; Never over the pilot's own settings and saved weights.
  SetOutPath "$AircraftDir"
  SetOverwrite off
  File "${STAGE}\Aircraft\Orvanta\Lastora.cfg"
  SetOverwrite on

  SetOutPath "$GaugesDir"
  File "${STAGE}\Gauges\vandrel.gau"

  ; Lastora works in the folder it starts in: the shortcut starts it in the
  ; aircraft folder (CreateShortcut takes the output folder as "Start in").
  SetShellVarContext all
  SetOutPath "$AircraftDir"
  CreateDirectory "${START_MENU}"
  CreateShortcut "${START_MENU}\Lastora.lnk" "$AircraftDir\Lastora.exe"
  CreateShortcut "${START_MENU}\Lastora manual.lnk" "$AircraftDir\LastoraHelp.html"
  CreateShortcut "${START_MENU}\Uninstall Lastora.lnk" "$AircraftDir\${UNINSTALLER}"

  WriteUninstaller "$AircraftDir\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$AircraftDir\Lastora.exe,0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$AircraftDir"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$AircraftDir\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$AircraftDir\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegStr HKLM "${UNINSTALL_KEY}" "GaugesFolder" "$GaugesDir"
SectionEnd

Section /o "Gauge on the panel" SecPanel
  ${IfNot} ${FileExists} "$AircraftDir\panel\panel.cfg"
    DetailPrint "No panel\panel.cfg in $AircraftDir: the gauge is not placed."
    MessageBox MB_OK|MB_ICONINFORMATION "The Orvanta's folder has no panel\panel.cfg, so the gauge is not placed \
      on its panel. panel\panel.cfg-snippet.txt there says how to place it by hand." /SD IDOK
    Return
  ${EndIf}
  InitPluginsDir
  File "/oname=$PLUGINSDIR\vandrel-panel.exe" "${HELPER}"
  nsExec::ExecToLog '"$PLUGINSDIR\vandrel-panel.exe" add "$AircraftDir\panel\panel.cfg" "${GAUGE}"'
  Pop $0
  ; 0: placed, for the uninstaller to take out; 5: the panel showed it already.
  ${If} $0 == 0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "PanelGauge" 1
  ${ElseIf} $0 != 5
    DetailPrint "The gauge is not placed on the panel."
  ${EndIf}
SectionEnd

; After the sections, whose numbers it uses.
Function .onInit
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

  ; /D= sets the folder before this runs; else the simulator's own entry.
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR HKLM "${SIMULATOR_KEY}" "EXE Path"
    ; The entry may name the program itself, and may end in a backslash.
    ${If} $INSTDIR != ""
      StrCpy $1 $INSTDIR 4 -4
      ${If} $1 == ".exe"
        ${GetParent} $INSTDIR $INSTDIR
      ${EndIf}
      StrCpy $1 $INSTDIR 1 -1
      ${If} $1 == "\"
        StrCpy $INSTDIR $INSTDIR -1
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR "$PROGRAMFILES\Microsoft Games\FS2002"
  ${EndIf}
  Call DefaultAircraftDir

  ${If} ${Silent}
  ${AndIfNot} ${FileExists} "$AircraftDir\Aircraft.cfg"
    SetErrorLevel 2
    Quit
  ${EndIf}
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
    StrCpy $AircraftDir "$INSTDIR\Aircraft\Orvanta"
  ${EndIf}
FunctionEnd

Function SimulatorLeave
  Call DefaultAircraftDir
FunctionEnd

Function AircraftLeave
  ${IfNot} ${FileExists} "$AircraftDir\Aircraft.cfg"
    MessageBox MB_OK|MB_ICONEXCLAMATION "There is no Aircraft.cfg in$\r$\n$AircraftDir$\r$\n$\r$\n\
      Lastora needs the Orvanta's own folder: install the Orvanta first, then choose its folder \
      (the one that holds its Aircraft.cfg)."
    Abort
  ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecLastora} "Lastora.exe, its manual and Lastora.cfg into the aircraft \
    folder, vandrel.gau into the simulator's Gauges folder, and the Start menu entries."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPanel} "Adds the gauge's line to the main panel window of the \
    Orvanta's panel\panel.cfg."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  ; The uninstaller stands in the aircraft folder.
  ReadRegStr $GaugesDir HKLM "${UNINSTALL_KEY}" "GaugesFolder"
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "PanelGauge"
  ${If} $0 == 1
    InitPluginsDir
    File "/oname=$PLUGINSDIR\vandrel-panel.exe" "${HELPER}"
    nsExec::ExecToLog '"$PLUGINSDIR\vandrel-panel.exe" remove "$INSTDIR\panel\panel.cfg" "${GAUGE}"'
    Pop $0
  ${EndIf}

  Delete "$INSTDIR\Lastora.exe"
  Delete "$INSTDIR\LastoraHelp.html"
  !insertmacro RemovePictures
  RMDir "$INSTDIR\LastoraHelp"
  Delete "$INSTDIR\panel\panel.cfg-snippet.txt"
  RMDir "$INSTDIR\panel"
  ${If} $GaugesDir != ""
    Delete "$GaugesDir\vandrel.gau"
  ${EndIf}

  SetShellVarContext all
  Delete "${START_MENU}\Lastora.lnk"
  Delete "${START_MENU}\Lastora manual.lnk"
  Delete "${START_MENU}\Uninstall Lastora.lnk"
  RMDir "${START_MENU}"

  ; Aircraft.cfg, Lastora.cfg and the copy Lastora kept stay: they are the pilot's.
  ${If} ${FileExists} "$INSTDIR\Aircraft.cfg.before-lastora"
    MessageBox MB_YESNO|MB_DEFBUTTON2|MB_ICONQUESTION "Lastora kept the Orvanta's Aircraft.cfg as it was before \
      its first save, as Aircraft.cfg.before-lastora.$\r$\n$\r$\nPut that original Aircraft.cfg back? \
      (No keeps the cargo and fuel last saved.)" /SD IDNO IDNO keep
    CopyFiles /SILENT "$INSTDIR\Aircraft.cfg.before-lastora" "$INSTDIR\Aircraft.cfg"
    DetailPrint "The original Aircraft.cfg is back."
    keep:
  ${EndIf}

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Last, so that a script waiting for the uninstaller knows it is done.
  Delete "$INSTDIR\${UNINSTALLER}"
SectionEnd
