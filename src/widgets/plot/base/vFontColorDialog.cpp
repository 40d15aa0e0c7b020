/*
 * Puts Qt's font chooser and a colour list into one dialog and turns the outcome back into a
 * TFont. The list's current entry is where the chosen colour is kept: SetColor selects an entry, a
 * change of index recolours the chooser's sample text, and Color and SelectedFont read the entry's
 * data.
 */
#include "qv8/widgets/plot/base/vFontColorDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

namespace qv8::plot {
namespace {

// The low byte is red: Red is 0x0000FF and Blue 0xFF0000.
struct TNamedColor {
    const char* Name;
    TColor Color;
};

// The colours the classic font dialog offers, in its order.
constexpr TNamedColor kColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
};

QIcon Swatch(TColor color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    return QIcon(pixmap);
}

}  // namespace

TvFontColorDialog::TvFontColorDialog(const TFont& initial, QWidget* owner) : QDialog(owner), FInitial(initial) {
    setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(this);
    FFontChooser = new QFontDialog(this);
    // The chooser must be Qt's own widget to be embedded here and to hold the sample edit that
    // ShowSampleColor looks up; the button box below replaces its buttons.
    FFontChooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    FFontChooser->setWindowFlags(Qt::Widget);
    FFontChooser->setSizeGripEnabled(false);
    FFontChooser->setCurrentFont(ToQFont(initial));
    layout->addWidget(FFontChooser);
    auto* colorRow = new QHBoxLayout;
    FColorList = new QComboBox(this);
    FColorList->setObjectName(QStringLiteral("ColorComboBox"));
    for (const TNamedColor& entry : kColors)
        FColorList->addItem(Swatch(entry.Color), QString::fromLatin1(entry.Name), QVariant::fromValue(entry.Color));
    auto* caption = new QLabel(QStringLiteral("&Color:"), this);
    caption->setBuddy(FColorList);
    colorRow->addWidget(caption);
    colorRow->addWidget(FColorList);
    colorRow->addStretch(1);
    layout->addLayout(colorRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Connected after the list is filled and before SetColor, so that an index change made there
    // reaches the sample but the filling does not.
    connect(FColorList, &QComboBox::currentIndexChanged, this, [this] { ShowSampleColor(); });
    SetColor(initial.Color());
}

void TvFontColorDialog::ShowSampleColor() {
    // The edit is found by Qt's internal object name; if it is absent, the sample keeps its
    // colours.
    auto* sample = FFontChooser->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"));
    if (!sample) return;
    QPalette colors = sample->palette();
    colors.setColor(QPalette::Text, ToQColor(Color()));
    sample->setPalette(colors);
}

void TvFontColorDialog::SetColor(TColor color) {
    // System colours are resolved first, since the entries hold plain RGB values. 0x0000FF selects
    // Red; 0x123456 matches nothing at first and is appended, and a later call with it finds that
    // entry.
    const TColor rgb = ColorToRGB(color);
    for (int i = 0; i < FColorList->count(); ++i) {
        if (FColorList->itemData(i).value<TColor>() != rgb) continue;
        FColorList->setCurrentIndex(i);
        return;
    }
    FColorList->addItem(Swatch(rgb), QStringLiteral("Custom"), QVariant::fromValue(rgb));
    FColorList->setCurrentIndex(FColorList->count() - 1);
}

TColor TvFontColorDialog::Color() const { return FColorList->currentData().value<TColor>(); }

TFont TvFontColorDialog::SelectedFont() const {
    const QFont chosen = FFontChooser->currentFont();
    TFont font = FInitial;
    font.SetName(chosen.family());
    // A negative height means character height in pixels, so a 16-pixel font gives -16; QFontInfo
    // supplies the pixel size even when the font was chosen in points.
    font.SetHeight(-QFontInfo(chosen).pixelSize());
    TFontStyles style;
    if (chosen.weight() > QFont::Normal) style = style | TFontStyle::fsBold;
    if (chosen.italic()) style = style | TFontStyle::fsItalic;
    if (chosen.underline()) style = style | TFontStyle::fsUnderline;
    if (chosen.strikeOut()) style = style | TFontStyle::fsStrikeOut;
    font.SetStyle(style);
    font.SetColor(Color());
    return font;
}

}  // namespace qv8::plot
