// What the whole editor takes from a device that is not what it should be:
// settings outside their ranges, and replies nobody asked for. The
// simulator's log of the frames it received is the judge.
#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "../mainwindow/EventLoopWait.h"
#include "../support/ConnectTestSupport.h"
#include "../support/SimulatorOnPort.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/TfmComp.h"
#include "dialogs/TfmHidData.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Commands.h"
#include "protocol/LUnitControl.h"
#include "qv8/platform/StdTimer.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "sim/SimDevice.h"
#include "sim/SimFrame.h"
#include "sim/SimSettingBlock.h"

namespace qv8 {
namespace {

using namespace std::chrono_literals;
using test::RunLoopFor;
using test::RunLoopUntil;

// A field of the device's setting block: its offset, a byte or a word.
struct DeviceField {
    const char* what;
    std::size_t offset;
    bool word;
    std::uint16_t onDevice;
    std::uint16_t shown;  // what the window shows, and the model holds
};

std::uint16_t FieldOf(std::span<const std::uint8_t> block, const DeviceField& field) {
    return field.word ? static_cast<std::uint16_t>(block[field.offset] | block[field.offset + 1] << 8)
                      : block[field.offset];
}

// The whole editor linked to the simulator over a pseudo-terminal.
class EditorDeviceReplies : public ::testing::Test {
protected:
    // Makes the device's current settings the block given, as a download of
    // it into slot 16 and a recall of that slot would.
    void SetDeviceSettings(const sim::BlockBytes& block) {
        Bytes slot{sim::kSlotUsed};
        slot.insert(slot.end(), block.begin(), block.end());
        for (std::size_t page = 0; page < kPageCount; ++page) {
            const auto data = std::span<const std::uint8_t>(slot).subspan(page * kPageSize, PageDataSize(page));
            device.Receive(LCmd(CM_MCS_DOWNLOAD(1, static_cast<std::uint8_t>(page), 15, data)).ToBytes(kFramed));
        }
        device.Receive(LCmd(CM_MCS_CMD(1, Code::RecallSlot, std::uint8_t{16})).ToBytes(kFramed));
        device.TakeDueWrites();
        device.ClearLog();
    }
    // The last frame of a command the device received, once it came.
    std::optional<sim::SimFrame> AwaitFrame(std::uint8_t code) {
        std::optional<sim::SimFrame> last;
        RunLoopUntil([&] {
            for (const auto& entry : device.ReceivedFrames())
                if (entry.frame.command == code) last = entry.frame;
            return last.has_value();
        });
        return last;
    }
    // The frames the device received, without the meter poll and keep-alive.
    test::Codes ReceivedRequests() const {
        test::Codes codes;
        for (std::uint8_t code : test::Received(device))
            if (code != Code::Meters && code != Code::Polling && code != Code::KeepAlive) codes.push_back(code);
        return codes;
    }
    TrackBar& Slider(const char* name) { return *main.ControlAs<TrackBar>(QString::fromLatin1(name)); }
    // Moves a slider one step off where it is, as the user would.
    void Nudge(TrackBar& slider) {
        slider.SetPosition(slider.Position() > slider.Min() ? slider.Position() - 1 : slider.Position() + 1);
    }

    sim::SimDevice device;
    TfmMain main;
    test::SimulatorOnPort simulator{device, main};
    EditorWindows windows{main};
};

std::uint16_t PayloadWord(const sim::SimFrame& frame, std::size_t at) {
    return static_cast<std::uint16_t>(frame.payload.at(at) | frame.payload.at(at + 1) << 8);
}

// A device holding a value outside its range in field after field: the
// window shows each held to its range, the model holds what the window
// shows, and the frames the controls send next carry it, never the
// device's value.
TEST_F(EditorDeviceReplies, SettingsReadOutsideTheirRangesAreHeldSoTheNextFramesCarryWhatTheWindowShows) {
    namespace B = sim::BlockOffset;
    namespace O = sim::OutputField;
    namespace I = sim::InputField;
    const std::size_t mainOut = B::Output[0];
    const std::size_t centre = B::Output[1];
    const std::size_t sub = B::Output[2];
    const std::size_t mic = B::Input[0];
    const std::size_t music = B::Input[1];
    const DeviceField fields[] = {
        {"main output compressor ratio", mainOut + O::Ratio, true, 300, 15},
        {"main output compressor attack", mainOut + O::Ratio + 2, true, 5000, 199},
        {"main output compressor release", mainOut + O::Ratio + 4, true, 60000, 998},
        {"centre compressor threshold", centre + O::Ratio + 6, true, 500, 120},
        {"subwoofer high-cut slope", sub + O::LowPassSlope, false, 50, 10},
        {"subwoofer delay", sub + O::Delay0, true, 9000, 4800},
        {"centre output gain", centre + O::Gain0, true, 400, 102},
        {"microphone band 3 low shelf", mic + 3 * sim::kBandSize + 5, false, 1, 1},
        {"microphone band 3 shelf Q", mic + 3 * sim::kBandSize + 4, false, 60, 35},
        {"centre band 0 Q", centre + 4, false, 20, 20},
        {"centre band 0 type", centre + 5, false, 9, 4},
        {"centre band 1 frequency", centre + sim::kBandSize + 2, true, 1000, 300},
        {"microphone 2 mute", mic + I::Extra + 3, false, 7, 1},
        {"music pre-gain 1", music + I::Extra, false, 200, 100},
        {"music limiter", music + I::Limit, true, 60, 60},
        {"music volume above its limiter", music + I::Gain, true, 80, 60},
        {"echo repeat", B::EchoRepeat, true, 300, 100},
        {"second echo repeat", B::EchoRepeat2, true, 250, 100},
        {"echo double", B::EchoDouble, true, 300, 100},
        {"echo stereo", B::EchoStereo, true, 5, 1},
        {"reverb high cut", B::RvbHighCut, true, 100, 200},
        {"effect limiter", B::EffectLimit, true, 300, 100},
    };
    sim::BlockBytes block = sim::SimSettingBlock::Factory().Bytes();
    for (const DeviceField& f : fields) {
        block[f.offset] = LowByte(f.onDevice);
        if (f.word) block[f.offset + 1] = static_cast<std::uint8_t>(f.onDevice >> 8);
    }
    SetDeviceSettings(block);
    ASSERT_TRUE(simulator.Connect());
    main.StopMeterTimers();
    RunLoopFor(100ms);
    test::Codes read = test::ConnectWire();
    read.resize(read.size() - 2);  // the poll and keep-alive after it
    EXPECT_EQ(ReceivedRequests(), read) << "holding the values sends nothing";

    LUnitControl copy = main.UnitControl();
    const Bytes held = copy.ToFileString();
    const auto heldBlock = std::span<const std::uint8_t>(held).subspan(kFileMarker.size(), kBlockSize);
    for (const DeviceField& f : fields) EXPECT_EQ(FieldOf(heldBlock, f), f.shown) << f.what;

    // The main page's threshold slider sends the whole main output compressor.
    device.ClearLog();
    Nudge(Slider("isCompThresholdOut1"));
    const auto mainComp = AwaitFrame(Code::Compressor);
    ASSERT_TRUE(mainComp.has_value());
    EXPECT_EQ(mainComp->payload.at(0), Channel::Main);
    EXPECT_EQ(PayloadWord(*mainComp, 1), 15) << "ratio";
    EXPECT_EQ(PayloadWord(*mainComp, 3), 199) << "attack";
    EXPECT_EQ(PayloadWord(*mainComp, 5), 998) << "release";

    // The compressor window's attack slider sends the centre's threshold.
    device.ClearLog();
    main.ControlAs<TPbBmpButton>(QStringLiteral("bmbCompOut2"))->Click();
    ASSERT_TRUE(windows.Comp().isVisible());
    EXPECT_EQ(windows.Comp().ControlAs<TrackBar>(QStringLiteral("isThreshold"))->Position(), 40);
    Nudge(*windows.Comp().ControlAs<TrackBar>(QStringLiteral("isAttack")));
    const auto centreComp = AwaitFrame(Code::Compressor);
    ASSERT_TRUE(centreComp.has_value());
    EXPECT_EQ(centreComp->payload.at(0), Channel::Centre);
    EXPECT_EQ(PayloadWord(*centreComp, 7), 120) << "threshold";
    windows.Comp().close();

    // The echo sliders send the echo words beside their own.
    device.ClearLog();
    Nudge(Slider("isEchoDelay"));
    const auto echo = AwaitFrame(Code::Echo);
    ASSERT_TRUE(echo.has_value());
    EXPECT_EQ(echo->payload.at(2), 100) << "repeat";
    EXPECT_EQ(echo->payload.at(4), 100) << "double";
    Nudge(Slider("isEchoDelay2"));
    const auto echo2 = AwaitFrame(Code::Echo2);
    ASSERT_TRUE(echo2.has_value());
    EXPECT_EQ(echo2->payload.at(2), 100) << "second repeat";
    EXPECT_EQ(echo2->payload.at(3), 1) << "stereo";
}

// "10 02 01 00 ..." as the traffic monitor lists a frame.
QString TraceText(const Bytes& frame) {
    QString text;
    for (std::uint8_t b : frame) text += QStringLiteral("%1 ").arg(static_cast<int>(b), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// After the read, a page of the current settings (36) or the preset flags
// (34) that nobody asked for, behind a meter reply, is dropped: nothing is
// asked for, the model stays, and the monitor still lists the frame.
TEST_F(EditorDeviceReplies, APageOrPresetFlagsNobodyAskedForAreDroppedAndListedInTheMonitor) {
    Bytes page{0};
    page.resize(1 + kPageSize, 'Z');
    const struct {
        const char* what;
        sim::SimFrame reply;
    } cases[] = {
        {"page 0 of the current settings", {sim::kDeviceAddress, sim::kEditorAddress, Code::SelectSlot, page}},
        {"the preset flags", {sim::kDeviceAddress, sim::kEditorAddress, Code::PresetFlags, Bytes(kPresetFlagCount, 0xFF)}},
    };
    ASSERT_TRUE(simulator.Connect());
    windows.Traffic().show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Image before = main.UnitControl().GetImage();
        const Bytes unasked = sim::EncodeFrame(c.reply);
        device.ClearLog();
        device.Inject(sim::SimFault::Trailer(unasked).ForCommand(Code::Meters).Times(1));
        const QString line = QStringLiteral("COM R ") + TraceText(unasked);
        ASSERT_TRUE(RunLoopUntil([&] {
            for (const QString& l : windows.Traffic().Lines())
                if (l.startsWith(line)) return true;
            return false;
        }));
        RunLoopFor(400ms);
        EXPECT_EQ(ReceivedRequests(), test::Codes{});
        EXPECT_EQ(main.UnitControl().GetImage(), before);
        EXPECT_TRUE(main.IsConnected());
    }
}

}  // namespace
}  // namespace qv8
