/*
 * Converts the stored value to the requested type by testing which alternative it holds. AsInt64
 * is the common fallback for AsDouble and AsBoolean, so its rules for empty and Null values apply
 * there too: empty counts as 0, Null raises EVariantError.
 */
#include "platform/rtl/variant.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <cmath>

namespace {
[[noreturn]] void Fail(const char* to) {
    throw EVariantError(std::string("Could not convert variant to type (") + to + ")");
}
} // namespace

int64_t Variant::AsInt64() const {
    // True is -1 as a number, and so also -1.0 through AsDouble.
    if (auto* b = std::get_if<bool>(&Value))
        return *b ? -1 : 0;
    if (auto* i = std::get_if<int64_t>(&Value))
        return *i;
    if (auto* d = std::get_if<double>(&Value))
        return static_cast<int64_t>(std::nearbyint(*d));
    if (auto* s = std::get_if<std::string>(&Value)) {
        try {
            return StrToInt64(*s);
        } catch (const EConvertError&) {
            Fail("Int64");
        }
    }
    if (IsEmpty())
        return 0;
    Fail("Int64");
}

double Variant::AsDouble() const {
    if (auto* d = std::get_if<double>(&Value))
        return *d;
    if (auto* s = std::get_if<std::string>(&Value)) {
        double v;
        if (TryStrToFloat(*s, v))
            return v;
        Fail("Double");
    }
    return static_cast<double>(AsInt64());
}

bool Variant::AsBoolean() const {
    if (auto* b = std::get_if<bool>(&Value))
        return *b;
    if (auto* s = std::get_if<std::string>(&Value)) {
        if (SameText(*s, "True"))
            return true;
        if (SameText(*s, "False"))
            return false;
    }
    // Other strings must read as integers, so "0" is false and "yes" raises; a double is rounded
    // first, making 0.4 false.
    return AsInt64() != 0;
}

std::string Variant::AsString() const {
    if (auto* s = std::get_if<std::string>(&Value))
        return *s;
    if (auto* b = std::get_if<bool>(&Value))
        return *b ? "True" : "False";
    if (auto* i = std::get_if<int64_t>(&Value))
        return IntToStr(*i);
    if (auto* d = std::get_if<double>(&Value))
        return FloatToStr(*d);
    if (IsEmpty())
        return "";
    Fail("String");
}
