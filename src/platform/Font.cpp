#include "platform/Font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <array>

#include "platform/Rounding.h"

namespace qv8 {

namespace {

const QString kSansFamily = QStringLiteral("DejaVu Sans");
const QString kSerifFamily = QStringLiteral("DejaVu Serif");
const QString kMonoFamily = QStringLiteral("DejaVu Sans Mono");

// Installed by the setup script: Liberation is metric-compatible with Arial,
// Times New Roman and Courier New, and the nearest in width to Tahoma and the
// classic sans faces; Noto Sans CJK draws the Chinese faces (a sans for Song
// too, as the original's Song faces draw screen sizes from sans-like bitmaps).
const QString kLiberationSans = QStringLiteral("Liberation Sans");
const QString kLiberationSerif = QStringLiteral("Liberation Serif");
const QString kLiberationMono = QStringLiteral("Liberation Mono");
const QString kChineseFamily = QStringLiteral("Noto Sans CJK SC");

struct FaceSubstitute {
    const char* Face;  // UTF-8
    const QString* Family;
};

// The desktop faces that stored layouts and the drawing code name.
const std::array<FaceSubstitute, 25> kFaceSubstitutes = {{
    {"MS Sans Serif", &kLiberationSans},  {"Microsoft Sans Serif", &kLiberationSans},
    {"MS Shell Dlg", &kLiberationSans},   {"MS Shell Dlg 2", &kLiberationSans},
    {"Tahoma", &kLiberationSans},         {"Arial", &kLiberationSans},
    {"Verdana", &kSansFamily},            {"Segoe UI", &kLiberationSans},
    {"System", &kLiberationSans},         {"Small Fonts", &kLiberationSans},
    {"Times New Roman", &kLiberationSerif}, {"MS Serif", &kLiberationSerif},
    {"Courier New", &kLiberationMono},    {"Courier", &kLiberationMono},
    {"Fixedsys", &kMonoFamily},           {"Terminal", &kMonoFamily},
    {"Lucida Console", &kMonoFamily},
    {"宋体", &kChineseFamily},            {"SimSun", &kChineseFamily},
    {"新宋体", &kChineseFamily},          {"NSimSun", &kChineseFamily},
    {"黑体", &kChineseFamily},            {"SimHei", &kChineseFamily},
    {"微软雅黑", &kChineseFamily},        {"Microsoft YaHei", &kChineseFamily},
}};

// The classic bitmap faces: their text metrics carry no TrueType bit, so
// callers that rotate text replace them, whatever draws them here.
const std::array<const char*, 8> kBitmapFaces = {
    "MS Sans Serif", "MS Serif", "System", "Small Fonts", "Courier", "Fixedsys", "Terminal", "Modern",
};

// Cell height (ascent + descent) per pixel of em size, by family and style.
double CellHeightPerEm(const QFont& font) {
    static QHash<QString, double> cache;
    const QString key = font.family() + QChar(u'/') + QString::number(font.weight()) + (font.italic() ? u'i' : u'r');
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    constexpr int kReferenceSize = 1000;
    QFont reference(font);
    reference.setPixelSize(kReferenceSize);
    const QFontMetricsF metrics(reference);
    const double ratio = (metrics.ascent() + metrics.descent()) / kReferenceSize;
    cache.insert(key, ratio > 0 ? ratio : 1.0);
    return cache.value(key);
}

// A positive height asks for the cell height: the em size is the one whose
// cell comes nearest to it.
int PixelSizeFor(const QFont& font, int height) {
    if (height < 0) return -height;
    if (height == 0) return -TFont().Height();
    return std::max(1, Round(height / CellHeightPerEm(font)));
}

}  // namespace

int TFont::Size() const { return -MulDiv(FValues.Height, 72, kPixelsPerInch); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, kPixelsPerInch, 72)); }

QString ResolveFontFamily(const QString& faceName) {
    static QHash<QString, QString> cache;
    const QString key = faceName.toCaseFolded();
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    QString family = kSansFamily;
    bool substituted = false;
    for (const FaceSubstitute& substitute : kFaceSubstitutes) {
        if (faceName.compare(QString::fromUtf8(substitute.Face), Qt::CaseInsensitive) == 0) {
            family = *substitute.Family;
            substituted = true;
            break;
        }
    }
    if (!substituted && QFontDatabase::hasFamily(faceName)) family = faceName;
    cache.insert(key, family);
    return family;
}

QFont ToQFont(const TFont& font) {
    QFont result(ResolveFontFamily(font.Name()));
    if (font.Pitch() == TFontPitch::fpFixed) result.setStyleHint(QFont::Monospace);
    result.setBold(font.Style().Contains(TFontStyle::fsBold));
    result.setItalic(font.Style().Contains(TFontStyle::fsItalic));
    result.setUnderline(font.Style().Contains(TFontStyle::fsUnderline));
    result.setStrikeOut(font.Style().Contains(TFontStyle::fsStrikeOut));
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferFullHinting);
    result.setPixelSize(PixelSizeFor(result, font.Height()));
    return result;
}

TTextMetrics TextMetricsOf(const TFont& font) {
    const QFont qfont = ToQFont(font);
    const QFontMetrics metrics(qfont);
    TTextMetrics result;
    result.Ascent = metrics.ascent();
    result.Descent = metrics.descent();
    result.Height = result.Ascent + result.Descent;
    result.InternalLeading = std::max(0, result.Height - qfont.pixelSize());
    result.AveCharWidth = metrics.averageCharWidth();
    result.TrueType = std::none_of(kBitmapFaces.begin(), kBitmapFaces.end(), [&](const char* face) {
        return font.Name().compare(QLatin1String(face), Qt::CaseInsensitive) == 0;
    });
    return result;
}

}  // namespace qv8
