// The editor's link side with its windows: a connect over TCP loopback from
// the link button to the device read and the meters running, and one meter
// reply dispatched to the eight level meters and the lamps.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>

#include "dialogs/EditorWindows.h"
#include "links/LinkTestSupport.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Commands.h"
#include "qv8/platform/StdTimer.h"
#include "sim/SimDevice.h"
#include "sim/TcpServer.h"
#include "SmokeRun.h"

namespace {

class NoPorts : public qv8::SerialPortLister {
public:
    std::vector<qv8::SerialPortEntry> ListPorts() const override { return {}; }
};

bool Ready(qv8::TfmMain& main) {
    return main.IsConnected() && main.ControlAs<qv8::TTimer>(QStringLiteral("tmInLevelDet"))->Enabled();
}

// From the link button to the device identified and read, over TCP on
// loopback. The search's own 100 ms start of the network try is part of it.
// "exchanges" counts the frames the device answered. Five connects, one in
// the smoke run (SmokeRun.h).
void ConnectToReadyOverTcp(benchmark::State& state) {
    NoPorts ports;
    std::size_t exchanges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qv8::sim::SimDevice device;
        qv8::sim::TcpServer server(device, "127.0.0.1", 0);
        qv8::TfmMain main(server.Port(), nullptr);
        qv8::EditorWindows windows(main);
        main.SetPortLister(&ports);
        main.ControlAs<qv8::TTimer>(QStringLiteral("tmStartConnect"))->SetEnabled(false);
        main.SetLanAddress(0x7F000001u);
        state.ResumeTiming();
        main.LinkButtonClick();
        QDeadlineTimer deadline(10000);
        while (!Ready(main) && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 1);
        state.PauseTiming();
        if (!Ready(main)) state.SkipWithError("the connect did not complete");
        exchanges = device.ReceivedFrames().size();
        main.Disconnect();
        state.ResumeTiming();
    }
    state.counters["exchanges"] = static_cast<double>(exchanges);
}
BENCHMARK(ConnectToReadyOverTcp)->Unit(benchmark::kMillisecond)->Iterations(qv8::bench::FullOrSmoke(5, 1));

// One meter reply: five meters (eight level bars and five read-outs) and the
// six compressor lamps.
void MeterReplyToMetersAndLamps(benchmark::State& state) {
    qv8::TfmMain main;
    qv8::Bytes payload(28, 0);
    for (std::size_t i = 0; i < 24; i += 3) payload[i + 1] = 0x80;
    payload[27] = 0x0F;
    const qv8::Bytes louder = qv8::test::RawFrame(1, 0, qv8::Code::Meters, payload);
    for (std::size_t i = 0; i < 24; i += 3) payload[i + 1] = 0x08;
    const qv8::Bytes softer = qv8::test::RawFrame(1, 0, qv8::Code::Meters, payload);
    bool loud = false;
    for (auto _ : state) {
        // A changing level, as on the device.
        loud = !loud;
        main.Replies().OnFrame(loud ? louder : softer);
    }
}
BENCHMARK(MeterReplyToMetersAndLamps)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
