#include "app/script/session.h"

#include "app/demo/demofolder.h"
#include "app/script/commands.h"
#include "app/script/targets.h"
#include "app/script/words.h"

#include "host/formfile/formfilestore.h"
#include "host/ide/ide.h"
#include "host/project/module.h"

#include "platform/app/application.h"
#include "platform/controls/form.h"
#include "platform/controls/liveobjects.h"
#include "platform/rtl/exceptions.h"
#include "platform/shell/shellapi.h"
#include "platform/windows/messagequeue.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace fs = std::filesystem;

namespace app {

// The handlers the application had before this session, moved here by the constructor and put back
// by the destructor.
struct TSession::TPresenters {
    TErrorPresenter Error;
    TMessagePresenter Message;
    TInputSource Input;
    std::function<void(TCustomForm*)> ModalLoopEntered;
};

TSession::TSession(TSessionOptions options, std::ostream& out, std::ostream& err)
    : FOptions(std::move(options)), FOut(out), FErr(err),
      FFormStore(std::make_shared<host::TFormFileStore>()),
      FPrevious(std::make_unique<TPresenters>()) {
    TApplication* application = ApplicationInstance();
    FPrevious->Error = std::move(application->ErrorPresenter);
    FPrevious->Message = std::move(application->MessagePresenter);
    FPrevious->Input = std::move(application->InputSource);
    FPrevious->ModalLoopEntered = std::move(application->OnModalLoopEntered);
    application->ErrorPresenter = [this](const TErrorReport& r) { ReportError(r); };
    application->MessagePresenter = [this](const TMessageBoxRequest& r) {
        return AnswerMessage(r);
    };
    application->InputSource = [this] { return FeedModalLoop(); };
    application->OnModalLoopEntered = [this](TCustomForm* form) {
        // Loops that have ended since the last one began are let go.
        std::erase_if(FDialogs, [](const TDialog& d) {
            // Looked up by id because the form may have been destroyed since; a form that is gone
            // and one no longer modal are both dropped.
            auto* open = dynamic_cast<TCustomForm*>(FindLiveObject(d.LiveId));
            return !open || !(open->FormState() & fsModal);
        });
        FDialogs.push_back({form->LiveId(), form->GetNamePath(), FActiveLine});
    };
    FShellWatch =
        std::make_unique<TShellOpenWatch>([this](const TShellOpenRecord& r) { FLog.Open(r); });
}

TSession::~TSession() {
    // The IDE goes first, while errors and message boxes it causes still reach this session. The
    // handlers capture this, so they must be replaced before the members are destroyed.
    ShutDown();
    FShellWatch.reset();
    TApplication* application = ApplicationInstance();
    application->ErrorPresenter = std::move(FPrevious->Error);
    application->MessagePresenter = std::move(FPrevious->Message);
    application->InputSource = std::move(FPrevious->Input);
    application->OnModalLoopEntered = std::move(FPrevious->ModalLoopEntered);
}

host::TIde& TSession::Ide() {
    if (!FIde) {
        host::TIdeOptions options;
        options.FormStore = FFormStore;
        FIde = std::make_unique<host::TIde>(std::move(options));
        FIde->OnNote = [this](const std::string& note) { FLog.Note(note); };
        // A restored module's kept copies have served once it is saved.
        FIde->OnSaved = [this](host::TModule& module) {
            const auto it = FRestored.find(module.FileName());
            if (it == FRestored.end())
                return;
            for (const fs::path& file : RecoverableFiles(module)) {
                std::error_code ec;
                fs::remove(RecoveryFileOf(file, it->second), ec);
            }
            FRestored.erase(it);
        };
        // File|Exit ends the session as quit does.
        FIde->OnExit = [this] {
            FQuitting = true;
            FStopping = true;
        };
    }
    return *FIde;
}

void TSession::ShutDown() {
    // Run and the destructor both call this; the second call finds nothing to do.
    if (!FIde)
        return;
    FIde.reset();
    // What the packages' going posted.
    ApplicationInstance()->ProcessMessages();
}

int TSession::Run(std::istream& script) {
    FScript = &script;
    std::vector<std::string> words;
    int line = 0;
    while (!FStopping && ReadCommand(words, line)) {
        FActiveLine = line;
        Execute(words, line);
        // Handles what the command posted before the next line is read, so that line sees its
        // effects.
        ApplicationInstance()->ProcessMessages();
        FLog.SampleCursor();
        FOut.flush();
    }
    ShutDown();
    FOut.flush();
    FScript = nullptr;
    // One failed line is enough for 1, even when KeepGoing let the rest run.
    return FFailed ? 1 : 0;
}

bool TSession::ReadCommand(std::vector<std::string>& words, int& line) {
    std::string text;
    while (FScript && std::getline(*FScript, text)) {
        // Blank lines count too, so the numbers in error messages match the script.
        line = ++FLineNo;
        try {
            words = SplitWords(text);
        } catch (const std::exception& e) {
            Fail(line, e.what());
            if (FStopping)
                return false;
            continue;
        }
        if (!words.empty())
            return true;
    }
    return false;
}

void TSession::Execute(const std::vector<std::string>& words, int line) {
    try {
        const TCommand* command = FindCommand(words[0]);
        if (!command)
            throw ECommandError("unknown command '" + words[0] + "'");
        const TArgs args(words.begin() + 1, words.end());
        const int count = static_cast<int>(args.size());
        // A negative MaxArgs means no upper limit.
        if (count < command->MinArgs || (command->MaxArgs >= 0 && count > command->MaxArgs))
            throw ECommandError(std::string("usage: ") + command->Name +
                                (*command->Synopsis ? " " : "") + command->Synopsis);
        if (command->RefusedInDialogs && ApplicationInstance()->ModalLevel() > 0)
            throw ECommandError(std::string("'") + command->Name +
                                "' cannot be used while a modal dialog is open");
        const bool queuedBefore = !MessageQueue().Empty();
        command->Run(*this, args);
        if (!queuedBefore && !MessageQueue().Empty())
            FInputLine = line;
    } catch (const std::exception& e) {
        Fail(line, e.what());
    }
}

void TSession::Fail(int line, const std::string& message) {
    // Messages quote names from files, and this goes to a terminal.
    FErr << "error: " << line << ": " << EscapeControlBytes(message) << '\n';
    FErr.flush();
    FFailed = true;
    if (!FOptions.KeepGoing)
        FStopping = true;
}

bool TSession::FeedModalLoop() {
    std::vector<std::string> words;
    int line = 0;
    while (!FStopping && ReadCommand(words, line)) {
        FActiveLine = line;
        Execute(words, line);
        FOut.flush();
        // Returns as soon as there is input, so the dialog handles it before another command runs.
        // False means the script has ended or the session is stopping.
        if (!MessageQueue().Empty())
            return true;
    }
    return false;
}

void TSession::ReportError(const TErrorReport& report) {
    // This class and the next concern the script, not the IDE, so they become failed lines and
    // stay out of the log.
    if (report.ClassName == "EInputError") {
        Fail(FInputLine, report.Message);
        return;
    }
    if (report.ClassName == "EInputExhausted") {
        // The dialog that waited is the innermost one of that name: the failure is the line's
        // that opened it.
        int opener = FActiveLine;
        for (auto it = FDialogs.rbegin(); it != FDialogs.rend(); ++it)
            if (it->Name == report.Sender) {
                opener = it->Line;
                // A reverse iterator's base is one element further on, so the next one's base is
                // the element found. The line is read before the erase, and the loop must end
                // after it because the iterators no longer hold.
                FDialogs.erase(std::next(it).base());
                break;
            }
        // A dialog left open when the session stops on purpose is simply cancelled.
        if (!FStopping)
            Fail(opener, report.Message);
        return;
    }
    FLog.Error(report);
}

int TSession::AnswerMessage(const TMessageBoxRequest& request) {
    int answer = request.DefaultId;
    // The queued answer is used up even if the box has no such button; the default is then given
    // and logged instead. An empty queue gives the default without a failure.
    if (!FAnswers.empty()) {
        answer = FAnswers.front();
        FAnswers.pop_front();
        const bool offered =
            std::any_of(request.Buttons.begin(), request.Buttons.end(),
                        [answer](const TMessageBoxButton& b) { return b.Id == answer; });
        if (!offered) {
            Fail(FInputLine, "the message box \"" + request.Caption +
                                 "\" has no button for the answer queued; it got its default");
            answer = request.DefaultId;
        }
    }
    FLog.Message(request, answer);
    return answer;
}

} // namespace app
