#pragma once

#include <functional>

#include <QPointer>

#include "qv8/widgets/plot/editor/vEditorEdit.h"
#include "qv8/widgets/plot/editor/vEditorPickers.h"
#include "qv8/widgets/plot/editor/vValueConverterEdit.h"

namespace qv8::plot {


// The page the value converter window opens on.
enum TvValueConverterPageType { ivcptInterval, ivcptDateTime, ivcptPrice32nd };

// Lets the owner translate a window of the library before it shows.
using TFormTranslationMethod = std::function<void(QWidget* form)>;

// A "..." button beside a number edit (its Associate) that opens the value
// converter window on DefaultPage with the edit's value (DateTime without
// an edit). OK writes the result into the edit as a user change (it
// commits and fires OnUpdate), keeps it in DateTime and fires OnChange;
// any other close changes nothing. The window is window-modal and does
// not block: the click returns at once and the result arrives when the
// window closes; it is freed then.
class TvComponentEditorValueConverterPicker : public TvComponentEditorButton {
    Q_OBJECT
    Q_PROPERTY(double DateTime READ DateTime WRITE SetDateTime)

public:
    static constexpr int kDefaultSize = 21;

    explicit TvComponentEditorValueConverterPicker(QWidget* parent = nullptr);

    // Binds the edit and moves the picker to its right edge, at its height.
    TvComponentEditorEdit* Associate() const { return FAssociate; }
    void SetAssociate(TvComponentEditorEdit* value);
    double DateTime() const { return FDateTime; }
    void SetDateTime(double value) { FDateTime = value; }
    TvValueConverterPageType DefaultPage() const { return FDefaultPage; }
    void SetDefaultPage(TvValueConverterPageType value) { FDefaultPage = value; }
    void SetTranslationMethod(TFormTranslationMethod value) { FTranslationMethod = std::move(value); }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    // The window of the click in progress; null when none is open.
    TvValueConverterEditForm* OpenForm() const { return FForm; }

protected:
    void Click() override;

private:
    void Finished(int result);

    QPointer<TvComponentEditorEdit> FAssociate;
    double FDateTime = 0;
    TvValueConverterPageType FDefaultPage = ivcptInterval;
    TFormTranslationMethod FTranslationMethod;
    TNotifyEvent FOnChange;
    QPointer<TvValueConverterEditForm> FForm;
};

}  // namespace qv8::plot
