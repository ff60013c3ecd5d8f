#pragma once
// Binary form files: the component stream of the original IDE's default .dfm format, which
// Free Pascal's TReader and TWriter share.
//
//   file     = ["resource header"] "TPF0" object
//   object   = [flags [integer]] shortstring:class shortstring:name property* 0 object* 0
//   flags    = a byte $F0 | 1 (inherited) | 2 (a position in the ancestor follows) | 4 (inline)
//   property = shortstring:name value
//   value    = type byte and data, little-endian: vaList value* 0, vaInt8/16/32/64 and FPC's
//              vaQWord, vaExtended (10 bytes), vaDouble (Delphi) / vaUString (FPC), vaSingle,
//              vaCurrency (x 10000), vaDate, vaString (byte length), vaLString, vaUTF8String
//              (32-bit byte length), vaWString (32-bit UTF-16 length), vaIdent, vaFalse,
//              vaTrue, vaNil, vaNull, vaBinary (32-bit length), vaSet shortstring* "",
//              vaCollection {[integer] vaList property* 0} 0
// The resource header is the 16-bit one that Delphi puts before a stream saved as a resource
// file: $FF $0A $00, the resource's name, its flags and the stream's size.
//
// A binary file is read into the same document as its text: the document's Source() is the
// text the stream stands for, written as Delphi writes form text, and its values are those of
// that text. Written back, what is unchanged is copied from the bytes read, so a document
// saved without changes is byte-identical to its file; what is new or changed is written as
// Free Pascal's TWriter writes it.

#include "formtext/formdoc.h"

#include <optional>
#include <string>
#include <string_view>

// A binary form stream (or a resource header with one) starts these bytes.
bool IsBinaryFormData(std::string_view bytes);

// The name of the root object of a binary form stream, read from its header alone; empty when
// the header does not read.
std::string BinaryFormRootName(std::string_view bytes);

// Raises EFormReadError (naming the byte offset) when the stream is malformed.
FormDocument ReadFormBinary(std::string bytes, std::string fileName = {},
                            std::optional<FormFlavour> flavour = std::nullopt);

// The document as a binary stream, whether it was read from text or binary. Raises EWriteError
// when the tree nests deeper than FormMaxNesting, and for a name or value that the stream
// cannot hold (a name of more than 255 bytes).
std::string WriteFormBinary(const FormDocument& doc);
