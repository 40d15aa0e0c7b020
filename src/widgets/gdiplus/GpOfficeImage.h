#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GpHintInfo.h"

namespace qv8::gdiplus {

// A lightweight control that shows one picture (PNG with alpha included)
// at its own size in the top-left corner, centred, or stretched to the
// control. It is not opaque: the parent shows wherever the picture does not
// cover.
class TGpOfficeImage : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    // Stored like any published property without a default ("1.1.0.0");
    // a stored value read back is dropped.
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
    Q_CLASSINFO("default Center", "True")
    Q_CLASSINFO("default Stretch", "False")

public:
    explicit TGpOfficeImage(QWidget* parent = nullptr);
    ~TGpOfficeImage() override;

    TGDIPPicture* Picture() const { return FIPicture.get(); }
    void SetPicture(const TGDIPPicture* value);
    TGpHintInfo* OfficeHint() const { return FOfficeHint.get(); }
    void SetOfficeHint(const TGpHintInfo* value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool MouseInControl() const { return FMouseInControl; }

    // Major, minor, release and build as bytes from the most significant.
    virtual std::uint32_t GetVersionNr() const;
    QString Version() const;
    void SetVersion(const QString&) {}

    // The rectangle the picture is drawn in: the client rectangle when
    // stretched, else the picture's own size at the top-left or centred
    // (halves truncating toward zero, so a larger picture gets a negative
    // offset); empty when there is no picture.
    TRect PictureRect() const;

    std::function<void(QObject*)> OnMouseEnter;
    std::function<void(QObject*)> OnMouseLeave;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    virtual void DrawPicture(TCanvas& canvas);

private:
    std::unique_ptr<TGDIPPicture> FIPicture;
    std::unique_ptr<TGpHintInfo> FOfficeHint;
    bool FMouseInControl = false;
    bool FCenter = true;
    bool FStretch = false;
};

}  // namespace qv8::gdiplus
