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
// ERegistryException naming fileName and the line.
std::unique_ptr<RegKey> ParseRegFile(std::string_view content, std::string_view fileName);

// The whole tree as UTF-8 text with CR LF line ends, every key on its own line, so that
// ParseRegFile gives the same tree back.
std::string FormatRegFile(const RegKey& root);
