#pragma once

#include <QDialog>

#include <atomic>

class QListWidget;

namespace qv8 {

// The traffic monitor: one line per frame sent or received while it shows.
// Lines may come from the links' worker threads; they are added on the GUI
// thread in the order they came.
class TfmHidData : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 1012;
    static constexpr int kClientHeight = 541;

    explicit TfmHidData(QWidget* parent = nullptr);

    // Readable from any thread.
    bool IsShowing() const { return FShowing.load(); }
    // Appends the line and selects it; from any thread.
    void AddLine(const QString& line);
    QStringList Lines() const;
    void Clear();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Append(const QString& line);

    QListWidget* FList = nullptr;
    std::atomic<bool> FShowing{false};
};

}  // namespace qv8
