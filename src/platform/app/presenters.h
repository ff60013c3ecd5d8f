#pragma once
// Where errors and message boxes go. The IDE shows them in boxes; here whoever runs the program
// installs a presenter: the command line prints, tests record. Without one, errors are written
// to the standard error stream and message boxes are written there too and answered with
// their default button.

#include <functional>
#include <string>
#include <vector>

// An exception that reached Application.HandleException, or a diagnostic of the loop.
struct TErrorReport {
    std::string ClassName; // "EConvertError", ...
    std::string Message;
    std::string Sender; // name path of the component it happened in; may be empty
};
using TErrorPresenter = std::function<void(const TErrorReport& Report)>;

// Message box flags, as the system's.
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_OKCANCEL = 0x0001;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x0002;
constexpr unsigned MB_YESNOCANCEL = 0x0003;
constexpr unsigned MB_YESNO = 0x0004;
constexpr unsigned MB_RETRYCANCEL = 0x0005;
constexpr unsigned MB_ICONHAND = 0x0010;
constexpr unsigned MB_ICONERROR = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x0020;
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONASTERISK = 0x0040;
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr unsigned MB_DEFBUTTON1 = 0x0000;
constexpr unsigned MB_DEFBUTTON2 = 0x0100;
constexpr unsigned MB_DEFBUTTON3 = 0x0200;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct TMessageBoxButton {
    int Id = IDOK;       // the answer it gives
    std::string Caption; // "OK", "&Yes", ...
};

struct TMessageBoxRequest {
    std::string Caption;
    std::string Text;
    unsigned Flags = MB_OK;
    std::vector<TMessageBoxButton> Buttons; // in the order shown
    int DefaultId = IDOK;
    // Whether the box can be closed without choosing (Esc or the close box), and what that
    // answers.
    int CancelId = IDOK;
};
// Returns the Id of the button chosen.
using TMessagePresenter = std::function<int(const TMessageBoxRequest& Request)>;

// The buttons a flag value asks for, with the default and cancel answers filled in.
TMessageBoxRequest MakeMessageBoxRequest(const std::string& Text, const std::string& Caption,
                                         unsigned Flags);

// A presenter that records every box and answers from a queue of Ids, then with each box's
// default. For tests and scripted sessions.
class TScriptedMessages {
public:
    void Answer(int Id) { FAnswers.push_back(Id); }
    const std::vector<TMessageBoxRequest>& Shown() const { return FShown; }
    void ClearShown() { FShown.clear(); }
    // A presenter bound to this object, which must outlive its use.
    TMessagePresenter Presenter();

private:
    std::vector<int> FAnswers;
    std::size_t FNext = 0;
    std::vector<TMessageBoxRequest> FShown;
};
