/*
 * Gives the main window a single interface to every secondary window, so its code can ask for a
 * scan, a progress bar or a message without knowing the window classes. The accessors return the
 * windows themselves for callers that need more than the interface offers. Behind both are plain
 * pointers filled once in the constructor, plus a table of preset names that the store and recall
 * lists share.
 */
#pragma once

#include <Qt>

#include <array>

#include "dialogs/DocumentWindows.h"
#include "links/PresetNameTable.h"
#include "mainwindow/SecondaryWindows.h"

namespace qv8 {

class TfmAbout;
class TfmComp;
class TfmExit;
class TfmFactory;
class TfmGate;
class TfmMemo;
class TfmPeqRst;
class TfmHidData;
class TfmIpAddress;
class TfmInformation;
class TfmLockPassWord;
class TfmLockSetup;
class TfmMain;
class TfmNetwork;
class TfmPresetList;
class TfmProcess;
class TfmStoreName;
class TfmTest;

// The editor's secondary windows, made hidden at start-up and kept for the
// run, as the main window reaches them. The windows are children of the main
// window, so they go with it.
class EditorWindows : public SecondaryWindows {
public:
    // Expects a main window whose actions and buttons already exist, since they are looked up by
    // name and used at once.
    explicit EditorWindows(TfmMain& main);
    ~EditorWindows() override;
    // Not copyable: a copy would share the same windows, and destroying either one would withdraw
    // the registration with the main window from the other.
    EditorWindows(const EditorWindows&) = delete;
    EditorWindows& operator=(const EditorWindows&) = delete;

    TfmNetwork& Scan() { return *FScan; }
    TfmProcess& Process() { return *FProcess; }
    TfmInformation& Information() { return *FInformation; }
    TfmLockPassWord& Unlock() { return *FUnlock; }
    TfmLockSetup& LockSetup() { return *FLockSetup; }
    TfmHidData& Traffic() { return *FTraffic; }
    TfmPresetList& StoreList() { return *FStoreList; }
    TfmPresetList& RecallList() { return *FRecallList; }
    TfmStoreName& NameWindow() { return *FStoreName; }
    // Read-only on purpose of order: names change through SetRecallName and SetStoreName, which
    // also reload the list that displays them.
    const PresetNameTable& Names() const { return FNames; }
    TfmExit& Exit() { return *FExit; }
    TfmFactory& Factory() { return *FFactory; }
    TfmPeqRst& PeqReset() { return *FPeqReset; }
    TfmMemo& Memo() { return *FMemo; }
    TfmIpAddress& ConnectAddress() { return *FConnectAddress; }
    TfmIpAddress& ChangeAddress() { return *FChangeAddress; }
    TfmAbout& About() { return *FAbout; }
    TfmTest& TestSignal() { return *FTest; }
    TfmDocument& Document(DocumentKind kind, bool english);
    // The help and working-status menus' reference window: the English
    // edition when the language is exactly English, else the Chinese one.
    void ShowDocument(DocumentKind kind);
    TfmGate& Gate() { return *FGate; }
    TfmComp& Comp() { return *FComp; }

    void StartConnect() override;
    bool IsScanWindowVisible() const override;
    void ShowScanWindow() override;
    void HideScanWindow() override;
    void SetScanFound(bool found) override;
    void ScanLinkFailed() override;
    void ShowUnlockWindow() override;
    void SetUnlockResult(std::uint8_t result) override;
    bool IsTrafficMonitorVisible() const override;
    void AddTrafficLine(const QString& line) override;
    void ShowProgress(const QString& status, int position, int maximum, bool modal) override;
    void SetProgressPosition(int position) override;
    void FinishProgress() override;
    void CloseProgress() override;
    void HideProgress() override;
    void KeepProgressWindowEnabled() override;
    // Does not block the main window, unlike the same question asked from the Exit action.
    void ShowExitWindow() override;
    void ShowFactoryWindow() override;
    void ShowPeqResetWindow(int channel) override;
    void ShowInformation(const QString& message) override;
    // Returns at once; onClosed runs later, when the user closes the message.
    void ShowInformationThen(const QString& message, std::function<void()> onClosed) override;
    void SetRecallName(int row, const QString& name) override;
    void SetStoreName(int row, const QString& name) override;

private:
    // The exit question, modal from File > Exit.
    void AskExit(Qt::WindowModality modality);

    // Used again in the destructor, so the main window must still be alive when this object is
    // destroyed.
    TfmMain& FMain;
    // This pointer and the other window pointers do not own their windows; the Qt parent deletes
    // them. None is reassigned after construction, so the methods use them without null checks.
    TfmNetwork* FScan;
    TfmProcess* FProcess;
    TfmInformation* FInformation;
    TfmLockPassWord* FUnlock;
    TfmLockSetup* FLockSetup;
    TfmHidData* FTraffic;
    // Has to stay declared above the preset windows: their constructors take it, and members are
    // built in declaration order.
    PresetNameTable FNames;
    TfmStoreName* FStoreName;
    TfmPresetList* FStoreList;
    TfmPresetList* FRecallList;
    TfmExit* FExit;
    TfmFactory* FFactory;
    TfmAbout* FAbout;
    TfmPeqRst* FPeqReset;
    TfmMemo* FMemo;
    TfmIpAddress* FConnectAddress;
    TfmIpAddress* FChangeAddress;
    TfmTest* FTest;
    // By kind, the Chinese edition first.
    std::array<std::array<TfmDocument*, 2>, 3> FDocuments{};
    TfmGate* FGate;
    TfmComp* FComp;
};

}  // namespace qv8
