// The errors that the platform raises. The application object catches them
// around every event handler and shows their Message; nothing else catches.
#pragma once

#include <exception>

#include "platform/types.h"

/// Base of every error the platform raises.
class Exception : public std::exception {
public:
    explicit Exception(String message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    String Message;
};

/// A text that is not a number ("'%s' is not a valid integer value").
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

/// A registry value that cannot be read or written.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

/// A system resource that ran out ("Not enough timers available").
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

/// Picture data that cannot be decoded, or a picture that cannot be found.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

/// The pattern with its one "%s" replaced by the argument.
String FormatText(const String& pattern, const String& argument);
