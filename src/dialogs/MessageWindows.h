#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace qv8 {

class TfmMain;
class TPbBmpButton;

// The information window: shows the message its caller put in, with one OK
// button. Opened without a nested event loop; onClosed runs when it closes,
// by OK, Esc or the close button alike.
//
// A message is always shown whole: it wraps at blanks within the message
// width, and the window grows from its 265 x 174 (taller for more lines,
// wider for a word longer than a line) rather than cut the text, as a
// system error text such as "WRITE ERROR: No such file or directory" or a
// file path would be in the fixed window.
class TfmInformation : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 265;
    static constexpr int kClientHeight = 174;
    static constexpr int kMessageWidth = 230;
    static constexpr int kMessageHeight = 20;

    explicit TfmInformation(TfmMain& main, QWidget* parent = nullptr);

    void ShowMessage(const QString& message, std::function<void()> onClosed = {});
    QString Message() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Sizes the message and the window to the text.
    void FitMessage();

    TfmMain& FMain;
    QLabel* FMessage = nullptr;
    TPbBmpButton* FOk = nullptr;
    std::function<void()> FOnClosed;
};

}  // namespace qv8

namespace qv8 {

// A confirmation: a question, OK and Cancel, texts from the tables when shown.
class ConfirmWindow : public QDialog {
    Q_OBJECT

public:
    void PressOk() { OkClick(); }
    void PressCancel() { CancelClick(); }
    QString Question() const;

protected:
    ConfirmWindow(TfmMain& main, const char* name, const char* labelName, const char* cancelName, QSize size,
                  QWidget* parent);
    void ApplyTexts(const char* titleKey, const char* questionKey, const char* okKey, const char* cancelKey);
    virtual void OkClick() = 0;
    virtual void CancelClick() { QDialog::reject(); }
    // Esc and the close button take the Cancel path.
    void reject() override { CancelClick(); }

    TfmMain& FMain;

private:
    QLabel* FQuestion = nullptr;
    TPbBmpButton* FOk = nullptr;
    TPbBmpButton* FCancel = nullptr;
};

// "Are you sure to quit ?": OK lets the main window close and end the program.
class TfmExit : public ConfirmWindow {
    Q_OBJECT

public:
    TfmExit(TfmMain& main, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void OkClick() override;
    void CancelClick() override;
};

// The factory default: OK starts the device's factory reset.
class TfmFactory : public ConfirmWindow {
    Q_OBJECT

public:
    TfmFactory(TfmMain& main, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void OkClick() override;
};

// The equaliser reset: OK resets the equaliser of the page that asked.
class TfmPeqRst : public ConfirmWindow {
    Q_OBJECT

public:
    TfmPeqRst(TfmMain& main, QWidget* parent);

    // The page whose equaliser OK resets (0 microphone, 1 music, 2 to 4 the
    // outputs, 5 the effect); set by the reset button before showing.
    int Channel = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void OkClick() override;
};

// The message list: a text and a button that empties it. Nothing in the
// program writes to it or shows it.
class TfmMemo : public QDialog {
    Q_OBJECT

public:
    explicit TfmMemo(QWidget* parent);
    QString Text() const;
    void ClearClick();

private:
    QPlainTextEdit* FMemo = nullptr;
};

// The program's name and version; the texts do not follow the language.
// The product's name and version and a line about it, in every language;
// the caption and the button follow the language.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    TfmAbout(TfmMain& main, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TfmMain& FMain;
    TPbBmpButton* FOk = nullptr;
};

}  // namespace qv8
