// The preset and unit files of the File menu: the file dialogs, reading and
// checking a chosen file, and writing the file a save or an upload made.
//
// A file that cannot be read or written is reported in the information
// window with the system's text ("READ ERROR: ", "WRITE ERROR: "), not passed
// over in silence, and a save never destroys the file it replaces (it writes
// a temporary file beside it and renames it). The current directory is never
// changed, so nothing has to restore it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "mainwindow/CurveDrawingHold.h"
#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMain.h"
#include "protocol/PresetFiles.h"

namespace qv8 {

namespace {

const FileDialogRequest kOpenPreset{FileDialogRequest::Kind::Open, QStringLiteral("odOpenPreset"), QStringLiteral("*.prs")};
const FileDialogRequest kSavePreset{FileDialogRequest::Kind::Save, QStringLiteral("sdSavePreset"), QStringLiteral("*.prs")};
const FileDialogRequest kOpenUnit{FileDialogRequest::Kind::Open, QStringLiteral("odOpenUnit"), QStringLiteral("*.unt")};
const FileDialogRequest kSaveUnit{FileDialogRequest::Kind::Save, QStringLiteral("sdSaveUnit"), QStringLiteral("*.unt")};

// The start of a file, at most limit bytes: the checks need no more, and a
// file chosen by mistake (a film, a disk image) is never read whole. Only a
// regular file is read: the file is opened without blocking and its kind
// asked of the open file, so a FIFO or a device never holds the window. On
// failure returns nothing with the system's text in error.
std::optional<Bytes> ReadFileStart(const std::string& path, std::size_t limit, std::string& error) {
    const auto systemError = [&error] {
        error = std::generic_category().message(errno != 0 ? errno : EIO);
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return systemError();
    const std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* owned) {
        ::close(*owned);
        delete owned;
    });
    struct stat status {};
    if (::fstat(fd, &status) != 0) return systemError();
    if (S_ISDIR(status.st_mode)) {
        error = std::make_error_code(std::errc::is_a_directory).message();
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "Not a regular file";
        return std::nullopt;
    }
    Bytes bytes(limit);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return systemError();
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

FileDialogRunner& TfmMain::FileDialogs() {
    if (FFileDialogs != nullptr) return *FFileDialogs;
    if (!FQtFileDialogs) FQtFileDialogs = std::make_unique<QtFileDialogRunner>(this);
    return *FQtFileDialogs;
}

void TfmMain::ShowMessageText(const QString& text) {
    if (FWindows != nullptr) FWindows->ShowInformation(text);
}

void TfmMain::WriteChosenFile(const QString& chosen, const char* extension, const Bytes& bytes) {
    const std::string path = SaveFileName(NativeFileName(chosen), extension);
    const FileResult result = WriteFileReplacing(path, bytes);
    if (!result.ok) ShowMessageText(QStringLiteral("WRITE ERROR: ") + QString::fromStdString(result.error));
}

// The content is made before the dialog runs, as a save always clears
// all-mute in the model whether or not the user goes on.
void TfmMain::SavePresetFile() {
    auto content = std::make_shared<const Bytes>(EncodePresetFile(*FUnitControl));
    FileDialogs().Run(kSavePreset, [this, content](const std::optional<QString>& chosen) {
        if (chosen) WriteChosenFile(*chosen, "prs", *content);
    });
}

// A refused file leaves the model, the pages (the selected equaliser bands
// too) and the device as they were.
// The progress window waits for the first meter reply once the frames the
// link still had to get answered when the preset went out are all answered;
// without a link nothing went out, so neither the window nor the wait for
// that reply is started.
void TfmMain::OpenPresetFile(std::function<void()> opened) {
    FileDialogs().Run(kOpenPreset, [this, opened = std::move(opened)](const std::optional<QString>& chosen) {
        if (!chosen) return;
        std::string error;
        // One byte more than a preset file tells a longer file apart.
        const std::optional<Bytes> file = ReadFileStart(NativeFileName(*chosen), kPresetFileSize + 1, error);
        if (!file) {
            ShowMessageText(QStringLiteral("READ ERROR: ") + QString::fromStdString(error));
            return;
        }
        // A value outside its range would reach the device as it stands
        // while the window showed it clamped: the file is refused whole.
        const auto block = PresetFileBlock(*file);
        if (!block || !LUnitControl::BlockInRange(block->first<kBlockSize>())) {
            ShowInformation("SID_INFO_ERROR_FILE");
            return;
        }
        {
            // The selection is cleared and drawn again by the refresh: the
            // views are drawn once, as the refresh leaves them.
            const CurveDrawingHold hold(CurveViews());
            ResetEqSelection();
            FUnitControl->SetMute(MuteSelector::All, 1);
            FUnitControl->LoadImage(*block);
            FNoSend = 1;
            RefreshAllControls();
            FNoSend = 0;
        }
        if (FLinked != 0) {
            Replies().SetPresetFileMark(ReplyDispatcher::kPresetFileMark, FSendPath.FramesUnanswered());
            ShowProgress("SID_LOAD_PRESET", 0, 1, true);
            StartStepWatch();
        }
        if (opened) opened();
    });
}

void TfmMain::UploadUnit() { FPresets->UploadUnit(); }

// The upload has read every used slot; the dialog is asked once the progress
// window has gone.
void TfmMain::SaveUnitFile(std::span<const std::uint8_t> bytes) {
    auto content = std::make_shared<const Bytes>(bytes.begin(), bytes.end());
    FileDialogs().Run(kSaveUnit, [this, content](const std::optional<QString>& chosen) {
        if (chosen) WriteChosenFile(*chosen, "unt", *content);
    });
}

void TfmMain::DownloadUnit() {
    if (FLinked == 0) {
        ShowInformation("SID_INFO_CON_FIRST");
        return;
    }
    FileDialogs().Run(kOpenUnit, [this](const std::optional<QString>& chosen) {
        if (!chosen) return;
        std::string error;
        // Bytes past the last record are never used.
        const std::optional<Bytes> file = ReadFileStart(NativeFileName(*chosen), kUnitFileSize, error);
        if (!file) {
            ShowMessageText(QStringLiteral("READ ERROR: ") + QString::fromStdString(error));
            return;
        }
        // The unit file's own error answers every refusal, a slot in use
        // that the window could not show as much as a wrong size or marker.
        const std::optional<UnitFileContents> contents = DecodeUnitFile(*file);
        if (!contents) {
            ShowInformation("SID_INFO_ERROR_DOWNLAOD");
            return;
        }
        // The link may have gone while the dialog was open: the sequence
        // checks it again and tells the user.
        FPresets->DownloadUnit(*contents);
    });
}

}  // namespace qv8
