#include <benchmark/benchmark.h>

#include <QApplication>

// The main of the benchmarks that need widgets, pictures or fonts: the
// application object lives in main, so it goes before Qt's own statics do
// (one kept in a function-local static outlives them and crashes at exit).
// Off screen unless the caller chose a platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
