#pragma once

#include <QDialog>

#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"

class QComboBox;
class QFontDialog;

namespace qv8::plot {

// The font dialog of the plot's font pickers: the face, style, size,
// underline and strike-out of Qt's font choice, with the font's colour
// beside them. The colour is one of the sixteen classic colours; a font
// whose colour is another keeps it as the list's "Custom" entry. The
// chooser's sample text shows the chosen colour.
class TvFontColorDialog : public QDialog {
    Q_OBJECT

public:
    explicit TvFontColorDialog(const TFont& initial, QWidget* owner = nullptr);

    // The initial font with the face, height, style and colour chosen.
    TFont SelectedFont() const;

    QFontDialog* FontChooser() const { return FFontChooser; }
    QComboBox* ColorList() const { return FColorList; }
    // Chooses the colour's entry, adding it as "Custom" when the list lacks it.
    void SetColor(TColor color);
    TColor Color() const;

private:
    void ShowSampleColor();

    TFont FInitial;
    QFontDialog* FFontChooser = nullptr;
    QComboBox* FColorList = nullptr;
};

}  // namespace qv8::plot
