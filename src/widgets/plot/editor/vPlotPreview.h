#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

#include "qv8/platform/EventGuard.h"
#include "qv8/widgets/plot/editor/vPlotPreviewPage.h"
#include "qv8/widgets/plot/editor/vPlotPreviewSettings.h"
#include "qv8/widgets/plot/vPlotComponent.h"

class QToolButton;
class QPushButton;

namespace qv8::plot {

// The print preview of a plot: a sheet of paper scaled to the window with
// its margins and the plot's picture fitted into the printable area, and
// buttons to print, change the page settings and close.
//
// It runs modal to the plot's window without a nested event loop: Open
// returns at once and the window frees itself when it closes (and with the
// plot, should the plot go first). The settings dialog runs the same way.
class TvPlotPreviewForm : public TGuardedEvents<QDialog> {
    Q_OBJECT
public:
    // The preview of the plot, opened and shown; the paper starts at Letter.
    static TvPlotPreviewForm* Open(TvPlotComponent& plot);

    explicit TvPlotPreviewForm(TvPlotComponent& plot);

    QPointer<TvPlotComponent> vComponent;
    double PrintMarginLeft = 1;
    double PrintMarginTop = 1;
    double PrintMarginRight = 1;
    double PrintMarginBottom = 1;
    TPrinterOrientation PrintOrientation = poPortrait;
    QString PrintDocumentName;
    int PrintSize = ppLetter;

    QToolButton* PrintButton = nullptr;
    QPushButton* SettingsButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QWidget* Preview = nullptr;

    // The picture the preview box shows at the given size. Fires the plot's
    // OnBeforePrint and OnAfterPrint with this window as sender.
    QImage PreviewPicture(QSize size);
    // The settings dialog while it is open, else none.
    TvPlotPreviewSettingsForm* SettingsForm() const { return FSettingsForm; }

    void DoTranslation();
    void PreviewPaint();
    void CloseButtonClick();
    void PrintButtonClick();
    void SettingsButtonClick();

private:
    TvPlotPreviewPageSettings PageSettings() const;
    void DrawPage(QImage& bitmap);
    void TakeSettings(const TvPlotPreviewSettingsForm& form);
    void ShowCaption();
    QWidget* MakeButtonPanel();

    QPointer<TvPlotPreviewSettingsForm> FSettingsForm;
};

}  // namespace qv8::plot
