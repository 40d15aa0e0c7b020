#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

// What the targets of the GUI libraries share.
namespace qv8::fuzz {

// A broken promise stops the run as a crash that libFuzzer records.
inline void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Starts Qt off screen. The application object is kept to the end of the
// process: destroying it from the exit handlers, after the fuzzer's own
// teardown, crashes.
template <typename Application = QGuiApplication>
void StartOffscreenApplication(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new Application(*argc, *argv);
}

// A fresh folder for the files a target hands to a reader that takes only
// a path, kept in memory (the shared-memory file system) where the system
// has one: a file written per input then costs no disk write and no wait
// for the disk when the library saves through a synced temporary file.
// Removed at exit.
inline std::unique_ptr<QTemporaryDir> MakeMemoryFolder() {
    const QString memory = QStringLiteral("/dev/shm");
    if (QDir(memory).exists()) {
        auto folder = std::make_unique<QTemporaryDir>(memory + QStringLiteral("/qv8-fuzz-XXXXXX"));
        if (folder->isValid()) return folder;
    }
    return std::make_unique<QTemporaryDir>();
}

}  // namespace qv8::fuzz
