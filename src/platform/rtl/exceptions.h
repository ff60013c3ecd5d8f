#pragma once
// The library's exception family: every failure is an exception carrying a message text.

#include <stdexcept>
#include <string>
#include <string_view>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    // The pointer is good only while the exception lives and Message is unchanged.
    const char* what() const noexcept override { return Message.c_str(); }
    // The class name as the IDE's error box would show it.
    virtual const char* ClassName() const noexcept { return "Exception"; }

    // Open to handlers, so that one can raise a new exception with its own words around this text,
    // as TFileSaveSet::Add does.
    std::string Message;
};

// The stringised name keeps ClassName in step with the class. Catch by reference: a copy into an
// Exception would report the base name.
#define ZV_DECLARE_EXCEPTION(Name, Base)                                                           \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        const char* ClassName() const noexcept override { return #Name; }                          \
    }

ZV_DECLARE_EXCEPTION(EConvertError, Exception);
ZV_DECLARE_EXCEPTION(EComponentError, Exception);
ZV_DECLARE_EXCEPTION(ERegistryException, Exception);
ZV_DECLARE_EXCEPTION(EListError, Exception);
ZV_DECLARE_EXCEPTION(EStringListError, Exception);
ZV_DECLARE_EXCEPTION(EPropertyError, Exception);
ZV_DECLARE_EXCEPTION(EPropertyConvertError, Exception);
ZV_DECLARE_EXCEPTION(EVariantError, Exception);
ZV_DECLARE_EXCEPTION(EInvalidOperation, Exception);
ZV_DECLARE_EXCEPTION(EInvalidPointer, Exception);
ZV_DECLARE_EXCEPTION(EDatabaseError, Exception);
// Text for a message that may reach a terminal: control bytes (C0, DEL, C1) and bytes that are
// no UTF-8 written as the form syntax writes characters, `#27`, so that a name read from a file
// cannot clear the screen or move the cursor of whoever reads the message (sysutils.cpp).
std::string EscapeControlBytes(std::string_view text);

// What a file said that cannot be read: the message quotes the file, so it is escaped.
class EReadError : public Exception {
public:
    explicit EReadError(std::string_view message) : Exception(EscapeControlBytes(message)) {}
    const char* ClassName() const noexcept override { return "EReadError"; }
};
ZV_DECLARE_EXCEPTION(EWriteError, Exception);
ZV_DECLARE_EXCEPTION(EInOutError, Exception);
ZV_DECLARE_EXCEPTION(ESocketError, Exception);
ZV_DECLARE_EXCEPTION(EAbort, Exception);
