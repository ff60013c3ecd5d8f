#pragma once
// The catalogue of dataset field types and, per type, the defaults of the control generated for
// a field of that type: built in, and as the user changed them under FieldDefaultsKey.

#include "platform/classes/object.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// How a generated control is sized. The ordinals are the item indexes of the Field defaults
// dialog's sizing box.
enum enDefSize : uint8_t { eDisplaySize, eControlDefault, eFixedChar, eFixedPix };

inline constexpr int FieldTypeCount = 29;

// The registry value "DefSize": SizeKind, Size and PixWidth as little-endian 32-bit integers at
// bytes 0, 4 and 8, NeedLabel at byte 12, then the three reserved bytes.
using TDefSizeBlock = std::array<uint8_t, 16>;

// The defaults of one field type. Default-constructed it is empty, as the table is at load.
struct fieldDefault {
    std::string TypeName;
    std::string FieldClass; // "T" + TypeName + "Field"
    std::string ControlClass;
    std::string LookupClass; // for lookup fields

    // The DefSize block, stored and restored as a whole.
    // An enDefSize in a 32-bit slot; the dialog stores its item index there, -1 included.
    int32_t SizeKind = 0;
    int32_t Size = 0;     // characters for eFixedChar, pixels of height for eFixedPix
    int32_t PixWidth = 0; // pixels of width for eFixedPix
    bool NeedLabel = false;
    // Kept as read from the registry, so that a write gives them back unchanged.
    std::array<uint8_t, 3> Reserved{};

    // The sizing rule as every reader takes it: the slot's low byte. Values past eFixedPix size
    // nothing.
    enDefSize Kind() const { return static_cast<enDefSize>(SizeKind & 0xFF); }

    bool operator==(const fieldDefault&) const = default;
};

// The field-type names, CR LF between them; a name's line is its entry's index in fieldDefaults
// and its item index in the Field defaults dialog.
inline constexpr std::string_view FieldTypeList =
    "String\r\nSmallint\r\nInteger\r\nWord\r\nBoolean\r\nFloat\r\nCurrency\r\nBCD\r\nDate\r\n"
    "Time\r\nDateTime\r\nBytes\r\nVarBytes\r\nAutoInc\r\nBlob\r\nMemo\r\nGraphic\r\nFmtMemo\r\n"
    "ParadoxOle\r\nDBaseOle\r\nTypedBinary\r\nCursor\r\nFixedChar\r\nWideString\r\nLargeint\r\n"
    "ADT\r\nArray\r\nReference\r\nDataSet";

// The built-in entry every type starts from: "TDBEdit", "TDBLookupComboBox", eDisplaySize, 0, 0,
// label wanted, no names.
extern const fieldDefault fldDefault;

// The current defaults, shared by the window, the Field defaults dialog and control generation.
// Empty until the first SetFieldDefaults.
extern std::array<fieldDefault, FieldTypeCount> fieldDefaults;

// Rebuilds every entry from fldDefault, the type list and the registry.
//
// A "controlClass" of another registry type, or a "DefSize" that is not binary or is longer than
// the block, raises ERegistryException: that type keeps what was read before it, and the types
// after it keep the built-in values.
void SetFieldDefaults();

// A copy of the entry whose FieldClass is className, compared case-sensitively as a whole, else
// of fldDefault. Only the name counts: a class derived from TStringField under another name gets
// fldDefault.
fieldDefault FindFieldType(std::string_view className);

// Whether the class publishes (itself or by inheritance) "DataSource". False for no class.
bool IsDataAwareClass(TClass cls);
// Whether the class publishes "ListSource" or "LookupSource". False for no class.
bool IsLookupClass(TClass cls);

// Whether entry index holds the built-in ControlClass, LookupClass, SizeKind (all 32 bits), Size
// and NeedLabel. PixWidth, the reserved bytes and the names are not compared. Raises EListError
// for an index outside the table.
bool IsBuiltInDefault(int index);

// The key of a type's stored defaults.
std::string FieldDefaultsKeyOf(std::string_view typeName);

TDefSizeBlock DefSizeBlock(const fieldDefault& entry);
// Sets the block fields of entry from all 16 bytes.
void SetDefSizeBlock(fieldDefault& entry, const TDefSizeBlock& block);
