#pragma once
// The user's number format for a test: while the object lives the program's global locale has
// the given decimal separator, as a program that installs a locale of its own has; the locale
// before comes back afterwards. Only the decimal point differs from the classic locale.

#include <locale>

namespace testsupport {

class TNumberFormat {
public:
    explicit TNumberFormat(char decimalSeparator)
        : FSaved(std::locale::global(
              std::locale(std::locale::classic(), new TSeparator(decimalSeparator)))) {}
    ~TNumberFormat() { std::locale::global(FSaved); }
    TNumberFormat(const TNumberFormat&) = delete;
    TNumberFormat& operator=(const TNumberFormat&) = delete;

private:
    class TSeparator : public std::numpunct<char> {
    public:
        explicit TSeparator(char c) : FChar(c) {}

    protected:
        char do_decimal_point() const override { return FChar; }

    private:
        char FChar;
    };

    std::locale FSaved;
};

} // namespace testsupport
