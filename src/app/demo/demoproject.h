#pragma once
// The demo project built into the program: Shop.dpr with the form frmMain (unit Main: a panel,
// a group box and an edit) and the data module dmShop (unit ShopData: the customers and orders
// tables with persistent fields of many field types, a lookup field and a data field with a
// lookup dataset among them, and a data source for each table).

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TComponent;

namespace unitsource {
struct TFieldChange;
}

namespace app {

struct TDemoUnit {
    const char* UnitName;
    const char* FormName;
    const char* FormClass; // the unit's class of the form (TfrmMain)
    bool IsDataModule;
    // Builds the form or data module with everything it owns, as its form file holds it.
    std::unique_ptr<TComponent> (*Build)();
};

inline constexpr const char* DemoProjectFile = "Shop.dpr";

// Writes the project file, each unit and its form file into folder, which must not exist or be
// empty (so that nothing of the user's is overwritten); raises EInOutError otherwise. Returns
// the project file.
std::filesystem::path WriteDemoProject(const std::filesystem::path& folder);

// The unit text of a form: its class with a published field per component of the form.
std::string DemoUnitSource(const TDemoUnit& unit, std::span<const unitsource::TFieldChange> fields);

} // namespace app
