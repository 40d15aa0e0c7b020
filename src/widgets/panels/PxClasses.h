#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"

namespace qv8 {

class TBitmap;

// The enumerations the image-drawn controls publish as property types, in a
// namespace of their own so that its meta-object (which makes their value
// names readable and writable by name) belongs to this family alone.
namespace PxEnums {
Q_NAMESPACE

enum class TPxFont3DStyle : std::uint8_t { f3dNone, f3dRaised, f3dSunken, f3dShadow };
Q_ENUM_NS(TPxFont3DStyle)

enum class TPxTextAlignment : std::uint8_t {
    vtaLeft,
    vtaCenter,
    vtaRight,
    vtaTopLeft,
    vtaTop,
    vtaTopRight,
    vtaBottomLeft,
    vtaBottom,
    vtaBottomRight,
};
Q_ENUM_NS(TPxTextAlignment)

enum class TPxImageTextLayout : std::uint8_t { ImageLeft, ImageRight, ImageTop, ImageBottom };
Q_ENUM_NS(TPxImageTextLayout)

}  // namespace PxEnums

using namespace PxEnums;

// Property types of the family: a byte-sized count and a non-negative one.
using TPxByteInt = std::uint8_t;
using TPxMaxInt = int;

// A persistent value object that tells its owner of every change through
// OnChange; a BeginUpdate/EndUpdate bracket turns several changes into one
// notification.
class TPxPersistent : public QObject {
    Q_OBJECT
public:
    explicit TPxPersistent(QObject* parent = nullptr);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    void BeginUpdate();
    // Leaves one bracket (never going below zero), then notifies.
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Copies another object's values; a source of a type this one does not
    // know raises.
    virtual void Assign(const TPxPersistent& source);

protected:
    // Notifies the owner unless inside a bracket.
    void Changed();

private:
    int FUpdateCount = 0;
    TNotifyEvent FOnChange;
};

// The two colours of a lamp or of a two-colour image: Low for off, High for
// on.
class TPxPalette : public TPxPersistent {
    Q_OBJECT
    Q_PROPERTY(qv8::TColor Low READ Low WRITE SetLow)
    Q_PROPERTY(qv8::TColor High READ High WRITE SetHigh)
public:
    explicit TPxPalette(QObject* parent = nullptr);

    TColor Low() const { return FLow; }
    void SetLow(TColor value);
    TColor High() const { return FHigh; }
    void SetHigh(TColor value);

    void Assign(const TPxPersistent& source) override;

    // Low for an index of 0 or less, High otherwise.
    TColor GetColor(int index) const;

    // Recolours a two-colour image in place: darkColor pixels become Low,
    // lightColor pixels High, all others stay. Both are judged on the image
    // as it was before the call.
    void ToBMP(TBitmap& bitmap, TColor darkColor, TColor lightColor) const;

private:
    TColor FLow = clGreen;
    TColor FHigh = clLime;
};

}  // namespace qv8
