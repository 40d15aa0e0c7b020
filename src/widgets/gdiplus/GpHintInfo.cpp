/*
 * Copies one hint's values into another, leaving the target untouched when the source is null, of
 * another type or the target itself.
 */
#include "qv8/widgets/gdiplus/GpHintInfo.h"

namespace qv8::gdiplus {

void TGpHintInfo::Assign(const QObject* source) {
    const auto* other = qobject_cast<const TGpHintInfo*>(source);
    if (other == nullptr || other == this) return;
    FTitle = other->FTitle;
    FNotes = other->FNotes;
    FShowHelp = other->FShowHelp;
    FPicture.Assign(&other->FPicture);
    FWideTitle = other->FWideTitle;
    FWideNotes = other->FWideNotes;
}

}  // namespace qv8::gdiplus
