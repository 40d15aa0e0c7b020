#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "qv8/platform/Collection.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"

namespace qv8::gdiplus {

// A named picture of a picture container.
class TPictureItem : public TCollectionItem {
public:
    TPictureItem();
    TGpGDIPPicture* Picture() const { return FPicture.get(); }
    // Copies the picture into the item's own.
    void SetPicture(const TGpGDIPPicture* value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    // Copies name, tag and picture of another picture item; any other item
    // raises the platform's invalid type-cast error.
    void Assign(const TCollectionItem& source) override;

private:
    std::unique_ptr<TGpGDIPPicture> FPicture;
    int FTag = 0;
    QString FName;
};

using TPictureCollection = TOwnedCollection<TPictureItem>;

// Holds named pictures that other components share and find by name.
class TGDIPPictureContainer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Version READ Version WRITE SetVersion STORED false)

public:
    explicit TGDIPPictureContainer(QObject* owner = nullptr);

    TPictureCollection& Items() { return FItems; }
    const TPictureCollection& Items() const { return FItems; }
    // Copies the given collection's items into the container's own.
    void SetItems(const TPictureCollection& value) { FItems.Assign(value); }
    QString Version() const { return QStringLiteral("1.0.0.0"); }
    void SetVersion(const QString&) {}

    // The picture of the first item whose name equals name, ASCII letters
    // compared without regard to case; none when no item matches.
    virtual TGpGDIPPicture* FindPicture(const QString& name) const;

private:
    TPictureCollection FItems;
};

}  // namespace qv8::gdiplus
