#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "platform/Font.h"

#include "platform/ControlEvents.h"
#include "widgets/plot/editor/vEditorEdit.h"
#include "widgets/plot/editor/vValueConverterEdit.h"

namespace qv8::plot {


namespace vEditorPickerEnums {
Q_NAMESPACE
// The page the value converter window opens on.
enum TvValueConverterPageType : std::uint8_t { ivcptInterval, ivcptDateTime, ivcptPrice32nd };
Q_ENUM_NS(TvValueConverterPageType)
}  // namespace vEditorPickerEnums
using namespace vEditorPickerEnums;

// Translates a window an editor opens (the value converter window) like the
// editor itself.
using TFormTranslationMethod = std::function<void(QWidget* AForm)>;

// The editors' push button: OnClick fires on a click.
class TvComponentEditorButton : public QPushButton {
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

// A "..." button that runs the value converter window on its associated
// edit's number (or on DateTime without one). The window opens on
// DefaultPage, translated through TranslationMethod, modal but without a
// nested event loop; on OK, DateTime takes its value, the associate gets it
// as if typed (so it commits) and OnChange fires.
class TvComponentEditorValueConverterPicker : public TvComponentEditorButton {
    Q_OBJECT

public:
    explicit TvComponentEditorValueConverterPicker(QWidget* parent = nullptr);
    ~TvComponentEditorValueConverterPicker() override;

    TvComponentEditorEdit* Associate() const { return FAssociate; }
    // Stores the edit and moves the picker to the edit's right, as high.
    void SetAssociate(TvComponentEditorEdit* value);
    double DateTime() const { return FDateTime; }
    void SetDateTime(double value) { FDateTime = value; }
    TvValueConverterPageType DefaultPage() const { return FDefaultPage; }
    void SetDefaultPage(TvValueConverterPageType value) { FDefaultPage = value; }
    void SetTranslationMethod(TFormTranslationMethod value) { FTranslationMethod = std::move(value); }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    // The value converter window while it is open, else none.
    TvValueConverterEditForm* Form() const { return FForm; }

protected:
    void Click() override;

private:
    void Finished(int result);

    QPointer<TvComponentEditorEdit> FAssociate;
    double FDateTime = 0;
    TvValueConverterPageType FDefaultPage = ivcptInterval;
    TFormTranslationMethod FTranslationMethod;
    TNotifyEvent FOnChange;
    QPointer<TvValueConverterEditForm> FForm;
};

}  // namespace qv8::plot
