/*
 * Keeps a list of named pictures and looks one up by scanning the names in list order. Each item
 * creates its picture object once and assignments copy into it, so a pointer from FindPicture
 * stays good across them for as long as the item lives.
 */
#include "qv8/widgets/gdiplus/GDIPPictureContainer.h"

#include "qv8/platform/Exception.h"

namespace qv8::gdiplus {

namespace {

// Upper case of the ASCII letters only; other characters stay as they are.
QString AsciiUpper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return upper;
}

}  // namespace

TPictureItem::TPictureItem() : FPicture(std::make_unique<TGpGDIPPicture>()) {}

void TPictureItem::SetPicture(const TGpGDIPPicture* value) { FPicture->Assign(value); }

void TPictureItem::Assign(const TCollectionItem& source) {
    const auto* item = dynamic_cast<const TPictureItem*>(&source);
    if (item == nullptr) throw Exception(QStringLiteral("Invalid class typecast"));
    FName = item->FName;
    FTag = item->FTag;
    FPicture->Assign(item->FPicture.get());
}

TGDIPPictureContainer::TGDIPPictureContainer(QObject* owner) : QObject(owner), FItems(this) {}

TGpGDIPPicture* TGDIPPictureContainer::FindPicture(const QString& name) const {
    // The wanted name is folded once, before the loop; "Logo" and "LOGO" match, while accented
    // letters must agree exactly.
    const QString wanted = AsciiUpper(name);
    for (int i = 0; i < FItems.Count(); ++i)
        if (AsciiUpper(FItems.Items(i)->Name()) == wanted) return FItems.Items(i)->Picture();
    return nullptr;
}

}  // namespace qv8::gdiplus
