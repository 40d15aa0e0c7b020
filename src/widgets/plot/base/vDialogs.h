#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"

class QWidget;

namespace qv8::plot {

// A dialog (or a dialog component) made for one call with a parent that
// the program may free while the dialog runs its own event loop: deleting
// the plot from a timer, deleteLater() on it, or closing its window with
// WA_DeleteOnClose. The parent then frees the dialog too; this handle
// notices, so the caller neither frees it a second time nor reads it.
template <class Dialog>
class TvParentedDialog {
public:
    explicit TvParentedDialog(Dialog* dialog) : FDialog(dialog) {}
    ~TvParentedDialog() { delete FDialog.data(); }
    TvParentedDialog(const TvParentedDialog&) = delete;
    TvParentedDialog& operator=(const TvParentedDialog&) = delete;

    Dialog* operator->() const { return FDialog.data(); }
    Dialog& operator*() const { return *FDialog; }
    // False once the dialog went with its parent.
    bool Alive() const { return !FDialog.isNull(); }
    // Runs a QDialog modally; true when it was accepted and is still there
    // to be read.
    bool Accepted() {
        const int result = FDialog->exec();
        return Alive() && result == QDialog::Accepted;
    }

private:
    QPointer<Dialog> FDialog;
};

// The name with the extension of the filter's chosen pattern ("*.png" of
// "PNG|*.png") when it does not already carry it; the name as it is for
// an "all files" pattern or an index outside the filter.
QString WithFilterExtension(const QString& fileName, const QString& filter, int filterIndex);

// What a file dialog is asked and what it answers. The answer's Buffer is
// the chosen name, or for several names a NUL-separated list: the folder,
// then the names.
struct TvFileRequest {
    QString DefaultExt;
    QString Filter;  // description|pattern pairs
    int FilterIndex = 1;
    QString FileName;
    QString InitialDir;
    bool FileMustExist = false;
    bool AllowMultiSelect = false;
    bool OverwritePrompt = false;
};

struct TvFileAnswer {
    QString Buffer;
    int FilterIndex = 1;
};

// Runs the desktop's colour, font and file dialogs; tests put another
// runner in force, so no test ever blocks on a dialog. (The classic retry
// of a file dialog with an older request layout has no counterpart here.)
class TvDialogRunner {
public:
    virtual ~TvDialogRunner() = default;
    virtual std::optional<TColor> RunColor(QWidget* owner, TColor initial);
    virtual std::optional<TFont> RunFont(QWidget* owner, const TFont& initial);
    virtual std::optional<TvFileAnswer> RunOpen(QWidget* owner, const TvFileRequest& request);
    virtual std::optional<TvFileAnswer> RunSave(QWidget* owner, const TvFileRequest& request);
};

TvDialogRunner& DialogRunner();

class TvDialogRunnerOverride {
public:
    explicit TvDialogRunnerOverride(TvDialogRunner& runner);
    ~TvDialogRunnerOverride();
    TvDialogRunnerOverride(const TvDialogRunnerOverride&) = delete;
    TvDialogRunnerOverride& operator=(const TvDialogRunnerOverride&) = delete;

private:
    TvDialogRunner* FPrevious;
};

// The classic filter as Qt's name filters: "Text|*.txt|All|*.*" becomes
// "Text (*.txt);;All (*.*)". A description that already ends in its
// patterns, as "Config (*.cfg)" does, is taken as it stands.
QString QtFileDialogFilter(const QString& filter);
// The classic filter as a NUL-separated list ending in two NULs; an empty
// filter gives nothing for a save dialog and one NUL for an open dialog.
QString ConvertFilter(const QString& filter, bool forOpen);

// The colour dialog; its owner must be a widget ("Invalid class typecast"
// otherwise). OK stores the chosen colour.
class TvColorDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default Color", "0")
public:
    using QObject::QObject;
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    bool Execute();

private:
    TColor FColor = 0;
};

// The font dialog; OK copies back colour, face, height, style, and the
// character set when the face changed.
class TvFontDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
public:
    using QObject::QObject;
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont = value; }
    bool Execute();

private:
    TFont FFont;
};

// What the open and save dialogs share: the name, the filter, the default
// extension and the folder to start in. Owned by the window its owner chain
// leads to (nothing is shown without one).
class TvFileDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FileName MEMBER FFileName)
    Q_PROPERTY(QString Filter MEMBER FFilter)
    Q_PROPERTY(QString DefaultExt MEMBER FDefaultExt)
    Q_PROPERTY(QString DefaultDir MEMBER FDefaultDir)
public:
    using QObject::QObject;
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    void SetFilter(const QString& value) { FFilter = value; }
    void SetDefaultExt(const QString& value) { FDefaultExt = value; }
    void SetDefaultDir(const QString& value) { FDefaultDir = value; }

protected:
    const QString& Filter() const { return FFilter; }
    // The request filled with the shared settings.
    TvFileRequest Request() const;

private:
    QString FFileName;
    QString FFilter;
    QString FDefaultExt;
    QString FDefaultDir;
};

// The open-file dialog. On this platform a folder separator is '/' and a
// name beginning with '/' or '\' (or a drive and root) is taken as a full
// path.
class TvOpenDialog : public TvFileDialog {
    Q_OBJECT
    Q_PROPERTY(bool FileMustExist MEMBER FFileMustExist)
public:
    using TvFileDialog::TvFileDialog;
    void SetFileMustExist(bool value) { FFileMustExist = value; }
    bool AllowMultiSelect() const { return FAllowMultiSelect; }
    void SetAllowMultiSelect(bool value) { FAllowMultiSelect = value; }
    const QStringList& Files() const { return FFiles; }
    bool Execute();

private:
    bool FFileMustExist = false;
    bool FAllowMultiSelect = false;
    QStringList FFiles;
};

// The save-file dialog: the chosen pattern's extension is appended to a
// name that does not already carry it.
class TvSaveDialog : public TvFileDialog {
    Q_OBJECT
    Q_PROPERTY(int FilterIndex MEMBER FFilterIndex)
    Q_CLASSINFO("default FilterIndex", "1")
public:
    using TvFileDialog::TvFileDialog;
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int value) { FFilterIndex = value; }
    const QString& ReturnExt() const { return FReturnExt; }
    bool Execute();

private:
    int FFilterIndex = 1;
    QString FReturnExt;
};

}  // namespace qv8::plot
