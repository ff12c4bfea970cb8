#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

namespace mawarin {

// Misuse and failures of the platform are reported as exceptions of these kinds. Nothing in the
// program catches them; the platform does, at the boundary of every handler it dispatches.
class PlatformException : public std::runtime_error {
 public:
  PlatformException(const char* kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  const char* Kind() const noexcept { return kind_; }

 private:
  const char* kind_;
};

class NilObjectException : public PlatformException {
 public:
  explicit NilObjectException(const std::string& message = "call through an empty reference")
      : PlatformException("NilObjectException", message) {}
};

// The message names the file; with a system error number it ends with the system's reason.
class IOException : public PlatformException {
 public:
  explicit IOException(const std::string& message, int error_number = 0)
      : PlatformException("IOException", WithReason(message, error_number)), error_number_(error_number) {}
  int ErrorNumber() const noexcept { return error_number_; }

 private:
  static std::string WithReason(const std::string& message, int error_number) {
    return error_number == 0 ? message : message + ": " + std::strerror(error_number);
  }

  int error_number_;
};

class OutOfBoundsException : public PlatformException {
 public:
  explicit OutOfBoundsException(const std::string& message)
      : PlatformException("OutOfBoundsException", message) {}
};

class TypeMismatchException : public PlatformException {
 public:
  explicit TypeMismatchException(const std::string& message)
      : PlatformException("TypeMismatchException", message) {}
};

class UnsupportedOperationException : public PlatformException {
 public:
  explicit UnsupportedOperationException(const std::string& message)
      : PlatformException("UnsupportedOperationException", message) {}
};

}  // namespace mawarin
