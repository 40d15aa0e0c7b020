#pragma once

#include <QString>

#include "qv8/platform/Color.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/panels/PxClasses.h"

namespace qv8 {

class TCanvas;

// Paints text raised, sunken or with a drop shadow by drawing it offset in
// a highlight and a shadow colour before drawing it in the font's colour.
class TPxFont3D : public TPxPersistent {
    Q_OBJECT
    Q_PROPERTY(qv8::PxEnums::TPxFont3DStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(qv8::TColor HighlightColor READ HighlightColor WRITE SetHighlightColor)
    Q_PROPERTY(qv8::TColor ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(int HighlightDepth READ HighlightDepth WRITE SetHighlightDepth)
    Q_PROPERTY(int ShadowDepth READ ShadowDepth WRITE SetShadowDepth)
    Q_CLASSINFO("default Style", "f3dNone")
    Q_CLASSINFO("default HighlightColor", "0xFF000014")
    Q_CLASSINFO("default ShadowColor", "0xFF000010")
    Q_CLASSINFO("default HighlightDepth", "1")
    Q_CLASSINFO("default ShadowDepth", "1")
public:
    explicit TPxFont3D(QObject* parent = nullptr);

    TPxFont3DStyle Style() const { return FStyle; }
    void SetStyle(TPxFont3DStyle value);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value);
    int HighlightDepth() const { return FHighlightDepth; }
    void SetHighlightDepth(int value);
    int ShadowDepth() const { return FShadowDepth; }
    void SetShadowDepth(int value);

    void Assign(const TPxPersistent& source) override;

    // Draws text in rect with the DrawText format over a clear brush: the
    // offset copies of the style first, then the text itself in the canvas's
    // font colour, which is the font colour again afterwards.
    void Paint(TCanvas& canvas, const TRect& rect, unsigned format, const QString& text) const;

private:
    template <typename T>
    void Store(T& field, T value);

    TPxFont3DStyle FStyle = TPxFont3DStyle::f3dNone;
    TColor FHighlightColor = clBtnHighlight;
    TColor FShadowColor = clBtnShadow;
    int FHighlightDepth = 1;
    int FShadowDepth = 1;
};

}  // namespace qv8
