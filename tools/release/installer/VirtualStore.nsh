; The user's VirtualStore, for Setup and the uninstaller (Setup.nsi).
;
; From Windows Vista on, a program that declares no execution level (Lastora,
; and the simulator itself) and writes into a folder it may not change, such
; as Program Files, is redirected by Windows to the user's VirtualStore:
; %LOCALAPPDATA%\VirtualStore\<the folder's path without its drive>, and its
; reads see the copy there first. With the simulator under Program Files,
; Lastora's saves (Aircraft.cfg, Aircraft.cfg.before-lastora, Lastora.cfg)
; land there and the simulator reads them there; so does a panel.cfg that
; another old program changed. Setup and the uninstaller run elevated, which
; Windows does not redirect, and see only the real folders: they look into
; the VirtualStore's mirror of the aircraft folder and of its panel folder
; themselves, for the user who runs them (FindVirtualStore).
;
; Only files under the mirror of exactly that folder are touched, reached
; from the VirtualStore through plain folders alone: no folder on the way may
; be a link (a junction or symbolic link would lead the elevated programs
; elsewhere), and a file is changed or removed only as a plain file with one
; name (no link, no second name of another file). Only the folder's own path
; decides where its mirror is: its full long path without the drive, under
; the user's local application data folder as the shell names it (not an
; environment variable).

Var StoreRoot    ; the running user's VirtualStore folder; "" where it is not looked into
Var StoreUnseen  ; 1: elevated by another account, which cannot see the user's VirtualStore
Var StoreDir     ; uninstaller: the VirtualStore's mirror of the aircraft folder; "" none
Var Original     ; uninstaller: the copy of the original Aircraft.cfg it offers back; "" none
Var PanelFile    ; Setup: the panel.cfg the simulator reads; "" one it may not change

!macro VirtualStoreFunctions un
; Sets $StoreRoot, or $StoreUnseen. The VirtualStore is the logged-on user's,
; and $LOCALAPPDATA is the one of the user Setup runs as: the same where the
; user elevated it himself (an administrator confirming UAC's question), but
; an administrator's where a standard user typed an administrator's name and
; password. Told apart by the user of the Windows session, as Windows
; names the one who logged on to it (WTSQuerySessionInformation:
; WTSDomainName and WTSUserName), against the user Setup runs as
; (GetUserNameEx, NameSamCompatible: "DOMAIN\user"). Where either cannot be
; read (Windows without sessions), it is taken as the same user.
Function ${un}FindVirtualStore
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $StoreRoot ""
  StrCpy $StoreUnseen 0
  StrCpy $0 ""
  ; WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION; WTSDomainName 7, WTSUserName 5.
  System::Call 'wtsapi32::WTSQuerySessionInformationW(p 0, i -1, i 7, *p .r1, *i .r3) i .r2'
  ${If} $2 <> 0
    System::Call 'kernel32::lstrcpynW(w .r0, p r1, i ${NSIS_MAX_STRLEN})'
    System::Call 'wtsapi32::WTSFreeMemory(p r1)'
    System::Call 'wtsapi32::WTSQuerySessionInformationW(p 0, i -1, i 5, *p .r1, *i .r3) i .r2'
    ${If} $2 <> 0
      System::Call 'kernel32::lstrcpynW(w .r3, p r1, i ${NSIS_MAX_STRLEN})'
      System::Call 'wtsapi32::WTSFreeMemory(p r1)'
      StrCpy $0 "$0\$3"
    ${Else}
      StrCpy $0 ""
    ${EndIf}
  ${EndIf}
  System::Call 'secur32::GetUserNameExW(i 2, w .r1, *i ${NSIS_MAX_STRLEN}) i .r2'
  ; Names compare without regard to case, as Windows compares them.
  ${If} $0 != ""
  ${AndIf} $2 <> 0
  ${AndIf} $0 != $1
    StrCpy $StoreUnseen 1
  ${Else}
    SetShellVarContext current
    ${If} $LOCALAPPDATA != ""
      StrCpy $StoreRoot "$LOCALAPPDATA\VirtualStore"
    ${EndIf}
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; What the details say where the VirtualStore cannot be seen.
Function ${un}DetailStoreNote
  ${If} $StoreUnseen == 1
    DetailPrint "Run as another user than the one logged on,"
    DetailPrint "so the files that Windows keeps for that user"
    DetailPrint "in the VirtualStore cannot be seen here."
    DetailPrint "The manual says what to do (Windows Vista and later)."
  ${EndIf}
FunctionEnd

; Pushes 1 when the path (pushed) is a folder and no link, else 0.
Function ${un}PlainFolder
  Exch $0
  Push $1
  System::Call 'kernel32::GetFileAttributesW(w r0) i .r1'
  ; FILE_ATTRIBUTE_DIRECTORY 0x10, FILE_ATTRIBUTE_REPARSE_POINT 0x400
  IntOp $0 $1 & 0x410
  ${If} $1 <> -1
  ${AndIf} $0 = 0x10
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; Pushes 1 when the path (pushed) is a plain file: no folder, no link, and
; the file's only name (a second name would be another file's too), else 0.
; Read from the file itself, opened without following a link.
Function ${un}PlainFile
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $4 0
  ; FILE_READ_ATTRIBUTES; any sharing; OPEN_EXISTING;
  ; FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS.
  System::Call 'kernel32::CreateFileW(w r0, i 0x80, i 7, p 0, i 3, i 0x02200000, p 0) p .r1'
  ${If} $1 != -1
    ; BY_HANDLE_FILE_INFORMATION: its attributes first, its number of names at 40.
    System::Alloc 52
    Pop $2
    System::Call 'kernel32::GetFileInformationByHandle(p r1, p r2) i .r0'
    ${If} $0 <> 0
      System::Call '*$2(i .r0, &v36, i .r3)'
      IntOp $0 $0 & 0x410
      ${If} $0 = 0
      ${AndIf} $3 = 1
        StrCpy $4 1
      ${EndIf}
    ${EndIf}
    System::Free $2
    System::Call 'kernel32::CloseHandle(p r1)'
  ${EndIf}
  StrCpy $0 $4
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Pushes the VirtualStore's mirror of the folder (pushed): $StoreRoot and the
; folder's full long path without its drive ("C:\Program Files\X" gives
; "$StoreRoot\Program Files\X"), when it is there and every folder from
; $StoreRoot down to it is a plain folder; else "". Only a folder on a
; drive ("X:\...") has one; a network path never.
Function ${un}StoreMirror
  Exch $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $1 ""
  ${If} $StoreRoot != ""
    System::Call 'kernel32::GetFullPathNameW(w r0, i ${NSIS_MAX_STRLEN}, w .r2, p 0) i .r3'
    ${If} $3 > 0
    ${AndIf} $3 < ${NSIS_MAX_STRLEN}
      StrCpy $0 $2
      System::Call 'kernel32::GetLongPathNameW(w r0, w .r2, i ${NSIS_MAX_STRLEN}) i .r3'
      ${If} $3 > 0
      ${AndIf} $3 < ${NSIS_MAX_STRLEN}
        StrCpy $0 $2
      ${EndIf}
      StrCpy $2 $0 2 1
      ${If} $2 == ":\"
        StrCpy $0 $0 "" 3
        StrCpy $1 $StoreRoot
        Push $1
        Call ${un}PlainFolder
        Pop $3
        ${Do}
          ${If} $3 != 1
            StrCpy $1 ""
            ${ExitDo}
          ${EndIf}
          ${IfThen} $0 == "" ${|} ${ExitDo} ${|}
          ; The next name, up to a backslash.
          StrCpy $4 0
          ${Do}
            StrCpy $2 $0 1 $4
            ${IfThen} $2 == "" ${|} ${ExitDo} ${|}
            ${IfThen} $2 == "\" ${|} ${ExitDo} ${|}
            IntOp $4 $4 + 1
          ${Loop}
          StrCpy $2 $0 $4
          IntOp $4 $4 + 1
          StrCpy $0 $0 "" $4
          ${If} $2 != ""
            StrCpy $1 "$1\$2"
            Push $1
            Call ${un}PlainFolder
            Pop $3
          ${EndIf}
        ${Loop}
      ${EndIf}
    ${EndIf}
  ${EndIf}
  StrCpy $0 $1
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro VirtualStoreFunctions ""
!insertmacro VirtualStoreFunctions "un."

; Sets $PanelFile: the panel.cfg the simulator reads, the VirtualStore's copy
; of the aircraft's panel\panel.cfg where there is one, else the aircraft
; folder's own; "" where the VirtualStore's copy is no plain file, which is
; left alone (the details say so).
Function FindPanelFile
  Push $0
  Push $1
  StrCpy $PanelFile "$AircraftDir\panel\panel.cfg"
  Push "$AircraftDir\panel"
  Call StoreMirror
  Pop $0
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\panel.cfg"
    Push "$0\panel.cfg"
    Call PlainFile
    Pop $1
    ${If} $1 == 1
      StrCpy $PanelFile "$0\panel.cfg"
    ${Else}
      StrCpy $PanelFile ""
      DetailPrint "The simulator reads panel.cfg in your VirtualStore,"
      DetailPrint "which is a link: the gauge is not placed."
      DetailPrint "$0\panel.cfg"
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Sets $StoreDir and $Original: the copy of the original Aircraft.cfg that
; Lastora kept before its first save, in the aircraft folder, else in the
; VirtualStore's mirror of it. Where both are, the aircraft folder's is the
; older: Lastora saved there before Windows redirected it (an older Windows,
; or a Lastora run as administrator), and the VirtualStore's copy was taken
; of the file as that left it.
Function un.FindOriginal
  Push $0
  Push $INSTDIR
  Call un.StoreMirror
  Pop $StoreDir
  StrCpy $Original ""
  ${If} ${FileExists} "$INSTDIR\Aircraft.cfg.before-lastora"
    StrCpy $Original "$INSTDIR\Aircraft.cfg.before-lastora"
  ${ElseIf} $StoreDir != ""
    Push "$StoreDir\Aircraft.cfg.before-lastora"
    Call un.PlainFile
    Pop $0
    ${IfThen} $0 == 1 ${|} StrCpy $Original "$StoreDir\Aircraft.cfg.before-lastora" ${|}
  ${EndIf}
  Pop $0
FunctionEnd

; Removes the file in the VirtualStore (pushed) where it is a plain file.
Function un.DeleteStoreFile
  Exch $0
  Push $1
  Push $0
  Call un.PlainFile
  Pop $1
  ${IfThen} $1 == 1 ${|} Delete $0 ${|}
  Pop $1
  Pop $0
FunctionEnd

; "Yes" to the uninstaller's question: the original Aircraft.cfg ($Original)
; goes back where the simulator reads it, the VirtualStore's copy where there
; is one (as a new file of the user's, put in its place in one step), and
; into the aircraft folder where Lastora saved there itself. Then Lastora's
; own files go, in both places: the copies of the original and Lastora.cfg.
Function un.PutOriginalBack
  Push $0
  Push $1
  StrCpy $0 0
  ${If} $StoreDir != ""
  ${AndIf} ${FileExists} "$StoreDir\Aircraft.cfg"
    Push "$StoreDir\Aircraft.cfg"
    Call un.PlainFile
    Pop $0
    ${If} $0 != 1
      DetailPrint "Aircraft.cfg in your VirtualStore is a link, left alone:"
      DetailPrint "$StoreDir\Aircraft.cfg"
    ${EndIf}
  ${EndIf}
  ${If} $0 == 1
    StrCpy $1 "$StoreDir\Aircraft.cfg.lastora-original"
    Push $1
    Call un.DeleteStoreFile
    ; Never over a file: a name that is taken fails the copy.
    System::Call 'kernel32::CopyFileW(w "$Original", w r1, i 1) i .r0'
    ${If} $0 <> 0
      ; MOVEFILE_REPLACE_EXISTING
      System::Call 'kernel32::MoveFileExW(w r1, w "$StoreDir\Aircraft.cfg", i 1) i .r0'
    ${EndIf}
    ${If} $0 <> 0
      DetailPrint "The original Aircraft.cfg is back in your VirtualStore,"
      DetailPrint "where the simulator reads it:"
    ${Else}
      Push $1
      Call un.DeleteStoreFile
      DetailPrint "The original Aircraft.cfg could not be put back in your"
      DetailPrint "VirtualStore, where the simulator reads it:"
    ${EndIf}
    DetailPrint "$StoreDir\Aircraft.cfg"
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\Aircraft.cfg.before-lastora"
    CopyFiles /SILENT "$INSTDIR\Aircraft.cfg.before-lastora" "$INSTDIR\Aircraft.cfg"
    DetailPrint "The original Aircraft.cfg is back."
  ${EndIf}
  Delete "$INSTDIR\Aircraft.cfg.before-lastora"
  Delete "$INSTDIR\Lastora.cfg"
  ${If} $StoreDir != ""
    Push "$StoreDir\Aircraft.cfg.before-lastora"
    Call un.DeleteStoreFile
    Push "$StoreDir\Lastora.cfg"
    Call un.DeleteStoreFile
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Says what of Lastora's stays in the VirtualStore: after "No", the weights
; last saved (Lastora.cfg, with the Aircraft.cfg there) and the copy of the
; original.
Function un.DetailStoreKept
  ${If} $StoreDir != ""
    ${If} ${FileExists} "$StoreDir\Lastora.cfg"
    ${OrIf} ${FileExists} "$StoreDir\Aircraft.cfg.before-lastora"
      DetailPrint "Your saved weights and the original Aircraft.cfg"
      DetailPrint "stay in your VirtualStore:"
      DetailPrint $StoreDir
    ${EndIf}
  ${EndIf}
FunctionEnd

; The files to take the gauge line out of, each with "|" after it: the one
; Setup placed it in, and the VirtualStore's copy of panel.cfg, which the
; simulator reads (Windows makes that copy of the aircraft folder's file,
; line and all, when another old program changes the file). "" where Setup
; placed it in a VirtualStore that cannot be seen from here.
Function un.GaugeFiles
  Push $0
  Push $1
  Push $2
  Push "$INSTDIR\panel"
  Call un.StoreMirror
  Pop $1
  ${If} $1 != ""
    Push "$1\panel.cfg"
    Call un.PlainFile
    Pop $2
    ${IfThen} $2 != 1 ${|} StrCpy $1 "" ${|}
  ${EndIf}
  ReadRegDWORD $2 HKLM $UninstallKey "PanelGaugeInStore"
  ${If} $2 == 1
    StrCpy $0 ""
    ${IfThen} $1 != "" ${|} StrCpy $0 "$1\panel.cfg|" ${|}
  ${Else}
    StrCpy $0 "$INSTDIR\panel\panel.cfg|"
    ${IfThen} $1 != "" ${|} StrCpy $0 "$0$1\panel.cfg|" ${|}
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Takes the gauge line that Setup placed out of each of un.GaugeFiles with
; vandrel-panel.exe, saying in the details which file changed; once it is
; out of all of them, the uninstall entry forgets it.
Function un.TakeOutGauge
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Call un.GaugeFiles
  Pop $2
  StrCpy $3 0  ; 1: a line stays
  ${If} $2 == ""
    StrCpy $3 1
    DetailPrint "The gauge line stays in the copy of panel.cfg in the"
    DetailPrint "VirtualStore of the user who installed it; that user"
    DetailPrint "takes out the line naming vandrel!vandrel by hand."
    SetErrorLevel 4
  ${EndIf}
  ${Do}
    ${IfThen} $2 == "" ${|} ${ExitDo} ${|}
    ${WordFind} $2 "|" "+1" $4
    StrLen $0 $4
    IntOp $0 $0 + 1
    StrCpy $2 $2 "" $0
    ${If} $4 != "$INSTDIR\panel\panel.cfg"
      DetailPrint "panel.cfg in your VirtualStore, which the simulator reads:"
      DetailPrint $4
    ${EndIf}
    nsExec::ExecToStack '"$PLUGINSDIR\vandrel-panel.exe" remove "$4" "${GAUGE}"'
    Pop $0
    Pop $1
    Push $1
    Call un.DetailLines
    ; 0: taken out; 3: no panel.cfg; 5: no window names the gauge any more;
    ; 6: another program took it out while the helper worked.
    ${If} $0 != 0
    ${AndIf} $0 != 3
    ${AndIf} $0 != 5
    ${AndIf} $0 != 6
      StrCpy $3 1
      DetailPrint "The gauge line stays on the panel, and"
      DetailPrint "the simulator will miss vandrel.gau."
      SetErrorLevel 4
      MessageBox MB_OK|MB_ICONEXCLAMATION "The gauge line that Setup placed could not be taken off the \
        panel:$\r$\n$\r$\n$1" /SD IDOK
    ${EndIf}
  ${Loop}
  ${If} $3 == 0
    ; Taken out once, should this uninstall be run again.
    DeleteRegValue HKLM $UninstallKey "PanelGauge"
    DeleteRegValue HKLM $UninstallKey "PanelGaugeInStore"
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
