#pragma once

#include <QPicture>
#include <QString>

#include <memory>

class QIODevice;

#include "qv8/platform/Canvas.h"

namespace qv8 {

// An enhanced metafile: drawing calls recorded as a QPicture at a nominal
// size and played back scaled into any rectangle. Its file is an enhanced
// metafile (EnhancedMetafile.h) that holds the recording played onto a
// white page of the nominal size, so every EMF reader shows it.
class TMetafile {
public:
    TMetafile() = default;
    TMetafile(int width, int height) : FWidth(width), FHeight(height) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FPicture.isNull(); }
    const QPicture& Picture() const { return FPicture; }
    QPicture& Picture() { return FPicture; }
    const QString& Creator() const { return FCreator; }
    const QString& Description() const { return FDescription; }
    void SetCreatorAndDescription(const QString& creator, const QString& description) {
        FCreator = creator;
        FDescription = description;
    }

    // Plays the recording back stretched over dest.
    void Draw(QPainter& painter, const TRect& dest) const;
    // Through a temporary file that replaces the old one once complete;
    // raises Exception on failure.
    void SaveToFile(const QString& fileName) const;
    // The file's bytes.
    QByteArray EnhancedMetafile() const;
    void LoadFromFile(const QString& fileName);
    // Reads an enhanced metafile, or a Qt picture recording, from the
    // stream's position; raises Exception when the bytes hold neither and
    // leaves the metafile as it was.
    void LoadFromStream(QIODevice& stream);

private:
    // The played picture of a read file as the recording.
    void TakePicture(const QImage& image);

    int FWidth = 0;
    int FHeight = 0;
    QPicture FPicture;
    QString FCreator;
    QString FDescription;
};

// A canvas that records into a metafile; the recording is closed when the
// canvas is destroyed.
class TMetafileCanvas {
public:
    TMetafileCanvas(TMetafile& metafile, const QString& creator, const QString& description);
    ~TMetafileCanvas();
    TMetafileCanvas(const TMetafileCanvas&) = delete;
    TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

    TCanvas& Canvas() { return *FCanvas; }

private:
    TMetafile& FMetafile;
    QPainter FPainter;
    std::unique_ptr<TCanvas> FCanvas;
};

}  // namespace qv8
