#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "qv8/platform/Rect.h"

class QIODevice;

namespace qv8 {

class TCanvas;
class TGraphic;

using TGraphicChangeEvent = std::function<void(TGraphic& sender)>;

// How a transparent picture finds its transparent colour: automatically (the
// picture decides; a bitmap takes its bottom-left pixel) or from a fixed
// colour.
enum class TTransparentMode { tmAuto, tmFixed };

// The largest picture file read: a picture that decodes to more than Qt's
// image allocation limit (256 MB) is refused by the decoder anyway, and no
// format stores fewer bytes than its pixels hold uncompressed by more than
// that factor in a file the libraries could use.
inline constexpr qint64 kMaxPictureFileBytes = qint64{256} << 20;

// The base of every picture a canvas can draw and a control can publish: it
// draws itself into a rectangle, tells its size, reads and writes its own
// file format as bytes or through a stream, copies another picture and
// announces its changes. Bytes that do not hold a picture of the class raise
// Exception.
class TGraphic {
public:
    TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;
    virtual ~TGraphic() = default;

    // Draws the picture stretched into rect.
    virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int) {}
    virtual void SetHeight(int) {}

    // The picture in its own file format, and back.
    virtual QByteArray SaveToBytes() const = 0;
    virtual void LoadFromBytes(const QByteArray& bytes) = 0;
    // The picture's stored form (the binary "Data" of a component stream):
    // by default its file bytes.
    virtual void ReadData(const QByteArray& bytes) { LoadFromBytes(bytes); }
    virtual QByteArray WriteData() const { return SaveToBytes(); }
    // Reads everything from the stream's position to its end.
    virtual void LoadFromStream(QIODevice& stream);
    virtual void SaveToStream(QIODevice& stream) const;
    // Raises Exception when the file cannot be read or written. Only a
    // regular file of at most kMaxPictureFileBytes is read.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;

    // Takes over the source's picture; the base takes any picture through
    // its bytes, so only classes that read each other's formats should rely
    // on it. No source empties nothing and changes nothing.
    virtual void Assign(const TGraphic* source);

    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool value);

    const TGraphicChangeEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TGraphicChangeEvent value) { FOnChange = std::move(value); }

protected:
    // Fires OnChange; every class calls it after its picture or its
    // drawing settings changed.
    virtual void Changed();

private:
    bool FTransparent = false;
    TGraphicChangeEvent FOnChange;
};

}  // namespace qv8
