#include "qv8/platform/Font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "qv8/platform/Rounding.h"

namespace qv8 {

namespace {

const QString kSansFamily = QStringLiteral("DejaVu Sans");
const QString kSerifFamily = QStringLiteral("DejaVu Serif");
const QString kMonoFamily = QStringLiteral("DejaVu Sans Mono");

// Installed by the setup script: Liberation is metric-compatible with Arial,
// Times New Roman and Courier New, and the nearest in width to Tahoma and the
// classic sans faces; Noto Sans CJK draws the Chinese faces (a sans for Song
// too: at screen sizes the Song faces are drawn from sans-like bitmaps).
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

bool IsKnownFace(const QString& faceName) {
    if (faceName.isEmpty()) return false;
    for (const FaceSubstitute& substitute : kFaceSubstitutes)
        if (faceName.compare(QString::fromUtf8(substitute.Face), Qt::CaseInsensitive) == 0) return true;
    return QFontDatabase::hasFamily(faceName);
}

namespace {

QFont BuildQFont(const TFont& font) {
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

}  // namespace

QFont ToQFont(const TFont& font) { return TFontMeasure::Of(font)->Font(); }

TTextMetrics TextMetricsOf(const TFont& font) {
    const std::shared_ptr<const TFontMeasure> measure = TFontMeasure::Of(font);
    const QFontMetrics& metrics = measure->Metrics();
    TTextMetrics result;
    result.Ascent = metrics.ascent();
    result.Descent = metrics.descent();
    result.Height = result.Ascent + result.Descent;
    result.InternalLeading = std::max(0, result.Height - measure->Font().pixelSize());
    result.AveCharWidth = measure->AverageCharWidth();
    result.TrueType = std::none_of(kBitmapFaces.begin(), kBitmapFaces.end(), [&](const char* face) {
        return font.Name().compare(QLatin1String(face), Qt::CaseInsensitive) == 0;
    });
    return result;
}

// Widths by text, in storage made once: a fixed table of slots (open
// addressing) over a fixed buffer of characters. Remembering a width then
// allocates nothing, so a paint that measures new texts leaves the heap as it
// found it; when slots or characters run out, the table starts afresh.
class TFontMeasure::TWidths {
public:
    TWidths() : FSlots(kSlots), FChars(kChars) {}

    const int* Find(QStringView text) const {
        const std::size_t hash = qHash(text);
        for (std::size_t i = hash & kMask;; i = (i + 1) & kMask) {
            const TSlot& slot = FSlots[i];
            if (!slot.Used) return nullptr;
            if (slot.Hash == hash && Text(slot) == text) return &slot.Width;
        }
    }

    void Add(QStringView text, int width) {
        const auto length = static_cast<std::size_t>(text.size());
        if (length > kLongest) return;
        if (FCount >= kMaxTexts || FCharsUsed + length > kChars) Clear();
        const std::size_t hash = qHash(text);
        std::size_t i = hash & kMask;
        while (FSlots[i].Used) i = (i + 1) & kMask;
        std::copy(text.utf16(), text.utf16() + text.size(), FChars.begin() + static_cast<std::ptrdiff_t>(FCharsUsed));
        FSlots[i] = {hash, FCharsUsed, length, width, true};
        FCharsUsed += length;
        ++FCount;
    }

private:
    struct TSlot {
        std::size_t Hash = 0;
        std::size_t Start = 0;
        std::size_t Length = 0;
        int Width = 0;
        bool Used = false;
    };
    // Half the slots at most are used, so that a probe ends soon.
    static constexpr std::size_t kSlots = 2 * kMaxTexts;
    static constexpr std::size_t kMask = kSlots - 1;
    static_assert((kSlots & kMask) == 0, "a power of two");
    static constexpr std::size_t kChars = 16 * kMaxTexts;
    // A longer text is measured every time rather than crowd the others out.
    static constexpr std::size_t kLongest = kChars / 16;

    QStringView Text(const TSlot& slot) const {
        return QStringView(FChars.data() + slot.Start, static_cast<qsizetype>(slot.Length));
    }
    void Clear() {
        std::fill(FSlots.begin(), FSlots.end(), TSlot());
        FCount = 0;
        FCharsUsed = 0;
    }

    std::vector<TSlot> FSlots;
    std::vector<char16_t> FChars;
    std::size_t FCount = 0;
    std::size_t FCharsUsed = 0;
};

TFontMeasure::TFontMeasure(const QFont& font, std::shared_ptr<TWidths> widths)
    : FFont(font), FWidths(std::move(widths)) {}

const TFontMeasure::TMeasures& TFontMeasure::Measures() const {
    if (!FMeasures) {
        const QFontMetrics metrics(FFont);
        FMeasures.emplace(TMeasures{metrics, metrics.ascent(), metrics.height(), metrics.averageCharWidth()});
    }
    return *FMeasures;
}

namespace {

bool IsLeftOut(QChar c) {
    const char16_t code = c.unicode();
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    return control && code != u'\t' && code != u'\n' && code != u'\r';
}

}  // namespace

QString WithoutControlCharacters(const QString& text) {
    if (std::none_of(text.begin(), text.end(), IsLeftOut)) return text;
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text)
        if (!IsLeftOut(c)) shown += c;
    return shown;
}

int TFontMeasure::Width(QStringView text) const {
    if (text.isEmpty()) return 0;
    if (const int* known = FWidths->Find(text)) return *known;
    const int width = Metrics().horizontalAdvance(WithoutControlCharacters(text.toString()));
    FWidths->Add(text, width);
    return width;
}

QSize TextExtentOf(const TFont& font, QStringView text) {
    const std::shared_ptr<const TFontMeasure> measure = TFontMeasure::Of(font);
    return {measure->Width(text), measure->Height()};
}

unsigned FontDatabaseGeneration() {
    static std::atomic<unsigned> generation{0};
    static std::once_flag once;
    if (qGuiApp != nullptr)
        std::call_once(once, [] {
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged,
                             [] { generation.fetch_add(1, std::memory_order_relaxed); });
        });
    return generation.load(std::memory_order_relaxed);
}

namespace {

// The fonts and width tables one thread made. Emptied when the installed
// fonts change, when it has grown past its limit (font names come from
// stored files and are not bounded in number), and on the main thread
// before the application goes, whose font engines its fonts hold.
class TFontMeasureCache {
public:
    static TFontMeasureCache& ForThisThread() {
        WatchApplication();
        thread_local TFontMeasureCache cache;
        return cache;
    }

    std::shared_ptr<const TFontMeasure> Of(const TFont& font) {
        if (const unsigned generation = FontDatabaseGeneration(); FGeneration != generation) {
            Clear();
            FGeneration = generation;
        }
        TFontKey key{font.Name(), font.Height(), font.Style().Bits(), font.Pitch()};
        if (FLast && FLastKey == key) return FLast;
        auto found = FFonts.find(key);
        if (found == FFonts.end()) {
            if (FFonts.size() >= TFontMeasure::kMaxFonts) Clear();
            const QFont qfont = BuildQFont(font);
            found = FFonts.emplace(key, std::make_shared<const TFontMeasure>(qfont, WidthsFor(qfont))).first;
        }
        FLastKey = std::move(key);
        FLast = found->second;
        return FLast;
    }

private:
    // The values of a TFont that its Qt font is built from.
    struct TFontKey {
        QString Name;
        int Height = 0;
        std::uint8_t Style = 0;
        TFontPitch Pitch = TFontPitch::fpDefault;
        bool operator==(const TFontKey&) const = default;
    };
    // What places the glyphs: fonts alike in these measure texts alike,
    // whatever else (underline, strike-out, the name that resolved) differs.
    struct TAdvanceKey {
        QString Family;
        int PixelSize = 0;
        bool Bold = false;
        bool Italic = false;
        bool Monospace = false;
        bool operator==(const TAdvanceKey&) const = default;
    };
    struct THash {
        std::size_t operator()(const TFontKey& key) const {
            return qHashMulti(0, key.Name, key.Height, key.Style, static_cast<int>(key.Pitch));
        }
        std::size_t operator()(const TAdvanceKey& key) const {
            return qHashMulti(0, key.Family, key.PixelSize, key.Bold, key.Italic, key.Monospace);
        }
    };

    std::shared_ptr<TFontMeasure::TWidths> WidthsFor(const QFont& font) {
        TAdvanceKey key{font.family(), font.pixelSize(), font.bold(), font.italic(),
                        font.styleHint() == QFont::Monospace};
        std::shared_ptr<TFontMeasure::TWidths>& widths = FWidths[std::move(key)];
        if (!widths) widths = std::make_shared<TFontMeasure::TWidths>();
        return widths;
    }

    void Clear() {
        FFonts.clear();
        FWidths.clear();
        FLast.reset();
    }

    static void WatchApplication() {
        static std::once_flag once;
        if (qGuiApp == nullptr) return;
        std::call_once(once, [] { qAddPostRoutine([] { ForThisThread().Clear(); }); });
    }

    std::unordered_map<TFontKey, std::shared_ptr<const TFontMeasure>, THash> FFonts;
    std::unordered_map<TAdvanceKey, std::shared_ptr<TFontMeasure::TWidths>, THash> FWidths;
    TFontKey FLastKey;
    std::shared_ptr<const TFontMeasure> FLast;
    unsigned FGeneration = 0;
};

}  // namespace

std::shared_ptr<const TFontMeasure> TFontMeasure::Of(const TFont& font) {
    return TFontMeasureCache::ForThisThread().Of(font);
}

}  // namespace qv8
