#pragma once

#include <QPushButton>
#include <QWidget>

#include "qv8/platform/Color.h"
#include "qv8/platform/ControlEvents.h"
#include "qv8/platform/EventGuard.h"

namespace qv8::plot {

// A colour swatch with a "..." button at its right edge. The button, or a
// double-click on the swatch, runs the colour dialog; a confirmed colour
// tells the editor form and fires OnChange. Color written by code is
// silent.
class TvComponentEditorColorPicker : public TGuardedEvents<QWidget> {
    Q_OBJECT
    Q_PROPERTY(qv8::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default Color", "255")

public:
    static constexpr int kDefaultWidth = 47;
    static constexpr int kDefaultHeight = 21;
    static constexpr int kButtonWidth = 21;

    explicit TvComponentEditorColorPicker(QWidget* parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    void Disable();
    void Enable();
    // Runs the colour dialog, as the button does.
    void RunDialog();

    QPushButton& Button() { return *FButton; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PlaceButton();

    QPushButton* FButton;
    TColor FColor = 255;
    TNotifyEvent FOnChange;
};

}  // namespace qv8::plot
