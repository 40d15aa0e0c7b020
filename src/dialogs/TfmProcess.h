#pragma once

#include <QDialog>

class QLabel;

namespace qv8 {

class TfmMain;
namespace gdiplus {
class TGpProgressBar;
}

// The progress window of a multi-step operation with the device: a
// level-coloured bar and the operation's text. It has no buttons, and the
// user cannot close it (Esc, the title bar and the window manager are
// ignored): the main window closes it when the operation ends.
class TfmProcess : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 454;
    static constexpr int kClientHeight = 95;

    explicit TfmProcess(TfmMain& main, QWidget* parent = nullptr);

    void Start(const QString& status, int position, int maximum, bool modal);
    void SetPosition(int position);
    int Position() const;
    int Maximum() const;
    QString StatusText() const;
    // Closed by the operation (the only way it closes).
    void Finish();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {}

private:
    TfmMain& FMain;
    gdiplus::TGpProgressBar* FBar = nullptr;
    QLabel* FStatus = nullptr;
    bool FClosing = false;
};

}  // namespace qv8
