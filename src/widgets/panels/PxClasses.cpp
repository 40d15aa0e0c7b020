/*
 * Gives value objects one way to tell their owner of a change, and builds a two-colour palette on
 * it. A palette setter drops an equal value, stores a new one and calls Changed, which reaches the
 * handler only while no update bracket is open. Assigning a palette runs both setters inside one
 * bracket, while recolouring a bitmap only reads the two colours.
 */
#include "qv8/widgets/panels/PxClasses.h"

#include <QImage>
#include <QPainter>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Exception.h"

namespace qv8 {

TPxPersistent::TPxPersistent(QObject* parent) : QObject(parent) {}

void TPxPersistent::BeginUpdate() { ++FUpdateCount; }

void TPxPersistent::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
    // Runs the handler when the outermost bracket closes, even if nothing changed inside it; with
    // two brackets open, the inner call lowers the count to 1 and stays silent.
    Changed();
}

void TPxPersistent::Changed() {
    if (FUpdateCount == 0 && FOnChange) FOnChange(this);
}

void TPxPersistent::Assign(const TPxPersistent& source) {
    throw Exception(QStringLiteral("Cannot assign a %1 to a %2")
                        .arg(QString::fromLatin1(source.metaObject()->className()).section(QStringLiteral("::"), -1),
                             QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1)));
}

TPxPalette::TPxPalette(QObject* parent) : TPxPersistent(parent) {}

void TPxPalette::SetLow(TColor value) {
    if (value == FLow) return;
    FLow = value;
    Changed();
}

void TPxPalette::SetHigh(TColor value) {
    if (value == FHigh) return;
    FHigh = value;
    Changed();
}

void TPxPalette::Assign(const TPxPersistent& source) {
    const auto* palette = qobject_cast<const TPxPalette*>(&source);
    // The base method throws, so a source of another type leaves both colours untouched.
    if (palette == nullptr) {
        TPxPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    SetLow(palette->Low());
    SetHigh(palette->High());
    EndUpdate();
}

TColor TPxPalette::GetColor(int index) const { return index <= 0 ? FLow : FHigh; }

void TPxPalette::ToBMP(TBitmap& bitmap, TColor darkColor, TColor lightColor) const {
    if (bitmap.Empty()) return;
    bitmap.Canvas().Release();
    // RGB32 pixels carry full alpha, as QColor::rgb() values do, so whole integers can be
    // compared. With Low equal to lightColor, a dark pixel still ends as Low, because the tests
    // read this image and not the one being written.
    const QImage before = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    QImage after = before.copy();
    const QRgb dark = ToQColor(darkColor).rgb();
    const QRgb light = ToQColor(lightColor).rgb();
    const QRgb low = ToQColor(FLow).rgb();
    const QRgb high = ToQColor(FHigh).rgb();
    for (int y = 0; y < before.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(after.scanLine(y));
        for (int x = 0; x < before.width(); ++x) {
            // The light replacement comes second, so it wins when both
            // colours are the same.
            if (source[x] == light)
                target[x] = high;
            else if (source[x] == dark)
                target[x] = low;
        }
    }
    QPainter& painter = bitmap.Canvas().Painter();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, after);
    painter.restore();
    bitmap.Canvas().Release();
}

}  // namespace qv8
