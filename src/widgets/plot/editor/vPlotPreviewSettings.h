#pragma once

#include <QDialog>

#include "qv8/platform/EventGuard.h"
#include "qv8/widgets/plot/editor/vPlotPreviewPage.h"

class QRadioButton;

namespace qv8 {
class TComboBox;
class TEdit;
}  // namespace qv8

namespace qv8::plot {

// The page settings dialog of the print preview: margins, orientation,
// document name and paper size. It only holds its widgets; the preview
// fills them and reads them back when the dialog ends with OK. OK with
// margins that leave no printable area says so and keeps the dialog open.
class TvPlotPreviewSettingsForm : public TGuardedEvents<QDialog> {
    Q_OBJECT
public:
    explicit TvPlotPreviewSettingsForm(QWidget* parent = nullptr);

    // Written into the widgets silently.
    void SetPage(const TvPlotPreviewPageSettings& page, const QString& documentName);
    // A margin text that is no number reads as 0.
    TvPlotPreviewPageSettings Page() const;
    QString DocumentName() const;

    TEdit* PrintMarginLeftEdit = nullptr;
    TEdit* PrintMarginTopEdit = nullptr;
    TEdit* PrintMarginRightEdit = nullptr;
    TEdit* PrintMarginBottomEdit = nullptr;
    QRadioButton* PortraitButton = nullptr;
    QRadioButton* LandscapeButton = nullptr;
    TEdit* PrintDocumentNameEdit = nullptr;
    TComboBox* PrintPaperSizeComboBox = nullptr;

    void done(int result) override;

private:
    QWidget* MakeMarginGroup();
    QWidget* MakeOrientationGroup();
    TEdit* MakeMarginEdit(const QString& name);
};

}  // namespace qv8::plot
