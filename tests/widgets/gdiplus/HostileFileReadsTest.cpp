#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "../../support/AddressSpaceCap.h"
#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/Graphic.h"
#include "qv8/platform/Metafile.h"
#include "qv8/widgets/gdiplus/GDIPFill.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GdipImage.h"

namespace qv8::gdiplus {
namespace {

bool Raises(const std::function<void()>& read) {
    try {
        read();
    } catch (const Exception&) {
        return true;
    }
    return false;
}

struct TFileReader {
    const char* Name;
    // True when the reader refused the file as its interface refuses one.
    std::function<bool(const QString&)> Refuses;
};

const TFileReader kReaders[] = {
    {"TBitmap::LoadFromFile", [](const QString& path) { return Raises([&] { TBitmap().LoadFromFile(path); }); }},
    {"TMetafile::LoadFromFile", [](const QString& path) { return Raises([&] { TMetafile().LoadFromFile(path); }); }},
    {"TGDIPPicture::LoadFromFile",
     [](const QString& path) {
         TGDIPPicture picture;
         picture.LoadFromFile(path);
         return picture.Empty();
     }},
    {"TGpGDIPPicture::LoadFromFile",
     [](const QString& path) {
         TGpGDIPPicture picture;
         picture.LoadFromFile(path);
         return picture.Empty();
     }},
    {"TGPImage(fileName)", [](const QString& path) { return TGPImage(path).GetLastStatus() == FileNotFound; }},
    {"TGDIPFill::LoadFromFile(file, section)",
     [](const QString& path) { return Raises([&] { TGDIPFill().LoadFromFile(path, QStringLiteral("Fill")); }); }},
};

// Handed what is no regular picture or settings file - a FIFO nothing
// writes to, an endless device, a file past the largest the format can
// sensibly hold - every reader refuses at once: the test's time-out bounds
// a wait, the address-space cap the memory a read could take.
TEST(HostileFileReads, EveryPictureAndSettingsReaderRefusesWhatIsNoRegularFileOfItsSize) {
#ifdef QV8_ADDRESS_SANITIZED
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap leaves";
#endif
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.bmp"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxPictureFileBytes + 1));  // sparse: costs no disk
    }
    const qv8::test::TAddressSpaceCap cap(qint64{160} << 20);
    ASSERT_TRUE(cap.Capped());
    for (const TFileReader& reader : kReaders)
        for (const QString& path : {fifo, QStringLiteral("/dev/zero"), huge})
            EXPECT_TRUE(reader.Refuses(path)) << reader.Name << " read " << path.toStdString();
}

}  // namespace
}  // namespace qv8::gdiplus
