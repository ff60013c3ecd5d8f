/*
 * Runs the message loop, nested modal loops and error reporting of the application object. Run and
 * RunModalLoop both turn on HandleMessage, which takes one entry from the shared queue, or asks
 * InputSource when there is none, and gives it to DispatchOne. Whatever a handler throws ends in
 * HandleException, then ShowException, so the loop goes on with the next entry. Without a
 * presenter, errors and message boxes are written to stderr.
 */
#include "platform/app/application.h"

#include "platform/classes/published.h"
#include "platform/controls/form.h"
#include "platform/controls/liveobjects.h"
#include "platform/windows/messagequeue.h"
#include "platform/windows/sendmessage.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

ZV_IMPLEMENT_CLASS(TApplication)

namespace {

// The application's own window: hidden, top-level, answering nothing.
class TApplicationWindow : public TWindowClient {
public:
    TRect WindowBoundsInParent() const override { return TRect{}; }
    TRect ClientAreaInWindow() const override { return TRect{}; }
    bool WindowVisibleFlag() const override { return false; }
    bool WindowEnabledFlag() const override { return true; }
    void DeliverMessage(TMessage& Message) override { (void)Message; }
};

TApplicationWindow& AppWindow() {
    static TApplicationWindow window;
    return window;
}

// The program's name, as the library takes its title from the executable.
std::string ProgramName() {
    // Linux keeps at most 15 characters of the name here, so a longer executable name arrives cut.
    std::ifstream comm("/proc/self/comm");
    std::string name;
    if (comm && std::getline(comm, name) && !name.empty())
        return name;
    return "Application";
}

void WriteToStderr(const TErrorReport& Report) {
    std::fprintf(stderr, "%s: %s\n", Report.ClassName.c_str(), Report.Message.c_str());
}

} // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), FTitle(ProgramName()) {
    FHandle = CreateWindowHandle(&AppWindow());
    LinkWindow(FHandle, HWND_DESKTOP);
    SendWindowToBack(FHandle);
}

TApplication::~TApplication() {
    // Queued input may refer to forms by number only; it has no meaning once they go.
    MessageQueue().Clear();
    // Frees the owned forms while this is still a complete TApplication with a live window handle;
    // left to the base destructor, they would go after FMainForm and the other members had ended.
    DestroyComponents();
    DestroyWindowHandle(FHandle);
}

// Keeps MainForm from pointing at a freed form. No other form is promoted, but the next one made
// through CreateForm takes the empty place.
void TApplication::FormDestroyed(TCustomForm* Form) {
    if (FMainForm == Form)
        FMainForm = nullptr;
}

void TApplication::Reset() {
    FTerminated = false;
    MessageQueue().Clear();
}

bool TApplication::DispatchOne(TQueuedMessage& Entry) {
    struct TScope {
        // A copy, so the closing call reaches the same callback as the opening one even if the
        // handler replaces OnDispatch meanwhile.
        const std::function<void(bool)> Notify;
        explicit TScope(const std::function<void(bool)>& notify) : Notify(notify) {
            if (Notify)
                Notify(true);
        }
        ~TScope() {
            if (Notify)
                Notify(false);
        }
    } scope(OnDispatch);
    try {
        // Queued actions run directly and are not shown to OnMessage.
        if (Entry.Action) {
            Entry.Action();
            return true;
        }
        bool handled = false;
        if (OnMessage)
            OnMessage(Entry.Message, handled);
        if (handled)
            return true;
        // An entry without a window has no receiver: WM_QUIT ends the loops, anything else is
        // dropped. OnMessage came first, so setting handled there also swallows a WM_QUIT.
        if (Entry.Window == 0) {
            if (Entry.Message.Msg == WM_QUIT)
                Terminate();
            return true;
        }
        // A message to a window that has gone is dropped, as the system does.
        DeliverMessage(Entry.Window, Entry.Message);
    } catch (...) {
        HandleException(nullptr);
    }
    return true;
}

// Empties the queue without asking InputSource, and does not stop at Terminate: entries already
// queued are still handled.
void TApplication::ProcessMessages() {
    TQueuedMessage entry;
    while (MessageQueue().Take(entry))
        DispatchOne(entry);
}

bool TApplication::WaitForInput() {
    if (!InputSource)
        return false;
    try {
        return InputSource();
    } catch (...) {
        // A source that throws counts as exhausted for this call, otherwise a source failing each
        // time would keep the loop spinning.
        HandleException(nullptr);
        return false;
    }
}

bool TApplication::HandleMessage() {
    TQueuedMessage entry;
    if (MessageQueue().Take(entry))
        return DispatchOne(entry);
    if (!WaitForInput())
        return false;
    // The source may return true without having posted anything; the result is still true, so the
    // caller's loop comes back and asks again.
    if (MessageQueue().Take(entry))
        DispatchOne(entry);
    return true;
}

void TApplication::Run() {
    while (!FTerminated && HandleMessage()) {
    }
}

void TApplication::RunModalLoop(TCustomForm* Form) {
    // The form is remembered by id and looked up on each pass, because a handler may free it while
    // the loop runs; the loop then simply ends.
    const std::uint64_t id = Form->LiveId();
    auto alive = [id] { return dynamic_cast<TCustomForm*>(FindLiveObject(id)); };
    ++FModalLevel;
    struct TLevel {
        int& Level;
        ~TLevel() { --Level; }
    } level{FModalLevel};
    // Runs with the modal level already raised. An exception here is reported and the dialog stays
    // open.
    if (OnModalLoopEntered) {
        try {
            OnModalLoopEntered(Form);
        } catch (...) {
            HandleException(Form);
        }
    }
    while (TCustomForm* f = alive()) {
        // After Terminate an unanswered dialog is cancelled so that nested loops unwind; a result
        // already chosen is kept.
        if (FTerminated && f->ModalResult() == mrNone)
            f->SetModalResult(mrCancel);
        if (f->ModalResult() != mrNone) {
            f->CloseModal();
            // A result back at mrNone means the form did not accept the close, so the loop
            // continues.
            if (f->ModalResult() != mrNone)
                return;
            continue;
        }
        if (HandleMessage())
            continue;
        // Nothing is queued and no more input can come: waiting would never end.
        ShowException("EInputExhausted",
                      "The dialog \"" + f->Caption() +
                          "\" waits for input, but no more input "
                          "will come; it is cancelled",
                      f->GetNamePath());
        f->SetModalResult(mrCancel);
        f->CloseModal();
        // CloseModal may have reset the result or freed the form, hence the new lookup and the
        // second mrCancel: the caller sees a cancelled dialog even when closing was refused.
        if (TCustomForm* still = alive())
            still->SetModalResult(mrCancel);
        return;
    }
}

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    std::string sender;
    if (auto* c = dynamic_cast<TComponent*>(Sender))
        sender = c->GetNamePath();
    try {
        // Rethrown only to sort it by type. EAbort is tested ahead of Exception, so that it stays
        // silent.
        std::rethrow_exception(current);
    } catch (const EAbort&) {
        // The library's silent exception: it ends an operation without a message.
    } catch (const Exception& e) {
        ShowException(e.ClassName(), e.Message, sender);
    } catch (const std::exception& e) {
        ShowException("Exception", e.what(), sender);
    } catch (...) {
        ShowException("Exception", "Unknown exception", sender);
    }
}

void TApplication::ShowException(const std::string& ClassName, const std::string& Message,
                                 const std::string& Sender) {
    TErrorReport report{ClassName, Message, Sender};
    if (ErrorPresenter)
        ErrorPresenter(report);
    else
        WriteToStderr(report);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
    return PresentMessage(MakeMessageBoxRequest(Text, Caption, Flags));
}

int TApplication::PresentMessage(const TMessageBoxRequest& Request) {
    NormalizeTopMosts();
    // Restores the stay-on-top windows on each way out, also when the presenter throws.
    struct TRestore {
        TApplication* App;
        ~TRestore() { App->RestoreTopMosts(); }
    } restore{this};
    if (MessagePresenter)
        return MessagePresenter(Request);
    std::fprintf(stderr, "[%s] %s\n", Request.Caption.c_str(), Request.Text.c_str());
    return Request.DefaultId;
}
