/*
 * Runs the built-in demo from start to end: it chooses the folder, writes the project there,
 * points the registry at a store and feeds a fixed script to a TSession. The order matters, since
 * the script opens the project file, and the environment variable with the store's path is set
 * before the session exists. The session's exit code is passed on as the result.
 */
#include "app/demo/demosession.h"

#include "app/demo/demofolder.h"
#include "app/demo/demoproject.h"
#include "app/script/session.h"

#include "addin/settings/regkeys.h"

#include "platform/registry/registry.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;

namespace app {

namespace {

// A path as one word of a script line.
std::string Quoted(const fs::path& path) {
    // Single quotes keep the blanks of a path within one word. A quote inside closes the word,
    // adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
    std::string out = "'";
    for (const char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The session's lines; FOLDER stands for the project's folder.
constexpr const char* kScript =
    R"(# The demo: the Zivuzed field list on a data module's tables, adding fields to a form.
start
open FOLDER
menu "View|&Field list"
# The field list follows the designed form the user works on; it is to list the data module's
# fields.
activate frmMain
choose frFieldList.CmbModule dmShop
choose frFieldList.CmbDataset dsCustomers
# By the popup menu: the customer's name and address into the group box.
pick frmMain bxCustomer
select frFieldList.lsFieldList CustNo Company Addr1 City Country
popup frFieldList.lsFieldList "Add Fields"
# By double click: below the last control added; a check box carries its caption itself.
choose frFieldList.CmbControl TDBCheckBox
dblclick frFieldList.lsFieldList Active
choose frFieldList.CmbControl Default
# By drops: the order's fields into the panel, the lookups beside them.
choose frFieldList.CmbDataset dsOrders
select frFieldList.lsFieldList OrderNo SaleDate ShipVia AmountPaid
drop frmMain.pnlOrder 96 16
select frFieldList.lsFieldList Customer BillTo
drop frmMain.pnlOrder 96 150
# Straight from the database file: the sales query's columns; the sale's customer references
# the customers, which the customers table reads, so it becomes a lookup combo box over them.
choose frFieldList.CmbDataset dsSales
select frFieldList.lsFieldList SaleDate CustNo Total
drop frmMain 330 290
save
echo The designed form frmMain:
dump frmMain
quit
)";

} // namespace

void UseFreshRegistry(const fs::path& store) {
    ::setenv("ZIVUZED_REGISTRY", store.c_str(), 1);
    // Made after the variable is set, so that the value goes into the new store. When OpenKey
    // returns false the value is left out and the demo goes on.
    TRegistry reg;
    if (reg.OpenKey(std::string(ZivuzedKey), true))
        reg.WriteBool(LookingForUpdatesValue, false);
}

std::string DemoScript(const fs::path& folder) {
    std::string script = kScript;
    const std::string project = Quoted(folder / DemoProjectFile);
    // Finds the placeholder in the open command, the one place where it stands; 6 is its length.
    // The quoted project file goes in, so open is given Shop.dpr and not the folder.
    const std::size_t at = script.find("FOLDER");
    script.replace(at, 6, project);
    return script;
}

int RunDemo(const TDemoOptions& options, std::ostream& out, std::ostream& err) {
    // Removed when the demo ends, unless the user named the folder.
    std::unique_ptr<TTempDemoFolder> scratch;
    if (!options.Folder)
        scratch = std::make_unique<TTempDemoFolder>();
    // scratch is set whenever no folder was named. A named one is made absolute, so the paths
    // printed at the end don't depend on the current directory.
    const fs::path folder = options.Folder ? fs::absolute(*options.Folder) : scratch->Path();
    const fs::path project = WriteDemoProject(folder);
    if (options.Registry)
        ::setenv("ZIVUZED_REGISTRY", fs::absolute(*options.Registry).c_str(), 1);
    else
        UseFreshRegistry(folder / "zivuzed.reg");

    TSessionOptions session;
    session.Packages = options.Packages;
    int code = 0;
    {
        // The inner block ends the session before the results are printed, and before scratch
        // removes the folder on return.
        TSession demo(session, out, err);
        std::istringstream script(DemoScript(folder));
        code = demo.Run(script);
    }
    fs::path form = folder / "Main.dfm";
    out << "\nThe project: " << project.string() << "\nThe designed form: " << form.string()
        << '\n';
    if (scratch)
        out << "The folder was a temporary one and is removed now; --into DIR keeps the project.\n";
    return code;
}

} // namespace app
