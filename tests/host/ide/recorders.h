/*
 * Two notifier subclasses append the callbacks they record to vectors that a test reads
 * afterwards. The tools notifier holds its own records, while the module notifier writes through
 * pointers to vectors its creator supplies, so that record is still readable once the notifier
 * itself has been freed.
 */
#pragma once
// Notifiers that record what the IDE tells them, for the host's tests.

#include "toolsapi/experts.h"
#include "toolsapi/modules.h"

#include <functional>
#include <string>
#include <vector>

namespace hosttest {

class TRecordingToolsNotifier : public TIAddInNotifier {
public:
    struct TEvent {
        TFileNotification Code;
        std::string FileName;
        bool operator==(const TEvent&) const = default;
    };
    std::vector<TEvent> Events;
    // Codes on which the notifier cancels.
    std::vector<TFileNotification> CancelOn;

    void FileNotification(TFileNotification NotifyCode, const std::string& FileName,
                          bool& Cancel) override {
        // Recorded before CancelOn is consulted, so a notification that gets cancelled is in
        // Events too. Cancel is only set to true here; a true that came in stays.
        Events.push_back({NotifyCode, FileName});
        for (TFileNotification c : CancelOn)
            if (c == NotifyCode)
                Cancel = true;
    }
    void EventNotification(TEventNotification, bool&) override {}
    std::vector<TFileNotification> Codes() const {
        std::vector<TFileNotification> codes;
        for (const TEvent& e : Events)
            codes.push_back(e.Code);
        return codes;
    }
};

class TRecordingModuleNotifier : public TIModuleNotifier {
public:
    // Neither vector is owned, and both are used without a null check, so they must outlive the
    // notifier.
    std::vector<TNotifyCode>* Codes;
    std::vector<std::string>* Renames;
    // Runs on module deleted, as an add-in's notifier would free itself there.
    std::function<void(TRecordingModuleNotifier*)> OnDeleted;

    TRecordingModuleNotifier(std::vector<TNotifyCode>* codes, std::vector<std::string>* renames)
        : Codes(codes), Renames(renames) {}
    void Notify(TNotifyCode NotifyCode) override {
        Codes->push_back(NotifyCode);
        // The code is already recorded, as OnDeleted may free this object; nothing after the call
        // touches a member.
        if (NotifyCode == ncModuleDeleted && OnDeleted)
            OnDeleted(this);
    }
    void ComponentRenamed(TComponent*, const std::string& OldName,
                          const std::string& NewName) override {
        Renames->push_back(OldName + ">" + NewName);
    }
};

} // namespace hosttest
