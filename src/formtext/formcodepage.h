#pragma once
// The Windows code page of a form's 8-bit text, from the character set of its font: an old
// Delphi form keeps its captions in the code page of the Font.Charset of the component, its
// parent or its form.

#include "formtext/formdoc.h"

#include <string>
#include <string_view>

// The code page of a font character set (RUSSIAN_CHARSET, 204 -> 1251); 0 for one whose bytes
// are no text of a code page (SYMBOL_CHARSET, OEM_CHARSET) or that is not known.
int CodePageOfCharset(int charset);
// The same for the charset's name as form files write it ("RUSSIAN_CHARSET"); 0 when unknown.
int CodePageOfCharsetName(std::string_view name);

// The code page the 8-bit strings of this object are in: the Font.Charset of the object or of
// the nearest object above it that has one; 0 when none does. A Lazarus form is UTF-8 (65001).
int FormCodePageOf(const FormObject& object, FormFlavour flavour);

// 8-bit bytes in a Windows code page as UTF-8; a byte the code page does not define becomes
// U+FFFD. Code page 0 takes each byte as the Latin-1 character of its value; 65001 takes UTF-8
// as it is.
std::string DecodeCodePage(std::string_view bytes, int codePage);
// Whether a byte starts a two-byte character in a double-byte code page (932, 936, 949, 950,
// 1361); never for the others.
bool IsLeadByte(int codePage, uint8_t byte);
