/*
 * Wraps the style a combo box would otherwise use, answering one style hint itself and passing the
 * other calls through. DrawingStyle picks the wrapped style at each call: FProgramStyle if it is
 * set, else the application's. The constructor puts this style on the box and then watches the box
 * and its list's window. From there eventFilter turns style changes into TakeBoxStyle or
 * GiveToBox, and FGiving marks the changes that GiveToBox causes itself.
 */
#include "qv8/widgets/panels/PbComboListStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QScopedValueRollback>

namespace qv8 {

// QWidget::setStyle does not take ownership of a style, so making the box the parent is what
// deletes this object along with it. FProgramStyle starts out null, so the application's style
// does the drawing at first.
TPbComboListStyle::TPbComboListStyle(QComboBox& box) : FBox(box) {
    setParent(&box);
    GiveToBox();
    box.installEventFilter(this);
    // The list's window follows the application's style, whose changes a
    // box with a style of its own no longer hears.
    box.view()->window()->installEventFilter(this);
}

// FProgramStyle is a QPointer, so it turns null when the program deletes its style, and drawing
// falls back to the application's. Nothing is cached here, so a new application style takes effect
// at the next call.
QStyle* TPbComboListStyle::DrawingStyle() const {
    return FProgramStyle.isNull() ? QApplication::style() : FProgramStyle.data();
}

// Returns true only when the box's new style was taken over; otherwise the event goes on to the
// watched object.
bool TPbComboListStyle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::StyleChange || FGiving || StyledBySheet()) return false;
    if (watched == &FBox) {
        // The box still has this style, so the program has given it nothing new.
        if (FBox.style() == this) return false;
        // The box hears of the style it ends with once, from GiveToBox.
        TakeBoxStyle();
        return true;
    }
    // The event came from the list's window. It matters to the box only while it follows the
    // application's style; with a program style set, its drawing does not change.
    if (FProgramStyle.isNull()) GiveToBox();
    return false;
}

// A style sheet's style takes the box's style as the one it draws through.
bool TPbComboListStyle::StyledBySheet() const {
    // An application sheet reaches every widget, so it settles the question before the walk. A
    // widget's sheet also applies to its descendants, hence the climb from the box through its
    // parents.
    if (!qApp->styleSheet().isEmpty()) return true;
    for (const QWidget* widget = &FBox; widget != nullptr; widget = widget->parentWidget())
        if (!widget->styleSheet().isEmpty()) return true;
    return false;
}

// The program gave the box a style, or took its own back (setStyle(nullptr)).
// Another panel combo box's style is that box's drawing style at the time.
void TPbComboListStyle::TakeBoxStyle() {
    // Qt sets WA_SetStyle when a widget gets a style of its own and clears it on
    // setStyle(nullptr). Without this test, style() would return the application's style, which
    // would then be stored as the program's and no longer follow application changes.
    QStyle* given = FBox.testAttribute(Qt::WA_SetStyle) ? FBox.style() : nullptr;
    // Unwrapping keeps wrappers from forwarding to each other; two boxes given one another's style
    // would otherwise call back and forth without end. If the other box follows the application,
    // the result is null and this box does too.
    if (const auto* other = qobject_cast<const TPbComboListStyle*>(given)) given = other->FProgramStyle.data();
    // Must be stored before GiveToBox, because polishing the box already goes through
    // DrawingStyle.
    FProgramStyle = given;
    GiveToBox();
}

// Polishes the box again with the drawing style and tells it of the change,
// as the box's own setStyle does.
void TPbComboListStyle::GiveToBox() {
    // The guard is up for the whole of setStyle, which sends its StyleChange before it returns,
    // and drops back to its former value on leaving.
    const QScopedValueRollback<bool> giving(FGiving, true);
    FBox.setStyle(this);
}

// The popup hint is settled before the drawing style is asked, so a program style that wants the
// menu is overruled as well. Other hints, with their returnData, are the drawing style's.
int TPbComboListStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup) return 0;
    return DrawingStyle()->styleHint(hint, option, widget, returnData);
}

// ---------------------------------------------------------------- handed on

void TPbComboListStyle::polish(QWidget* widget) { DrawingStyle()->polish(widget); }

// Like polish, this reaches whichever style DrawingStyle names at the moment of the call.
void TPbComboListStyle::unpolish(QWidget* widget) { DrawingStyle()->unpolish(widget); }

// QStyle has an implementation of its own for the item and palette methods, so without these
// overrides a drawing style's special version would be bypassed.
QRect TPbComboListStyle::itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags, bool enabled,
                                      const QString& text) const {
    return DrawingStyle()->itemTextRect(metrics, rect, flags, enabled, text);
}

QRect TPbComboListStyle::itemPixmapRect(const QRect& rect, int flags, const QPixmap& pixmap) const {
    return DrawingStyle()->itemPixmapRect(rect, flags, pixmap);
}

void TPbComboListStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                     bool enabled, const QString& text, QPalette::ColorRole textRole) const {
    DrawingStyle()->drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void TPbComboListStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                                       const QPixmap& pixmap) const {
    DrawingStyle()->drawItemPixmap(painter, rect, alignment, pixmap);
}

QPalette TPbComboListStyle::standardPalette() const { return DrawingStyle()->standardPalette(); }

// Calls the drawing style makes on itself while painting do not come back through this object.
void TPbComboListStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const {
    DrawingStyle()->drawPrimitive(element, option, painter, widget);
}

void TPbComboListStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    DrawingStyle()->drawControl(element, option, painter, widget);
}

QRect TPbComboListStyle::subElementRect(SubElement element, const QStyleOption* option,
                                        const QWidget* widget) const {
    return DrawingStyle()->subElementRect(element, option, widget);
}

void TPbComboListStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                           QPainter* painter, const QWidget* widget) const {
    DrawingStyle()->drawComplexControl(control, option, painter, widget);
}

// Hit tests and sub-control rectangles must come from the same style that paints the control, or
// clicks would miss the parts as drawn.
QStyle::SubControl TPbComboListStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                            const QPoint& point, const QWidget* widget) const {
    return DrawingStyle()->hitTestComplexControl(control, option, point, widget);
}

QRect TPbComboListStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl subControl, const QWidget* widget) const {
    return DrawingStyle()->subControlRect(control, option, subControl, widget);
}

// Sizes and metrics likewise have to match the style that paints.
int TPbComboListStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    return DrawingStyle()->pixelMetric(metric, option, widget);
}

QSize TPbComboListStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                          const QWidget* widget) const {
    return DrawingStyle()->sizeFromContents(type, option, contentsSize, widget);
}

QPixmap TPbComboListStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                                          const QWidget* widget) const {
    return DrawingStyle()->standardPixmap(pixmap, option, widget);
}

QIcon TPbComboListStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    return DrawingStyle()->standardIcon(icon, option, widget);
}

QPixmap TPbComboListStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                               const QStyleOption* option) const {
    return DrawingStyle()->generatedIconPixmap(mode, pixmap, option);
}

int TPbComboListStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                                     Qt::Orientation orientation, const QStyleOption* option,
                                     const QWidget* widget) const {
    return DrawingStyle()->layoutSpacing(control1, control2, orientation, option, widget);
}

}  // namespace qv8
