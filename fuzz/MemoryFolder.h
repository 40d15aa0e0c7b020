#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <memory>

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
