/*
 * Keeps one set of colour and frame settings and pushes it into the registered controls. A setter
 * stores a changed value and calls UpdateControls with its index; ApplyToControl then either
 * notifies the control or, through SettingValue, writes its property of the same name. BeginUpdate
 * and EndUpdate hold these pushes back and end in one full push, which Assign and Load rely on.
 * Some setters change other settings too, so the order in which several are called decides the
 * result. Load and Save exchange the settings with a TPbRegIniFile, which must be set first.
 */
#include "qv8/widgets/panels/PbFrameController.h"

#include <QMetaProperty>

#include <algorithm>
#include <array>

namespace qv8 {
namespace {

// The published property of each setting, by index.
constexpr std::array<const char*, fcpAll> kSettingNames = {
    "Color",         "FocusColor",    "DisabledColor", "ReadOnlyColor", "ReadOnlyColorOnFocus", "ParentColor",
    "FlatButtonColor", "FlatButtons", "FrameColor",    "FrameHotColor", "FrameHotTrack",        "FrameHotStyle",
    "FrameSides",    "FrameStyle",    "FrameVisible",  "FramingPreference",
};

// The settings a full update sets on a control, in this order; Color is left
// out while the controller follows its parent's colour.
constexpr std::array<TPbFrameControllerProperty, fcpAll> kFullUpdateOrder = {
    fcpParentColor,  fcpColor,      fcpDisabledColor, fcpReadOnlyColor,  fcpReadOnlyColorOnFocus, fcpFocusColor,
    fcpFlatButtonColor, fcpFlatButtons, fcpFrameColor, fcpFrameHotColor, fcpFrameHotTrack,         fcpFrameHotStyle,
    fcpFrameSides,   fcpFrameStyle, fcpFrameVisible,  fcpFramingPreference,
};

// The mask is read afresh at each push, so a control may change it at run time. A control without
// the property takes every setting; a mask of 0x0001 lets only fcpColor, index 0, through.
TPbFrameControllerNotifications NotificationsOf(const QWidget& control) {
    const QMetaObject* meta = control.metaObject();
    const int index = meta->indexOfProperty("FrameControllerNotifications");
    if (index < 0) return kAllFrameControllerNotifications;
    return static_cast<TPbFrameControllerNotifications>(meta->property(index).read(&control).toUInt());
}

// A colour such as 0xFF000005 goes into storage as the negative number -16777211; the cast back in
// Load restores the same bits.
int ColorAsInteger(TColor color) { return static_cast<int>(color); }

// An ordinal read from storage, or the default when it names no value.
template <typename Enum>
Enum ReadOrdinal(TPbRegIniFile& storage, const QString& section, const QString& name, Enum defaultValue,
                 Enum last) {
    const int ordinal = storage.ReadInteger(section, name, static_cast<int>(defaultValue));
    // The range is checked on the int, before the cast. This takes the ordinals to run from 0 to
    // last without gaps.
    if (ordinal < 0 || ordinal > static_cast<int>(last)) return defaultValue;
    return static_cast<Enum>(ordinal);
}

const QString kSideKeys[] = {QStringLiteral("FrameSides_Left"), QStringLiteral("FrameSides_Top"),
                             QStringLiteral("FrameSides_Right"), QStringLiteral("FrameSides_Bottom")};
// Runs parallel to kSideKeys: Load and Save use one index for both, so the two orders must stay
// the same.
constexpr TSide kSides[] = {TSide::sdLeft, TSide::sdTop, TSide::sdRight, TSide::sdBottom};

}  // namespace

TPbFrameController::TPbFrameController(QObject* owner) : QObject(owner) {}

// The controls are not owned; they keep the values last pushed into them.
TPbFrameController::~TPbFrameController() = default;

// A null or already registered control is ignored, and a repeated call pushes nothing. The push
// goes straight to ApplyToControl, not through UpdateControls, so a new control gets its settings
// even inside a BeginUpdate bracket.
void TPbFrameController::AddControl(QWidget* control) {
    if (control == nullptr) return;
    if (std::find(FControls.begin(), FControls.end(), control) != FControls.end()) return;
    FControls.emplace_back(control);
    ApplyToControl(control, fcpAll);
}

// Entries whose control has been freed are dropped in the same pass. The removed control keeps the
// settings it has.
void TPbFrameController::RemoveControl(QWidget* control) {
    std::erase_if(FControls, [control](const QPointer<QWidget>& entry) { return entry == control || entry.isNull(); });
}

void TPbFrameController::BeginUpdate() { ++FUpdateCount; }

// Only the outermost call pushes: with two open brackets the count goes 2, 1, 0 and the controls
// are updated at 0. An unmatched call takes the count to -1; it is set back to 0 so that the next
// bracket still works. The push is a full one because nothing records which settings changed
// meanwhile.
void TPbFrameController::EndUpdate() {
    if (--FUpdateCount > 0) return;
    FUpdateCount = 0;
    UpdateControls(fcpAll);
}

// The flag is cleared before the push, so setters called in response to it already act as they do
// after loading. Inside an open bracket the push waits for EndUpdate.
void TPbFrameController::Loaded() {
    FLoading = false;
    UpdateControls(fcpAll);
}

void TPbFrameController::UpdateControls(TPbFrameControllerProperty index) {
    // The index is dropped here, not queued; the full push in EndUpdate makes up for it.
    if (FUpdateCount > 0) return;
    // A control may unregister while it is being updated.
    const std::vector<QPointer<QWidget>> controls = FControls;
    // The copies are QPointers too, so a control freed during an earlier one's update is null here
    // and skipped. One that merely unregisters before its turn is still updated this time.
    for (const QPointer<QWidget>& control : controls)
        if (!control.isNull()) ApplyToControl(control, index);
}

// A control with the interface gets the bare call: it is not told which setting changed, and its
// notification mask is not consulted.
void TPbFrameController::ApplyToControl(QWidget* control, TPbFrameControllerProperty index) {
    if (auto* notify = dynamic_cast<IFrameControllerNotify*>(control)) {
        notify->FrameControllerChanged();
        return;
    }
    const TPbFrameControllerNotifications notifications = NotificationsOf(*control);
    if (index != fcpAll) {
        SetControlProperty(control, notifications, index);
        return;
    }
    // The single push above has no such test for fcpColor. It needs none from SetColor, which
    // clears FParentColor before asking for the push.
    for (const TPbFrameControllerProperty setting : kFullUpdateOrder)
        if (setting != fcpColor || !FParentColor) SetControlProperty(control, notifications, setting);
}

void TPbFrameController::SetControlProperty(QWidget* control, TPbFrameControllerNotifications notifications,
                                            TPbFrameControllerProperty index) const {
    // HasNotification also refuses fcpAll, which keeps the index into kSettingNames within its
    // sixteen entries.
    if (!HasNotification(notifications, index)) return;
    const QMetaObject* meta = control->metaObject();
    const int property = meta->indexOfProperty(kSettingNames[index]);
    // A control need not publish every setting; a name its meta-object lacks is passed over.
    if (property < 0) return;
    meta->property(property).write(control, SettingValue(index));
}

// The type wrapped here has to match the control's property, or convert to it, for the write to
// take effect. A new setting needs a case here, an entry in kSettingNames and kFullUpdateOrder,
// and a wider mask type, as sixteen settings fill all 16 bits.
QVariant TPbFrameController::SettingValue(TPbFrameControllerProperty index) const {
    switch (index) {
        case fcpColor: return QVariant::fromValue(FColor);
        case fcpFocusColor: return QVariant::fromValue(FFocusColor);
        case fcpDisabledColor: return QVariant::fromValue(FDisabledColor);
        case fcpReadOnlyColor: return QVariant::fromValue(FReadOnlyColor);
        case fcpReadOnlyColorOnFocus: return QVariant(FReadOnlyColorOnFocus);
        case fcpParentColor: return QVariant(FParentColor);
        case fcpFlatButtonColor: return QVariant::fromValue(FFlatButtonColor);
        case fcpFlatButtons: return QVariant(FFlatButtons);
        case fcpFrameColor: return QVariant::fromValue(FFrameColor);
        case fcpFrameHotColor: return QVariant::fromValue(FFrameHotColor);
        case fcpFrameHotTrack: return QVariant(FFrameHotTrack);
        case fcpFrameHotStyle: return QVariant::fromValue(FFrameHotStyle);
        case fcpFrameSides: return QVariant::fromValue(FFrameSides);
        case fcpFrameStyle: return QVariant::fromValue(FFrameStyle);
        case fcpFrameVisible: return QVariant(FFrameVisible);
        case fcpFramingPreference: return QVariant::fromValue(FFramingPreference);
        case fcpAll: break;
    }
    return QVariant();
}

// The side effects of the setters fix the order. ParentColor and FocusColor follow Color, because
// SetColor clears the first and may carry the second along. FrameSides and FrameVisible follow
// FrameHotTrack, because switching that on shows the frame and may set all sides. The registered
// controls, the loading flag and the RegIniFile are not copied.
void TPbFrameController::Assign(const TPbFrameController& source) {
    BeginUpdate();
    SetColor(source.FColor);
    SetParentColor(source.FParentColor);
    SetFlatButtonColor(source.FFlatButtonColor);
    SetFlatButtons(source.FFlatButtons);
    SetDisabledColor(source.FDisabledColor);
    SetReadOnlyColor(source.FReadOnlyColor);
    SetReadOnlyColorOnFocus(source.FReadOnlyColorOnFocus);
    SetFocusColor(source.FFocusColor);
    SetFrameColor(source.FFrameColor);
    SetFrameHotColor(source.FFrameHotColor);
    SetFrameHotTrack(source.FFrameHotTrack);
    SetFrameHotStyle(source.FFrameHotStyle);
    SetFrameSides(source.FFrameSides);
    SetFrameStyle(source.FFrameStyle);
    SetFrameVisible(source.FFrameVisible);
    SetFramingPreference(source.FFramingPreference);
    EndUpdate();
}

// "FrameFlat" goes through SetFrameHotTrack and so has its effects on visibility and sides as
// well. "FrameFlatStyle" is accepted, but its value is dropped.
bool TPbFrameController::ReadObsoleteProperty(const QString& name, const QVariant& value) {
    return ReadObsoleteFrameProperty(*this, name, value);
}

// Each key has a default, so even an empty section gives a full set. ParentColor is not read, but
// it is cleared when the colour read differs from the present one, as SetColor does that.
void TPbFrameController::Load(const QString& section) {
    if (FRegIniFile.isNull())
        throw ENoRegIniFile(QStringLiteral("Cannot load Custom Framing settings--No TPbRegIniFile component specified"));
    TPbRegIniFile& storage = *FRegIniFile;
    BeginUpdate();
    try {
        // Has to come before FocusColor: SetColor may carry the old focus colour along, and
        // SetFocusColor below then puts in the stored one.
        SetColor(static_cast<TColor>(storage.ReadInteger(section, QStringLiteral("Color"), ColorAsInteger(clWindow))));
        SetFlatButtonColor(static_cast<TColor>(
            storage.ReadInteger(section, QStringLiteral("FlatButtonColor"), ColorAsInteger(clBtnFace))));
        SetFlatButtons(storage.ReadBool(section, QStringLiteral("FlatButtons"), true));
        // A section without the key (one written by hand, or by a version
        // that did not save it) takes the property's own default, button
        // face. The classic reader fell back to the window colour here,
        // which drew disabled edits exactly like enabled ones and made a
        // load of an empty section differ from a fresh controller.
        SetDisabledColor(static_cast<TColor>(
            storage.ReadInteger(section, QStringLiteral("DisabledColor"), ColorAsInteger(clBtnFace))));
        SetReadOnlyColor(static_cast<TColor>(
            storage.ReadInteger(section, QStringLiteral("ReadOnlyColor"), ColorAsInteger(clInfoBk))));
        SetReadOnlyColorOnFocus(storage.ReadBool(section, QStringLiteral("ReadOnlyColorOnFocus"), false));
        SetFocusColor(
            static_cast<TColor>(storage.ReadInteger(section, QStringLiteral("FocusColor"), ColorAsInteger(clWindow))));
        SetFrameColor(static_cast<TColor>(
            storage.ReadInteger(section, QStringLiteral("FrameColor"), ColorAsInteger(clBtnShadow))));
        SetFrameHotColor(static_cast<TColor>(
            storage.ReadInteger(section, QStringLiteral("FrameHotColor"), ColorAsInteger(clBtnShadow))));
        SetFrameHotStyle(ReadOrdinal(storage, section, QStringLiteral("FrameHotStyle"), TFrameStyle::fsFlatBold,
                                     TFrameStyle::fsFlatBold));
        // Has to come before the sides and the visibility. With FrameHotTrack true and
        // FrameVisible false in the section, this call shows the frame and SetFrameVisible below
        // hides it again, so the stored state wins.
        SetFrameHotTrack(storage.ReadBool(section, QStringLiteral("FrameHotTrack"), false));
        TSides sides;
        // A missing key counts as true: if FrameSides_Top alone is stored, as false, the other
        // three sides are set.
        for (std::size_t i = 0; i < std::size(kSides); ++i)
            if (storage.ReadBool(section, kSideKeys[i], true)) sides = sides | kSides[i];
        SetFrameSides(sides);
        SetFrameStyle(
            ReadOrdinal(storage, section, QStringLiteral("FrameStyle"), TFrameStyle::fsFlat, TFrameStyle::fsFlatBold));
        SetFrameVisible(storage.ReadBool(section, QStringLiteral("FrameVisible"), false));
        SetFramingPreference(ReadOrdinal(storage, section, QStringLiteral("FramingPreference"),
                                         TFramingPreference::fpXPThemes, TFramingPreference::fpXPThemes));
    } catch (...) {
        // A bracket left open would hold back all later pushes. The settings read before the
        // failure stay in force and reach the controls before the exception goes on.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// The keys must stay the same as those in Load. The order is free here, since the fields are read
// directly and no setter runs.
void TPbFrameController::Save(const QString& section) {
    if (FRegIniFile.isNull())
        throw ENoRegIniFile(QStringLiteral("Cannot save Custom Framing settings--No TPbRegIniFile component specified"));
    TPbRegIniFile& storage = *FRegIniFile;
    storage.WriteInteger(section, QStringLiteral("Color"), ColorAsInteger(FColor));
    storage.WriteInteger(section, QStringLiteral("FlatButtonColor"), ColorAsInteger(FFlatButtonColor));
    storage.WriteBool(section, QStringLiteral("FlatButtons"), FFlatButtons);
    storage.WriteInteger(section, QStringLiteral("DisabledColor"), ColorAsInteger(FDisabledColor));
    storage.WriteInteger(section, QStringLiteral("ReadOnlyColor"), ColorAsInteger(FReadOnlyColor));
    storage.WriteBool(section, QStringLiteral("ReadOnlyColorOnFocus"), FReadOnlyColorOnFocus);
    storage.WriteInteger(section, QStringLiteral("FocusColor"), ColorAsInteger(FFocusColor));
    storage.WriteInteger(section, QStringLiteral("FrameColor"), ColorAsInteger(FFrameColor));
    storage.WriteInteger(section, QStringLiteral("FrameHotColor"), ColorAsInteger(FFrameHotColor));
    // Styles are stored by ordinal, so renumbering the enum would change the meaning of saved
    // sections.
    storage.WriteInteger(section, QStringLiteral("FrameHotStyle"), static_cast<int>(FFrameHotStyle));
    storage.WriteBool(section, QStringLiteral("FrameHotTrack"), FFrameHotTrack);
    for (std::size_t i = 0; i < std::size(kSides); ++i)
        storage.WriteBool(section, kSideKeys[i], FFrameSides.Contains(kSides[i]));
    storage.WriteInteger(section, QStringLiteral("FrameStyle"), static_cast<int>(FFrameStyle));
    storage.WriteBool(section, QStringLiteral("FrameVisible"), FFrameVisible);
    storage.WriteInteger(section, QStringLiteral("FramingPreference"), static_cast<int>(FFramingPreference));
}

// The focus colour follows as long as it equals the colour, so the comparison must come before
// FColor changes. With both at clWindow, setting clBtnFace moves both; with FocusColor at clInfoBk
// it stays. A call with the present colour returns at once and leaves FParentColor alone.
void TPbFrameController::SetColor(TColor value) {
    if (FColor == value) return;
    if (FFocusColor == FColor) FFocusColor = value;
    FColor = value;
    FParentColor = false;
    UpdateControls(fcpColor);
}

void TPbFrameController::SetParentColor(bool value) {
    if (FParentColor == value) return;
    FParentColor = value;
    UpdateControls(fcpParentColor);
    // While following the parent, a full push leaves Color out, so the controller's own colour is
    // sent when the following ends.
    if (!FParentColor) UpdateControls(fcpColor);
}

// As in the other plain setters, an unchanged value returns early and causes no push.
void TPbFrameController::SetFlatButtonColor(TColor value) {
    if (FFlatButtonColor == value) return;
    FFlatButtonColor = value;
    UpdateControls(fcpFlatButtonColor);
}

void TPbFrameController::SetFlatButtons(bool value) {
    if (FFlatButtons == value) return;
    FFlatButtons = value;
    UpdateControls(fcpFlatButtons);
}

void TPbFrameController::SetDisabledColor(TColor value) {
    if (FDisabledColor == value) return;
    FDisabledColor = value;
    UpdateControls(fcpDisabledColor);
}

void TPbFrameController::SetReadOnlyColor(TColor value) {
    if (FReadOnlyColor == value) return;
    FReadOnlyColor = value;
    UpdateControls(fcpReadOnlyColor);
}

void TPbFrameController::SetReadOnlyColorOnFocus(bool value) {
    if (FReadOnlyColorOnFocus == value) return;
    FReadOnlyColorOnFocus = value;
    UpdateControls(fcpReadOnlyColorOnFocus);
}

// Once this differs from Color, SetColor leaves it alone; setting it equal to Color links the two
// again.
void TPbFrameController::SetFocusColor(TColor value) {
    if (FFocusColor == value) return;
    FFocusColor = value;
    UpdateControls(fcpFocusColor);
}

void TPbFrameController::SetFrameColor(TColor value) {
    if (FFrameColor == value) return;
    FFrameColor = value;
    UpdateControls(fcpFrameColor);
}

void TPbFrameController::SetFrameHotColor(TColor value) {
    if (FFrameHotColor == value) return;
    FFrameHotColor = value;
    UpdateControls(fcpFrameHotColor);
}

// Switching on also shows the frame and sets all sides, except during loading, when sides already
// taken from the layout must survive. Switching off undoes neither. The nested setters push first,
// so outside a bracket the controls get FrameVisible and FrameSides before FrameHotTrack.
void TPbFrameController::SetFrameHotTrack(bool value) {
    if (FFrameHotTrack == value) return;
    if (value) {
        SetFrameVisible(true);
        if (!FLoading) SetFrameSides(TSides::All());
    }
    FFrameHotTrack = value;
    UpdateControls(fcpFrameHotTrack);
}

void TPbFrameController::SetFrameHotStyle(TFrameStyle value) {
    if (FFrameHotStyle == value) return;
    FFrameHotStyle = value;
    UpdateControls(fcpFrameHotStyle);
}

void TPbFrameController::SetFrameSides(TSides value) {
    if (FFrameSides == value) return;
    FFrameSides = value;
    UpdateControls(fcpFrameSides);
}

void TPbFrameController::SetFrameStyle(TFrameStyle value) {
    if (FFrameStyle == value) return;
    FFrameStyle = value;
    UpdateControls(fcpFrameStyle);
}

// Hiding the frame does not switch hot tracking off; the link runs only from SetFrameHotTrack to
// here.
void TPbFrameController::SetFrameVisible(bool value) {
    if (FFrameVisible == value) return;
    FFrameVisible = value;
    UpdateControls(fcpFrameVisible);
}

void TPbFrameController::SetFramingPreference(TFramingPreference value) {
    if (FFramingPreference == value) return;
    FFramingPreference = value;
    UpdateControls(fcpFramingPreference);
}

// Pushes nothing, as the storage is no setting of the controls. Null is accepted; Load and Save
// then throw ENoRegIniFile.
void TPbFrameController::SetRegIniFile(TPbRegIniFile* value) { FRegIniFile = value; }

}  // namespace qv8
