/*
 * Holds the settings of a text effect and paints text with them. The setters share one path, which
 * stores a value and calls Changed only when it differs, and Assign copies another object through
 * those same setters. Painting only reads the settings and leaves them as they were.
 */
#include "qv8/widgets/panels/Px3DText.h"

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Text.h"

namespace qv8 {
namespace {

void DrawTextAt(TCanvas& canvas, const QString& text, const TRect& rect, int offset, unsigned format,
                TColor color) {
    canvas.Font().SetColor(color);
    TRect place = rect.Offset(offset, offset);
    DrawText(canvas, text, place, format);
}

}  // namespace

TPxFont3D::TPxFont3D(QObject* parent) : TPxPersistent(parent) {}

template <typename T>
void TPxFont3D::Store(T& field, T value) {
    if (field == value) return;
    field = value;
    Changed();
}

void TPxFont3D::SetStyle(TPxFont3DStyle value) { Store(FStyle, value); }
void TPxFont3D::SetHighlightColor(TColor value) { Store(FHighlightColor, value); }
void TPxFont3D::SetShadowColor(TColor value) { Store(FShadowColor, value); }
void TPxFont3D::SetHighlightDepth(int value) { Store(FHighlightDepth, value); }
void TPxFont3D::SetShadowDepth(int value) { Store(FShadowDepth, value); }

void TPxFont3D::Assign(const TPxPersistent& source) {
    const auto* font3D = qobject_cast<const TPxFont3D*>(&source);
    // A source of any other class is handed to the base class, and no field here is touched.
    if (font3D == nullptr) {
        TPxPersistent::Assign(source);
        return;
    }
    // Brackets the five setters, since each of them may call Changed on its own.
    BeginUpdate();
    SetStyle(font3D->Style());
    SetHighlightColor(font3D->HighlightColor());
    SetShadowColor(font3D->ShadowColor());
    SetHighlightDepth(font3D->HighlightDepth());
    SetShadowDepth(font3D->ShadowDepth());
    EndUpdate();
}

void TPxFont3D::Paint(TCanvas& canvas, const TRect& rect, unsigned format, const QString& text) const {
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // Read before any copy is drawn, because DrawTextAt overwrites the canvas font colour.
    const TColor fontColor = canvas.Font().Color();
    switch (FStyle) {
        case TPxFont3DStyle::f3dNone: break;
        // With both depths at 1, the shadow copy lies at (+1, +1) and the highlight at (-1, -1);
        // sunken swaps the two directions.
        case TPxFont3DStyle::f3dRaised:
            DrawTextAt(canvas, text, rect, FShadowDepth, format, FShadowColor);
            DrawTextAt(canvas, text, rect, -FHighlightDepth, format, FHighlightColor);
            break;
        case TPxFont3DStyle::f3dSunken:
            DrawTextAt(canvas, text, rect, FHighlightDepth, format, FHighlightColor);
            DrawTextAt(canvas, text, rect, -FShadowDepth, format, FShadowColor);
            break;
        case TPxFont3DStyle::f3dShadow: DrawTextAt(canvas, text, rect, FShadowDepth, format, FShadowColor); break;
    }
    DrawTextAt(canvas, text, rect, 0, format, fontColor);
}

}  // namespace qv8
