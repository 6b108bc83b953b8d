#pragma once
// The error classes of the program. Every failure the user can meet is one
// of these, with a message fit to be shown as it stands (Slovak, UTF-8).
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
  std::string Message() const { return what(); }
};

// A text that is not a number of the wanted kind.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened, read, written or closed.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// Work stopped by the user: nothing failed, so nothing is reported.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Zrušené.") {}
};

// Floating-point errors that end a computation.
class EMathError : public Exception {
 public:
  using Exception::Exception;
};
class EOverflow : public EMathError {
 public:
  using EMathError::EMathError;
};
class EZeroDivide : public EMathError {
 public:
  using EMathError::EMathError;
};
class EInvalidOp : public EMathError {
 public:
  using EMathError::EMathError;
};
