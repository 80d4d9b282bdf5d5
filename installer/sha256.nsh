; SHA-256 of a file through the system's own hash provider (bcrypt), for the
; setup file's clean-up request. Gives "" on any failure, which makes the
; caller skip the clean-up: the setup file is then simply left in place.

!macro Sha256OfFile PATH OUT
  Push "${PATH}"
  Call Sha256OfFile
  Pop ${OUT}
!macroend

Function Sha256OfFile
  Exch $R0          ; the path
  Push $R1          ; algorithm handle
  Push $R2          ; status
  Push $R3          ; hash handle
  Push $R4          ; file handle
  Push $R5          ; buffer
  Push $R6          ; bytes read, then one digest byte
  Push $R7          ; digest index
  Push $R8          ; address of a digest byte
  Push $R9          ; the hexadecimal digest
  StrCpy $R9 ""
  StrCpy $R1 0
  StrCpy $R3 0
  StrCpy $R4 -1
  StrCpy $R5 0

  System::Call 'bcrypt::BCryptOpenAlgorithmProvider(*p .R1, w "SHA256", p 0, i 0) i .R2'
  IntCmp $R2 0 0 sha_done sha_done
  System::Call 'bcrypt::BCryptCreateHash(p R1, *p .R3, p 0, i 0, p 0, i 0, i 0) i .R2'
  IntCmp $R2 0 0 sha_done sha_done
  ; GENERIC_READ, shared for reading and deletion, OPEN_EXISTING.
  System::Call 'kernel32::CreateFileW(w R0, i 0x80000000, i 5, p 0, i 3, i 0, p 0) p .R4'
  IntPtrCmp $R4 -1 sha_done 0 0
  System::Alloc 1048576
  Pop $R5
  IntPtrCmp $R5 0 sha_done 0 0

  sha_read:
    System::Call 'kernel32::ReadFile(p R4, p R5, i 1048576, *i .R6, p 0) i .R2'
    IntCmp $R2 0 sha_done 0 0
    IntCmp $R6 0 sha_finish 0 0
    System::Call 'bcrypt::BCryptHashData(p R3, p R5, i R6, i 0) i .R2'
    IntCmp $R2 0 sha_read sha_done sha_done

  sha_finish:
    System::Call 'bcrypt::BCryptFinishHash(p R3, p R5, i 32, i 0) i .R2'
    IntCmp $R2 0 0 sha_done sha_done
    StrCpy $R7 0
    sha_hex:
      IntPtrOp $R8 $R5 + $R7
      System::Call '*$R8(&i1 .R6)'
      IntOp $R6 $R6 & 0xFF
      IntFmt $R6 "%02x" $R6
      StrCpy $R9 "$R9$R6"
      IntOp $R7 $R7 + 1
      IntCmp $R7 32 0 sha_hex 0
    ; Only a whole digest counts.
    StrLen $R6 $R9
    IntCmp $R6 64 sha_done 0 0
    StrCpy $R9 ""

  sha_done:
  StrLen $R6 $R9
  IntCmp $R6 64 +2 0 0
    StrCpy $R9 ""
  IntPtrCmp $R5 0 +2 0 0
    System::Free $R5
  IntPtrCmp $R4 -1 +2 0 0
    System::Call 'kernel32::CloseHandle(p R4)'
  IntPtrCmp $R3 0 +2 0 0
    System::Call 'bcrypt::BCryptDestroyHash(p R3)'
  IntPtrCmp $R1 0 +2 0 0
    System::Call 'bcrypt::BCryptCloseAlgorithmProvider(p R1, i 0)'

  StrCpy $R0 $R9
  Pop $R9
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd
