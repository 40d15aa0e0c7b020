/*
 * Lets the user pick a preset from a store or recall list and then confirm it in a name window
 * that both lists share. A choice in the grid ends in ChooseRow, which loads the name window with
 * the row's name, slot, title and mode and with the list itself, and then shows it. OK there
 * closes both windows, starts the store or recall through the main window's presets and reloads
 * the list from the name table. The slot, mode and list pointer stay in the name window between
 * openings, so ChooseRow must set them anew before it shows the window.
 */
#include "dialogs/PresetWindows.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "links/LinkWatchdog.h"
#include "mainwindow/ButtonFaces.h"
#include "mainwindow/TfmMain.h"
#include "qv8/platform/sys/AnsiCodePage.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

namespace {

constexpr int kListWidth = 200;
constexpr int kListHeight = 420;

}  // namespace

// The main window, the name table and the name window are held by reference, so they must outlive
// the list.
TfmPresetList::TfmPresetList(TfmMain& main, PresetNameTable& names, Mode mode, TfmStoreName& nameWindow,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FMain(main),
      FNames(names),
      FMode(mode),
      FNameWindow(nameWindow) {
    setObjectName(mode == Mode::Store ? QStringLiteral("fmStorePreset") : QStringLiteral("fmRecallPreset"));
    setFixedSize(kListWidth, kListHeight);
    FHeading = new QLabel(this);
    FHeading->setObjectName(QStringLiteral("lPresetSelect"));
    FHeading->setGeometry(12, 8, kListWidth - 24, 20);
    FGrid = new QTableWidget(this);
    FGrid->setObjectName(QStringLiteral("vledPresetName"));
    FGrid->setGeometry(12, 32, kListWidth - 24, 330);
    FGrid->setColumnCount(2);
    FGrid->verticalHeader()->setVisible(false);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FGrid->setColumnWidth(0, mode == Mode::Store ? 69 : 75);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->verticalHeader()->setDefaultSectionSize(20);
    // Grid rows count from 0 here but ChooseRow counts from 1: a click on the third preset arrives
    // as row 2, goes on as 3 and becomes slot 2.
    connect(FGrid, &QTableWidget::cellClicked, this, [this](int row, int) { ChooseRow(row + 1); });
    // The filter sees the grid's key presses before the table handles them, which is how
    // eventFilter can turn Enter and Space into a choice.
    FGrid->installEventFilter(this);
    FCancel = new TPbBmpButton(this);
    FCancel->setObjectName(QStringLiteral("bnCancel"));
    // Centred from the list's width: (200 - 90) / 2 puts the left edge at 55.
    FCancel->setGeometry((kListWidth - 90) / 2, 374, 90, 30);
    ButtonFaces::Apply(*FCancel);
    FCancel->SetOnClick([this](QObject*) { PressCancel(); });
    Reload();
}

const std::vector<PresetRow>& TfmPresetList::Rows() const {
    return FMode == Mode::Store ? FNames.StoreRows() : FNames.RecallRows();
}

// Safe to repeat at any time: setRowCount drops surplus rows, and setItem takes ownership of the
// new item and deletes the one it replaces.
void TfmPresetList::Reload() {
    const auto& rows = Rows();
    FGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const PresetRow& row = rows[static_cast<std::size_t>(r)];
        FGrid->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.number)));
        FGrid->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row.ScreenName())));
    }
}

void TfmPresetList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QString title = FMain.GetText(FMode == Mode::Store ? QStringLiteral("SID_SAVE_PRESET")
                                                             : QStringLiteral("SID_RECALL_PRESET"));
    setWindowTitle(title);
    FHeading->setText(title);
    FCancel->SetCaption(FMain.GetText(QStringLiteral("SID_CANCEL")));
    FGrid->setHorizontalHeaderLabels(
        {FMain.GetText(QStringLiteral("SID_NUMBER")), FMain.GetText(QStringLiteral("SID_NAME"))});
    Reload();
    // The keyboard moves the selection from the start.
    FGrid->setFocus();
}

bool TfmPresetList::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FGrid || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad arrives with the keypad modifier, so that one is let through; with
    // Ctrl, Shift or Alt held the key is left to the table.
    const bool choose = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // With no current cell currentRow is -1, and the key goes on to the table instead of
            // choosing.
            if (!choose || FGrid->currentRow() < 0) return false;
            ChooseRow(FGrid->currentRow() + 1);
            return true;
        default: return false;
    }
}

// Returns at once, without a nested event loop. The modality has to be set before show, because
// changing it on a visible window has no effect until the window is hidden and shown again.
void TfmPresetList::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    show();
}

void TfmPresetList::PressCancel() {
    FGrid->setFocus();
    // The base class is named on purpose: this class's own reject calls PressCancel, so a plain
    // reject() would recurse without end.
    QDialog::reject();
}

void TfmPresetList::ChooseRow(int gridRow) {
    const auto& rows = Rows();
    // Row 0 is the title row. With 10 presets, rows 1 to 10 pass and become slots 0 to 9; anything
    // else leaves the name window untouched.
    if (gridRow < 1 || gridRow > static_cast<int>(rows.size())) return;
    FNameWindow.ShowName(QString::fromStdString(rows[static_cast<std::size_t>(gridRow - 1)].ScreenName()));
    FNameWindow.SetSlot(gridRow - 1);
    const bool store = FMode == Mode::Store;
    FNameWindow.SetTitle(QString::fromStdString(store ? PresetNameTable::StoreTitle(gridRow)
                                                      : PresetNameTable::RecallTitle(gridRow)));
    // Must come before show, since the name window's showEvent reads the mode to decide whether
    // the name can be edited.
    FNameWindow.SetStoreMode(store);
    FNameWindow.SetList(this);
    // The list is modal over the program; the name window, opened later and
    // modal too, is the one that takes input until it closes.
    FNameWindow.setWindowModality(Qt::ApplicationModal);
    FNameWindow.show();
    FNameWindow.raise();
    FNameWindow.activateWindow();
}

// --- The name window

TfmStoreName::TfmStoreName(TfmMain& main, PresetNameTable& names, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      FMain(main),
      FNames(names) {
    setObjectName(QStringLiteral("fmStoreName"));
    setFixedSize(260, 140);
    FCaption = new QLabel(this);
    FCaption->setObjectName(QStringLiteral("lblPresetName"));
    FCaption->setGeometry(16, 12, 228, 20);
    FTitle = new QLabel(this);
    FTitle->setObjectName(QStringLiteral("lTitle"));
    FTitle->setGeometry(16, 46, 60, 24);
    FField = new QLineEdit(QStringLiteral("Default"), this);
    FField->setObjectName(QStringLiteral("edName"));
    FField->setGeometry(80, 44, 160, 26);
    FField->setMaxLength(kNameLength);
    FField->setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(FField, &QLineEdit::returnPressed, this, [this] { PressOk(); });
    FOk = new TPbBmpButton(this);
    FOk->setObjectName(QStringLiteral("btnOK"));
    FOk->setGeometry(30, 92, 90, 30);
    ButtonFaces::Apply(*FOk);
    FOk->SetOnClick([this](QObject*) { PressOk(); });
    FCancel = new TPbBmpButton(this);
    FCancel->setObjectName(QStringLiteral("bnCancel"));
    FCancel->setGeometry(140, 92, 90, 30);
    ButtonFaces::Apply(*FCancel);
    FCancel->SetOnClick([this](QObject*) { PressCancel(); });
}

void TfmStoreName::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QString caption = FMain.GetText(QStringLiteral("SID_PST_NAME"));
    setWindowTitle(caption);
    FCaption->setText(caption);
    FOk->SetCaption(FMain.GetText(QStringLiteral("SID_EXIT_OK")));
    FCancel->SetCaption(FMain.GetText(QStringLiteral("SID_EXIT_CANCEL")));
    // In recall mode the field is disabled, so the name can be read but not typed over, and Return
    // in the field cannot trigger OK.
    FField->setEnabled(FStore);
    if (FStore) {
        FField->setFocus();
        FField->selectAll();
    }
}

void TfmStoreName::SetTitle(const QString& title) { FTitle->setText(title); }
QString TfmStoreName::Title() const { return FTitle->text(); }
void TfmStoreName::ShowName(const QString& name) { FField->setText(name); }

// Store: the name is made the device's 7 bytes; only a store that really
// started writes it into both lists (not linked: "You Must Connect First !!"
// and the lists stay as they were).
void TfmStoreName::PressOk() {
    // Both windows are closed before the store or recall starts, linked or not. The link state
    // only decides whether the list disappears ahead of the name window or after it.
    const bool linked = FMain.IsConnected();
    if (FList != nullptr && linked) FList->hide();
    accept();
    if (FList != nullptr) FList->accept();
    if (FStore) {
        LinkWatchdog watchdog;
        const std::string name = FNames.StoreNamed(FSlot, FField->text().toStdString(), FMain.Presets(), watchdog);
        // The limit is read only after StoreNamed has worked on the watchdog; the local object
        // ends with this block, so its value is handed on here.
        FMain.SetLinkWatchdogLimit(watchdog.Limit());
        // Shows the name StoreNamed returned, converted from its ANSI bytes, which may differ from
        // what was typed.
        FField->setText(QString::fromStdString(FromAnsi(name)));
    } else {
        // A recall uses a fixed limit, so it can be set before the request goes out, unlike the
        // store's.
        FMain.SetLinkWatchdogLimit(LinkWatchdog::kLongLimit);
        FMain.Presets().RecallPreset(FSlot);
    }
    if (FList != nullptr) FList->Reload();
}

// Cancelling a store closes only the name window, so another row can be chosen in the list
// beneath; cancelling a recall closes the list too.
void TfmStoreName::PressCancel() {
    QDialog::reject();
    if (!FStore && FList != nullptr) FList->PressCancel();
}

}  // namespace qv8
