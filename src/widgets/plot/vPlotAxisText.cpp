/*
 * Turns an axis value into the text shown for a tick, the data cursor or the legend. The public
 * getters pick a group of settings and hand it to MakeText, which has FormatValue write the number
 * and then offers the result to the owner's customise handler. While the tick code measures a
 * sample label, MakeText also raises the MinLength in those settings, counted in characters. The
 * width methods here and in the tick code turn that length into pixels, so text and layout share
 * this state.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/DateTimeText.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"

// The axis's value texts: labels, data cursor and legend texts in six
// styles.

namespace qv8::plot {
namespace {

const QString kUnknown = QStringLiteral("Unknown");

// Every label of a paint asks for the same pattern; the usual ones are made
// once and shared.
QString FixedPattern(int decimals) {
    // Entry n holds the pattern for n decimals, so entry 2 is "%.2f"; other counts are built on
    // demand below.
    static const std::array<QString, 16> kUsual = [] {
        std::array<QString, 16> patterns;
        for (std::size_t n = 0; n < patterns.size(); ++n) patterns[n] = QStringLiteral("%.%1f").arg(n);
        return patterns;
    }();
    if (decimals >= 0 && decimals < static_cast<int>(kUsual.size())) return kUsual[static_cast<std::size_t>(decimals)];
    return QStringLiteral("%.%1f").arg(decimals);
}

// The unit prefix of a power of ten that is a multiple of 3; none beyond
// ±24.
bool UnitPrefix(double exponent, QString& prefix) {
    static const char16_t* const kPrefixes[] = {u"y", u"z", u"a", u"f", u"p", u"n", u"\u00B5", u"m", u"",
                                                u"K", u"M", u"G", u"T", u"P", u"E", u"Z", u"Y"};
    // Written as a negated range test so that a NaN exponent is refused too. For the index,
    // exponent 3 gives (3 + 24) / 3 = 9, "K", and exponent 0 gives 8, the empty prefix.
    if (!(exponent >= -24 && exponent <= 24)) return false;
    prefix = QString::fromUtf16(kPrefixes[(static_cast<int>(exponent) + 24) / 3]);
    return true;
}

// Precisions beyond a thousand digits mean nothing more (the platform writes
// at most 18) and are cut so that the arithmetic stays in range.
int Decimals(const TvPlotTextSettings& settings, double reference) {
    return GetDecimalPlaces(std::clamp(settings.Precision, -1000, 1000), settings.PrecisionStyle, 0, reference);
}

// Whole units, thirty-seconds and eighths of a thirty-second: 101.5 is
// "101.160". A negative price shows its magnitude after one "-".
QString PriceText(double value) {
    if (!std::isfinite(value)) return FloatToStr(value);
    const bool negative = value < 0;
    // 1/512 is half of the smallest step shown, 1/256, so cutting the digits off below amounts to
    // rounding. For 101.515625 the fraction becomes 530/1024: 530 / 32 is 16, the remainder 18 / 4
    // is 4, and the text is "101.164".
    const double z = std::fabs(value) + 1.0 / 512;
    double whole = std::trunc(z);
    int q = static_cast<int>(std::nearbyint((z - whole) * 1024));
    if (q >= 1024) {  // the fraction rounded up to the next whole unit
        q -= 1024;
        whole += 1;
    }
    QString text = Format(QStringLiteral("%.0f"), {whole});
    text += QLatin1Char('.') + QString::number(q / 32).rightJustified(2, QLatin1Char('0')) +
            QString::number((q % 32) / 4);
    return negative ? QLatin1Char('-') + text : text;
}

}  // namespace

QString TvPlotAxis::FormatValue(const TvPlotTextSettings& settings, double value, bool& done) const {
    // Setting done makes MakeText return the text at once, past the customise handler and the
    // length measurement. That happens for values a log scale cannot hold.
    done = false;
    switch (settings.FormatStyle) {
    case iptfValue: {
        // The decimals follow from the span, not from the value, so the labels of one scale agree
        // in their number of decimals.
        if (FScaleType == ipstLinear) return Format(FixedPattern(Decimals(settings, FSpan)), {value}).trimmed();
        // The negated test also catches NaN, before log10 is taken of it.
        if (!(value > 0)) {
            done = true;
            return kUnknown;
        }
        // With significant digits, the digits before the point use up part of Precision: at
        // Precision 3, 2.5 gets 3 - 1 - 0 = 2 decimals and 250 gets none. Larger values would go
        // negative, hence the floor at zero.
        const double n = settings.PrecisionStyle == ipsFixedDecimalPoints
                             ? settings.Precision
                             : settings.Precision - 1.0 - std::trunc(std::log10(value));
        return Format(FixedPattern(Trunc(std::max(n, 0.0))), {value}).trimmed();
    }
    case iptfExponent: {
        // Added as long long, so that the largest int Precision does not overflow.
        const long long k = settings.PrecisionStyle == ipsSignificantDigits ? settings.Precision
                                                                            : settings.Precision + 1LL;
        return Format(QStringLiteral("%.%1e").arg(k), {value}).trimmed();
    }
    case iptfPrefix: {
        // The exponent is cut towards zero to a multiple of 3: 25000 gives 3 and reads as 25 K,
        // while 0.05 gives 0 and keeps no prefix. Zero is handled apart because its logarithm is
        // infinite.
        const double x = value == 0 ? 0 : 3 * std::trunc(std::log10(std::fabs(value)) / 3);
        const double w = value / std::pow(10.0, x);
        const int n = Decimals(settings, w);
        // A value that is zero but for rounding noise reads as zero.
        if (FSpan > 1e-10 && value > -1e-12 && value < 1e-12) return QStringLiteral("0.") + QString(n, QLatin1Char('0'));
        QString prefix;
        // A value such as 1e30 has no prefix and reads "Unknown", but done stays false, so the
        // handler can still replace it.
        if (!UnitPrefix(x, prefix)) return kUnknown;
        return Format(FixedPattern(n), {w}).trimmed() + prefix;
    }
    case iptfDateTime: {
        const QString& format = settings.DateTimeFormat;
        // A leading J, in either case, puts the whole part of the value in front as a day number.
        // The rest of the format is applied to the same value, so 45000.25 starts with "45000 ".
        if (format.startsWith(QLatin1Char('J'), Qt::CaseInsensitive))
            return (QString::number(std::trunc(value), 'f', 0) + QLatin1Char(' ') + FormatDateTime(format.mid(1), value))
                .trimmed();
        return FormatDateTime(format, value).trimmed();
    }
    case iptfPrice32nds: return PriceText(value);
    case iptfThousands: {
        const int n = Decimals(settings, FSpan);
        const QString pattern = n > 0 ? QStringLiteral("#,#0.") + QString(n, QLatin1Char('0')) : QStringLiteral("#,#0");
        return FormatFloat(pattern, value).trimmed();
    }
    }
    return kUnknown;
}

// Formats, then customises, then measures, so that the measured length is that of the text really
// shown. A formatting exception becomes "Error" and still passes through the handler.
QString TvPlotAxis::MakeText(const TvPlotTextSettings& settings, double value, double* minLength, bool allowAdjust) {
    QString text = kUnknown;
    try {
        bool done = false;
        text = FormatValue(settings, value, done);
        if (done) return text;
    } catch (const std::exception&) {
        text = QStringLiteral("Error");
    }
    // The text and the cleared flag must be in place before the handler runs. It answers through
    // SetCustomizeLabelEventText, and the flag, not a comparison of texts, tells that it did, so
    // an empty replacement counts as well.
    FCustomizeLabelEventText = text;
    FCustomizeLabelReplaced = false;
    if (Owner()) Owner()->DoAxisCustomizeLabel(this, value, text);
    if (FCustomizeLabelReplaced) text = FCustomizeLabelEventText;
    // The length grows but does not shrink here, and it is written straight into the settings
    // without a property setter. Outside a measurement, texts leave it alone, so painting a long
    // label does not change the layout.
    if (allowAdjust && FMeasuringSample && minLength && static_cast<double>(text.size()) > *minLength)
        *minLength = static_cast<double>(text.size());
    return text;
}

void TvPlotAxis::SetCustomizeLabelEventText(const QString& value) {
    FCustomizeLabelEventText = value;
    FCustomizeLabelReplaced = true;
}

// CR LF and a lone CR become one blank each; so does a lone LF, which a
// customise handler written for this platform may well use.
QString TvPlotAxis::JoinLines(QString text) {
    // The pair has to go first, or it would turn into two blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString TvPlotAxis::GetLabelText(double value) {
    // Line breaks are kept here, since the tick code measures labels as multi-line text.
    return MakeText(FLabels, value, &FLabels.MinLength, FLabels.MinLengthAutoAdjust);
}

QString TvPlotAxis::GetCursorText(double value) {
    // A reference, not a copy: the length must grow in the group that is in use, which is the
    // labels' own when the default format applies.
    TvPlotTextSettings& settings = FCursorUseDefaultFormat ? FLabels : FCursor;
    return JoinLines(MakeText(settings, value, &settings.MinLength, settings.MinLengthAutoAdjust));
}

QString TvPlotAxis::GetLegendText(double value) {
    TvPlotTextSettings& settings = FLegendUseDefaultFormat ? FLabels : FLegend;
    return JoinLines(MakeText(settings, value, &settings.MinLength, settings.MinLengthAutoAdjust));
}

QString TvPlotAxis::GetCursorValueText(double value) {
    // A copy, since the style is forced to a plain number whatever the cursor shows. With no
    // length pointer the stored lengths stay untouched, but the customise handler still runs.
    TvPlotTextSettings settings = FCursorUseDefaultFormat ? FLabels : FCursor;
    settings.FormatStyle = iptfValue;
    settings.DateTimeFormat.clear();
    return JoinLines(MakeText(settings, value, nullptr, false));
}

int TvPlotAxis::GetLegendMinWidth(TCanvas& canvas, const TFont& font) const {
    // The font stays selected on the canvas afterwards. A MinLength of 5 with a "0" 7 pixels wide
    // gives 35.
    canvas.Font() = font;
    return Round(canvas.TextWidth(QStringLiteral("0")) *
                 (FLegendUseDefaultFormat ? FLabels.MinLength : FLegend.MinLength));
}

int TvPlotAxis::GetCursorMinWidth(TCanvas& canvas, const TFont& font) const {
    canvas.Font() = font;
    return Round(canvas.TextWidth(QStringLiteral("0")) *
                 (FCursorUseDefaultFormat ? FLabels.MinLength : FCursor.MinLength));
}

// Ticks carry the text they were made with, so a new label format shows once the ticks have been
// computed again.
void TvPlotAxis::SetLabelsFormatStyle(TvPlotTextFormat value) { SetProperty(FLabels.FormatStyle, value); }
void TvPlotAxis::SetLabelsPrecisionStyle(TvPrecisionStyle value) { SetProperty(FLabels.PrecisionStyle, value); }
void TvPlotAxis::SetLabelsPrecision(int value) { SetIntegerProperty(FLabels.Precision, value); }
void TvPlotAxis::SetDateTimeFormat(const QString& value) { SetStringProperty(FLabels.DateTimeFormat, value); }
void TvPlotAxis::SetLabelsMinLength(double value) { SetCharactersProperty(FLabels.MinLength, value); }
void TvPlotAxis::SetLabelsMinLengthAutoAdjust(bool value) {
    SetBooleanProperty(FLabels.MinLengthAutoAdjust, value);
}
void TvPlotAxis::SetCursorUseDefaultFormat(bool value) { SetBooleanProperty(FCursorUseDefaultFormat, value); }
void TvPlotAxis::SetLegendUseDefaultFormat(bool value) { SetBooleanProperty(FLegendUseDefaultFormat, value); }
void TvPlotAxis::SetCursorFormatStyle(TvPlotTextFormat value) { SetProperty(FCursor.FormatStyle, value); }
void TvPlotAxis::SetCursorPrecisionStyle(TvPrecisionStyle value) { SetProperty(FCursor.PrecisionStyle, value); }
void TvPlotAxis::SetCursorPrecision(int value) { SetIntegerProperty(FCursor.Precision, value); }
void TvPlotAxis::SetCursorDateTimeFormat(const QString& value) { SetStringProperty(FCursor.DateTimeFormat, value); }
void TvPlotAxis::SetCursorMinLength(double value) { SetDoubleProperty(FCursor.MinLength, value); }
void TvPlotAxis::SetCursorMinLengthAutoAdjust(bool value) { SetBooleanProperty(FCursor.MinLengthAutoAdjust, value); }
void TvPlotAxis::SetLegendFormatStyle(TvPlotTextFormat value) { SetProperty(FLegend.FormatStyle, value); }
void TvPlotAxis::SetLegendPrecisionStyle(TvPrecisionStyle value) { SetProperty(FLegend.PrecisionStyle, value); }
void TvPlotAxis::SetLegendPrecision(int value) { SetIntegerProperty(FLegend.Precision, value); }
void TvPlotAxis::SetLegendDateTimeFormat(const QString& value) { SetStringProperty(FLegend.DateTimeFormat, value); }
void TvPlotAxis::SetLegendMinLength(double value) { SetDoubleProperty(FLegend.MinLength, value); }
void TvPlotAxis::SetLegendMinLengthAutoAdjust(bool value) { SetBooleanProperty(FLegend.MinLengthAutoAdjust, value); }

namespace {
// A field added to the settings has to be compared here too; otherwise a format differing in that
// field alone would be dropped as unchanged.
bool SameSettings(const TvPlotTextSettings& a, const TvPlotTextSettings& b) {
    return a.FormatStyle == b.FormatStyle && a.PrecisionStyle == b.PrecisionStyle && a.Precision == b.Precision &&
           a.DateTimeFormat == b.DateTimeFormat && a.MinLength == b.MinLength &&
           a.MinLengthAutoAdjust == b.MinLengthAutoAdjust;
}
}  // namespace

// Assigns the group as a whole, with one change notice instead of one for every field.
void TvPlotAxis::SetCursorFormat(const TvPlotTextSettings& value) {
    if (SameSettings(FCursor, value)) return;
    FCursor = value;
    DoChange();
}

void TvPlotAxis::SetLegendFormat(const TvPlotTextSettings& value) {
    if (SameSettings(FLegend, value)) return;
    FLegend = value;
    DoChange();
}

}  // namespace qv8::plot
