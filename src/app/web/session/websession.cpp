#include "app/web/session/websession.h"

#include "app/web/session/webpreview.h"
#include "app/web/session/workspace.h"

#include "app/script/crashkeeper.h"
#include "app/script/session.h"
#include "app/script/targets.h"
#include "app/web/session/webstate.h"
#include "app/web/svg/svgrender.h"

#include "host/designer/designer.h"
#include "host/formfile/formfilestore.h"
#include "host/ide/designermenu.h"
#include "host/ide/ide.h"

#include "platform/app/application.h"
#include "platform/app/userinput.h"
#include "platform/controls/form.h"
#include "platform/controls/liveobjects.h"
#include "platform/controls/menu.h"
#include "platform/controls/screen.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filetext.h"
#include "platform/windows/wintypes.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>

namespace fs = std::filesystem;
using nlohmann::json;

namespace app::web {

namespace {

// The screen sizes a page may ask for.
constexpr int MinScreenSide = 200;
constexpr int MaxScreenSide = 16384;

// A request that names nothing the IDE has, or is not well formed.
ZV_DECLARE_EXCEPTION(EWebRequestError, Exception);

// A whole number from min to max; one outside is refused, never cut to fit.
int IntOf(const json& body, const char* key, int64_t min = INT_MIN, int64_t max = INT_MAX) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer())
        throw EWebRequestError(std::string("the request needs a whole number \"") + key + "\"");
    // A number written without a sign reads as unsigned: its lower bound counts too.
    const bool inRange = it->is_number_unsigned()
                             ? it->get<uint64_t>() <= static_cast<uint64_t>(max) &&
                                   (min <= 0 || it->get<uint64_t>() >= static_cast<uint64_t>(min))
                             : it->get<int64_t>() >= min && it->get<int64_t>() <= max;
    if (!inRange)
        throw EWebRequestError(std::string("\"") + key + "\" must be from " + std::to_string(min) +
                               " to " + std::to_string(max));
    return static_cast<int>(it->get<int64_t>());
}

int CoordOf(const json& body, const char* key) {
    return IntOf(body, key, MinCoord, MaxCoord);
}

std::string TextOf(const json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string())
        throw EWebRequestError(std::string("the request needs a text \"") + key + "\"");
    return it->get<std::string>();
}

TPoint PointOf(const json& body) {
    return Point(CoordOf(body, "x"), CoordOf(body, "y"));
}

TShiftState ShiftOf(const json& body) {
    TShiftState shift = 0;
    const auto it = body.find("shift");
    if (it == body.end() || !it->is_array())
        return shift;
    for (const json& key : *it) {
        if (key == "shift")
            shift |= ssShift;
        else if (key == "ctrl")
            shift |= ssCtrl;
        else if (key == "alt")
            shift |= ssAlt;
    }
    return shift;
}

TMouseButton ButtonOf(const json& body) {
    const auto it = body.find("button");
    if (it == body.end() || *it == "left")
        return mbLeft;
    if (*it == "right")
        return mbRight;
    if (*it == "middle")
        return mbMiddle;
    throw EWebRequestError("the button is left, right or middle");
}

template <class T> T& LiveOf(const json& body, const char* key, const char* what) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_unsigned())
        throw EWebRequestError(std::string("the request needs the id \"") + key + "\"");
    auto* object = dynamic_cast<T*>(FindLiveObject(it->get<std::uint64_t>()));
    if (!object)
        throw EWebRequestError(std::string("the ") + what + " is gone");
    return *object;
}

// The keys the page sends by their names in the browser's key events.
void QueueKey(const std::string& key, TShiftState shift) {
    struct TKey {
        const char* Name;
        int VirtualKey; // 0: typed as the character below
        const char* Typed;
    };
    static constexpr TKey kKeys[] = {
        {"Enter", 0, "\r"},        {"Tab", 0, "\t"},           {"Backspace", 0, "\b"},
        {"Escape", 0, "\x1b"},     {"Delete", VK_DELETE, ""},  {"Home", VK_HOME, ""},
        {"End", VK_END, ""},       {"ArrowLeft", VK_LEFT, ""}, {"ArrowRight", VK_RIGHT, ""},
        {"ArrowUp", VK_UP, ""},    {"ArrowDown", VK_DOWN, ""}, {"PageUp", VK_PRIOR, ""},
        {"PageDown", VK_NEXT, ""}, {"Insert", VK_INSERT, ""},  {"F1", VK_F1, ""},
        {"F11", VK_F11, ""},
    };
    // A letter or digit with Ctrl is a shortcut (Ctrl+Z, Ctrl+Shift+Z, Ctrl+S), not typing.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])) && (shift & ssCtrl)) {
        UserInput::PressKey(std::toupper(static_cast<unsigned char>(key[0])), shift);
        return;
    }
    for (const TKey& k : kKeys)
        if (key == k.Name) {
            if (k.VirtualKey)
                UserInput::PressKey(k.VirtualKey, shift);
            else
                UserInput::TypeText(k.Typed);
            return;
        }
    throw EWebRequestError("the key '" + key + "' is not one the IDE takes");
}

std::string ReadWhole(const fs::path& file) {
    std::optional<std::string> text = ReadFileText(file);
    if (!text)
        throw EInOutError("cannot read " + file.filename().string());
    return std::move(*text);
}

std::string ContentTypeOf(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".svg")
        return "image/svg+xml";
    for (const char* text :
         {".pas", ".pp", ".dfm", ".lfm", ".dpr", ".lpi", ".lpr", ".txt", ".reg", ".inc"})
        if (ext == text)
            return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

} // namespace

TWebReply TWebReply::Error(int status, const std::string& message) {
    // A message may quote what the request named, whose bytes need not be UTF-8.
    return TWebReply{status,
                     "application/json",
                     json{{"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace),
                     {}};
}

struct TWebSession::TPresenters {
    TErrorPresenter Error;
    TMessagePresenter Message;
    TInputSource Input;
};

TWebSession::TWebSession(TWebSessionOptions options, std::ostream& out, std::ostream& err)
    : FOptions(std::move(options)),
      FFolder(!FOptions.Root.empty()               ? FOptions.Root
              : fs::is_directory(FOptions.Project) ? FOptions.Project
                                                   : FOptions.Project.parent_path()),
      FState(FOptions.CheckPictures), FPrevious(std::make_unique<TPresenters>()) {
    TSessionOptions session;
    session.Packages = FOptions.Packages;
    FSession = std::make_unique<TSession>(std::move(session), out, err);

    // The session's presenters answer a script; these answer the page.
    TApplication* application = ApplicationInstance();
    FPrevious->Error = std::exchange(application->ErrorPresenter,
                                     [this](const TErrorReport& r) { ReportError(r); });
    FPrevious->Message =
        std::exchange(application->MessagePresenter,
                      [this](const TMessageBoxRequest& r) { return AnswerMessage(r); });
    FPrevious->Input = std::exchange(application->InputSource, [this] { return Feed(); });

    try {
        FSession->Start();
        // What the page can name through the IDE (a project's units, their forms) passes the
        // same check as what it names itself.
        FSession->Ide().SetFileFilter(
            [this](const fs::path& file) { return FFolder.Contains(file); },
            OutsideWorkspace(FFolder.Folder()));
        FSession->Ide().SetWorkspace(FFolder.Folder());
        FSession->OpenProject(FOptions.Project);
        application->ProcessMessages();
        // Asked once the page can answer: in the loop that Serve runs.
        UserInput::Perform("offer the kept changes", [this] { FSession->OfferRecoveredChanges(); });
    } catch (...) {
        application->ErrorPresenter = std::move(FPrevious->Error);
        application->MessagePresenter = std::move(FPrevious->Message);
        application->InputSource = std::move(FPrevious->Input);
        throw;
    }
}

TWebSession::~TWebSession() {
    Stop();
    // The IDE goes first, while these presenters still see what its going reports.
    FSession.reset();
    for (TJobPtr& job : FPending)
        job->Reply.set_value(TWebReply::Error(503, "the IDE has shut down"));
    FPending.clear();
    TApplication* application = ApplicationInstance();
    application->ErrorPresenter = std::move(FPrevious->Error);
    application->MessagePresenter = std::move(FPrevious->Message);
    application->InputSource = std::move(FPrevious->Input);
}

void TWebSession::Serve() {
    ApplicationInstance()->Run();
    Stop();
}

std::future<TWebReply> TWebSession::Submit(TWebRequest request) {
    auto job = std::make_unique<TJob>();
    job->Request = std::move(request);
    std::future<TWebReply> reply = job->Reply.get_future();
    {
        std::lock_guard lock(FLock);
        if (FStopping) {
            job->Reply.set_value(TWebReply::Error(503, "the IDE has shut down"));
            return reply;
        }
        FJobs.push_back(std::move(job));
    }
    FArrived.notify_one();
    return reply;
}

void TWebSession::Stop() {
    std::deque<TJobPtr> dropped;
    {
        std::lock_guard lock(FLock);
        FStopping = true;
        dropped.swap(FJobs);
    }
    FArrived.notify_all();
    for (TJobPtr& job : dropped)
        job->Reply.set_value(TWebReply::Error(503, "the IDE has shut down"));
}

TWebSession::TJobPtr TWebSession::WaitJob() {
    std::unique_lock lock(FLock);
    // While the page is idle, the unsaved work is made ready for a crash to keep.
    while (!FArrived.wait_for(lock, std::chrono::milliseconds(300),
                              [this] { return FStopping || !FJobs.empty(); }))
        if (FCrashCopiesStale) {
            lock.unlock();
            KeepForCrash();
            lock.lock();
        }
    if (FStopping)
        return nullptr;
    TJobPtr job = std::move(FJobs.front());
    FJobs.pop_front();
    return job;
}

bool TWebSession::Feed() {
    TJobPtr job = WaitJob();
    if (!job)
        return false;
    Dispatch(std::move(job));
    return true;
}

void TWebSession::KeepForCrash() {
    FCrashCopiesStale = false;
    std::vector<TKeptCopy> kept;
    for (TSession::TRecoveryCopy& copy : FSession->RecoveryCopies())
        kept.push_back({std::move(copy.File), std::move(copy.Text)});
    KeepOnCrash(std::move(kept));
}

void TWebSession::Dispatch(TJobPtr job) {
    if (job->Request.Kind == "input" || job->Request.Kind == "open")
        FCrashCopiesStale = true;
    const TWebRequest& request = job->Request;
    try {
        if (request.Kind == "state") {
            job->Reply.set_value(StateReply(request.Body));
        } else if (request.Kind == "download") {
            job->Reply.set_value(Download(request.Body));
        } else if (request.Kind == "file") {
            job->Reply.set_value(ProjectFile(request.Body));
        } else if (request.Kind == "open") {
            OpenOther(request.Body);
            ApplicationInstance()->ProcessMessages();
            job->Reply.set_value(StateReply(request.Body));
        } else if (request.Kind == "input") {
            FPopup.reset();
            QueueInput(request.Body);
            FPending.push_back(std::move(job));
            UserInput::Perform("answer the page", [this] { ReplyPending(); });
        } else {
            job->Reply.set_value(TWebReply::Error(404, "no such request: " + request.Kind));
        }
    } catch (const EWebRequestError& e) {
        job->Reply.set_value(TWebReply::Error(400, e.what()));
    } catch (const ECommandError& e) {
        job->Reply.set_value(TWebReply::Error(409, e.what()));
    } catch (const std::exception& e) {
        // What the IDE raised for a direct command (a save that cannot write): the error box.
        FNotices.push_back({{"kind", "error"}, {"class", "Exception"}, {"message", e.what()}});
        job->Reply.set_value(StateReply(request.Body));
    }
}

void TWebSession::QueueInput(const json& body) {
    const std::string op = TextOf(body, "op");
    if (op == "down" || op == "up") {
        const TPoint p = PointOf(body);
        const TMouseButton button = ButtonOf(body);
        if (op == "down") {
            // The second press of a double click is the system's double-click message: the
            // page gives the browser's click count.
            if (button == mbLeft && body.contains("clicks") && IntOf(body, "clicks", 1, 2) == 2)
                UserInput::MouseDoubleDown(p, ShiftOf(body));
            else
                UserInput::MouseDown(p, button, ShiftOf(body));
            return;
        }
        // Whether the right click opens the designer's own menu shows in how often it opened.
        host::TIde* ide = FSession->RunningIde();
        const std::uint64_t openings = ide ? ide->DesignerMenu().Openings() : 0;
        UserInput::MouseUp(p, button, ShiftOf(body));
        if (button == mbRight)
            UserInput::Perform("see the popup menu", [this, p, ide, openings] {
                if (ide && ide->DesignerMenu().Openings() != openings)
                    NoteDesignerPopup(p);
                else
                    NotePopup(ControlAtScreen(p), p.X, p.Y);
            });
    } else if (op == "move") {
        UserInput::MouseMove(PointOf(body), ShiftOf(body));
    } else if (op == "click") {
        UserInput::Click(PointOf(body), ButtonOf(body), ShiftOf(body));
    } else if (op == "dblclick") {
        UserInput::DoubleClick(PointOf(body), ShiftOf(body));
    } else if (op == "text") {
        UserInput::TypeText(TextOf(body, "text"));
    } else if (op == "key") {
        QueueKey(TextOf(body, "key"), ShiftOf(body));
    } else if (op == "choose") {
        FSession->ChooseItem(LiveOf<TControl>(body, "control", "control"), IntOf(body, "index"),
                             ShiftOf(body));
    } else if (op == "menu") {
        FSession->RunMenuItem(LiveOf<TMenuItem>(body, "item", "menu item"));
    } else if (op == "popup") {
        FSession->RunPopupItem(LiveOf<TControl>(body, "control", "control"),
                               LiveOf<TMenuItem>(body, "item", "menu item"));
    } else if (op == "close") {
        FSession->CloseWindow(LiveOf<TCustomForm>(body, "window", "window"));
    } else if (op == "movewin") {
        // The window the page's id stands for: a designed form may have the name of one of the
        // IDE's windows.
        FSession->MoveWindow(LiveOf<TCustomForm>(body, "window", "window"), CoordOf(body, "left"),
                             CoordOf(body, "top"));
    } else if (op == "sizewin") {
        unsigned edges = 0;
        if (const auto it = body.find("edges"); it != body.end() && it->is_array())
            for (const json& edge : *it) {
                if (edge == "left")
                    edges |= TSession::feLeft;
                else if (edge == "top")
                    edges |= TSession::feTop;
                else if (edge == "right")
                    edges |= TSession::feRight;
                else if (edge == "bottom")
                    edges |= TSession::feBottom;
                else
                    throw EWebRequestError("a frame's edges are left, top, right and bottom");
            }
        FSession->ResizeWindow(LiveOf<TCustomForm>(body, "window", "window"), edges,
                               CoordOf(body, "dx"), CoordOf(body, "dy"));
    } else if (op == "screen") {
        // The room the page has for the screen becomes the desktop's size.
        const int width = IntOf(body, "width", MinScreenSide, MaxScreenSide);
        const int height = IntOf(body, "height", MinScreenSide, MaxScreenSide);
        UserInput::Perform("resize the screen",
                           [width, height] { ScreenInstance()->SetSize(width, height); });
    } else if (op == "inspector") {
        Inspector(body);
    } else if (op == "pick") {
        Pick(body);
    } else if (op == "save") {
        if (ApplicationInstance()->ModalLevel() > 0)
            throw ECommandError("saving cannot be done while a dialog is open");
        FSession->SaveAll();
    } else if (op == "answer") {
        throw ECommandError("no message box waits for an answer");
    } else {
        throw EWebRequestError("no such input: " + op);
    }
}

void TWebSession::Pick(const json& body) {
    // The designed module by its form's name: only the IDE's modules are looked at, so no other
    // window of that name is taken for it; within the root, names are unique.
    const std::string form = TextOf(body, "form");
    std::vector<std::string> names;
    if (const auto it = body.find("names"); it != body.end() && it->is_array())
        for (const json& name : *it)
            if (name.is_string())
                names.push_back(name.get<std::string>());
    if (names.empty())
        throw EWebRequestError("pick needs the names of the components");
    host::TModule* module = FSession->ModuleOfForm(form);
    if (!module || !module->Designer())
        throw ECommandError("no designed form or data module named '" + form + "'");
    host::TFormDesigner& designer = *module->Designer();
    std::vector<TComponent*> picked;
    for (const std::string& name : names)
        picked.push_back(&RequireDesignedComponent(designer, name));
    FSession->Pick(designer, picked);
}

void TWebSession::Inspector(const json& body) {
    // The inspector's gestures, each a session action on what its window shows.
    const std::string gesture = TextOf(body, "gesture");
    if (gesture == "page") {
        FSession->InspectorPage(TextOf(body, "page") == "events");
    } else if (gesture == "expand") {
        const auto it = body.find("expanded");
        FSession->InspectorExpand(TextOf(body, "path"), it == body.end() || *it != false);
    } else if (gesture == "set") {
        FSession->InspectorSet(TextOf(body, "path"), TextOf(body, "text"));
    } else if (gesture == "dblclick") {
        FSession->InspectorDoubleClick(TextOf(body, "path"));
    } else if (gesture == "handler") {
        FSession->InspectorHandler(TextOf(body, "path"), TextOf(body, "text"));
    } else {
        throw EWebRequestError("no such gesture of the Object Inspector: " + gesture);
    }
}

void TWebSession::NotePopup(TComponent* at, int x, int y) {
    auto* control = dynamic_cast<TControl*>(at);
    TControl* owner = control;
    while (owner && !(owner->PopupMenu() && owner->PopupMenu()->AutoPopup()))
        owner = owner->Parent();
    if (!owner)
        return;
    TPopupMenu* popup = owner->PopupMenu();
    // The right click's context menu request reached the menu only when it noted this point.
    if (popup->PopupComponent() != owner || popup->PopupPoint().X != x ||
        popup->PopupPoint().Y != y)
        return;
    FPopup = json{{"control", control->LiveId()},
                  {"x", x},
                  {"y", y},
                  {"items", MenuJson(*popup->Items())["items"]}};
}

void TWebSession::NoteDesignerPopup(TPoint at) {
    TPopupMenu* menu = FSession->Ide().DesignerMenu().Menu();
    auto* control = dynamic_cast<TControl*>(menu->PopupComponent());
    if (!control)
        return;
    FPopup = json{{"control", control->LiveId()},
                  {"x", at.X},
                  {"y", at.Y},
                  {"items", MenuJson(*menu->Items())["items"]}};
}

void TWebSession::ReplyPending() {
    std::vector<TJobPtr> pending = std::exchange(FPending, {});
    if (pending.empty())
        return;
    UpdateState();
    // Each request gets what changed since the state its page has.
    for (const TJobPtr& job : pending)
        job->Reply.set_value(EncodeState(job->Request.Body));
}

TWebReply TWebSession::StateReply(const json& body) {
    UpdateState();
    return EncodeState(body);
}

void TWebSession::UpdateState() {
    host::TIde* ide = FSession->RunningIde();
    TStateSources sources{ide, &FSession->FormStore(), &FFolder};
    json state = json::object();
    if (FBox) {
        json buttons = json::array();
        for (const TMessageBoxButton& b : FBox->Buttons)
            buttons.push_back({{"id", b.Id}, {"caption", b.Caption}});
        state["messageBox"] = {{"caption", FBox->Caption},
                               {"text", FBox->Text},
                               {"buttons", std::move(buttons)},
                               {"default", FBox->DefaultId},
                               {"cancel", FBox->CancelId}};
    } else {
        state["messageBox"] = nullptr;
    }
    state["popup"] = FPopup ? *FPopup : json();
    // Addresses the add-in handed to the user's opener, and the IDE's notes, as the
    // session's log saw them.
    for (const std::string& entry : FSession->Log().Take()) {
        json parsed = json::parse(entry, nullptr, false);
        if (parsed.is_object() &&
            (parsed.value("kind", "") == "open" || parsed.value("kind", "") == "note"))
            FNotices.push_back(std::move(parsed));
    }
    state["notices"] = std::exchange(FNotices, {});
    state["modalLevel"] = ApplicationInstance()->ModalLevel();
    state["dropPreview"] = DropPreviewState();
    FState.SetRemakeAll(!FKeepWindows);
    FState.Update(sources, state);
}

TWebReply TWebSession::EncodeState(const json& body) {
    json reply = FState.Reply(body);
    return TWebReply{
        200, "application/json", reply.dump(-1, ' ', false, json::error_handler_t::replace), {}};
}

TWebReply TWebSession::Download(const json& body) {
    const std::string name = TextOf(body, "form");
    const std::string format = body.value("format", "dfm");
    host::TModule* module = FSession->ModuleOfForm(name);
    TComponent* root = module ? module->Root() : nullptr;
    if (!root)
        return TWebReply::Error(404, "no designed form or data module named '" + name + "'");
    if (format == "svg") {
        TRenderOptions options;
        options.IconPlace = IconPlaces(&FSession->FormStore());
        return TWebReply{200, "image/svg+xml", RenderRootSvg(*root, options),
                         root->Name() + ".svg"};
    }
    if (format == "pas")
        return TWebReply{200, "text/plain; charset=utf-8", module->Source(),
                         module->FileName().filename().string()};
    if (format != "dfm")
        return TWebReply::Error(400, "a form downloads as dfm, pas (its unit as it is now) or svg");
    const std::optional<fs::path> file = FSession->FormStore().FormFileFor(module->FileName());
    const std::string fileName =
        file ? file->filename().string() : module->FileName().stem().string() + ".dfm";
    return TWebReply{200, "text/plain; charset=utf-8", FSession->FormFileText(*root), fileName};
}

TWebReply TWebSession::ProjectFile(const json& body) {
    const std::optional<fs::path> file = FFolder.Resolve(TextOf(body, "path"));
    if (!file)
        return TWebReply::Error(403, "files outside the workspace cannot be named");
    if (!fs::is_regular_file(*file))
        return TWebReply::Error(404, "no such file in the project's folder");
    return TWebReply{200, ContentTypeOf(*file), ReadWhole(*file), file->filename().string()};
}

std::vector<fs::path> TWebSession::WriteRecoveryFiles() {
    return FSession->WriteRecoveryFiles();
}

void TWebSession::OpenOther(const json& body) {
    const std::optional<fs::path> target = FFolder.Resolve(TextOf(body, "path"));
    if (!target)
        throw EWebRequestError("projects outside the workspace cannot be opened");
    if (!fs::exists(*target))
        throw EWebRequestError("no such project in the project's folder");
    if (FBox || ApplicationInstance()->ModalLevel() > 0)
        throw ECommandError("a project cannot be opened while a dialog is open");
    FSession->OpenProject(*target);
    UserInput::Perform("offer the kept changes", [this] { FSession->OfferRecoveredChanges(); });
}

void TWebSession::ReportError(const TErrorReport& report) {
    // A dialog left open when the server stops is simply cancelled.
    if (report.ClassName == "EInputExhausted")
        return;
    json notice = {{"kind", report.ClassName == "EInputError" ? "refused" : "error"},
                   {"class", report.ClassName},
                   {"message", report.Message}};
    if (!report.Sender.empty())
        notice["sender"] = report.Sender;
    FNotices.push_back(std::move(notice));
}

int TWebSession::AnswerMessage(const TMessageBoxRequest& request) {
    FBox = &request;
    struct TClear {
        const TMessageBoxRequest*& Box;
        ~TClear() { Box = nullptr; }
    } clear{FBox};
    // The requests that raised the box see it.
    ReplyPending();
    while (TJobPtr job = WaitJob()) {
        const TWebRequest& r = job->Request;
        if (r.Kind != "input") {
            Dispatch(std::move(job));
            continue;
        }
        if (r.Body.value("op", "") != "answer") {
            FNotices.push_back(
                {{"kind", "refused"},
                 {"class", "EInputError"},
                 {"message", "the message box \"" + request.Caption + "\" waits for an answer"}});
            job->Reply.set_value(StateReply(r.Body));
            continue;
        }
        const int id = r.Body.value("id", -1);
        const bool offered = std::any_of(request.Buttons.begin(), request.Buttons.end(),
                                         [id](const TMessageBoxButton& b) { return b.Id == id; });
        if (!offered) {
            job->Reply.set_value(TWebReply::Error(400, "the message box has no such button"));
            continue;
        }
        FPending.push_back(std::move(job));
        // The rest of the handler that showed the box runs now; the step queued behind its
        // gesture answers this request, or this one does when nothing was queued.
        UserInput::Perform("answer the page", [this] { ReplyPending(); });
        return id;
    }
    return request.CancelId;
}

} // namespace app::web
