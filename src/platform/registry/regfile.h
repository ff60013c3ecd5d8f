#pragma once
// The text format of registry exports: a header line, then "[HIVE\key\path]" lines, each followed
// by its values ("name"="text", @= for the default value, dword:, hex: and hex(type): data).

#include "platform/registry/regtree.h"

#include <memory>
#include <string>
#include <string_view>

// The top-level keys of a parsed file are the hives (HKEY_CURRENT_USER, ...).
//
// Accepts UTF-8 (with or without a byte-order mark) and UTF-16LE with its byte-order mark, the
// headers "Windows Registry Editor Version 5.00" and "REGEDIT4", CR LF or LF line ends, comment
// lines, and the deletions "[-key]" and "name"=- of files meant for import. A file holding
// nothing but blanks is an empty registry. Anything else that does not parse raises
// ERegistryException naming fileName and the line, a key deeper than kMaxRegKeyDepth below its
// hive among them.
std::unique_ptr<RegKey> ParseRegFile(std::string_view content, std::string_view fileName);

// The whole tree as UTF-8 text with CR LF line ends, so that ParseRegFile gives the same tree
// back: a line for each key that holds values or has no subkeys (the others exist by their
// subkeys' lines), each key once.
std::string FormatRegFile(const RegKey& root);
