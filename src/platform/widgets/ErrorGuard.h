#pragma once
// The one place where errors end: a handler that fails shows the error's
// message in a message box and the program goes on. No exception leaves a
// handler, so none ever crosses Qt's event loop.
#include <QString>
#include <exception>
#include <utility>

class QWidget;

// The text shown for an error: the message of the program's own errors and
// of the standard ones, a general Slovak text for anything else.
QString ExceptionMessage(const std::exception_ptr& Error);

// Shows the message of Error in a message box with an error icon and OK,
// over Parent (or the active window when Parent is null); work the user
// stopped (EAbort) is no error and shows nothing. Never throws.
void ShowException(QWidget* Parent, const std::exception_ptr& Error) noexcept;

// To be called inside a catch block: reports the exception being handled.
void HandleException(QWidget* Parent = nullptr) noexcept;

// Runs Handler; any exception it lets out is reported and goes no further.
template <class F>
void Guarded(QWidget* Parent, F&& Handler) noexcept {
  try {
    std::forward<F>(Handler)();
  } catch (...) {
    HandleException(Parent);
  }
}
