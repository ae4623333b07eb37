#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace Base {

/// The root of every exception that Qor throws.
///
///     throw IoError::FromErrno("Cannot open " + path);
///     catch (...) { throw InvalidDataError(path + " is damaged", std::current_exception()); }
///
/// Making one records return addresses only; they become names when `StackTrace` or `Source` asks.
class Error : public std::exception {
public:
    explicit Error(std::string message, std::exception_ptr inner = nullptr);

    const char* what() const noexcept override;
    const std::string& Message() const;

    /// The error that caused this one, or null.
    std::exception_ptr Inner() const;

    /// The library or program that threw.
    std::string Source() const;

    /// One line a frame, innermost first.
    std::string StackTrace() const;

private:
    struct Details;
    std::shared_ptr<const Details> m_Details; // Shared, so that copying an exception cannot throw.
};

// clang-format off
class ArgumentCountError : public Error { public: using Error::Error; };
class ConversionError : public Error { public: using Error::Error; };
class DivideByZeroError : public Error { public: using Error::Error; };
class IndexError : public Error { public: using Error::Error; };
class InvalidCastError : public Error { public: using Error::Error; };
/// Bytes or text from outside do not have the form that they must.
class InvalidDataError : public Error { public: using Error::Error; };
class InvalidOperationError : public Error { public: using Error::Error; };
class KeyNotFoundError : public Error { public: using Error::Error; };
class MissingMemberError : public Error { public: using Error::Error; };
class NotImplementedError : public Error { public: using Error::Error; };
class NotSupportedError : public Error { public: using Error::Error; };
class NullReferenceError : public Error { public: using Error::Error; };
class ObjectDisposedError : public InvalidOperationError { public: using InvalidOperationError::InvalidOperationError; };
class OverflowError : public Error { public: using Error::Error; };
// clang-format on

class ArgumentError : public Error {
public:
    /// A parameter's name, when given, is appended to the message.
    explicit ArgumentError(std::string_view message, std::string parameter = {});

    const std::string& Parameter() const { return m_Parameter; }

private:
    std::string m_Parameter;
};

class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(std::string parameter, std::string_view message = "A value is required.")
        : ArgumentError(message, std::move(parameter)) {}
};

class OutOfRangeError : public ArgumentError {
public:
    explicit OutOfRangeError(std::string parameter, std::string_view message = "The value is out of range.")
        : ArgumentError(message, std::move(parameter)) {}
};

class CancelledError : public Error {
public:
    explicit CancelledError(std::string message = "The operation was cancelled.")
        : Error(std::move(message)) {}
};

class IoError : public Error {
public:
    /// `number` is an errno value, or 0 when the system gave none.
    explicit IoError(std::string message, int number = 0) : Error(std::move(message)), m_Number(number) {}

    /// "<what>: <the system's text for the number>".
    static IoError FromErrno(std::string_view what, int number);
    /// The same for the current errno.
    static IoError FromErrno(std::string_view what);

    int Number() const { return m_Number; }

private:
    int m_Number;
};

/// What can be said of anything thrown, ours or not.
struct ErrorReport {
    std::string kind; ///< The thrown type's name.
    std::string message;
    std::string source;
    std::string stackTrace;
    int number = 0;    ///< The errno value of an I/O or system error, else 0.
    std::string cause; ///< The full text of the inner error, if there is one.

    /// Kind, message, causes and stack trace.
    std::string FullText() const;
};

/// Inside a catch block the argument can be left out.
ErrorReport Describe(std::exception_ptr error = std::current_exception());

/// The message alone, without the cost of naming stack frames.
std::string MessageOf(std::exception_ptr error = std::current_exception());

/// `*pointer`, or a NullReferenceError that names `what`. Takes raw and smart pointers and optionals.
template <class Pointer>
decltype(auto) Require(Pointer&& pointer, std::string_view what) {
    if (!pointer)
        throw NullReferenceError(std::string(what) + " is null.");
    return *pointer;
}

} // namespace Base
