#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "GuiFuzzSupport.h"
#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Metafile.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"
#include "qv8/widgets/gdiplus/GdipStartup.h"

// Loads arbitrary bytes through the readers of picture files and draws what
// they accept, up to a size, on a small surface. The first byte picks the reader: the
// bitmap through the picture base's stream loading and assignment, the
// metafile, each of the two GDI+ picture classes from bytes, or a file
// loaded by url, whose size the GDI+ picture reads from the header its
// extension names (the second byte picks the extension). Readers refuse
// with Exception or answer an empty picture; sizes read from headers are
// what the headers state, never negative.
namespace {

using qv8::fuzz::Check;

using namespace qv8;
using namespace qv8::gdiplus;

constexpr std::size_t kMaxBytes = 64 * 1024;
// A few hundred bytes can describe a picture of millions of pixels, and each
// draw of a GDI+ picture decodes its bytes again (only pictures small enough
// for the decoded-picture cache are decoded once). Such pictures are still
// decoded by every reader here, which is what this target fuzzes, but drawn
// (and a bitmap handed on to a GDI+ picture, which decodes it again) only up
// to this size: no screen shows a picture of millions of pixels whole, and
// the drawing code takes the same paths on a smaller one.
constexpr qint64 kMostPixelsDrawn = 1 << 20;

bool SmallEnoughToDraw(int width, int height) { return qint64{width} * height <= kMostPixelsDrawn; }
constexpr std::array<const char*, 8> kExtensions{".jpg", ".JPEG", ".png", ".bmp", ".tiff", ".tif", ".gif", ".dat"};

std::unique_ptr<QTemporaryDir> folder;

QImage Surface() {
    QImage surface(16, 16, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::white);
    return surface;
}

void DrawOnCanvas(const TGraphic& picture) {
    QImage surface = Surface();
    TCanvas canvas(surface);
    picture.Draw(canvas, Rect(0, 0, 16, 16));
}

// Reads the picture from a stream over the bytes; a refused picture stays
// empty.
template <typename Picture>
bool LoadFromStream(Picture& picture, const QByteArray& bytes) {
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    try {
        picture.LoadFromStream(stream);
    } catch (const Exception&) {
        Check(picture.Empty());
        return false;
    }
    return true;
}

void LoadBitmap(const QByteArray& bytes) {
    TBitmap bitmap;
    if (!LoadFromStream(bitmap, bytes)) return;
    Check(bitmap.Width() > 0 && bitmap.Height() > 0);
    if (!SmallEnoughToDraw(bitmap.Width(), bitmap.Height())) return;
    bitmap.SetTransparent(true);
    DrawOnCanvas(bitmap);
    TGpGDIPPicture picture;
    picture.Assign(&bitmap);
    Check(!picture.Empty());
}

void LoadMetafile(const QByteArray& bytes) {
    TMetafile metafile;
    if (!LoadFromStream(metafile, bytes)) return;
    QImage surface = Surface();
    QPainter painter(&surface);
    metafile.Draw(painter, Rect(0, 0, 16, 16));
}

void LoadPlainPicture(const QByteArray& bytes) {
    TGDIPPicture picture;
    picture.LoadFromBytes(bytes);
    if (SmallEnoughToDraw(picture.Width(), picture.Height())) {
        DrawOnCanvas(picture);
        QImage surface = Surface();
        TGPGraphics graphics(surface);
        picture.DrawImage(graphics, 0, 0);
        picture.DrawImageRect(graphics, 2, 2, 12, 12);
    }
    TGDIPPicture read;
    read.ReadData(bytes);
    Check(read.Width() == 0 && read.Height() == 0);
}

void LoadGdiPlusPicture(const QByteArray& bytes) {
    TGpGDIPPicture picture;
    picture.LoadFromBytes(bytes);
    if (!SmallEnoughToDraw(picture.Width(), picture.Height())) return;
    picture.SetTransparent(true);
    DrawOnCanvas(picture);
    QImage surface = Surface();
    TGPGraphics graphics(surface);
    picture.GDIPDraw(graphics, Rect(0, 0, 16, 16));
    picture.GDIPDraw(graphics, TGPRectF{1.5F, 1.5F, 12, 12});
    picture.FillRect(graphics, TGPRectF{0, 0, 16, 16});
}

void LoadByUrl(std::uint8_t extension, const QByteArray& bytes) {
    const QString path = folder->filePath(QStringLiteral("picture") + QLatin1String(kExtensions[extension % kExtensions.size()]));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        file.write(bytes);
    }
    TGpGDIPPicture picture;
    picture.LoadFromURL(QStringLiteral("file://") + path);
    Check(picture.Width() >= 0 && picture.Height() >= 0);
    TGDIPPicture plain;
    plain.LoadFromURL(QStringLiteral("FILE://") + path);
    // A resource name made of the bytes: found or not, never a crash.
    plain.LoadFromURL(QStringLiteral("res://") + QString::fromLatin1(bytes.left(12)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication(argc, argv);
    GdiplusStartup();
    folder = qv8::fuzz::MakeMemoryFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > kMaxBytes) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    switch (data[0] % 5) {
        case 0: LoadBitmap(bytes); break;
        case 1: LoadMetafile(bytes); break;
        case 2: LoadPlainPicture(bytes); break;
        case 3: LoadGdiPlusPicture(bytes); break;
        default: LoadByUrl(data[1], bytes); break;
    }
    return 0;
}

// The font library keeps its configuration for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
