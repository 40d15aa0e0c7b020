/*
 * Builds the page settings dialog in code and carries values between its widgets and a
 * TvPlotPreviewPageSettings. The constructor creates the widgets, so SetPage and Page use their
 * pointers unchecked. Nothing is cached: Page parses the texts and reads the buttons anew at each
 * call. OK and Cancel both end in done, which tests the current Page with LeavesPrintableArea
 * before it lets an accept through.
 */
#include "qv8/widgets/plot/editor/vPlotPreviewSettings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "qv8/platform/NumberText.h"
#include "qv8/platform/StdChoices.h"
#include "qv8/platform/StdEdit.h"

namespace qv8::plot {
namespace {

// An unreadable text becomes 0, which LeavesPrintableArea takes as a valid margin, so a typing
// mistake alone does not hold the dialog open.
double MarginOf(const TEdit* edit) {
    double value = 0;
    return TryStrToFloat(edit->text().trimmed(), value) ? value : 0;
}

// The blocker lasts until the function returns, so textChanged handlers do not run for text
// written by code, while typing by the user still reports.
void SetMarginTextSilently(TEdit* edit, const QString& text) {
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

}  // namespace

TvPlotPreviewSettingsForm::TvPlotPreviewSettingsForm(QWidget* parent) : TGuardedEvents(parent) {
    setObjectName(QStringLiteral("vPlotPreviewSettingsForm"));
    setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    // Both helpers also set member pointers: the four margin edits and the two orientation buttons
    // exist from here on.
    groups->addWidget(MakeMarginGroup());
    groups->addWidget(MakeOrientationGroup());
    layout->addLayout(groups);

    auto* fields = new QFormLayout;
    PrintDocumentNameEdit = new TEdit(this);
    PrintDocumentNameEdit->setObjectName(QStringLiteral("PrintDocumentNameEdit"));
    fields->addRow(new QLabel(QStringLiteral("Document Name"), this), PrintDocumentNameEdit);
    PrintPaperSizeComboBox = new TComboBox(this);
    PrintPaperSizeComboBox->setObjectName(QStringLiteral("PrintPaperSizeComboBox"));
    // The position in this list is the stored value: the item index goes into PaperSize unchanged,
    // so the items must stay in the order ppLetter to ppA5. Swapping two names would pick the
    // wrong paper without any error.
    PrintPaperSizeComboBox->SetItems({QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("A3"),
                                      QStringLiteral("A4"), QStringLiteral("A5")});
    fields->addRow(new QLabel(QStringLiteral("Paper Size"), this), PrintPaperSizeComboBox);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    // As the default button, OK also answers the Enter key pressed in one of the edits.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

QWidget* TvPlotPreviewSettingsForm::MakeMarginGroup() {
    auto* group = new QGroupBox(QStringLiteral("Margin"), this);
    auto* layout = new QFormLayout(group);
    PrintMarginLeftEdit = MakeMarginEdit(QStringLiteral("PrintMarginLeftEdit"));
    PrintMarginTopEdit = MakeMarginEdit(QStringLiteral("PrintMarginTopEdit"));
    PrintMarginRightEdit = MakeMarginEdit(QStringLiteral("PrintMarginRightEdit"));
    PrintMarginBottomEdit = MakeMarginEdit(QStringLiteral("PrintMarginBottomEdit"));
    // The edits were created as children of the dialog; adding them to this layout hands them over
    // to the group box.
    layout->addRow(new QLabel(QStringLiteral("Left"), group), PrintMarginLeftEdit);
    layout->addRow(new QLabel(QStringLiteral("Top"), group), PrintMarginTopEdit);
    layout->addRow(new QLabel(QStringLiteral("Right"), group), PrintMarginRightEdit);
    layout->addRow(new QLabel(QStringLiteral("Bottom"), group), PrintMarginBottomEdit);
    return group;
}

QWidget* TvPlotPreviewSettingsForm::MakeOrientationGroup() {
    auto* group = new QGroupBox(QStringLiteral("Orientation"), this);
    group->setObjectName(QStringLiteral("PrintOrientationRadioGroup"));
    auto* layout = new QVBoxLayout(group);
    // Radio buttons with the same parent exclude each other, so both must be children of the
    // group. That is why Page can read the orientation from LandscapeButton alone.
    PortraitButton = new QRadioButton(QStringLiteral("Portrait"), group);
    LandscapeButton = new QRadioButton(QStringLiteral("Landscape"), group);
    layout->addWidget(PortraitButton);
    layout->addWidget(LandscapeButton);
    layout->addStretch();
    return group;
}

TEdit* TvPlotPreviewSettingsForm::MakeMarginEdit(const QString& name) {
    auto* edit = new TEdit(this);
    edit->setObjectName(name);
    return edit;
}

void TvPlotPreviewSettingsForm::SetPage(const TvPlotPreviewPageSettings& page, const QString& documentName) {
    SetMarginTextSilently(PrintMarginLeftEdit, FloatToStr(page.MarginLeft));
    SetMarginTextSilently(PrintMarginTopEdit, FloatToStr(page.MarginTop));
    SetMarginTextSilently(PrintMarginRightEdit, FloatToStr(page.MarginRight));
    SetMarginTextSilently(PrintMarginBottomEdit, FloatToStr(page.MarginBottom));
    {
        // Checking one button unchecks the other and both would emit toggled, so both are blocked,
        // not just the one being set.
        const QSignalBlocker portrait(PortraitButton);
        const QSignalBlocker landscape(LandscapeButton);
        (page.Landscape ? LandscapeButton : PortraitButton)->setChecked(true);
    }
    SetMarginTextSilently(PrintDocumentNameEdit, documentName);
    const QSignalBlocker blocker(PrintPaperSizeComboBox);
    PrintPaperSizeComboBox->SetItemIndex(page.PaperSize);
}

TvPlotPreviewPageSettings TvPlotPreviewSettingsForm::Page() const {
    TvPlotPreviewPageSettings page;
    page.MarginLeft = MarginOf(PrintMarginLeftEdit);
    page.MarginTop = MarginOf(PrintMarginTopEdit);
    page.MarginRight = MarginOf(PrintMarginRightEdit);
    page.MarginBottom = MarginOf(PrintMarginBottomEdit);
    page.Landscape = LandscapeButton->isChecked();
    // The index is passed on unchecked; PreviewPaperCode and PreviewPageSize read one outside
    // their tables as Letter.
    page.PaperSize = PrintPaperSizeComboBox->ItemIndex();
    return page;
}

// QDialog sends accept and reject through this method, which makes it the one place where closing
// can be refused. With 8.5 inch wide paper, margins of 5 left and 4 right add up to 9, so OK
// brings the warning. A reject skips the test, so the user can leave with unusable margins in the
// fields.
void TvPlotPreviewSettingsForm::done(int result) {
    if (result == QDialog::Accepted && !LeavesPrintableArea(Page())) {
        auto* message = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                        QStringLiteral("The margins leave no printable area on the page."),
                                        QMessageBox::Ok, this);
        // The box is opened without waiting and frees itself when closed. Returning without the
        // base call below is what keeps the dialog open with its entries intact.
        message->setAttribute(Qt::WA_DeleteOnClose);
        message->open();
        return;
    }
    TGuardedEvents::done(result);
}

QString TvPlotPreviewSettingsForm::DocumentName() const { return PrintDocumentNameEdit->text(); }

}  // namespace qv8::plot
