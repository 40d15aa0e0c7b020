#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../support/ConnectTestSupport.h"
#include "EndToEndSupport.h"
#include "LinkLogicSupport.h"
#include "links/DeviceIdentity.h"
#include "links/LinkConnector.h"
#include "links/ScanTryPlan.h"
#include "protocol/Commands.h"

namespace qv8::test {

// The main window's link side without its windows: the send path with its
// transports, the link logic wired to them, the connector of the tries and
// the scan window's search. The window timers are the test's own calls: the
// polling after the read (15, then 18) is sent at once.
class EditorLink : public CommandSink {
    LinkRig& FRig;

public:
    EditorLink(LinkRig& rig, const SerialPortLister& ports)
        : FRig(rig), connector(*rig.path, rig.owner, rig.gui, rig.timers, ports) {
        rig.owner.onFrame = [this](const Bytes& frame) { logic.dispatcher.OnFrame(frame); };
        host.activeTransport = [this] { return LinkConnector::Active(*FRig.path); };
        host.linkTimeout = [this](int ms) { FRig.path->SetLinkTimeout(ms); };
        host.linkResends = [this](int n) { FRig.path->SetLinkResends(n); };
        host.linkFlag = [this](std::uint8_t hold) { FRig.path->SetLinkFlag(hold); };
        host.unlockResult = [this](std::uint8_t result) { unlock.SetResult(result); };
        host.parametersRead = [this] {
            SendCommand(CM_MCS_CMD(DeviceId(), Code::Polling), kNoMerge, kFramed);
            SendCommand(CM_MCS_CMD(DeviceId(), Code::KeepAlive), kMayMerge, kFramed);
            ready = true;
        };
    }

    // No transport outlives the logic its frames are handed to.
    ~EditorLink() override {
        FRig.gui.Run([&] { connector.DropAll(); });
        FRig.owner.onFrame = nullptr;
    }
    EditorLink(const EditorLink&) = delete;
    EditorLink& operator=(const EditorLink&) = delete;

    bool NoSend() const override { return false; }
    std::uint8_t DeviceId() const override { return logic.connect.DeviceId(); }
    void SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        FRig.path->SendCommand(cmd, noMerge, framed);
    }
    void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        SendCommand(cmd, noMerge, framed);
    }

    // The scan window's start, then the first try. The window's labels are
    // kept as the tries go.
    void StartSearch(bool usbHeld, LanAddress lanAddress, const SerialPortLister& ports) {
        FRig.gui.Run([&] {
            logic.connect.StartSearch();
            if (search.Start(ScanTryPlan(usbHeld, lanAddress, ports.ListPorts()))) StartTry();
        });
    }

    // The transport's errors as the main window takes them: no answer while
    // scanning ends the try and the next one starts.
    void HandleErrors() {
        FRig.gui.Run([&] {
            const auto errors = FRig.owner.Errors();
            for (; FErrorsHandled < errors.size(); ++FErrorsHandled) {
                const LinkLossResponse response = logic.connect.OnLinkError(errors[FErrorsHandled].code);
                if (response.endTry) EndTry();
            }
        });
    }

    // Drives the search until the parameters are read; false on time-out or
    // when the tries run out.
    bool AwaitReady() {
        return WaitUntil([&] {
            HandleErrors();
            return ready.load() || exhausted.load();
        }) && ready.load();
    }

    void Disconnect() {
        FRig.gui.Run([&] {
            connector.DropAll();
            logic.connect.OnDisconnected();
        });
    }

    RecordingLinkHost host;
    LinkLogic logic{*this, host};
    LinkConnector connector;
    ScanSearch search;
    UnlockVerdictWait unlock;
    std::vector<std::string> labels;
    std::atomic<bool> ready{false};
    std::atomic<bool> exhausted{false};

private:
    void StartTry() {
        const ScanTry& attempt = search.Current();
        labels.push_back(attempt.Counter());
        logic.connect.BeginTry(attempt.kind);
        if (connector.Open(attempt, DeviceId())) {
            logic.connect.TryOpened(attempt.kind);
        } else {
            EndTry();
        }
    }
    void EndTry() {
        search.SetFound(false);
        connector.DropAll();
        if (search.EndTry() == ScanSearch::Outcome::NextTry) {
            StartTry();
        } else {
            exhausted = true;
        }
    }

    std::size_t FErrorsHandled = 0;
};

}  // namespace qv8::test
