#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "../mainwindow/EventLoopWait.h"
#include "../mainwindow/WaitGivenUpCheck.h"
#include "../support/BlockFields.h"
#include "../support/ConnectTestSupport.h"
#include "../support/RecordingSink.h"
#include "../support/SimulatorOnPort.h"
#include "MainWindowInput.h"
#include "ScriptedFileDialogs.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/MessageWindows.h"
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "links/LComm.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Commands.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetFiles.h"
#include "protocol/PresetSequencer.h"
#include "protocol/Scales.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {
namespace {

using namespace std::chrono_literals;
using test::RunLoopFor;
using test::RunLoopUntil;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A command as it goes over the wire to the device.
Bytes Frame(const test::SentCommand& sent) {
    Bytes frame{0x10, 0x02, 0x00, sent.address, static_cast<std::uint8_t>(sent.payload.size() + 1), sent.code};
    frame.insert(frame.end(), sent.payload.begin(), sent.payload.end());
    frame.insert(frame.end(), {0x10, 0x03});
    frame.push_back(FrameCheck(frame.data(), frame.size()));
    return frame;
}

// The whole editor linked to the simulator over a pseudo-terminal, its file
// dialogs answered by the test.
class EditorFiles : public ::testing::Test {
protected:
    void SetUp() override { main.SetFileDialogRunner(&dialogs); }

    void Connect() { ASSERT_TRUE(simulator.Connect()); }
    // Stops the meter poll and waits until the connect has settled (the scan
    // and progress windows closed, the polling after the read sent) and the
    // link is idle, so that what the device receives next, and every meter
    // reply the editor gets, is only what the test makes the editor send.
    // The reply time-out is made far longer than any test: on a loaded
    // machine a reply can take over the second the link waits, and the
    // resent frame would reach the device twice.
    void Quieten() {
        main.StopMeterTimers();
        ASSERT_TRUE(RunLoopUntil([&] {
            return LinkIdle() && !windows.Scan().isVisible() && !windows.Process().isVisible() &&
                   !main.ControlAs<TTimer>(QStringLiteral("tmPolling"))->Enabled();
        }));
        main.SetLinkTimeout(600000);
        device.ClearLog();
    }
    // No frame waits for its reply and none is queued.
    bool LinkIdle() {
        const LCommProc* link = main.SendPath().CommProc();
        return link != nullptr && !link->Busy() && link->QueuedFrames() == 0;
    }
    // The frames the device received, without the meter poll and keep-alive.
    std::vector<Bytes> ReceivedFrames() const {
        std::vector<Bytes> frames;
        for (const auto& entry : device.ReceivedFrames()) {
            const std::uint8_t code = entry.frame.command;
            if (code == Code::Meters || code == Code::Polling || code == Code::KeepAlive) continue;
            frames.push_back(entry.bytes);
        }
        return frames;
    }
    // From the first frame of the command on, the device received only
    // copies of it besides meter polls and keep-alives: nothing that was
    // queued behind it went out.
    ::testing::AssertionResult FileStoppedAt(std::uint8_t code) const {
        const auto& frames = device.ReceivedFrames();
        auto at = std::find_if(frames.begin(), frames.end(), [&](const auto& entry) { return entry.frame.command == code; });
        if (at == frames.end()) {
            return ::testing::AssertionFailure() << "command " << static_cast<int>(code) << " never went out";
        }
        for (; at != frames.end(); ++at) {
            const std::uint8_t sent = at->frame.command;
            if (sent == code || sent == Code::Meters || sent == Code::Polling || sent == Code::KeepAlive) continue;
            return ::testing::AssertionFailure() << "command " << static_cast<int>(sent) << " went out after "
                                                 << static_cast<int>(code);
        }
        return ::testing::AssertionSuccess();
    }
    void Choose(const char* item) { main.ControlAs<QAction>(QString::fromLatin1(item))->trigger(); }
    QString PathOf(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    // File > Download of the file: refused with the download error, nothing
    // sent, no progress shown, the link kept.
    void ExpectDownloadRefused(const char* name) {
        dialogs.answers = {PathOf(name)};
        Choose("Download");
        EXPECT_EQ(windows.Information().Message(), main.GetText(QStringLiteral("SID_INFO_ERROR_DOWNLAOD")));
        RunLoopFor(200ms);
        EXPECT_TRUE(ReceivedFrames().empty());
        EXPECT_FALSE(windows.Process().isVisible());
        EXPECT_TRUE(main.IsLinked());
    }
    void WriteFile(const char* name, const Bytes& bytes) {
        std::ofstream out(PathOf(name).toStdString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Stores the current settings of the simulator, with a volume and a name, into slot n.
    void StoreDeviceSlot(int n, std::uint16_t volume, const char* name) {
        std::array<std::uint8_t, 14> bytes{};
        std::copy_n(name, 7, bytes.begin());
        for (const LCmd& cmd : {LCmd(CM_MCS_GAIN(1, 1, volume, 0)), LCmd(CM_MCS_PRESETNAME(1, bytes)),
                                LCmd(CM_MCS_CMD(1, Code::StoreSlot, static_cast<std::uint8_t>(n)))}) {
            device.Receive(cmd.ToBytes(kFramed));
        }
        device.TakeDueWrites();
        device.ClearLog();
    }

    // File > Upload into device.unt: the file written, once the meters run
    // again; empty when none came.
    Bytes UploadUnitFile() {
        dialogs.answers = {PathOf("device")};
        Choose("Upload");
        const std::filesystem::path unitFile = PathOf("device.unt").toStdString();
        if (!RunLoopUntil([&] { return std::filesystem::exists(unitFile); })) return {};
        const Bytes unit = ReadFile(unitFile);
        EXPECT_TRUE(RunLoopUntil([this] { return simulator.Ready(); })) << "the meters run again";
        return unit;
    }
    // File > Download of device.unt; true once the download has ended with
    // the device's restart.
    bool DownloadUnitFile() {
        dialogs.answers = {PathOf("device.unt")};
        Choose("Download");
        EXPECT_FALSE(windows.Information().isVisible()) << windows.Information().Message().toStdString();
        EXPECT_TRUE(windows.Process().isVisible());
        return RunLoopUntil([&] { return !main.IsLinked(); }, 30s);
    }
    // The main window's menu and pages take clicks (a download greys them out).
    bool MainWindowUsable() {
        return main.menuBar()->isEnabled() && main.ControlAs<QWidget>(QStringLiteral("bmbAllMute"))->isEnabled();
    }
    void ForgetDeviceSlots() { device.Receive(LCmd(CM_MCS_CMD(1, Code::FactoryReset)).ToBytes(kFramed)); }
    TTimer* Timer(const char* name) { return main.ControlAs<TTimer>(QString::fromLatin1(name)); }

    // The main window as a user meets it, so that clicks and close requests
    // reach it through the window system.
    void ShowMainWindow() {
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    // The window manager's close request, as the title bar's close button
    // and Alt+F4 send it.
    void RequestClose() {
        QCloseEvent request;
        QCoreApplication::sendEvent(main.windowHandle(), &request);
    }
    ::testing::AssertionResult MainWindowTakesInput() { return test::MainWindowTakesInput(main); }
    // The message on top of the scan window closed, then Demo in the scan window.
    void GoOnInDemo() {
        windows.Information().close();
        auto* demo = windows.Scan().findChild<TPbBmpButton*>(QStringLiteral("btnExit"));
        ASSERT_TRUE(RunLoopUntil([&] { return demo->isEnabled(); }));
        test::ClickInWindow(*demo, demo->rect().center());
        ASSERT_TRUE(RunLoopUntil([&] { return !windows.Scan().isVisible(); }));
    }

    sim::SimDevice device;
    test::ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    TfmMain main;
    test::SimulatorOnPort simulator{device, main};
    EditorWindows windows{main};
};

TEST_F(EditorFiles, WorkingStatusForgetIsSentEachTimeItIsChosen) {
    Connect();
    Quieten();
    Choose("Forget");
    Choose("Forget");
    const Bytes forget{0x10, 0x02, 0x00, 0x01, 0x02, 0x6A, 0x01, 0x10, 0x03, 0x69};
    ASSERT_TRUE(RunLoopUntil([&] { return ReceivedFrames().size() >= 2; }));
    RunLoopFor(100ms);
    EXPECT_EQ(ReceivedFrames(), (std::vector<Bytes>{forget, forget}));
}

TEST_F(EditorFiles, OpeningAPresetFileSendsItsSettingsInOrderAndWaitsForTheNextMeterReply) {
    Connect();
    Quieten();
    // The file: the editor's settings with a few changed.
    LUnitControl source;
    source.SetImage(main.UnitControl().GetImage());
    source.SetGain(1, 64, 0);
    source.SetPeqBand(3, 2, BandSlot{150, 200, 40, 1}, false);
    source.SetEchoGain(33);
    const Bytes file = EncodePresetFile(source);
    WriteFile("club.prs", file);
    // What the editor must send: all-mute, then the whole block as the model
    // sends it from the editor's image as it is now.
    test::RecordingSink expected;
    expected.deviceId = main.DeviceId();
    LUnitControl twin(&expected);
    twin.SetImage(main.UnitControl().GetImage());
    twin.SetMute(MuteSelector::All, 1);
    ASSERT_TRUE(twin.LoadImage(std::span<const std::uint8_t>(file).subspan(kFileMarker.size(), kBlockSize)));
    std::vector<Bytes> frames;
    for (const auto& sent : expected.sent) frames.push_back(Frame(sent));
    ASSERT_GT(frames.size(), 60u);

    dialogs.answers = {PathOf("club.prs")};
    Choose("Open");
    EXPECT_TRUE(windows.Process().isVisible()) << "the progress window waits for the device";
    ASSERT_TRUE(RunLoopUntil([&] { return ReceivedFrames().size() >= frames.size() && LinkIdle(); }));
    EXPECT_EQ(ReceivedFrames(), frames);
    EXPECT_EQ(device.CurrentBlock().Bytes()[87 + 62], 64) << "the device took the music volume";
    EXPECT_EQ(main.UnitControl().GetGain(1), 64);
    EXPECT_TRUE(windows.Process().isVisible());

    main.StartMeterTimers();
    EXPECT_TRUE(RunLoopUntil([&] { return !windows.Process().isVisible(); })) << "the next meter reply closes it";
}

// A device that answers the meter poll only with code 2 after a preset
// file's settings were sent: its progress window does not wait for ever.
// When the step watch runs out the link is dropped and the user told; the
// next connect reads what the device holds.
TEST_F(EditorFiles, APresetFileWhoseSettlingNeverComesEndsAtTheStepWatch) {
    Connect();
    WriteFile("club.prs", EncodePresetFile(main.UnitControl()));
    device.Inject(sim::SimFault::Refuse().ForCommand(Code::Meters).Always());
    main.ControlAs<TTimer>(QStringLiteral("tmStepWatch"))->SetInterval(1500);  // the device answers at once
    dialogs.answers = {PathOf("club.prs")};
    Choose("Open");
    EXPECT_TRUE(windows.Process().isVisible());
    ASSERT_TRUE(test::EndedAsALostLink(main, windows, "SID_INFO_PRESET_FILE_FAILED"));
    TfmInformation& message = windows.Information();

    device.ClearFaults();
    main.ControlAs<TTimer>(QStringLiteral("tmStepWatch"))->SetInterval(PresetSequencer::kStepTimeoutMs);
    message.close();
    Connect();
    EXPECT_FALSE(windows.Process().isVisible());
}

// A device that falls silent at any of a preset file's frames: at the
// all-mute that opens it, at its name, at a setting, or once every frame
// was taken, its next meter reply (the settling) never coming. The link's own
// resends end it long before the step watch, and the lost link names the
// preset file on top of the scan window, as the watch's end would; the
// message holds wherever the file stopped. A file cut off before its last
// frames, which lift the all-mute, leaves the device muted, and the next
// connect shows it so.
TEST_F(EditorFiles, APresetFileWhoseDeviceFallsSilentAtAnyOfItsFramesIsNamedWhenTheLinkIsLost) {
    struct Case {
        const char* name;
        std::uint8_t silentAt;
        bool leftMuted;
    };
    const Case cases[] = {
        {"the all-mute", Code::Mute, true},
        {"the name", Code::PresetName, true},
        {"an equaliser band", Code::Peq, true},
        {"the settling", Code::Meters, false},
    };
    WriteFile("club.prs", EncodePresetFile(main.UnitControl()));
    const auto* allMute = main.ControlAs<TPbBmpButton>(QStringLiteral("bmbAllMute"));
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quieten();
        main.SetLinkTimeout(200);  // the link's resends run out within a second
        device.Inject(sim::SimFault::Drop().ForCommand(c.silentAt).Always());
        dialogs.answers = {PathOf("club.prs")};
        Choose("Open");
        ASSERT_TRUE(windows.Process().isVisible());
        main.StartMeterTimers();
        ASSERT_TRUE(test::EndedAsALostLink(main, windows, "SID_INFO_PRESET_FILE_FAILED"));
        EXPECT_FALSE(main.ControlAs<TTimer>(QStringLiteral("tmStepWatch"))->Enabled()) << "nothing waits any more";
        EXPECT_TRUE(FileStoppedAt(c.silentAt));
        device.ClearFaults();
        windows.Information().close();
        Connect();
        EXPECT_FALSE(windows.Information().isVisible());
        EXPECT_EQ(allMute->Down(), c.leftMuted);
    }
}

// A device that falls silent at the first step of an operation: the
// watchdog drops the link, and the message on top of the scan window names
// the operation, the factory reset too, which shows no progress window of
// its own. The next connect reads the device.
TEST_F(EditorFiles, AnOperationCutOffByASilentDeviceIsNamedOnTopOfTheScanWindow) {
    struct Case {
        const char* name;
        std::uint8_t silentAt;
        std::function<void()> start;
        const char* messageKey;
    };
    StoreDeviceSlot(2, 40, "SECOND ");
    const Case cases[] = {
        {"upload", Code::ReadEeprom, [&] { main.UploadUnit(); }, "SID_INFO_UPLOAD_FAILED"},
        {"recall", Code::RecallSlot, [&] { main.Presets().RecallPreset(2); }, "SID_INFO_RECALL_FAILED"},
        // Last: the device carries out the reset it does not answer.
        {"factory reset", Code::FactoryReset, [&] { main.FactoryReset(); }, "SID_INFO_RESET_FAILED"},
    };
    TTimer* checkLink = main.ControlAs<TTimer>(QStringLiteral("tmCheckLink"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect();
        device.Inject(sim::SimFault::Drop().ForCommand(c.silentAt).Always());
        c.start();
        checkLink->SetInterval(40);  // the meters are off: only the silence counts
        ASSERT_TRUE(test::EndedAsALostLink(main, windows, c.messageKey));
        checkLink->SetInterval(1000);
        device.ClearFaults();
        windows.Information().close();
    }
    Connect();
    EXPECT_FALSE(windows.Information().isVisible());
}

// A device that answers each frame of a preset file's filters, equaliser
// bands, gains, mutes and phases late, each well within the link's reply
// time-out, and so takes longer over the whole file than the step watch
// allows one answer: every answer starts the watch again, so the settling
// ends with the next meter reply, with no message, the link kept and the
// meters polled again.
TEST_F(EditorFiles, APresetFileAnsweredSlowlyFrameByFrameSettlesPastTheBound) {
    constexpr auto kLate = 80ms;
    constexpr int kBoundMs = 1500;
    Connect();
    WriteFile("club.prs", EncodePresetFile(main.UnitControl()));
    for (const std::uint8_t code : {Code::HighPass, Code::Peq, Code::Gain, Code::Mute, Code::Polarity}) {
        device.Inject(sim::SimFault::Delay(kLate).ForCommand(code).Always());
    }
    main.SetLinkTimeout(600000);  // no resend, however loaded the machine
    main.ControlAs<TTimer>(QStringLiteral("tmStepWatch"))->SetInterval(kBoundMs);
    device.ClearLog();
    dialogs.answers = {PathOf("club.prs")};
    Choose("Open");
    ASSERT_TRUE(windows.Process().isVisible());
    ASSERT_TRUE(RunLoopUntil([&] { return !windows.Process().isVisible() || !main.IsLinked(); }, 30s));

    EXPECT_TRUE(main.IsLinked());
    EXPECT_FALSE(windows.Information().isVisible()) << windows.Information().Message().toStdString();
    const auto& received = device.ReceivedFrames();
    const auto late = std::count_if(received.begin(), received.end(), [](const auto& entry) {
        return entry.frame.command >= Code::HighPass && entry.frame.command <= Code::Polarity;
    });
    ASSERT_GT(late * kLate.count(), 2 * kBoundMs) << "the file took the device past the bound";
    const std::size_t settledAt = device.ReceivedFrames().size();
    EXPECT_TRUE(RunLoopUntil([&] {
        const auto& frames = device.ReceivedFrames();
        return std::any_of(frames.begin() + static_cast<std::ptrdiff_t>(settledAt), frames.end(),
                           [](const auto& entry) { return entry.frame.command == Code::Meters; });
    })) << "the meters are polled again";
}

TEST_F(EditorFiles, APresetFileWithAValueOutOfRangeOrNotARegularFileIsRefusedAndNothingIsSent) {
    Connect();
    Quieten();
    LUnitControl source;
    source.SetImage(main.UnitControl().GetImage());
    Bytes file = EncodePresetFile(source);
    // The first equaliser band of the microphone: a gain index of 65535.
    file[kFileMarker.size() + 7] = 0xFF;
    file[kFileMarker.size() + 8] = 0xFF;
    WriteFile("hostile.prs", file);
    ASSERT_EQ(::mkfifo(PathOf("fifo.prs").toLocal8Bit().constData(), 0600), 0);
    const Image before = main.UnitControl().GetImage();

    dialogs.answers = {PathOf("hostile.prs")};
    Choose("Open");
    EXPECT_EQ(windows.Information().Message(), main.GetText(QStringLiteral("SID_INFO_ERROR_FILE")));
    dialogs.answers = {PathOf("fifo.prs")};
    Choose("Open");  // returns at once: a FIFO without a writer is not waited on
    EXPECT_TRUE(windows.Information().Message().startsWith(QStringLiteral("READ ERROR: ")));
    RunLoopFor(200ms);
    EXPECT_TRUE(ReceivedFrames().empty());
    EXPECT_EQ(main.UnitControl().GetImage(), before);
    EXPECT_FALSE(windows.Process().isVisible());
}

TEST_F(EditorFiles, UploadWritesTheUsedSlotsAndADownloadOfTheFileRestoresThem) {
    StoreDeviceSlot(3, 37, "ABC    ");
    StoreDeviceSlot(7, 81, "XYZ    ");
    const sim::SlotData slot3 = device.Slot(3);
    const sim::SlotData slot7 = device.Slot(7);
    Connect();

    const Bytes unit = UploadUnitFile();
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("sdSaveUnit")});
    ASSERT_EQ(unit.size(), kUnitFileSize);
    auto record = [&](int slot) { return unit.begin() + 38 + 424 * (slot - 1); };
    for (int slot : {3, 7}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(*record(slot), slot);
        const sim::SlotData& data = slot == 3 ? slot3 : slot7;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), record(slot) + 1));
    }
    EXPECT_TRUE(std::all_of(record(1), record(1) + 422, [](std::uint8_t b) { return b == kUnusedRecordByte; }));

    // The device forgets everything; the download puts the slots back.
    ForgetDeviceSlots();
    ASSERT_NE(device.Slot(3), slot3);
    ASSERT_TRUE(DownloadUnitFile()) << "a download ends with the device's restart";
    EXPECT_EQ(device.Slot(3), slot3);
    EXPECT_EQ(device.Slot(7), slot7);
    EXPECT_FALSE(windows.Process().isVisible());
    EXPECT_TRUE(MainWindowUsable());
}

// The main window is greyed out for the whole download, but not the progress
// window over it: its bar and its text stay readable from the first page to
// the last.
TEST_F(EditorFiles, ADownloadGreysOutTheMainWindowButNotItsProgressWindow) {
    StoreDeviceSlot(3, 37, "ABC    ");
    Connect();
    ASSERT_FALSE(UploadUnitFile().empty());
    TfmProcess& progress = windows.Process();
    auto expectReadable = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(MainWindowUsable());
        EXPECT_TRUE(progress.isVisible());
        EXPECT_TRUE(progress.isEnabled());
        for (const QWidget* part : progress.findChildren<QWidget*>())
            EXPECT_TRUE(part->isEnabled()) << part->objectName().toStdString();
    };

    dialogs.answers = {PathOf("device.unt")};
    Choose("Download");
    ASSERT_EQ(progress.StatusText(), main.GetText(QStringLiteral("SID_DOWNLOAD_PRESET")));
    expectReadable("as the download starts");
    ASSERT_TRUE(RunLoopUntil([&] { return progress.Position() >= 3; }));
    expectReadable("midway");
    ASSERT_TRUE(RunLoopUntil([&] { return !main.IsLinked(); }, 30s)) << "a download ends with the device's restart";
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(MainWindowUsable());
}

// Every way a download ends gives the whole main window back: its menu and
// pages take clicks in Demo, once the message and the scan window are left,
// and again after the next connect. The download finishes, or the device
// hangs up under it, falls silent in it (the link check gives it up),
// answers its pages with code 2 (the step watch gives it up) or names
// another page on every try (refused).
TEST_F(EditorFiles, EveryWayADownloadEndsLeavesTheMainWindowTakingInputInDemoAndAfterAReconnect) {
    struct Ending {
        const char* name;
        std::function<void()> play;
        bool lostLink;
    };
    TTimer* checkLink = Timer("tmCheckLink");
    TTimer* stepWatch = Timer("tmStepWatch");
    const Ending endings[] = {
        {"finished", [] {}, false},
        {"hung up", [&] { device.Inject(sim::SimFault::HangUp().ForCommand(Code::Download)); }, true},
        {"silent",
         [&] {
             device.Inject(sim::SimFault::Drop().ForCommand(Code::Download).Always());
             checkLink->SetInterval(40);  // the meters are off: only the silence counts
         },
         true},
        {"answered with code 2",
         [&] {
             device.Inject(sim::SimFault::Refuse().ForCommand(Code::Download).Always());
             stepWatch->SetInterval(1500);  // the device answers at once
         },
         true},
        {"refused", [&] { device.Inject(sim::SimFault::PageNumber(9).ForCommand(Code::Download).Always()); }, true},
    };
    StoreDeviceSlot(3, 37, "ABC    ");
    ShowMainWindow();
    Connect();
    ASSERT_FALSE(UploadUnitFile().empty());
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        ending.play();
        dialogs.answers = {PathOf("device.unt")};
        Choose("Download");
        ASSERT_TRUE(windows.Process().isVisible());
        EXPECT_FALSE(main.isEnabled()) << "disabled as a whole while the download runs";
        if (ending.lostLink) {
            ASSERT_TRUE(test::EndedAsALostLink(main, windows, "SID_INFO_DOWNLOAD_FAILED"));
            GoOnInDemo();
        } else {
            ASSERT_TRUE(RunLoopUntil([&] { return !main.IsLinked(); }, 30s)) << "the device's restart";
        }
        EXPECT_TRUE(MainWindowTakesInput()) << "in Demo";

        device.ClearFaults();
        checkLink->SetInterval(1000);
        stepWatch->SetInterval(PresetSequencer::kStepTimeoutMs);
        Connect();
        ASSERT_TRUE(RunLoopUntil([&] { return !windows.Scan().isVisible() && !windows.Process().isVisible(); }));
        EXPECT_TRUE(MainWindowTakesInput()) << "after a reconnect";
    }
}

// A close request while a download runs does nothing: the title bar's close
// button and Alt+F4 (the window manager's request), and File > Exit, reach
// a disabled window in vain; no exit question opens, and the download goes
// on to the device's restart. A program ended midway would leave the device
// reset and partly written. Afterwards a close request asks the exit
// question, as ever.
TEST_F(EditorFiles, ACloseRequestDuringADownloadIsRefusedAndTheDownloadFinishes) {
    StoreDeviceSlot(3, 37, "ABC    ");
    StoreDeviceSlot(7, 81, "XYZ    ");
    const sim::SlotData slot3 = device.Slot(3);
    const sim::SlotData slot7 = device.Slot(7);
    ShowMainWindow();
    Connect();
    ASSERT_FALSE(UploadUnitFile().empty());
    ForgetDeviceSlots();
    // Slow pages, so that the download is still under way when the requests come.
    device.Inject(sim::SimFault::Delay(100ms).ForCommand(Code::Download).Always());

    dialogs.answers = {PathOf("device.unt")};
    Choose("Download");
    ASSERT_TRUE(RunLoopUntil([&] { return windows.Process().Position() >= 3; })) << "midway";
    RequestClose();
    EXPECT_FALSE(test::FileMenuOpensOnAClick(main));
    ASSERT_TRUE(windows.Process().isVisible()) << "the requests came during the download";
    EXPECT_FALSE(windows.Exit().isVisible());
    EXPECT_TRUE(main.isVisible());
    ASSERT_TRUE(RunLoopUntil([&] { return !main.IsLinked(); }, 30s)) << "a download ends with the device's restart";
    EXPECT_EQ(device.Slot(3), slot3);
    EXPECT_EQ(device.Slot(7), slot7);
    EXPECT_FALSE(test::FramesOf(device, Code::McuReset).empty());

    RequestClose();
    EXPECT_TRUE(windows.Exit().isVisible());
    EXPECT_TRUE(main.isVisible());
}

// A download the device stops answering once it has carried out its reset
// (the system block refused with code 2, everything else answered): when
// the step watch runs out the link is dropped and the user told, and the
// next connect shows what the device holds now, the factory settings the
// reset brought back, not the settings shown before the download.
TEST_F(EditorFiles, ADownloadRefusedAfterTheDeviceResetDropsTheLinkAndTheNextConnectShowsTheDevice) {
    StoreDeviceSlot(3, 37, "ABC    ");
    device.Receive(LCmd(CM_MCS_GAIN(1, 1, 60, 0)).ToBytes(kFramed));
    device.TakeDueWrites();
    const int factoryVolume = LUnitControl().GetGain(1);
    ASSERT_NE(factoryVolume, 60);
    Connect();
    ASSERT_FALSE(UploadUnitFile().empty());
    ASSERT_EQ(main.UnitControl().GetGain(1), 60);

    device.Inject(sim::SimFault::Refuse().ForCommand(Code::WriteEeprom).Always());
    main.ControlAs<TTimer>(QStringLiteral("tmStepWatch"))->SetInterval(1500);  // the device answers at once
    dialogs.answers = {PathOf("device.unt")};
    Choose("Download");
    ASSERT_TRUE(test::EndedAsALostLink(main, windows, "SID_INFO_DOWNLOAD_FAILED"));
    TfmInformation& message = windows.Information();
    EXPECT_EQ(device.CurrentBlock().Bytes()[87 + 62], factoryVolume) << "the device carried out the reset";
    EXPECT_TRUE(MainWindowUsable());

    device.ClearFaults();
    main.ControlAs<TTimer>(QStringLiteral("tmStepWatch"))->SetInterval(PresetSequencer::kStepTimeoutMs);
    message.close();
    Connect();
    EXPECT_EQ(main.UnitControl().GetGain(1), factoryVolume);
}

// A slot in use holding a compressor the window cannot show: the upload
// writes it held to the ranges while the model keeps the device's values,
// and a download of that file, the user's backup, is taken and restores it
// as the window showed it.
TEST_F(EditorFiles, AnUploadedSlotOutsideItsRangesIsWrittenHeldAndItsFileDownloadsAgain) {
    device.Receive(LCmd(CM_MCS_COMP(1, Channel::Main, 300, 5000, 60000, 60)).ToBytes(kFramed));
    StoreDeviceSlot(3, 37, "ABC    ");
    constexpr std::size_t kRatio = 167 + 36;  // block offset of the main output's ratio; attack and release follow
    ASSERT_EQ(ReadWord(&device.Slot(3)[1 + kRatio]), 300);
    Connect();

    const Bytes unit = UploadUnitFile();
    ASSERT_EQ(unit.size(), kUnitFileSize);
    const std::uint8_t* block = &unit[38 + 424 * 2 + kRecordBlockOffset];
    EXPECT_EQ(ReadWord(block + kRatio), 15);
    EXPECT_EQ(ReadWord(block + kRatio + 2), 199);
    EXPECT_EQ(ReadWord(block + kRatio + 4), 998);
    EXPECT_EQ(ReadWord(block + kRatio + 6), 60) << "a value in range is written as read";
    EXPECT_EQ(ReadWord(&main.UnitControl().GetSlotRecord(3)[kRecordBlockOffset + kRatio]), 300)
        << "the model keeps the device's value";

    ForgetDeviceSlots();
    ASSERT_TRUE(DownloadUnitFile()) << "a download ends with the device's restart";
    EXPECT_EQ(ReadWord(&device.Slot(3)[1 + kRatio]), 15);
    EXPECT_EQ(ReadWord(&device.Slot(3)[1 + kRatio + 4]), 998);
}

// A slot holding a high shelf at Q position 50: within the device's
// tables, only the window keeps a shelf at or below Q 3.00. The upload
// writes the slot byte for byte, its download restores it as it was, and a
// recall shows it held to the window's rule, as every read does.
TEST_F(EditorFiles, ASlotBreakingOnlyAWindowRuleIsUploadedAndDownloadedByteForByteAndShownHeldOnRecall) {
    device.Receive(LCmd(CM_MCS_PEQ(1, Channel::Music, 1, 130, 200, 50, FilterType::HighShelf)).ToBytes(kFramed));
    StoreDeviceSlot(3, 37, "ABC    ");
    const sim::SlotData slot3 = device.Slot(3);
    constexpr std::size_t kQ = 99;  // record byte of the music band 1 Q
    ASSERT_EQ(slot3[kQ - 1], 50);
    Connect();

    const Bytes unit = UploadUnitFile();
    ASSERT_EQ(unit.size(), kUnitFileSize);
    const auto record = unit.begin() + 38 + 424 * 2;
    EXPECT_EQ(record[kQ], 50);
    EXPECT_TRUE(std::equal(slot3.begin(), slot3.end(), record + 1)) << "the slot byte for byte";

    ForgetDeviceSlots();
    ASSERT_TRUE(DownloadUnitFile()) << "a download ends with the device's restart";
    EXPECT_EQ(device.Slot(3), slot3);

    Connect();
    ASSERT_NE(main.UnitControl().GetPeqBand(Channel::Music, 1).type, FilterType::HighShelf) << "the factory band";
    ASSERT_TRUE(main.Presets().RecallPreset(3));
    ASSERT_TRUE(RunLoopUntil([&] { return main.UnitControl().GetPeqBand(Channel::Music, 1).q == kShelfQPositionMax; }))
        << "the recalled slot is shown held";
    EXPECT_EQ(main.UnitControl().GetPeqBand(Channel::Music, 1).type, FilterType::HighShelf);
    EXPECT_EQ(device.Slot(3)[kQ - 1], 50) << "the device keeps its own";
}

TEST_F(EditorFiles, AShortUnitFileIsRefusedAndNothingIsSent) {
    Connect();
    Quieten();
    Bytes shortFile(kFileMarker.begin(), kFileMarker.end());
    shortFile.resize(6789, 0x64);
    WriteFile("short.unt", shortFile);
    ExpectDownloadRefused("short.unt");
}

// A download stores every record in use in the device, and a recall makes
// it live: a record the window could not show is refused before anything
// goes out, as a preset file is.
TEST_F(EditorFiles, AUnitFileWithARecordInUseOutOfRangeIsRefusedAndNothingIsSent) {
    Connect();
    Quieten();
    LUnitControl defaults;
    const Bytes preset = EncodePresetFile(defaults);
    Bytes unit(kFileMarker.begin(), kFileMarker.end());
    unit.resize(kUnitFileSize, kUnusedRecordByte);
    constexpr std::size_t kRecord = 38 + 424 * 1;  // slot 2
    unit[kRecord] = 2;
    unit[kRecord + 1] = kRecordInUse;
    std::copy_n(preset.begin() + 16, kBlockSize, unit.begin() + kRecord + 2);
    // Block offsets: microphone band 0 at 7 (gain word, frequency word, Q,
    // type), the microphone volume at 69 and its limiter at 71.
    WriteWord(&unit[kRecord + 2 + 7], 65535);
    unit[kRecord + 2 + 11] = 255;
    unit[kRecord + 2 + 12] = 255;
    WriteWord(&unit[kRecord + 2 + 69], 65535);
    WriteWord(&unit[kRecord + 2 + 71], 65535);
    WriteFile("hostile.unt", unit);
    const sim::SlotData before = device.Slot(2);

    ExpectDownloadRefused("hostile.unt");
    EXPECT_EQ(device.Slot(2), before);
}

// Each value alone is in its range, but the window would show another: a
// volume above its limiter shows the limiter, a shelf or cut band above Q
// 3.00 shows 3.00. Such a file is refused before anything is sent; at the
// rule's edge the file is taken, and the device gets what the window shows.
TEST_F(EditorFiles, APresetFileTheWindowCannotShowIsRefusedBeforeAnythingIsSent) {
    Connect();
    Quieten();
    LUnitControl defaults;
    const Bytes preset = EncodePresetFile(defaults);
    using test::BlockField;
    struct Case {
        const char* what;
        std::vector<BlockField> fields;
        bool taken;
    };
    std::vector<Case> cases = {
        {"microphone volume 50 at limiter 50", {{69, 50, true}, {71, 50, true}}, true},
        {"microphone band 3 low shelf at Q position 35", {{7 + 18 + 5, 1, false}, {7 + 18 + 4, 35, false}}, true},
    };
    for (const test::WindowRuleBreak& rule : test::WindowRuleBreaks()) cases.push_back({rule.what, rule.fields, false});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = preset;
        test::WriteFields(file, kFileMarker.size(), c.fields);
        WriteFile("rule.prs", file);
        windows.Information().hide();
        device.ClearLog();
        dialogs.answers = {PathOf("rule.prs")};
        Choose("Open");
        if (!c.taken) {
            EXPECT_TRUE(windows.Information().isVisible());
            EXPECT_EQ(windows.Information().Message(), main.GetText(QStringLiteral("SID_INFO_ERROR_FILE")));
            RunLoopFor(100ms);
            EXPECT_TRUE(ReceivedFrames().empty());
            continue;
        }
        EXPECT_FALSE(windows.Information().isVisible());
        ASSERT_TRUE(RunLoopUntil([&] { return ReceivedFrames().size() > 60 && LinkIdle(); }));
        windows.Process().hide();
        for (const BlockField& f : c.fields) {
            const std::uint16_t onDevice = f.word ? device.CurrentBlock().Word(f.offset)
                                                  : device.CurrentBlock().Bytes()[f.offset];
            EXPECT_EQ(onDevice, f.value) << "block offset " << f.offset;
        }
        // What the window holds: the file a save writes next.
        dialogs.answers = {PathOf("saved.prs")};
        Choose("Save");
        const Bytes saved = ReadFile(PathOf("saved.prs").toStdString());
        ASSERT_EQ(saved.size(), kPresetFileSize);
        for (const BlockField& f : c.fields) {
            EXPECT_EQ(f.word ? ReadWord(&saved[16 + f.offset]) : saved[16 + f.offset], f.value)
                << "block offset " << f.offset;
        }
    }
}

TEST_F(EditorFiles, FactoryDefaultWhileLinkedAsksForConfirmation) {
    Connect();
    Choose("FactoryDefault");
    EXPECT_TRUE(windows.Factory().isVisible());
    EXPECT_FALSE(windows.Information().isVisible());
}

}  // namespace
}  // namespace qv8
