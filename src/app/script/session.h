#pragma once
// A scripted session with the stand-in IDE and its installed packages: one command per line.
//
// Every user action a command stands for is queued as user input and carried out by the
// message loop, as the system would route it. A modal dialog that a command opens runs its
// own loop, which takes the following commands as its input until the dialog closes; when the
// script ends first, the dialog is cancelled and the command that opened it fails.
//
// A command fails with "error: LINE: MESSAGE" on the error stream: when it cannot be carried
// out, or when the input it queued is refused (a hidden or disabled control, an item that does
// not exist). The session then stops, unless it keeps going. What an add-in's handler raises is
// no failure of the script: the IDE reports it in its error box, which the log shows.
//
// The session's actions are what a user does, one function each, taking the objects themselves:
// the script's commands find what their words name and call them; the web page calls them with
// the objects its ids stand for, so that nothing is found again by a name that two windows may
// share. An action that cannot be carried out raises ECommandError; user input is queued and
// carried out by the message loop.

#include "app/script/eventlog.h"

#include "platform/controls/controltypes.h"
#include "platform/windows/wintypes.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class TIde;
class TFormFileStore;
class TFormDesigner;
class TModule;
} // namespace host

class TComponent;
class TControl;
class TCustomForm;
class TCustomListBox;
class TMenuItem;
class TShellOpenWatch;

namespace app {

class TTempDemoFolder;

struct TSessionOptions {
    // Report a failed command and go on with the next one.
    bool KeepGoing = false;
    // What `start` installs, in this order.
    std::vector<std::filesystem::path> Packages;
    // Where `open demo` writes the demo project; empty: a fresh temporary folder, removed when
    // the session ends.
    std::filesystem::path DemoFolder;
};

class TSession {
public:
    TSession(TSessionOptions options, std::ostream& out, std::ostream& err);
    // Shuts the IDE down (its packages are unloaded) and gives the application its presenters
    // back.
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // Runs the script's lines; 0 when every command succeeded, else 1.
    int Run(std::istream& script);

    // For the commands.
    std::ostream& Out() { return FOut; }
    const TSessionOptions& Options() const { return FOptions; }
    // The IDE, started without packages on first use.
    host::TIde& Ide();
    host::TIde* RunningIde() const { return FIde.get(); }
    // Where the IDE's forms come from: the form files beside the units.
    host::TFormFileStore& FormStore() const { return *FFormStore; }
    TEventLog& Log() { return FLog; }
    // The answer the next message box gets, in the order queued.
    void QueueAnswer(int id) { FAnswers.push_back(id); }

    // The IDE and its project (sessionactions.cpp).
    // Installs the packages, unless they are installed.
    void Start();
    // Opens a project file or a folder of units; each unit opens as a module.
    // Opens the project; the modules that can open do, each failure is reported as the IDE
    // reports errors, and the failures are returned for whoever must answer for them.
    std::vector<std::string> OpenProject(const std::filesystem::path& fileOrFolder);
    // Writes the demo project into folder (none: the options' folder, else a new temporary one
    // that goes with the session) and opens it; the project file.
    std::filesystem::path OpenDemo(const std::optional<std::filesystem::path>& folder = {});
    // False when the closing was cancelled.
    bool CloseModule(host::TModule& module);
    void SaveModuleAs(host::TModule& module, const std::filesystem::path& file);
    // Saves every module changed since it was opened or saved.
    void SaveAll();
    // Unloads the installed packages, last installed first; the IDE runs on.
    void Uninstall();
    // Ends the session after this command; the IDE is shut down as at the end of the script.
    void Quit();

    // Windows and the designer (sessionactions.cpp).
    // Clicks the form where nothing covers it: it comes to the front, form selected.
    void Activate(TCustomForm& form);
    // Makes the components the designer's selection, in this order.
    void Pick(host::TFormDesigner& designer, const std::vector<TComponent*>& components);
    // Moves the window, keeping its size; or moves and sizes it.
    void MoveWindow(TCustomForm& form, int left, int top);
    void MoveWindow(TCustomForm& form, int left, int top, int width, int height);
    // Drags the frame of a sizeable window by its edges (a corner is two) by dx, dy, as the
    // system does: never smaller than kMinWindowWidth x kMinWindowHeight. A designed form's new
    // size is a change of its designer, one undo step (designeractions.cpp).
    enum TFrameEdge : unsigned { feLeft = 1, feTop = 2, feRight = 4, feBottom = 8 };
    static constexpr int kMinWindowWidth = 112;
    static constexpr int kMinWindowHeight = 27;
    void ResizeWindow(TCustomForm& form, unsigned edges, int dx, int dy);
    // By its close box.
    void CloseWindow(TCustomForm& form);
    void RunMenuItem(TMenuItem& item);
    void RunPopupItem(TControl& control, TMenuItem& item);

    // User input on controls (sessioninput.cpp).
    // A control, or a menu bar's item.
    void Click(TComponent& component);
    void DoubleClick(TControl& control);
    // A component that is no control, on its designer's icon.
    void DoubleClickIcon(TComponent& component);
    void DoubleClickItem(TCustomListBox& list, int index);
    void ChooseItem(TControl& control, int index, TShiftState shift = 0);
    void ChooseItem(TControl& control, const std::string& text);
    // Replaces an edit's or combo box's text as a user does: focus, select it all, then type
    // the text, or take the selection away when the text is empty.
    void ReplaceText(TControl& control, const std::string& text);
    // Exactly these items selected, as Ctrl-clicks make them; one item for a single choice.
    void SelectItems(TControl& control, const std::set<int>& items);
    // Characters typed into the control, focused first unless it has the focus.
    void TypeKeys(TControl& control, const std::string& text);
    // Keys pressed on a window or control: a running form's control is focused first; a
    // designed form (or a control on one) is activated, and its designer takes the keys.
    struct TKeyStroke {
        int Key = 0;
        TShiftState Shift = 0;
    };
    void PressKeys(TControl& target, const std::vector<TKeyStroke>& strokes);
    enum class TMouseAction { Down, Move, Up };
    void Mouse(TMouseAction action, TPoint screenPoint, TMouseButton button = mbLeft,
               TShiftState shift = 0);
    // Drags the list's selected fields (the field list's) from the first of them onto the
    // target, releasing at the point in its client coordinates.
    void DropFields(TCustomListBox& fields, TControl& target, TPoint at);

    // The designer's palette (designeractions.cpp).
    // Clicks the class's button on the component palette, its page's tab first (with Shift to
    // keep the class for several creations); an empty name clicks the pointer.
    void ChoosePaletteClass(const std::string& className, bool keep);
    // With a class chosen on the palette: a click at the point of the target's client area (a
    // component of the default size), or a drag from there by size (one of that size).
    void PlaceComponent(TControl& target, TPoint at, std::optional<TPoint> size);
    // The Object Inspector (inspectoractions.cpp): a user's gestures in its window, each queued
    // as user input on what the active designer has selected, each change one undo step.
    // Raise ECommandError when no designer is active.
    // A click on the Properties or the Events tab.
    void InspectorPage(bool events);
    // The + or - beside a set's or an object's row.
    void InspectorExpand(const std::string& path, bool expanded);
    // A value typed or chosen, then Enter.
    void InspectorSet(const std::string& path, const std::string& text);
    // A double click on a row's value (an event's: its handler, made when it has none).
    void InspectorDoubleClick(const std::string& path);
    // A method chosen from an event's list, or a new one's name typed, then Enter; "" takes the
    // handler away.
    void InspectorHandler(const std::string& event, const std::string& method);
    // A command of the designer's context menu, opened as a right click on the control opens it
    // (the control comes into the selection unless it is in it).
    void RunDesignerMenuItem(TControl& at, TMenuItem& item);

    // The Fields Editor of a dataset (fieldsactions.cpp), each gesture queued, each change one
    // undo step. Raise ECommandError for a component that is no dataset of an open designer.
    // A double click on the dataset: its Fields Editor opens.
    void OpenFieldsEditor(TComponent& dataset);
    // Add Fields..., with these columns chosen.
    void AddFields(TComponent& dataset, const std::vector<std::string>& names);
    // New Field...: its name, class, kind (data, calculated, lookup) and, for a lookup, its key
    // fields, lookup dataset, lookup keys and result field.
    void NewField(TComponent& dataset, const std::vector<std::string>& words);
    // Delete, with these fields (by field name) selected.
    void DeleteFields(TComponent& dataset, const std::vector<std::string>& names);
    // A reorder in the editor: these fields (by field name), in their order, go before the
    // persistent field at that place.
    void MoveFields(TComponent& dataset, int before, const std::vector<std::string>& names);
    // In the dataset's open Fields Editor, selects these fields and drags them onto the target,
    // releasing at the point in its client coordinates: onto the editor's list a reorder, onto
    // a designed form an add.
    void DragEditorFields(TComponent& dataset, const std::vector<std::string>& names,
                          TControl& target, TPoint at);

    // What the session holds (sessionactions.cpp).
    // The open module whose form or data module has that name; none when there is none.
    host::TModule* ModuleOfForm(std::string_view formName) const;
    // An open module by its unit name, form name or file name; none when there is none.
    host::TModule* FindModule(std::string_view name) const;
    // As FindModule; raises ECommandError when there is none.
    host::TModule& RequireModule(std::string_view name) const;
    // The text form file of a root with its current values: a module's form file as a save
    // would write it now, or, for any other root (a window, a dialog), as the IDE writes a new
    // form.
    std::string FormFileText(TComponent& root) const;
    // Whether a save of the module would change its files.
    bool ModuleChanged(const host::TModule& module) const;

    // What a stop signal keeps (recovery.cpp): each module with unsaved changes written beside
    // its files, Main.pas as Main.pas.recovery and Main.dfm as Main.dfm.recovery, the originals
    // untouched. Copies kept earlier and neither restored nor discarded stay as they are: the
    // new ones take the next free number (Main.pas.2.recovery). The files written; a module
    // that cannot be written is reported on the error stream and the others are still written.
    std::vector<std::filesystem::path> WriteRecoveryFiles();
    // What WriteRecoveryFiles would write now, written nowhere: each copy's module, file and
    // text.
    struct TRecoveryCopy {
        std::filesystem::path Module;
        std::filesystem::path File;
        std::string Text;
    };
    std::vector<TRecoveryCopy> RecoveryCopies();
    // The name of a file's recovery copy of that number (1: Main.pas.recovery, 2:
    // Main.pas.2.recovery, ...).
    static std::filesystem::path RecoveryFileOf(const std::filesystem::path& file, int number = 1);
    // Asks, for each open module that has recovery copies beside its files, whether to restore
    // the newest: Yes opens it as unsaved changes (its copies go once the module is saved), No
    // keeps the copies for another time, Ignore discards them. Each choice is noted in the log.
    void OfferRecoveredChanges();

private:
    bool ReadCommand(std::vector<std::string>& words, int& line);
    void Execute(const std::vector<std::string>& words, int line);
    void Fail(int line, const std::string& message);
    // The input source of modal loops: runs commands until one queues input.
    bool FeedModalLoop();
    void ReportError(const TErrorReport& report);
    int AnswerMessage(const TMessageBoxRequest& request);
    void ShutDown();
    // The unit and form file of a module, those that it has or a save would write.
    std::vector<std::filesystem::path> RecoverableFiles(const host::TModule& module) const;
    void RestoreRecovered(host::TModule& module, int number);
    void DiscardRecovered(const host::TModule& module);
    std::optional<TPoint> IconPoint(TComponent& component);

    TSessionOptions FOptions;
    std::ostream& FOut;
    std::ostream& FErr;
    std::istream* FScript = nullptr;
    int FLineNo = 0;
    // The line of the latest command that queued input: the one whose input fails when refused.
    int FInputLine = 0;
    // The line of the command running now, or whose input runs now.
    int FActiveLine = 0;
    // The modal loops running, innermost last, and the line that opened each.
    struct TDialog {
        std::uint64_t LiveId;
        std::string Name;
        int Line;
    };
    std::vector<TDialog> FDialogs;
    bool FFailed = false;
    bool FStopping = false;
    bool FQuitting = false;

    // The temporary folders of the demo projects opened; they go after the IDE.
    std::vector<std::unique_ptr<TTempDemoFolder>> FDemoFolders;
    std::shared_ptr<host::TFormFileStore> FFormStore;
    std::unique_ptr<host::TIde> FIde;
    TEventLog FLog;
    std::unique_ptr<TShellOpenWatch> FShellWatch;
    std::deque<int> FAnswers;
    // The modules whose recovery copy of that number was restored: a stop writes their copy
    // there again, a save removes their copies.
    std::map<std::filesystem::path, int> FRestored;

    // What the application had before the session.
    struct TPresenters;
    std::unique_ptr<TPresenters> FPrevious;
};

// "the project did not open whole: " and the problems, in one line; empty for none.
std::string ProjectProblemsText(const std::vector<std::string>& problems);
// Raises ECommandError with that text; nothing when there are no problems.
void RequireWholeProject(const std::vector<std::string>& problems);

} // namespace app
