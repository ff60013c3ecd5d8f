#pragma once
// Reads text form files into a FormDocument.
//
// The syntax, as Delphi and Free Pascal read it:
//   file       = [UTF-8 BOM] object
//   object     = ("object" | "inherited" | "inline") [name ":"] class ["[" integer "]"]
//                property* object* "end"
//   property   = name ("." name)* "=" value
//   value      = integer | float | string | identifier | set | list | collection | binary
//   integer    = ["-"] digits | "$" hexdigits                      (64 bits)
//   float      = ["-"] digits ["." digits] [("e"|"E") ["+"|"-"] digits] ["s"|"c"|"d"]
//   string     = fragment {"+" fragment}; fragment = ("'" chars "'" | "#" digits)+ with no
//                blanks inside; '' is a quote; #n is a UTF-16 code unit up to 65535
//   identifier = name ("." name)*                   (True, False, nil, dmData.tblOrders)
//   set        = "[" [name {"," name}] "]"
//   list       = "(" value* ")"
//   collection = "<" {"item" ["[" integer "]"] property* "end"} ">"
//   binary     = "{" {hexdigit hexdigit} "}"         (blanks between bytes)
// Keywords are matched without regard to case; blanks are spaces, tabs and CR/LF line breaks.
// Free Pascal does not read the [n] after `item`; Delphi does, so it is read here and kept.

#include "formtext/formdoc.h"
#include "platform/rtl/exceptions.h"

#include <filesystem>
#include <optional>
#include <string>

// Form text that does not parse. The message names the place and what was expected there:
// "Unit1.dfm(12,5): 'end' expected but end of file found".
class EFormReadError : public EReadError {
public:
    EFormReadError(std::string fileName, FormTextPosition at, const std::string& problem,
                   std::string expected, std::string found);
    // A binary form file that does not read, at a byte offset: Line and Column are 0.
    // "Unit1.dfm(byte 1234): invalid value type 99".
    EFormReadError(std::string fileName, uint64_t offset, const std::string& problem);
    const char* ClassName() const noexcept override { return "EFormReadError"; }

    std::string FileName;
    int Line;
    int Column;
    int64_t Offset = -1; // in a binary file; -1 for text
    std::string Expected;
    std::string Found;
};

// .lfm files are Lazarus's; everything else is read and written as Delphi's.
FormFlavour FormFlavourOf(std::string_view fileName);

// Parses form text; the document keeps the text. fileName names the text in error messages
// and chooses the flavour unless one is given. Raises EFormReadError. Text that is a binary
// form stream (see formbinary.h) is read as one: both entries take either format.
FormDocument ReadFormText(std::string text, std::string fileName = {},
                          std::optional<FormFlavour> flavour = std::nullopt);
// Raises EInOutError when the file cannot be read, EFormReadError when it does not parse.
FormDocument ReadFormFile(const std::filesystem::path& path,
                          std::optional<FormFlavour> flavour = std::nullopt);
