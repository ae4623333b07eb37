/*
 * Implements the root of the exceptions and turns whatever was thrown into text. An Error's
 * message, cause and trace sit in one constant block that its copies share. Describe and MessageOf
 * rethrow the pointer they get to learn its type, and Describe calls itself for the cause of an
 * Error, so a chain of causes ends up nested in one text.
 */
#include "base/Error.h"

#include "base/StackTrace.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cerrno>
#include <system_error>

namespace Base {
namespace {

constexpr const char* UnknownErrorMessage = "An error of an unknown kind was thrown.";

} // namespace

struct Error::Details {
    std::string message;
    std::exception_ptr inner;
    Base::StackTrace trace;
};

Error::Error(std::string message, std::exception_ptr inner)
    : m_Details(
          std::make_shared<Details>(std::move(message), std::move(inner), Base::StackTrace::Capture(1))) {}

// The pointer stays valid while a copy of this error lives.
const char* Error::what() const noexcept {
    return m_Details->message.c_str();
}

const std::string& Error::Message() const {
    return m_Details->message;
}

std::exception_ptr Error::Inner() const {
    return m_Details->inner;
}

std::string Error::Source() const {
    return m_Details->trace.InnermostModule();
}

std::string Error::StackTrace() const {
    return m_Details->trace.ToString();
}

// The base is built first, so the parameter is still whole when the message is made, and is moved
// only afterwards.
ArgumentError::ArgumentError(std::string_view message, std::string parameter)
    : Error(parameter.empty() ? std::string(message)
                              : fmt::format("{} (parameter '{}')", message, parameter)),
      m_Parameter(std::move(parameter)) {}

IoError IoError::FromErrno(std::string_view what, int number) {
    return IoError(fmt::format("{}: {}", what, std::generic_category().message(number)), number);
}

IoError IoError::FromErrno(std::string_view what) {
    // errno is read only here, so a call made since the failure may have replaced it.
    return FromErrno(what, errno);
}

std::string ErrorReport::FullText() const {
    std::string text = kind + ": " + message;
    if (!stackTrace.empty())
        text += "\n" + stackTrace;
    if (!cause.empty())
        text += "\ncaused by " + cause;
    return text;
}

ErrorReport Describe(std::exception_ptr error) {
    ErrorReport report;
    // A null pointer must not be rethrown, so it gives an empty report.
    if (!error)
        return report;
    // Error derives from std::exception, so its handler has to come first.
    try {
        std::rethrow_exception(error);
    } catch (const Error& ours) {
        report = {Demangle(typeid(ours).name()), ours.Message(), ours.Source(), ours.StackTrace()};
        // Has to follow the assignment above, which resets the number to 0.
        if (const auto* io = dynamic_cast<const IoError*>(&ours))
            report.number = io->Number();
        if (ours.Inner())
            report.cause = Describe(ours.Inner()).FullText();
    } catch (const std::exception& other) {
        report = {Demangle(typeid(other).name()), other.what()};
        if (const auto* system = dynamic_cast<const std::system_error*>(&other))
            report.number = system->code().value();
    } catch (...) {
        report = {Demangle(abi::__cxa_current_exception_type()->name()), UnknownErrorMessage};
    }
    return report;
}

std::string MessageOf(std::exception_ptr error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const Error& ours) {
        return ours.Message();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return UnknownErrorMessage;
    }
}

} // namespace Base
