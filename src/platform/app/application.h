#pragma once
// TApplication: the global Application. It owns the main thread's message loop: posted
// messages go first, then queued user input, in the order each was posted.
//
// Input source: when a loop that must wait for input (Run, and the nested loop of ShowModal)
// finds the queue empty, it calls InputSource, which may post more input (a script's next
// step, a line typed at the command line; it may block while it waits for one) and returns
// true while more input can come, false once none will. Without an input source, or when it
// returns false, the input is exhausted: Run returns, and a modal loop cancels its form
// (ModalResult mrCancel, closing it even if OnCloseQuery refuses) and reports a diagnostic
// ("EInputExhausted") to the error presenter, so that a session never hangs.
//
// Exceptions that escape an event handler run by a message or by queued input reach
// HandleException, which hands them to the error presenter (EAbort is silent).

#include "platform/app/presenters.h"
#include "platform/classes/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/windows/messages.h"
#include "platform/windows/wintypes.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class TCustomForm;
struct TQueuedMessage;

// Raised (and reported) for input that cannot be carried out: a control that is gone or
// cannot take input, an item that does not exist.
ZV_DECLARE_EXCEPTION(EInputError, Exception);

using TInputSource = std::function<bool()>;
using TMessageEvent = std::function<void(TMessage& Message, bool& Handled)>;

class TApplication : public TComponent {
    ZV_CLASS(TApplication, TComponent)

    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // The application's own hidden top-level window.
    HWND Handle() const { return FHandle; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    // The first form created through CreateForm.
    TCustomForm* MainForm() const { return FMainForm; }

    // Creates a form (or data module) owned by the application, runs its OnCreate and stores
    // it in Reference. The first form made so becomes the main form.
    template <class T> void CreateForm(T*& Reference) {
        T* made = new T(this);
        Reference = made;
        if constexpr (std::is_base_of_v<TCustomForm, T>)
            if (!FMainForm)
                FMainForm = made;
        made->AfterConstruction();
    }

    // Handles every queued message and input, including what they post, then returns.
    void ProcessMessages();
    // Handles one queued entry; when none is queued asks the input source for more. False
    // when there was nothing to do and no more input can come.
    bool HandleMessage();
    // Loops until Terminate or until the input is exhausted.
    void Run();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    // Clears Terminated and any queued entries: a fresh session.
    void Reset();

    // Call inside a catch block: reports the exception being handled to the error presenter.
    void HandleException(TObject* Sender);
    void ShowException(const std::string& ClassName, const std::string& Message,
                       const std::string& Sender = "");

    // A message box through the message presenter; returns the Id of the answer.
    int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags = MB_OK);
    // Shows a prepared box: through the presenter, else on the standard error stream, answered
    // with its default button.
    int PresentMessage(const TMessageBoxRequest& Request);

    // Nested modal loops running now.
    int ModalLevel() const { return FModalLevel; }
    // While a modal form or a message box is up, the stay-on-top windows step down to the top
    // of the normal band, so that the dialog opens above them; RestoreTopMosts puts them back
    // into the upper band in their order. Calls nest: only the outermost pair acts.
    void NormalizeTopMosts();
    void RestoreTopMosts();
    // The loop of ShowModal: runs until Form's ModalResult is set (or the input is exhausted).
    void RunModalLoop(TCustomForm* Form);

    TErrorPresenter ErrorPresenter;
    TMessagePresenter MessagePresenter;
    TInputSource InputSource;
    // Runs each time a modal loop is entered, before it takes any input: a test or script can
    // act inside the dialog from here.
    std::function<void(TCustomForm* Form)> OnModalLoopEntered;
    // Sees every posted message before it is delivered.
    TMessageEvent OnMessage;
    // Runs before (true) and after (false) each queued message or input is handled, those of
    // nested loops inside it included: the IDE makes what one user action changes one step.
    std::function<void(bool Begin)> OnDispatch;

private:
    friend class TCustomForm;
    void FormDestroyed(TCustomForm* Form);
    bool DispatchOne(TQueuedMessage& Entry);
    bool WaitForInput();

    HWND FHandle = 0;
    std::string FTitle;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    int FModalLevel = 0;
    int FTopMostLevel = 0;
    // Bottom first, as they were stacked when they stepped down.
    std::vector<HWND> FTopMostList;
};

// Exists from before main to after it; forms it owns are freed at exit.
extern TApplication* Application;
TApplication* ApplicationInstance();
