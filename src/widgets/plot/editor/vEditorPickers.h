#pragma once

#include <QPushButton>
#include <QString>
#include <QStringList>

#include "qv8/platform/Font.h"

#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"

namespace qv8::plot {

// The editors' push button: OnClick fires on a click.
class TvComponentEditorButton : public TGuardedEvents<QPushButton> {
    Q_OBJECT

public:
    explicit TvComponentEditorButton(QWidget* parent = nullptr);

    void Disable() { setEnabled(false); }
    void Enable() { setEnabled(true); }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }

protected:
    // The click processing of the button; pickers run their dialog after it.
    virtual void Click();

private:
    TNotifyEvent FOnClick;
};

// The name a file dialog starts with: a name ending in a folder separator
// ("\" as stored layouts write it, or "/") is a folder, offered as
// "Untitled" in it.
QString FileDialogStartName(const QString& fileName);

// A "Save" button that runs the save-file dialog. DefaultDir is offered
// only on the first run; later runs start where the dialog left off. A
// confirmed name tells the editor form and fires OnChange.
class TvComponentEditorSavePicker : public TvComponentEditorButton {
    Q_OBJECT

public:
    explicit TvComponentEditorSavePicker(QWidget* parent = nullptr);

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& value) { FFilter = value; }
    void SetFilterIndex(int value) { FFilterIndex = value; }
    const QString& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& value) { FDefaultExt = value; }
    const QString& DefaultDir() const { return FDefaultDir; }
    void SetDefaultDir(const QString& value) { FDefaultDir = value; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    // Runs the dialog; true when the user confirmed a name.
    bool Execute();

protected:
    void Click() override;

private:
    QString FFileName;
    QString FFilter;
    int FFilterIndex = 1;
    QString FDefaultExt;
    QString FDefaultDir;
    bool FDefaultDirUsed = false;
    TNotifyEvent FOnChange;
};

// A "Font" button that runs the font dialog on the picker's own font; a
// confirmed font tells the editor form and fires OnChange.
class TvComponentEditorFontPicker : public TvComponentEditorButton {
    Q_OBJECT

public:
    explicit TvComponentEditorFontPicker(QWidget* parent = nullptr);

    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont = value; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

protected:
    void Click() override;

private:
    TFont FFont;
    TNotifyEvent FOnChange;
};

// An "Open" button that runs the open-file dialog, starting in DefaultDir
// every time. A confirmed choice sets FileName and Files, tells the editor
// form and fires OnChange.
class TvComponentEditorOpenPicker : public TvComponentEditorButton {
    Q_OBJECT

public:
    explicit TvComponentEditorOpenPicker(QWidget* parent = nullptr);

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    const QStringList& Files() const { return FFiles; }
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& value) { FFilter = value; }
    const QString& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& value) { FDefaultExt = value; }
    const QString& DefaultDir() const { return FDefaultDir; }
    void SetDefaultDir(const QString& value) { FDefaultDir = value; }
    void SetFileMustExist(bool value) { FFileMustExist = value; }
    void SetAllowMultiSelect(bool value) { FAllowMultiSelect = value; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

protected:
    void Click() override;

private:
    QString FFileName;
    QStringList FFiles;
    QString FFilter;
    QString FDefaultExt;
    QString FDefaultDir;
    bool FFileMustExist = false;
    bool FAllowMultiSelect = false;
    TNotifyEvent FOnChange;
};

}  // namespace qv8::plot
