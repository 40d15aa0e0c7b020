/*
 * Two linear searches over one table turn colours into names and names into colours. ColorToString
 * and StringToColor build on them and fall back to numbers where the table has no entry, so a text
 * from the first is read back by the second as the same colour.
 */
#include "qv8/platform/ColorNames.h"

#include <array>

namespace qv8 {

namespace {

// Several names may share one colour: clLtGray and clSilver are both 0xC0C0C0, and as clSilver
// stands first, a colour read from "clLtGray" is written as "clSilver". Reordering the table
// changes the texts written.
struct TColorName {
    TColor Color;
    const char* Name;
};

// The first name of a colour is the one it is written with.
constexpr TColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

}  // namespace

std::optional<QString> ColorToIdent(TColor color) {
    for (const TColorName& entry : kColorNames)
        if (entry.Color == color) return QString::fromLatin1(entry.Name);
    return std::nullopt;
}

std::optional<TColor> IdentToColor(const QString& name) {
    for (const TColorName& entry : kColorNames)
        if (name.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) return entry.Color;
    return std::nullopt;
}

QString ColorToString(TColor color) {
    if (const auto name = ColorToIdent(color)) return *name;
    // Padding to eight digits keeps the high byte visible, and the upper-casing affects the digits
    // alone, as "$" has no case.
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> StringToColor(const QString& text) {
    const QString trimmed = text.trimmed();
    // Names are tried first; a text that is no name must be a number in full, since the
    // conversions refuse trailing characters.
    if (const auto color = IdentToColor(trimmed)) return color;
    bool ok = false;
    if (trimmed.startsWith(u'$')) {
        const qulonglong value = trimmed.mid(1).toULongLong(&ok, 16);
        if (ok && value <= 0xFFFFFFFFull && trimmed.size() > 1) return static_cast<TColor>(value);
        return std::nullopt;
    }
    // The range spans both readings of 32 bits, signed and unsigned. "-16777201" and "4278190095"
    // both give 0xFF00000F, which is clBtnFace.
    const qlonglong value = trimmed.toLongLong(&ok, 10);
    if (!ok || value < -0x80000000ll || value > 0xFFFFFFFFll) return std::nullopt;
    return static_cast<TColor>(static_cast<qulonglong>(value) & 0xFFFFFFFFull);
}

}  // namespace qv8
