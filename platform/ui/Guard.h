#pragma once
#include <exception>
#include <functional>

class QString;

// Every action and event handler runs through here, so no exception unwinds
// through Qt's frames: what the handler did not catch goes to the
// application-wide handler (the main window installs one; the default
// consumes it silently).
void Guarded(const std::function<void()>& fn);

// Runs a window's action (a toolbar button, a menu item, its key): an error
// it did not handle ends in its sentence in an error box (FailureReason),
// never at the application-wide handler, which says nothing; only a lost
// session goes on there, for the reconnect. Anything thrown that is no
// error of the program's goes there too.
void GuardedAction(const std::function<void()>& fn);

// In a catch block that consumes errors: rethrows the error being handled
// when it is a lost session (SQLSTATE class 08, 57P0x). No window or routine
// keeps that to itself; it must reach the application's reconnect.
void RethrowIfSessionLost(const std::exception& e);
// The same where nothing may be thrown (a callback Qt makes): a lost session
// goes straight to the application-wide handler; true when it went there,
// and the caller then says nothing of its own.
bool PassOnSessionLoss();

// Why an operation failed, in the user's words: a conflict still left after
// the retries (RetryOnConflict) says another workstation was changing the
// same rows, a lost session says so, a refusal of the account set's own
// functions gives its sentence (SetServerRefusalWording), any other error
// gives its own message.
QString FailureReason(const std::exception& e);
// Set once by the layer that knows the account set's refusals: the sentence
// of one, or empty.
class DbError;
using ServerRefusalWording = QString (*)(const DbError&);
void SetServerRefusalWording(ServerRefusalWording wording);

using AppExceptionHandler = std::function<void(std::exception_ptr)>;
void SetAppExceptionHandler(AppExceptionHandler h);
// Runs the handler on the user-interface thread: called from another
// thread, it is queued there.
void HandleAppException(std::exception_ptr e);
