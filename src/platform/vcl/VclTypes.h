#pragma once

#include <QKeySequence>

namespace talvo::vcl {

// Result of a modal window or a message box.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// What a window does once its close handlers agreed to close it.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };

// Docking of a control inside its parent, applied in the order top, bottom, left, right, client.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum class TCursor { crDefault, crHourGlass, crHandPoint, crArrow };

// Message box icons and buttons.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };

// Flags and results of TApplication::MessageBox (the classic message box flags).
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// A keyboard shortcut as the menus store it.
using TShortCut = QKeySequence;

} // namespace talvo::vcl
