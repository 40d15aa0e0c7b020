#pragma once

#include <QDialog>

#include "links/PresetNameTable.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace qv8 {

class TfmMain;
class TfmStoreName;
class TPbBmpButton;

// A preset list, store or recall: a title row, then one row per preset with
// its number and name, taken from the name table. Choosing a row opens the
// name window, modal above the list: the list stays open beneath it and
// takes no input until the name window closes.
class TfmPresetList : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Recall = 0, Store = 1 };

    TfmPresetList(TfmMain& main, PresetNameTable& names, Mode mode, TfmStoreName& nameWindow, QWidget* parent);

    Mode ListMode() const { return FMode; }
    // The rows again from the name table.
    void Reload();
    QTableWidget* Grid() const { return FGrid; }
    // The cell-selection event of grid row a (1 = the first preset row).
    void ChooseRow(int gridRow);
    void ShowModal();
    // The list's Cancel: the focus back to the grid, and the list closes.
    void PressCancel();
    // Esc and the close button take the Cancel path.
    void reject() override { PressCancel(); }

protected:
    void showEvent(QShowEvent* event) override;
    // Enter, Return and Space on the grid choose the selected row as a
    // click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const std::vector<PresetRow>& Rows() const;

    TfmMain& FMain;
    PresetNameTable& FNames;
    Mode FMode;
    TfmStoreName& FNameWindow;
    QLabel* FHeading = nullptr;
    QTableWidget* FGrid = nullptr;
    TPbBmpButton* FCancel = nullptr;
};

// The name window the two lists share: in store mode the name is typed and
// OK stores it; in recall mode it is only shown and OK recalls the preset.
class TfmStoreName : public QDialog {
    Q_OBJECT

public:
    TfmStoreName(TfmMain& main, PresetNameTable& names, QWidget* parent);

    void SetList(TfmPresetList* list) { FList = list; }
    void SetSlot(int slot) { FSlot = slot; }
    int Slot() const { return FSlot; }
    void SetStoreMode(bool store) { FStore = store; }
    bool StoreMode() const { return FStore; }
    void SetTitle(const QString& title);
    QString Title() const;
    // The chosen row's name, without its trailing blanks.
    void ShowName(const QString& name);
    QLineEdit* Field() const { return FField; }
    void PressOk();
    void PressCancel();
    // Esc and the close button take the Cancel path.
    void reject() override { PressCancel(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TfmMain& FMain;
    PresetNameTable& FNames;
    TfmPresetList* FList = nullptr;
    int FSlot = 0;
    bool FStore = true;
    QLabel* FTitle = nullptr;
    QLabel* FCaption = nullptr;
    QLineEdit* FField = nullptr;
    TPbBmpButton* FOk = nullptr;
    TPbBmpButton* FCancel = nullptr;
};

}  // namespace qv8
