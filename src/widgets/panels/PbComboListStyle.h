#pragma once

#include <QPointer>
#include <QStyle>

class QComboBox;

namespace qv8 {

// The widget style of a panel combo box, so that its list is a list in every
// widget style: Qt makes a popup menu of all the items of a list-only box's
// list in the styles that ask for one (QStyle::SH_ComboBox_Popup, as Fusion
// does), and this style never asks. Everything else it hands on unchanged
// to the style the box would have without it: the one the program gave the
// box, else the application's. It follows both. A style the program gives
// the box with setStyle becomes the one it hands on to, and the box's
// style() is this one again (another panel combo box's style stands for
// the one that style hands on to); a change of the application's style
// polishes the box again and tells it, as Qt does for a widget that follows
// the application's style. While a style sheet applies to the box, the
// sheet's style draws through this one, and a style given then is not
// taken over.
class TPbComboListStyle : public QStyle {
    Q_OBJECT

public:
    // Gives box this style; it is the box's for the box's lifetime.
    explicit TPbComboListStyle(QComboBox& box);

    // The style whose drawing and measures this one hands on.
    QStyle* DrawingStyle() const;

    using QStyle::polish;
    using QStyle::unpolish;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    QRect itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags, bool enabled,
                       const QString& text) const override;
    QRect itemPixmapRect(const QRect& rect, int flags, const QPixmap& pixmap) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override;
    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment, const QPixmap& pixmap) const override;
    QPalette standardPalette() const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                     const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                      Qt::Orientation orientation, const QStyleOption* option, const QWidget* widget) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StyledBySheet() const;
    void TakeBoxStyle();
    void GiveToBox();

    QComboBox& FBox;
    QPointer<QStyle> FProgramStyle;
    bool FGiving = false;
};

}  // namespace qv8
