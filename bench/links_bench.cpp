#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>

#include <atomic>
#include <chrono>

#include "links/ConnectEndToEndSupport.h"
#include "links/EndToEndSupport.h"
#include "protocol/Commands.h"
#include "support/RecordingSink.h"
#include "sim/PtyServer.h"
#include "sim/TcpServer.h"
#include "SmokeRun.h"

namespace qv8 {
namespace {

// A link whose reply never comes, so every send meets a pending reply: the
// caller's cost of a send that merges into the queue.
void BM_SendWhileReplyPending(benchmark::State& state) {
    test::ManualGuiThread gui;
    test::ManualTimerFactory timers;
    test::RecordingOwner owner;
    LNetProc net(owner, gui, timers, kDeviceAddress);
    net.Open();
    net.Send(CM_MCS_CMD(1, Code::Scan).ToBytes(kFramed), kNoMerge);
    std::uint16_t gain = 0;
    for (auto _ : state) {
        net.Send(CM_MCS_GAIN(1, 2, ++gain, 0).ToBytes(kFramed), kMayMerge);
    }
    net.Close();
}
BENCHMARK(BM_SendWhileReplyPending);

// The same through the send path, with the command framed there.
void BM_SendCommandThroughPath(benchmark::State& state) {
    test::ManualGuiThread gui;
    test::ManualTimerFactory timers;
    test::RecordingOwner owner;
    test::RecordingTrace trace;
    LinkSendPath path(gui, trace);
    auto net = std::make_unique<LNetProc>(owner, gui, timers, kDeviceAddress);
    net->Open();
    path.SetNetProc(std::move(net));
    path.SendCommand(CM_MCS_CMD(1, Code::Scan), kNoMerge, kFramed);
    std::uint16_t gain = 0;
    for (auto _ : state) {
        path.SendCommand(CM_MCS_GAIN(1, 2, ++gain, 0), kMayMerge, kFramed);
    }
    path.DropNetProc();
}
BENCHMARK(BM_SendCommandThroughPath);

// Exchanges chained by the owner: each reply's handler sends the next command.
// Time per exchange: write, the simulator's reply, assembly, hand-over to the
// GUI thread, the handler and the next send.
void RunChainedExchanges(benchmark::State& state, test::LinkRig& rig) {
    std::atomic<long> left{0};
    rig.owner.onFrame = [&](const Bytes&) {
        if (left.fetch_sub(1) > 1) rig.path->SendCommand(CM_MCS_GAIN(1, 2, 1, 0), kNoMerge, kFramed);
    };
    constexpr long kChain = 100;
    for (auto _ : state) {
        rig.owner.Clear();
        left = kChain;
        rig.Send(CM_MCS_GAIN(1, 2, 1, 0));
        if (!rig.owner.WaitForFrames(kChain)) state.SkipWithError("no reply");
    }
    state.SetItemsProcessed(state.iterations() * kChain);
    state.counters["us_per_exchange"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kChain), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    rig.owner.onFrame = nullptr;
}

// The editor on a serial link to the simulator over a pseudo-terminal.
struct SerialBench {
    sim::SimDevice device;
    sim::PtyServer server{device};
    test::OnePortLister lister;
    test::LinkRig rig;

    SerialBench() { lister.path = server.Path(); }
};

void BM_ExchangeSerialPty(benchmark::State& state) {
    SerialBench bench;
    if (!bench.rig.OpenSerial(bench.lister)) {
        state.SkipWithError("no serial link");
        return;
    }
    RunChainedExchanges(state, bench.rig);
}
BENCHMARK(BM_ExchangeSerialPty)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExchangeTcp(benchmark::State& state) {
    sim::SimDevice device;
    sim::TcpServer server(device, "127.0.0.1", 0);
    test::LinkRig rig(server.Port());
    if (!rig.ConnectSocket() || !rig.OpenNet()) {
        state.SkipWithError("no connection");
        return;
    }
    RunChainedExchanges(state, rig);
}
BENCHMARK(BM_ExchangeTcp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The simulator's own round trip over the pty, without the editor's link:
// the baseline the exchange overhead is measured against.
void BM_RawPtyRoundTrip(benchmark::State& state) {
    sim::SimDevice device;
    sim::PtyServer server(device);
    const int fd = ::open(server.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    SerialPort port;
    port.Open(server.Path(), SerialSettings{});
    ::close(fd);
    const Bytes request = CM_MCS_GAIN(1, 2, 1, 0).ToBytes(kFramed);
    for (auto _ : state) {
        port.Write(request.data(), request.size());
        std::size_t got = 0;
        std::uint8_t buffer[64];
        while (got < 10) {
            pollfd p{port.Fd(), POLLIN, 0};
            ::poll(&p, 1, 1000);
            const long n = port.Read(buffer, sizeof buffer);
            if (n < 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
}
BENCHMARK(BM_RawPtyRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A burst of 1000 edits of one gain while the link is idle: how many frames
// reach the device and how long until the last value has been answered.
void BM_BurstOfEditsSerial(benchmark::State& state) {
    SerialBench bench;
    if (!bench.rig.OpenSerial(bench.lister)) {
        state.SkipWithError("no serial link");
        return;
    }
    sim::SimDevice& device = bench.device;
    test::LinkRig& rig = bench.rig;
    double frames = 0;
    for (auto _ : state) {
        device.ClearLog();
        rig.owner.Clear();
        rig.gui.Run([&] {
            for (std::uint16_t i = 1; i <= 1000; ++i) rig.path->SendCommand(CM_MCS_GAIN(1, 2, i, 0), kMayMerge, kFramed);
        });
        const Bytes last = CM_MCS_GAIN(1, 2, 1000, 0).ToBytes(kFramed);
        rig.owner.WaitFor([&](const test::RecordingOwner& o) {
            const auto log = device.ReceivedFrames();
            return !log.empty() && log.back().bytes == last && o.Frames().size() == log.size();
        });
        frames = static_cast<double>(device.ReceivedFrames().size());
    }
    state.counters["frames_on_wire"] = frames;
}
BENCHMARK(BM_BurstOfEditsSerial)->Unit(benchmark::kMillisecond)->UseRealTime();

// Connect to ready over loopback TCP: from the start of the search to the
// last parameter page handled (16, 82, 44, 34, 20, 41 x 16, 39 x 9: 30
// exchanges), against a device that takes a fixed time for every reply. The
// counter device_time_ratio is the connect time over the sum of the
// exchanges' device time. Five connects, one in the smoke run (SmokeRun.h).
void BM_ConnectToReadyOverTcp(benchmark::State& state) {
    const auto deviceTime = std::chrono::milliseconds(state.range(0));
    constexpr int kExchanges = 30;
    double ratio = 0;
    for (auto _ : state) {
        sim::SimDevice device;
        device.Inject(sim::SimFault::Delay(deviceTime).Always());
        sim::TcpServer server(device, "127.0.0.1", 0);
        test::PortList noPorts;
        test::LinkRig rig(server.Port());
        test::EditorLink editor(rig, noPorts);
        if (!rig.ConnectSocket()) {
            state.SkipWithError("no TCP connection");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        editor.StartSearch(false, PackAddress({127, 0, 0, 1}), noPorts);
        while (!editor.ready.load()) std::this_thread::sleep_for(std::chrono::microseconds(50));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        ratio = elapsed.count() / (kExchanges * std::chrono::duration<double>(deviceTime).count());
    }
    state.counters["device_time_ratio"] = ratio;
}
BENCHMARK(BM_ConnectToReadyOverTcp)
    ->Arg(2)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(bench::FullOrSmoke(5, 1));

// Level meters that only keep what they are given.
class KeptMeters : public MeterDisplay {
public:
    std::array<int, kLevelMeterCount> positions{};
    std::array<std::string, kLevelMeterCount> texts;
    std::array<bool, kCompressorLampCount> lamps{};
    void SetMeter(int index, int position, const std::string& dbText) override {
        positions[static_cast<std::size_t>(index)] = position;
        texts[static_cast<std::size_t>(index)] = dbText;
    }
    void SetCompressorLamp(int output, bool lit) override { lamps[static_cast<std::size_t>(output)] = lit; }
    void SetInputColours(const InputSourceColours&) override {}
};

// One meter reply from the frame to the 8 level meters (five read-outs) and
// the compressor lamps.
void BM_MeterReplyDispatch(benchmark::State& state) {
    test::RecordingSink sink;
    test::RecordingLinkHost host;
    test::LinkLogic logic(sink, host);
    KeptMeters meters;
    ReplyDispatcher dispatcher(logic.connect, logic.presets, logic.watchdog, logic.model, meters, host);
    Bytes payload;
    for (int k = 0; k < 8; ++k) payload.insert(payload.end(), {0x00, static_cast<std::uint8_t>(0x10 * k), 0x00});
    payload.insert(payload.end(), {0, 0, 0, 0x0F});
    // A frame from the device: header, length, code, payload, end, check.
    Bytes frame(6 + payload.size() + 3);
    const std::array<std::uint8_t, 6> head{kDle, kStx, kDeviceAddress, kEditorAddress,
                                           static_cast<std::uint8_t>(payload.size() + 1), Code::Meters};
    std::copy(head.begin(), head.end(), frame.begin());
    std::copy(payload.begin(), payload.end(), frame.begin() + 6);
    frame[frame.size() - 3] = kDle;
    frame[frame.size() - 2] = kEtx;
    frame.back() = FrameCheck(frame.data(), frame.size() - 1);
    for (auto _ : state) {
        dispatcher.OnFrame(frame);
        benchmark::DoNotOptimize(meters.positions);
    }
}
BENCHMARK(BM_MeterReplyDispatch);

}  // namespace
}  // namespace qv8
