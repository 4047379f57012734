#pragma once
#include <exception>
#include <functional>

// Every action and event handler runs through here, so no exception unwinds
// through Qt's frames: what the handler did not catch goes to the
// application-wide handler (the main window installs one; the default
// consumes it silently).
void Guarded(const std::function<void()>& fn);

using AppExceptionHandler = std::function<void(std::exception_ptr)>;
void SetAppExceptionHandler(AppExceptionHandler h);
void HandleAppException(std::exception_ptr e);
