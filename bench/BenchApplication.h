#pragma once

#include <QApplication>

#include <memory>
#include <string>

namespace qv8::bench {

// The widgets need an application object; benchmarks run off screen unless
// the caller chose a platform. Made once, on the first call, and kept to the
// end of the program.
inline void EnsureApplication(const char* programName) {
    static std::unique_ptr<QApplication> application;
    if (QApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    application = std::make_unique<QApplication>(argc, argv);
}

}  // namespace qv8::bench
