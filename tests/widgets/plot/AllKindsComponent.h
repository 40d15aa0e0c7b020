/*
 * Backs each published property with a plain field or a fixed answer, so code that walks Qt's
 * meta-object can read and write int, char, bool, enum, flags, double, text, colour, font, object
 * and 64-bit values. Setters store what they get, with no range check and no change notice. The
 * object-valued property differs: its setter copies the size into a part the component holds
 * itself.
 */
#pragma once

#include <QObject>

#include "qv8/platform/Font.h"
#include "qv8/widgets/plot/base/vComponent.h"

namespace qv8::plot::testing {

// A part held by a class-kind property.
class TAllKindsPart : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Size READ Size WRITE SetSize)
public:
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }

private:
    int FSize = 3;
};

// A component that publishes a property of every kind the properties text
// format knows.
class TAllKindsComponent : public TvCustomComponent {
    Q_OBJECT
public:
    enum TShape { shSquare, shRound, shStar };
    Q_ENUM(TShape)
    enum TSide { sdLeft = 1, sdTop = 2, sdRight = 4 };
    // The enumerators are separate bits, so a set is their OR: left with right is 1 + 4 = 5, and
    // the empty set is 0.
    Q_DECLARE_FLAGS(TSides, TSide)
    Q_FLAG(TSides)

private:
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_PROPERTY(char Letter READ Letter WRITE SetLetter)
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_PROPERTY(TShape Shape READ Shape WRITE SetShape)
    Q_PROPERTY(TSides Sides READ Sides WRITE SetSides)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(qv8::TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(qv8::plot::testing::TAllKindsPart* Part READ Part WRITE SetPart)
    Q_PROPERTY(qv8::plot::testing::TAllKindsPart* Missing READ Missing WRITE SetPart)
    Q_PROPERTY(qint64 Big READ Big WRITE SetBig)
    Q_CLASSINFO("default Count", "0")
    Q_CLASSINFO("default Shape", "shSquare")

public:
    int Count() const { return FCount; }
    void SetCount(int value) { FCount = value; }
    char Letter() const { return FLetter; }
    void SetLetter(char value) { FLetter = value; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool value) { FFlag = value; }
    TShape Shape() const { return FShape; }
    void SetShape(TShape value) { FShape = value; }
    TSides Sides() const { return FSides; }
    void SetSides(TSides value) { FSides = value; }
    double Ratio() const { return FRatio; }
    void SetRatio(double value) { FRatio = value; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& value) { FFont = value; }
    TAllKindsPart* Part() { return &FPart; }
    // Object-valued properties copy what they are given.
    void SetPart(TAllKindsPart* value) {
        // Null is ignored and the pointer isn't kept, so the caller still owns the part it passes
        // in.
        if (value) FPart.SetSize(value->Size());
    }
    // Reads as null whatever was written, which gives a reader the case of an object property
    // without an object.
    TAllKindsPart* Missing() { return nullptr; }
    qint64 Big() const { return FBig; }
    void SetBig(qint64 value) { FBig = value; }

    void vPaintTo(TCanvas&) override {}

private:
    // Has to agree with the "default Count" class info above, as FShape has to agree with "default
    // Shape".
    int FCount = 0;
    char FLetter = 'a';
    bool FFlag = false;
    TShape FShape = shSquare;
    TSides FSides;
    double FRatio = 0;
    QString FCaption;
    TColor FColor = clBtnFace;
    TFont FFont;
    // Held by value, so Part() is never null and its pointer lasts as long as the component.
    TAllKindsPart FPart;
    qint64 FBig = 0;
};

}  // namespace qv8::plot::testing
