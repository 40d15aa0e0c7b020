// Band editing on the whole editor against the device simulator: a long
// drag on a curve view, and the reset of a channel's equaliser after the
// user's confirmation.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

#include "../mainwindow/BandEditSupport.h"
#include "../support/ConnectTestSupport.h"
#include "../support/SimulatorOnPort.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/MessageWindows.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {
namespace {

using test::RunLoopUntil;

class BandEditAgainstSimulator : public test::BandEditFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(simulator.Connect());
        ASSERT_TRUE(RunLoopUntil([&] { return test::Received(device).size() >= test::ConnectWire().size(); }));
    }
    std::vector<sim::SimLogEntry> DeviceGot(std::uint8_t code) const {
        std::vector<sim::SimLogEntry> frames;
        for (const sim::SimLogEntry& entry : device.ReceivedFrames())
            if (entry.frame.command == code) frames.push_back(entry);
        return frames;
    }

    sim::SimDevice device;
    test::SimulatorOnPort simulator{device, main};
    EditorWindows windows{main};
};

TEST_F(BandEditAgainstSimulator, ALongDragPutsAtMostOneFramePerReplyOnTheWireAndEndsOnTheLastValue) {
    constexpr int kPage = 3;
    Panel(kPage).SetNowIndex(0);
    Panel(kPage).SetEqParamValue(0, 1000.0, 16, 6.0, 0, false);
    Settle();
    ASSERT_TRUE(RunLoopUntil([&] { return !DeviceGot(Code::Peq).empty(); }));
    const std::size_t before = DeviceGot(Code::Peq).size();
    // A device that takes a moment to answer, as a real one on a serial line
    // does: the moves then come faster than the replies however busy the test
    // machine is, and the queue has something to merge.
    device.Inject(sim::SimFault::Delay(std::chrono::milliseconds(15)).ForCommand(Code::Peq).Always());

    const QPoint grab = HandleAt(kPage, 0);
    Press(kPage, grab);
    ASSERT_EQ(main.DragHandle(), 0);
    main.sent.clear();
    for (int i = 1; i <= 1000; ++i) {
        // Back and forth over the view, one move per pass of the event loop.
        const int step = i % 400;
        Move(kPage, grab + QPoint(step < 200 ? step - 100 : 300 - step, (i / 7) % 60 - 30));
        QCoreApplication::processEvents();
    }
    const auto lastMove = std::chrono::steady_clock::now();
    Release(kPage, grab);
    const auto sent = main.Sent(Code::Peq);
    ASSERT_GE(sent.size(), 900u) << "every move stores and sends";
    const Bytes final = sent.back().payload;

    ASSERT_TRUE(RunLoopUntil([&] {
        const auto got = DeviceGot(Code::Peq);
        return got.size() > before && got.back().frame.payload == final;
    }));
    const auto got = DeviceGot(Code::Peq);
    const std::size_t onTheWire = got.size() - before;
    EXPECT_LT(onTheWire, sent.size() / 2) << "queued frames were merged";
    std::size_t afterLastMove = 0;
    for (const sim::SimLogEntry& entry : got) afterLastMove += entry.time > lastMove ? 1 : 0;
    EXPECT_LE(afterLastMove, 2u) << "the frame in flight, then the last value";
    // Nothing is left behind: the device keeps the last value.
    test::RunLoopFor(std::chrono::milliseconds(100));
    EXPECT_EQ(DeviceGot(Code::Peq).back().frame.payload, final);
}

TEST_F(BandEditAgainstSimulator, AConfirmedResetOfTheMicrophoneSendsEveryBandAndSelectsRowZero) {
    for (int row = 0; row < 9; ++row) {
        Panel(0).SetNowIndex(row);
        Panel(0).SetEqParamValue(row, 300.0 + row * 100, 40, -4.0, 1, false);
    }
    ClickBand(0, 5);
    Settle();
    ASSERT_TRUE(RunLoopUntil([&] { return !DeviceGot(Code::Peq).empty(); }));
    test::RunLoopFor(std::chrono::milliseconds(100));
    device.ClearLog();
    main.sent.clear();

    auto* reset = OnPage<TPxDemoButton>("vrbEqReset", 0);
    reset->OnClick()(reset);
    ASSERT_TRUE(windows.PeqReset().isVisible());
    EXPECT_EQ(windows.PeqReset().Channel, 0);
    EXPECT_TRUE(main.Sent(Code::Peq).empty()) << "nothing before the confirmation";
    windows.PeqReset().PressOk();

    EXPECT_EQ(Panel(0).GetNowIndex(), 0);
    EXPECT_TRUE(BandButton(0, 0).Down());
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(main.UnitControl().GetPeqBand(0, row), LUnitControl::GetDefaultPeqBand(0, row)) << row;
    // Every band reaches the device: each once never merged.
    ASSERT_TRUE(RunLoopUntil([&] {
        std::array<bool, 9> seen{};
        for (const sim::SimLogEntry& entry : DeviceGot(Code::Peq))
            if (entry.frame.payload.size() > 1 && entry.frame.payload[0] == 0 && entry.frame.payload[1] < 9)
                seen[entry.frame.payload[1]] = true;
        return std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
    }));
}

}  // namespace
}  // namespace qv8
