#pragma once
// Writes a FormDocument as form text.
//
// What was read and not changed is copied from the text read, with the layout around it, so
// a document saved without changes is byte-identical to its file. What is new or changed is
// written as the IDE of the document's flavour writes it, in the document's line breaks:
//   - two spaces of indentation per level, below the indentation of the enclosing object;
//   - `object Name: TClass` ... `end`, an index as ` [n]` (Delphi) or `[n]` (Lazarus);
//   - strings: printable ASCII quoted, control characters as #n. Delphi: a quote as #39 and
//     every non-ASCII character as #n per UTF-16 code unit, and a string longer than 64
//     characters starts on a new line and is cut into 64-character fragments joined by " +".
//     Lazarus: a quote doubled, UTF-8 kept in the quotes, one line. Bytes that are not UTF-8
//     become #n of the byte (which Delphi reads back as U+0080..U+00FF).
//   - lists with one item per line; collections as `item` ... `end`; binary data as 64 hex
//     digits per line. Lazarus puts the closing `)` and `}` on a line of their own.
// Everything written is read back by Free Pascal's reader, except an index after `item`,
// which comes only from a file that had one.

#include "formtext/formdoc.h"

#include <filesystem>
#include <string>

class TFileSaveSet;

// Raises EWriteError when the tree nests deeper than FormMaxNesting (it could not be read).
// A binary document is written as the text it stands for.
std::string WriteFormText(const FormDocument& doc);

// Writes the document in its format (a binary document in binary, see formbinary.h) to a
// temporary file beside `path` and renames it over `path`, so that the file is
// either the old one or the new one whatever happens meanwhile. An existing file's
// permissions are kept; a symbolic link is followed and its target replaced. Raises EWriteError
// (with the system's reason) and leaves no temporary file behind.
void SaveFormFile(const FormDocument& doc, const std::filesystem::path& path);
// The same, as one file of a set saved together: the file is written now and replaced when the
// set is committed.
void SaveFormFile(const FormDocument& doc, const std::filesystem::path& path, TFileSaveSet& files);
