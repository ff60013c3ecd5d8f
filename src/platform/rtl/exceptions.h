/*
 * Defines a base exception that owns its message text, and a macro that stamps out the named
 * kinds. Each kind derives directly from the base, so a handler for one does not catch another,
 * while a handler for the base catches them all.
 */
#pragma once
// The library's exception family: every failure is an exception carrying a message text.

#include <stdexcept>
#include <string>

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
ZV_DECLARE_EXCEPTION(EReadError, Exception);
ZV_DECLARE_EXCEPTION(EWriteError, Exception);
ZV_DECLARE_EXCEPTION(EInOutError, Exception);
ZV_DECLARE_EXCEPTION(ESocketError, Exception);
ZV_DECLARE_EXCEPTION(EAbort, Exception);
