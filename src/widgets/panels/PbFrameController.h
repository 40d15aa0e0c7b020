#pragma once

#include <QMetaEnum>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "qv8/platform/Color.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/panels/PbCommon.h"
#include "qv8/widgets/panels/PbRegIniFile.h"

namespace qv8 {

// Implemented by the controls that read a frame controller's settings
// themselves (panels and labels): the controller tells them to re-read.
class IFrameControllerNotify {
public:
    virtual ~IFrameControllerNotify() = default;
    virtual void FrameControllerChanged() = 0;
};

// The settings of a frame controller, by index; fcpAll stands for all of them.
enum TPbFrameControllerProperty : std::uint8_t {
    fcpColor,
    fcpFocusColor,
    fcpDisabledColor,
    fcpReadOnlyColor,
    fcpReadOnlyColorOnFocus,
    fcpParentColor,
    fcpFlatButtonColor,
    fcpFlatButtons,
    fcpFrameColor,
    fcpFrameHotColor,
    fcpFrameHotTrack,
    fcpFrameHotStyle,
    fcpFrameSides,
    fcpFrameStyle,
    fcpFrameVisible,
    fcpFramingPreference,
    fcpAll,
};

// The settings a control takes from its controller: bit n for index n.
using TPbFrameControllerNotifications = std::uint16_t;
constexpr TPbFrameControllerNotifications kAllFrameControllerNotifications = 0xFFFF;

constexpr bool HasNotification(TPbFrameControllerNotifications notifications, TPbFrameControllerProperty index) {
    return index < fcpAll && (notifications & (1u << index)) != 0;
}

// Raised by Load and Save of a frame controller that has no settings storage.
class ENoRegIniFile : public Exception {
public:
    using Exception::Exception;
};

// Takes a framing property that older versions stored and no longer
// publish ("FrameFlat", "FrameFocusStyle", "FrameFlatStyle") into a framed
// control or a frame controller; false when name is none of them.
template <typename TFramed>
bool ReadObsoleteFrameProperty(TFramed& framed, const QString& name, const QVariant& value) {
    if (name.compare(QLatin1String("FrameFlat"), Qt::CaseInsensitive) == 0) {
        const bool flat = value.toBool();
        framed.SetFrameHotTrack(flat);
        if (flat) {
            framed.SetFrameStyle(TFrameStyle::fsStatus);
            framed.SetFrameHotStyle(TFrameStyle::fsLowered);
        }
        return true;
    }
    if (name.compare(QLatin1String("FrameFocusStyle"), Qt::CaseInsensitive) == 0) {
        bool known = false;
        const int style = QMetaEnum::fromType<TFrameStyle>().keyToValue(value.toString().toLatin1().constData(), &known);
        if (known && style <= static_cast<int>(TFrameStyle::fsFlatBold)) framed.SetFrameHotStyle(static_cast<TFrameStyle>(style));
        return true;
    }
    return name.compare(QLatin1String("FrameFlatStyle"), Qt::CaseInsensitive) == 0;
}

// One set of frame and colour settings pushed into every registered control:
// controls that implement IFrameControllerNotify are told to re-read it, any
// other control gets its published properties of the same names set. Within
// a BeginUpdate/EndUpdate bracket the controls are updated once, at the end.
class TPbFrameController : public QObject {
    Q_OBJECT
    Q_PROPERTY(qv8::PbEnums::TPbAboutInfo About READ About WRITE SetAbout STORED false)
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(qv8::TColor FocusColor READ FocusColor WRITE SetFocusColor)
    Q_PROPERTY(qv8::TColor DisabledColor READ DisabledColor WRITE SetDisabledColor)
    Q_PROPERTY(qv8::TColor ReadOnlyColor READ ReadOnlyColor WRITE SetReadOnlyColor)
    Q_PROPERTY(bool ReadOnlyColorOnFocus READ ReadOnlyColorOnFocus WRITE SetReadOnlyColorOnFocus)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(qv8::TColor FlatButtonColor READ FlatButtonColor WRITE SetFlatButtonColor)
    Q_PROPERTY(bool FlatButtons READ FlatButtons WRITE SetFlatButtons)
    Q_PROPERTY(qv8::TColor FrameColor READ FrameColor WRITE SetFrameColor)
    Q_PROPERTY(qv8::TColor FrameHotColor READ FrameHotColor WRITE SetFrameHotColor)
    Q_PROPERTY(bool FrameHotTrack READ FrameHotTrack WRITE SetFrameHotTrack)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx FrameHotStyle READ FrameHotStyle WRITE SetFrameHotStyle)
    Q_PROPERTY(qv8::TSides FrameSides READ FrameSides WRITE SetFrameSides)
    Q_PROPERTY(qv8::PbEnums::TFrameStyleEx FrameStyle READ FrameStyle WRITE SetFrameStyle)
    Q_PROPERTY(bool FrameVisible READ FrameVisible WRITE SetFrameVisible)
    Q_PROPERTY(qv8::PbEnums::TFramingPreference FramingPreference READ FramingPreference WRITE SetFramingPreference)
    Q_PROPERTY(qv8::TPbRegIniFile* RegIniFile READ RegIniFile WRITE SetRegIniFile)
    Q_CLASSINFO("default Color", "0xFF000005")
    Q_CLASSINFO("stored Color", "IsColorStored")
    Q_CLASSINFO("default FocusColor", "0xFF000005")
    Q_CLASSINFO("default DisabledColor", "0xFF00000F")
    Q_CLASSINFO("default ReadOnlyColor", "0xFF000018")
    Q_CLASSINFO("default ReadOnlyColorOnFocus", "False")
    Q_CLASSINFO("default ParentColor", "False")
    Q_CLASSINFO("default FlatButtonColor", "0xFF00000F")
    Q_CLASSINFO("default FlatButtons", "True")
    Q_CLASSINFO("default FrameColor", "0xFF000010")
    Q_CLASSINFO("default FrameHotColor", "0xFF000010")
    Q_CLASSINFO("default FrameHotTrack", "False")
    Q_CLASSINFO("default FrameHotStyle", "fsFlatBold")
    Q_CLASSINFO("default FrameSides", "15")
    Q_CLASSINFO("default FrameStyle", "fsFlat")
    Q_CLASSINFO("default FrameVisible", "False")
    Q_CLASSINFO("default FramingPreference", "fpXPThemes")

public:
    explicit TPbFrameController(QObject* owner = nullptr);
    ~TPbFrameController() override;

    // Registers a control and pushes all settings into it at once.
    void AddControl(QWidget* control);
    void RemoveControl(QWidget* control);
    void BeginUpdate();
    void EndUpdate();
    void UpdateControls() { UpdateControls(fcpAll); }
    // Copies all sixteen settings, updating the controls once.
    void Assign(const TPbFrameController& source);

    // A layout loader calls Loading before it sets the stored properties and
    // Loaded after them.
    void Loading() { FLoading = true; }
    virtual void Loaded();
    bool IsLoading() const { return FLoading; }
    // Takes a stored property of older versions that is no longer published;
    // false when name is not one of them.
    bool ReadObsoleteProperty(const QString& name, const QVariant& value);

    // The settings in the storage's section, all but ParentColor.
    void Load(const QString& section);
    void Save(const QString& section);

    TPbAboutInfo About() const { return TPbAboutInfo::aiComponentInfo; }
    void SetAbout(TPbAboutInfo) {}
    TColor Color() const { return FColor; }
    virtual void SetColor(TColor value);
    Q_INVOKABLE bool IsColorStored() const { return !FParentColor; }
    bool ParentColor() const { return FParentColor; }
    virtual void SetParentColor(bool value);
    TColor FlatButtonColor() const { return FFlatButtonColor; }
    virtual void SetFlatButtonColor(TColor value);
    bool FlatButtons() const { return FFlatButtons; }
    virtual void SetFlatButtons(bool value);
    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor value);
    TColor ReadOnlyColor() const { return FReadOnlyColor; }
    virtual void SetReadOnlyColor(TColor value);
    bool ReadOnlyColorOnFocus() const { return FReadOnlyColorOnFocus; }
    virtual void SetReadOnlyColorOnFocus(bool value);
    TColor FocusColor() const { return FFocusColor; }
    virtual void SetFocusColor(TColor value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor value);
    TColor FrameHotColor() const { return FFrameHotColor; }
    virtual void SetFrameHotColor(TColor value);
    bool FrameHotTrack() const { return FFrameHotTrack; }
    virtual void SetFrameHotTrack(bool value);
    TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle value);
    TSides FrameSides() const { return FFrameSides; }
    virtual void SetFrameSides(TSides value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle value);
    bool FrameVisible() const { return FFrameVisible; }
    virtual void SetFrameVisible(bool value);
    TFramingPreference FramingPreference() const { return FFramingPreference; }
    virtual void SetFramingPreference(TFramingPreference value);
    TPbRegIniFile* RegIniFile() const { return FRegIniFile; }
    virtual void SetRegIniFile(TPbRegIniFile* value);

protected:
    virtual void ApplyToControl(QWidget* control, TPbFrameControllerProperty index);
    virtual void UpdateControls(TPbFrameControllerProperty index);

private:
    void SetControlProperty(QWidget* control, TPbFrameControllerNotifications notifications,
                            TPbFrameControllerProperty index) const;
    QVariant SettingValue(TPbFrameControllerProperty index) const;

    TColor FColor = clWindow;
    bool FParentColor = false;
    int FUpdateCount = 0;
    TColor FFlatButtonColor = clBtnFace;
    bool FFlatButtons = true;
    TColor FDisabledColor = clBtnFace;
    TColor FReadOnlyColor = clInfoBk;
    bool FReadOnlyColorOnFocus = false;
    TColor FFocusColor = clWindow;
    TColor FFrameColor = clBtnShadow;
    TColor FFrameHotColor = clBtnShadow;
    bool FFrameHotTrack = false;
    TFrameStyle FFrameHotStyle = TFrameStyle::fsFlatBold;
    TSides FFrameSides = TSides::All();
    TFrameStyle FFrameStyle = TFrameStyle::fsFlat;
    bool FFrameVisible = false;
    TFramingPreference FFramingPreference = TFramingPreference::fpXPThemes;
    bool FLoading = false;
    // Not owned; a control that is freed without unregistering drops out.
    std::vector<QPointer<QWidget>> FControls;
    // Not owned; cleared when the storage is freed.
    QPointer<TPbRegIniFile> FRegIniFile;
};

}  // namespace qv8
