/*
 * Reduces loading, saving and copying a picture to the byte conversions its class supplies. File
 * methods go through the virtual stream methods, so a class that overrides those changes its file
 * handling too.
 */
#include "qv8/platform/Graphic.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"

namespace qv8 {

void TGraphic::LoadFromStream(QIODevice& stream) { LoadFromBytes(stream.readAll()); }

void TGraphic::SaveToStream(QIODevice& stream) const {
    const QByteArray bytes = SaveToBytes();
    if (stream.write(bytes) != bytes.size()) throw Exception(QStringLiteral("Stream write error"));
}

void TGraphic::LoadFromFile(const QString& fileName) {
    QByteArray bytes = ReadFileBytes(fileName, kMaxPictureFileBytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

void TGraphic::SaveToFile(const QString& fileName) const {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    SaveToStream(file);
}

void TGraphic::Assign(const TGraphic* source) {
    if (source == nullptr || source == this) return;
    // The bytes are in the source's format, so this class must be able to read them; announcing
    // the change is left to LoadFromBytes.
    LoadFromBytes(source->SaveToBytes());
}

void TGraphic::SetTransparent(bool value) {
    if (value == FTransparent) return;
    // Stored before the announcement, so a handler already reads the new value.
    FTransparent = value;
    Changed();
}

void TGraphic::Changed() {
    if (FOnChange) FOnChange(*this);
}

}  // namespace qv8
