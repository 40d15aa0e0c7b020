/*
 * Implements the small message dialogs: an information box with an optional callback, three
 * confirmation questions on a common base, a message list and an about box. Except for the message
 * list, they fetch translated texts in showEvent, so a language change shows at the next opening.
 * Results do not come back as return values: the OK handlers act on the main window directly, and
 * the information box runs its callback once it is finished.
 */
#include "dialogs/MessageWindows.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <algorithm>

#include "dialogs/FixedDialogFrame.h"
#include "mainwindow/ButtonFaces.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Constants.h"
#include "qv8/platform/CaptionFit.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

TfmInformation::TfmInformation(TfmMain& main, QWidget* parent)
    : QDialog(parent), FMain(main) {
    setObjectName(QStringLiteral("fmInformation"));
    FixedDialogFrame::Apply(*this, FixedDialogFrame::Buttons::Close);
    setFixedSize(kClientWidth, kClientHeight);
    FMessage = new QLabel(this);
    FMessage->setObjectName(QStringLiteral("lbMessage"));
    FMessage->setAlignment(Qt::AlignCenter);
    FMessage->setWordWrap(true);
    FOk = new TPbBmpButton(this);
    FOk->setObjectName(QStringLiteral("btnOK"));
    FOk->setGeometry((kClientWidth - 90) / 2, 120, 90, 30);
    ButtonFaces::Apply(*FOk);
    FOk->SetOnClick([this](QObject*) { accept(); });
    // Needs both the label and the button, so it comes after they are created.
    FitMessage();
    // finished is emitted for OK and for the close button alike, so the callback runs either way.
    // It is moved to a local and the member cleared before the call, so a callback that opens
    // another message can store a new one without it being wiped or the running one being
    // destroyed.
    connect(this, &QDialog::finished, this, [this] {
        auto onClosed = std::move(FOnClosed);
        FOnClosed = nullptr;
        if (onClosed) onClosed();
    });
}

void TfmInformation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowTitle(FMain.GetText(QStringLiteral("SID_INFO_TITLE")));
    FOk->SetCaption(FMain.GetText(QStringLiteral("SID_EXIT_OK")));
    // Fitted again after the title is set, because the caption's width counts towards the window's
    // width.
    FitMessage();
}

// Each call replaces the stored callback, so a message without one leaves nothing behind from an
// earlier message.
void TfmInformation::ShowMessage(const QString& message, std::function<void()> onClosed) {
    FMessage->setText(message);
    FitMessage();
    FOnClosed = std::move(onClosed);
    setWindowModality(Qt::ApplicationModal);
    show();
}

QString TfmInformation::Message() const { return FMessage->text(); }

void TfmInformation::FitMessage() {
    constexpr int kMessageTop = 60;
    constexpr int kButtonTop = 120;
    const QString text = FMessage->text();
    const QFontMetrics metrics(FMessage->font());
    int width = kMessageWidth;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Word wrap does not break inside a word, so the label must be at least as wide as the longest
    // one. With a margin of 0, a word 400 pixels wide asks for 402.
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts)) {
        width = std::max(width, metrics.horizontalAdvance(word) + 2 * FMessage->margin() + 2);
    }
    // The rectangle's height of 0 is only a starting value; boundingRect returns the height the
    // wrapped text takes at this width.
    const int height = std::max(
        kMessageHeight, metrics.boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap | Qt::AlignHCenter, text).height());
    // The widest of three demands wins: the standard size, the message with its usual side
    // margins, and the caption.
    const int clientWidth =
        std::max({kClientWidth, width + (kClientWidth - kMessageWidth), CaptionNeedsWidth(windowTitle())});
    // Extra text height lengthens the window and lowers the button equally: 32 pixels more puts
    // the button at y 152 instead of 120.
    const int grownBy = height - kMessageHeight;
    setFixedSize(clientWidth, kClientHeight + grownBy);
    FMessage->setGeometry((clientWidth - width) / 2, kMessageTop, width, height);
    FOk->move((clientWidth - FOk->width()) / 2, kButtonTop + grownBy);
}

}  // namespace qv8

namespace qv8 {

// The buttons stand either side of the middle, 20 pixels apart. For a width of 265 the half is
// 132, so OK starts at x 32 and ends at 122, and the cancel button starts at 142.
ConfirmWindow::ConfirmWindow(TfmMain& main, const char* name, const char* labelName, const char* cancelName,
                             QSize size, QWidget* parent)
    : QDialog(parent), FMain(main) {
    setObjectName(QString::fromLatin1(name));
    FixedDialogFrame::Apply(*this, FixedDialogFrame::Buttons::Close);
    setFixedSize(size);
    FQuestion = new QLabel(this);
    FQuestion->setObjectName(QString::fromLatin1(labelName));
    FQuestion->setAlignment(Qt::AlignCenter);
    FQuestion->setGeometry(10, 60, size.width() - 20, 20);
    FOk = new TPbBmpButton(this);
    FOk->setObjectName(QStringLiteral("btnOK"));
    FOk->setGeometry(size.width() / 2 - 100, 120, 90, 30);
    ButtonFaces::Apply(*FOk);
    FOk->SetOnClick([this](QObject*) { OkClick(); });
    FCancel = new TPbBmpButton(this);
    FCancel->setObjectName(QString::fromLatin1(cancelName));
    FCancel->setGeometry(size.width() / 2 + 10, 120, 90, 30);
    ButtonFaces::Apply(*FCancel);
    FCancel->SetOnClick([this](QObject*) { CancelClick(); });
}

QString ConfirmWindow::Question() const { return FQuestion->text(); }

void ConfirmWindow::ApplyTexts(const char* titleKey, const char* questionKey, const char* okKey,
                               const char* cancelKey) {
    setWindowTitle(FMain.GetText(QString::fromLatin1(titleKey)));
    FQuestion->setText(FMain.GetText(QString::fromLatin1(questionKey)));
    FOk->SetCaption(FMain.GetText(QString::fromLatin1(okKey)));
    FCancel->SetCaption(FMain.GetText(QString::fromLatin1(cancelKey)));
}

TfmExit::TfmExit(TfmMain& main, QWidget* parent)
    : ConfirmWindow(main, "fmExit", "lbExit", "btnCancel", QSize(265, 174), parent) {}

void TfmExit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ApplyTexts("SID_EXIT", "SID_EXIT_QUIT", "SID_EXIT_OK", "SID_EXIT_CANCEL");
}

void TfmExit::OkClick() {
    // Set before close(), so the flag already stands while the main window handles its close
    // event.
    FMain.SetExitConfirmed(1);
    accept();
    FMain.close();
}

void TfmExit::CancelClick() {
    // The qualified call runs QDialog's own reject without virtual dispatch, so it cannot enter an
    // override.
    QDialog::reject();
    FMain.SetExitConfirmed(0);
}

TfmFactory::TfmFactory(TfmMain& main, QWidget* parent)
    : ConfirmWindow(main, "fmFactory", "lbMessage", "bnCancel", QSize(358, 174), parent) {}

void TfmFactory::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ApplyTexts("SID_INFO_TITLE", "SID_FACTORY_DEFAULT", "SID_EXIT_OK", "SID_EXIT_CANCEL");
}

void TfmFactory::OkClick() {
    // The reset call returns before the question closes, the reverse of the order in TfmPeqRst.
    FMain.FactoryReset();
    accept();
}

TfmPeqRst::TfmPeqRst(TfmMain& main, QWidget* parent)
    : ConfirmWindow(main, "fmPeqRst", "lbReset", "btnCancel", QSize(239, 174), parent) {}

void TfmPeqRst::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ApplyTexts("SID_PEQRST", "SID_PEQRST_RESET", "SID_PEQRST_OK", "SID_PEQRST_CANCEL");
}

void TfmPeqRst::OkClick() {
    // Out of sight before the curves and panels redraw.
    hide();
    FMain.ResetChannelPeq(Channel);
    // The window is already hidden, but accept() still sets the result and emits finished.
    accept();
}

// This window can be resized, but its children keep fixed positions. Its texts are fixed too and
// are not looked up by language.
TfmMemo::TfmMemo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmMemo"));
    setWindowTitle(QStringLiteral("Message List"));
    resize(250, 453);
    FMemo = new QPlainTextEdit(QStringLiteral("Memo"), this);
    FMemo->setObjectName(QStringLiteral("Memo"));
    FMemo->setGeometry(8, 8, 233, 406);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* clear = new TPbBmpButton(this);
    clear->setObjectName(QStringLiteral("bnClearMemo"));
    clear->setGeometry(8, 420, 90, 26);
    clear->SetCaption(QStringLiteral("Clear"));
    ButtonFaces::Apply(*clear);
    clear->SetOnClick([this](QObject*) { ClearClick(); });
}

QString TfmMemo::Text() const { return FMemo->toPlainText(); }

void TfmMemo::ClearClick() { FMemo->clear(); }

TfmAbout::TfmAbout(TfmMain& main, QWidget* parent)
    : QDialog(parent), FMain(main) {
    setObjectName(QStringLiteral("fmAbout"));
    FixedDialogFrame::Apply(*this, FixedDialogFrame::Buttons::Close);
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(503, 119);
    // Pointer and length are passed together, so the constant needs no terminating null.
    auto* product = new QLabel(QString::fromLatin1(kProgramTitle.data(), qsizetype(kProgramTitle.size())), this);
    product->setObjectName(QStringLiteral("ProductName"));
    product->setGeometry(16, 12, 380, 20);
    auto* version = new QLabel(QString::fromLatin1(kProgramVersion.data(), qsizetype(kProgramVersion.size())), this);
    version->setObjectName(QStringLiteral("Version"));
    version->setGeometry(16, 38, 380, 20);
    auto* note = new QLabel(QStringLiteral("Editor for the QV-8 karaoke processor"), this);
    note->setGeometry(16, 64, 380, 20);
    FOk = new TPbBmpButton(this);
    FOk->setObjectName(QStringLiteral("btnOK"));
    FOk->setGeometry(403, 44, 80, 30);
    ButtonFaces::Apply(*FOk);
    FOk->SetCaption(QStringLiteral("OK"));
    FOk->SetOnClick([this](QObject*) { accept(); });
}

// Replaces the constructor's title and button caption; the product, version and note lines stay as
// built.
void TfmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowTitle(FMain.GetText(QStringLiteral("SID_ABOUT")));
    FOk->SetCaption(FMain.GetText(QStringLiteral("SID_EXIT_OK")));
}

}  // namespace qv8
