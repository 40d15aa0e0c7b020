/*
 * Turns a QImage into the bytes of a complete JPEG or PNG file held in memory. Both encoders check
 * their compression argument first, convert the picture to 32-bit pixels and take it row by row
 * through RgbRow as packed red, green and blue bytes. The JPEG path hands the rows to libjpeg,
 * whose errors come back by a long jump and leave as an Exception. The PNG path gathers all rows,
 * compresses them in one zlib call and wraps the result in chunks.
 */
#include "qv8/widgets/plot/base/vImageExport.h"

#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "qv8/platform/Exception.h"

namespace qv8::plot {
namespace {

// Manager must stay the first member: libjpeg passes back only a pointer to it, which OnJPEGError
// casts to the whole structure.
struct TJPEGError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// libjpeg requires that its error exit does not return. The message is formatted before the jump,
// while the compressor it describes still exists.
[[noreturn]] void OnJPEGError(j_common_ptr info) {
    auto* error = reinterpret_cast<TJPEGError*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Jump, 1);
}

// The pixels are read as QRgb, so the image must already be in a 32-bit format. A row has no
// padding: a width of 2 gives 6 bytes.
std::vector<unsigned char> RgbRow(const QImage& image, int y) {
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width()) * 3);
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
        row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(qRed(pixels[x]));
        row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
        row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(qBlue(pixels[x]));
    }
    return row;
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    char length[4];
    qToBigEndian(static_cast<quint32>(data.size()), length);
    png.append(length, 4);
    // The checksum covers the type and the data, while the length counts the data alone: the 13
    // bytes of IHDR make a chunk of 4 + 4 + 13 + 4 = 25 bytes.
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    char crc[4];
    qToBigEndian(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                            static_cast<uInt>(typed.size()))),
                 crc);
    png.append(crc, 4);
}

}  // namespace

void CheckJPEGCompression(int compression) {
    if (compression < 1 || compression > 100)
        throw Exception(QStringLiteral("Compression must be in the range of 1-100"));
}

void CheckPNGCompression(int compression) {
    if (compression < 0 || compression > 9) throw Exception(QStringLiteral("Compression must be in the range of 0-9"));
}

QByteArray EncodeJPEG(const QImage& source, int quality, bool progressive, TvJPEGPerformance performance) {
    CheckJPEGCompression(quality);
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    jpeg_compress_struct info{};
    TJPEGError error{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = OnJPEGError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.Jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw Exception(QStringLiteral("JPEG error - ") + QString::fromLatin1(error.Message));
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before them; they also reset
    // quality, DCT method and scan mode, so those follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = performance == TvJPEGPerformance::BestQuality ? JDCT_ISLOW : JDCT_IFAST;
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < image.height(); ++y) {
        std::vector<unsigned char> row = RgbRow(image, y);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last data and sets buffer and size, so neither may be read earlier.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    // jpeg_mem_dest leaves its buffer to the caller, and the QByteArray above holds its own copy.
    std::free(buffer);
    return bytes;
}

QByteArray EncodePNG(const QImage& source, int level) {
    CheckPNGCompression(level);
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QByteArray raw;
    // Each row takes one filter byte and three bytes a pixel: 100 by 50 pixels need 50 * 301 =
    // 15050 bytes.
    raw.reserve(static_cast<qsizetype>(image.height()) * (image.width() * 3 + 1));
    for (int y = 0; y < image.height(); ++y) {
        raw.append('\0');  // no filter
        const std::vector<unsigned char> row = RgbRow(image, y);
        raw.append(reinterpret_cast<const char*>(row.data()), static_cast<qsizetype>(row.size()));
    }
    // packedSize goes in as the capacity for the worst case and comes out as the length really
    // used, to which packed is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.constData()),
                  static_cast<uLong>(raw.size()), level) != Z_OK)
        throw Exception(QStringLiteral("PNG error - the picture cannot be compressed"));
    packed.resize(static_cast<qsizetype>(packedSize));

    QByteArray header(13, '\0');
    qToBigEndian(static_cast<quint32>(image.width()), header.data());
    qToBigEndian(static_cast<quint32>(image.height()), header.data() + 4);
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", QByteArray());
    return png;
}

}  // namespace qv8::plot
