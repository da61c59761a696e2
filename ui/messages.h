// Modal message boxes with fixed texts, and ending the program.
//
// Every message also goes to standard error, so a message shown where no
// one can see the screen still reaches a log.  Tests replace the box with a
// hook that records the message and answers it.
#pragma once

#include <QString>

#include <functional>

enum class TMsgDlgType { mtWarning, mtInformation, mtConfirmation, mtError };
enum class TMsgDlgButtons { mbOK, mbYesNo, mbYesNoCancel };
// Escape answers mrNo to a yes-or-no question, mrCancel where Cancel is offered.
enum TModalResult { mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons);
// Says something that asks nothing of the user, without waiting for them:
// the box stays on screen while the program goes on (its sockets, keys,
// devices), until OK or withdrawNotice.  The same text is shown once at a
// time.  Where a desktop notification server answers, the notice goes
// there as well.
void ShowNotice(const QString &text, TMsgDlgType type);
// Takes the notice with this text away, from the screen and from the
// notification server, once it no longer holds.
void withdrawNotice(const QString &text);

// The text of the message box on screen now, if one is.
QString shownMessage();

using MessageHook = std::function<int(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)>;
void setMessageHook(MessageHook hook);

// Ends the program: leaves the event loop, or keeps it from starting when
// the end is asked for before it runs.
void Terminate();
bool terminateRequested();
void resetTerminate();
