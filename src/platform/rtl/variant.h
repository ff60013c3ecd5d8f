#pragma once
// Variant: a value of one of the library's simple variant types.

#include <cstdint>
#include <string>
#include <variant>

struct TVarEmpty {
    bool operator==(const TVarEmpty&) const = default;
};
struct TVarNull {
    bool operator==(const TVarNull&) const = default;
};

class Variant {
public:
    Variant() = default;
    Variant(bool v) : Value(v) {}
    Variant(int v) : Value(static_cast<int64_t>(v)) {}
    Variant(int64_t v) : Value(v) {}
    Variant(double v) : Value(v) {}
    Variant(const char* v) : Value(std::string(v)) {}
    Variant(std::string v) : Value(std::move(v)) {}
    static Variant Null() {
        Variant v;
        v.Value = TVarNull{};
        return v;
    }

    bool IsEmpty() const { return std::holds_alternative<TVarEmpty>(Value); }
    bool IsNull() const { return std::holds_alternative<TVarNull>(Value); }
    // Conversions as the library makes them; EVariantError when the value has no such reading.
    int64_t AsInt64() const;
    double AsDouble() const;
    bool AsBoolean() const;
    std::string AsString() const;

    bool operator==(const Variant&) const = default;

    std::variant<TVarEmpty, TVarNull, bool, int64_t, double, std::string> Value;
};
