#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GdipTypes.h"

namespace qv8::gdiplus {

// The style interface through which a component takes the colours of one
// of the style presets.
class IComponentStyle {
public:
    virtual ~IComponentStyle() = default;
    virtual void SetComponentStyle(TStylePreset style) = 0;
};

// The rich hint a control can carry: a title, lines of notes, a picture and
// whether it offers help, plus the two texts of the second string type.
class TGpHintInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QStringList Notes READ Notes WRITE SetNotes)
    Q_PROPERTY(qv8::gdiplus::TGDIPPicture* Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(bool ShowHelp READ ShowHelp WRITE SetShowHelp)
    Q_CLASSINFO("default ShowHelp", "False")

public:
    explicit TGpHintInfo(QObject* parent = nullptr) : QObject(parent) {}

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }
    const QStringList& Notes() const { return FNotes; }
    void SetNotes(const QStringList& value) { FNotes = value; }
    TGDIPPicture* Picture() { return &FPicture; }
    void SetPicture(TGDIPPicture* value) { FPicture.Assign(value); }
    bool ShowHelp() const { return FShowHelp; }
    void SetShowHelp(bool value) { FShowHelp = value; }
    const QString& WideTitle() const { return FWideTitle; }
    void SetWideTitle(const QString& value) { FWideTitle = value; }
    const QString& WideNotes() const { return FWideNotes; }
    void SetWideNotes(const QString& value) { FWideNotes = value; }

    // Copies the six values from another hint; any other source is ignored.
    void Assign(const QObject* source);
    // No title and no note text; the picture and the rest do not count.
    bool IsEmpty() const { return FTitle.isEmpty() && FNotes.join(QStringLiteral("\r\n")).isEmpty(); }

private:
    TGDIPPicture FPicture;
    bool FShowHelp = false;
    QStringList FNotes;
    QString FTitle;
    QString FWideTitle;
    QString FWideNotes;
};

}  // namespace qv8::gdiplus
