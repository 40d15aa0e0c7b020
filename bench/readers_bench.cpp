// The platform's readers on hostile input: rich text of deep or many
// groups and an ini file of many one-key sections, each at three sizes ten
// times apart. Time must grow in proportion to the input; the counter
// peak_x is the growth of resident memory during one read, in times the
// input's size. Then inputs that readers refuse past their bounds: a
// metafile of many records each stretched over a large page, and a plot's
// translation table of millions of empty entries, in a stored layout and
// in a text file. Beside the refused metafiles, the ones that play: the
// most drawing a file may ask for, the largest picture and a page of
// mirrored and flipped tiles. Then text files with the UTF-8 mark, of 16
// and 64 MB, whose bytes are UTF-8, UTF-8 with stray bytes, or stray bytes
// only, and the same of GBK files without a mark. Last the plot's stored
// layout at the bounds of its texts and image lists, and just beyond them.
// The smoke run (SmokeRun.h) reads each input at one small size: the
// smallest of three, text files and translation tables of 1 MB, pages of
// 256 x 256 and a sixteenth of the pictures; the inputs refused stay beyond
// their bounds.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtEndian>

#include <malloc.h>

#include <functional>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/ComponentStream.h"
#include "qv8/platform/EnhancedMetafile.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/FileReader.h"
#include "qv8/platform/ImageList.h"
#include "qv8/platform/IniFile.h"
#include "qv8/platform/IniStorage.h"
#include "qv8/platform/RtfReader.h"
#include "qv8/platform/TextDecoder.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/vPlotTranslation.h"
#include "qv8/widgets/plot/vXYPlot.h"
#include "SmokeRun.h"

namespace {

using qv8::bench::FullOrSmoke;
using qv8::bench::Sizes;

long StatusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The peak of resident memory one run of read adds, in bytes: the memory
// freed before goes back to the system and the kernel's high-water mark is
// reset ("5" to clear_refs) first.
double PeakGrowth(const std::function<void()>& read) {
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return 0;
    clear.close();
    const long before = StatusKilobytes("VmRSS:");
    read();
    return static_cast<double>(StatusKilobytes("VmHWM:") - before) * 1024;
}

void Measure(benchmark::State& state, const QByteArray& input, const std::function<void()>& read) {
    for (auto _ : state) read();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * input.size());
    state.counters["peak_x"] = PeakGrowth(read) / static_cast<double>(input.size());
    state.counters["input_MB"] = static_cast<double>(input.size()) / (1 << 20);
    state.SetComplexityN(input.size());
}

QByteArray TabStops() {
    QByteArray tabs;
    for (int i = 1; i <= 64; ++i) tabs += "\\tx" + QByteArray::number(i * 100);
    return tabs;
}

QByteArray RtfText(const QByteArray& body) { return "{\\rtf1 " + TabStops() + body + "}"; }

void ReadRtf(const QByteArray& rtf) {
    QTextDocument document;
    qv8::ReadRtf(rtf, document);
    benchmark::DoNotOptimize(document.characterCount());
}

void RtfNestedGroups(benchmark::State& state) {
    const auto depth = static_cast<int>(state.range(0) / 2);
    const QByteArray rtf = RtfText(QByteArray(depth, '{') + "x" + QByteArray(depth, '}'));
    Measure(state, rtf, [&] { ReadRtf(rtf); });
}
BENCHMARK(RtfNestedGroups)
    ->ArgsProduct({Sizes({200 << 10, 2 << 20, 20 << 20}, {200 << 10})})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void RtfUnclosedGroups(benchmark::State& state) {
    const QByteArray rtf = "{\\rtf1 " + TabStops() + QByteArray(state.range(0), '{');
    Measure(state, rtf, [&] { ReadRtf(rtf); });
}
BENCHMARK(RtfUnclosedGroups)
    ->ArgsProduct({Sizes({200 << 10, 2 << 20, 20 << 20}, {200 << 10})})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Groups side by side that each change the state: a copy made and dropped
// per group, and text in every one.
void RtfGroupsSideBySide(benchmark::State& state) {
    const QByteArray group = "{\\b\\tx1 ab}";
    const QByteArray rtf = RtfText(group.repeated(state.range(0) / group.size()));
    Measure(state, rtf, [&] { ReadRtf(rtf); });
}
BENCHMARK(RtfGroupsSideBySide)
    ->ArgsProduct({Sizes({200 << 10, 2 << 20, 20 << 20}, {200 << 10})})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void IniOneKeySections(benchmark::State& state) {
    QByteArray text;
    for (int i = 0; text.size() < state.range(0); ++i) text += "[s" + QByteArray::number(i) + "]\r\nk=1\r\n";
    Measure(state, text, [&] {
        qv8::TIniMemoryStorage storage(text);
        const qv8::TMemIniFile ini(storage);
        benchmark::DoNotOptimize(ini.ReadInteger(QStringLiteral("s1"), QStringLiteral("k"), 0));
    });
}
BENCHMARK(IniOneKeySections)
    ->ArgsProduct({Sizes({300 << 10, 3 << 20, 30 << 20}, {300 << 10})})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The side of the pages the metafiles draw on: the largest page a metafile
// may have, a small one in the smoke run.
const int kPageSide = FullOrSmoke(4096, 256);

// The records of a 2 x 2 picture's metafile, its one stretch record
// repeated, each stretched over the whole page, mirrored and flipped when
// turned. Sixteen pages are the most a file may draw: 16 plays, 17 and 500
// are refused.
QByteArray MetafileStretchedOverThePage(int records, bool turned) {
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QByteArray picture = qv8::EnhancedMetafileBytes(red, {}, {});
    const qsizetype recordSize = qFromLittleEndian<quint32>(picture.constData() + qv8::emf::kHeaderSize + 4);
    QByteArray header = picture.first(qv8::emf::kHeaderSize);
    QByteArray record = picture.sliced(qv8::emf::kHeaderSize, recordSize);
    for (const int bound : {16, 20}) qToLittleEndian<qint32>(kPageSide - 1, header.data() + bound);
    for (const int corner : {24, 28}) qToLittleEndian<qint32>(turned ? kPageSide - 1 : 0, record.data() + corner);
    for (const int side : {72, 76}) qToLittleEndian<qint32>(turned ? -kPageSide : kPageSide, record.data() + side);
    return header + record.repeated(records) + picture.last(qv8::emf::kEndOfFileSize);
}

// The counter played is 1 when the metafile plays, 0 when it is refused.
void MeasureMetafile(benchmark::State& state, const QByteArray& metafile) {
    Measure(state, metafile, [&] { benchmark::DoNotOptimize(qv8::EnhancedMetafilePicture(metafile)); });
    state.counters["played"] = qv8::EnhancedMetafilePicture(metafile).has_value() ? 1 : 0;
}

void MetafileOfStretchedRecords(benchmark::State& state) {
    MeasureMetafile(state, MetafileStretchedOverThePage(static_cast<int>(state.range(0)), state.range(1) != 0));
}
BENCHMARK(MetafileOfStretchedRecords)
    ->ArgNames({"records", "turned"})
    ->ArgsProduct({{16, 17, 500}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Pictures a metafile legitimately holds: the largest page as one record,
// and a 1024 x 768 page tiled once by 192 tiles of 64 x 64, each mirrored
// and flipped.
void MetafileOfTheLargestPicture(benchmark::State& state) {
    QImage largest(kPageSide, kPageSide, QImage::Format_RGB32);
    largest.fill(Qt::red);
    MeasureMetafile(state, qv8::EnhancedMetafileBytes(largest, {}, {}));
}
BENCHMARK(MetafileOfTheLargestPicture)->Unit(benchmark::kMillisecond);

void MetafileOfTurnedTiles(benchmark::State& state) {
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(Qt::red);
    const QByteArray one = qv8::EnhancedMetafileBytes(tile, {}, {});
    const qsizetype recordSize = qFromLittleEndian<quint32>(one.constData() + qv8::emf::kHeaderSize + 4);
    QByteArray metafile = one.first(qv8::emf::kHeaderSize);
    qToLittleEndian<qint32>(1023, metafile.data() + 16);
    qToLittleEndian<qint32>(767, metafile.data() + 20);
    for (int top = 0; top < 768; top += 64)
        for (int left = 0; left < 1024; left += 64) {
            QByteArray record = one.sliced(qv8::emf::kHeaderSize, recordSize);
            qToLittleEndian<qint32>(left + 63, record.data() + 24);
            qToLittleEndian<qint32>(top + 63, record.data() + 28);
            qToLittleEndian<qint32>(-64, record.data() + 72);
            qToLittleEndian<qint32>(-64, record.data() + 76);
            metafile += record;
        }
    MeasureMetafile(state, metafile + one.last(qv8::emf::kEndOfFileSize));
}
BENCHMARK(MetafileOfTurnedTiles)->Unit(benchmark::kMillisecond);

// A plot's stored layout whose translation table is the bytes given of
// empty entries (a list begin and end each).
void TranslationStreamOfEmptyEntries(benchmark::State& state) {
    const QByteArray name("TranslationManager");
    const QByteArray stream = QByteArray("TPF0\x08TvXYPlot\x00", 14) + char(name.size()) + name + '\x0E' +
                              QByteArray("\x01\x00", 2).repeated(state.range(0) / 2) + QByteArray(3, '\0');
    Measure(state, stream, [&] {
        qv8::plot::TvXYPlot plot;
        try {
            qv8::ReadComponentStream(stream, plot);
        } catch (const qv8::Exception&) {
        }
    });
}
BENCHMARK(TranslationStreamOfEmptyEntries)->Arg(FullOrSmoke(8 << 20, 1 << 20))->Unit(benchmark::kMillisecond);

// A translation file of empty lines with a Tab each.
void TranslationFileOfEmptyLines(benchmark::State& state) {
    const QByteArray lines = QByteArray("\t\n").repeated(state.range(0) / 2);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size()) state.SkipWithError("cannot write");
    file.close();
    Measure(state, lines, [&] {
        qv8::plot::TvPlotTranslationManager table([](QObject*) {}, [](QObject*) {});
        try {
            table.LoadFromFile(path);
        } catch (const qv8::Exception&) {
        }
    });
}
BENCHMARK(TranslationFileOfEmptyLines)->Arg(FullOrSmoke(16 << 20, 1 << 20))->Unit(benchmark::kMillisecond);

// A text file with the UTF-8 mark, of some 16 or 64 MB (the largest text
// file a reader takes): of kind 0 Chinese lines as a translation table
// holds them, 1 the same lines each with a Latin-1 byte, and 2 nothing but
// bytes that begin no UTF-8 sequence, a line end every 64 bytes.
QByteArray MarkedUtf8Text(std::int64_t kind, std::int64_t megabytes) {
    const qsizetype size = megabytes << 20;
    QByteArray text("\xEF\xBB\xBF");
    if (kind == 2) return text + (QByteArray(63, '\xFF') + '\n').repeated(size / 64);
    const QByteArray line = QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE5\xAD\x97\t\xE6\xB1\x89\xE5\xAD\x97")
                                .toUtf8() +
                            (kind == 1 ? "caf\xE9\n" : "cafe\n");
    return text + line.repeated(size / line.size());
}

// Read whole, as the translation and properties files are.
void MeasureLinesWhole(benchmark::State& state, const QByteArray& bytes) {
    Measure(state, bytes, [&] { benchmark::DoNotOptimize(qv8::TextLinesFromBytes(bytes).size()); });
}

// The decoding alone of the whole read, without the split into lines.
void MeasureDecodedWhole(benchmark::State& state, const QByteArray& bytes) {
    Measure(state, bytes, [&] { benchmark::DoNotOptimize(qv8::DecodeTextFile(bytes).size()); });
}

// Read in pieces, as the data files are.
void MeasureInPieces(benchmark::State& state, const QByteArray& bytes) {
    Measure(state, bytes, [&] {
        qv8::TTextFileReader reader(bytes);
        for (QString piece = reader.Read(); !piece.isEmpty(); piece = reader.Read()) benchmark::DoNotOptimize(piece);
    });
}

void MarkedUtf8FileWhole(benchmark::State& state) {
    MeasureLinesWhole(state, MarkedUtf8Text(state.range(0), state.range(1)));
}
BENCHMARK(MarkedUtf8FileWhole)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct({{0, 1, 2}, Sizes({16, 64}, {1})})
    ->Unit(benchmark::kMillisecond);

void MarkedUtf8FileDecodedWhole(benchmark::State& state) {
    MeasureDecodedWhole(state, MarkedUtf8Text(state.range(0), state.range(1)));
}
BENCHMARK(MarkedUtf8FileDecodedWhole)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct({{0, 1, 2}, Sizes({16, 64}, {1})})
    ->Unit(benchmark::kMillisecond);

void MarkedUtf8FileInPieces(benchmark::State& state) {
    MeasureInPieces(state, MarkedUtf8Text(state.range(0), state.range(1)));
}
BENCHMARK(MarkedUtf8FileInPieces)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct({{0, 1, 2}, Sizes({16, 64}, {1})})
    ->Unit(benchmark::kMillisecond);

// A text file without a mark, which reads as GBK, of some 16 or 64 MB: of
// kind 0 Chinese lines as a translation table holds them, 1 the same lines
// each with a 0xFF byte, which is no GBK byte, and 2 nothing but 0xFF
// bytes, a line end every 64 bytes.
QByteArray UnmarkedGbkText(std::int64_t kind, std::int64_t megabytes) {
    const qsizetype size = megabytes << 20;
    if (kind == 2) return (QByteArray(63, '\xFF') + '\n').repeated(size / 64);
    // "中文文字\t汉字".
    const QByteArray line = QByteArray("\xD6\xD0\xCE\xC4\xCE\xC4\xD7\xD6\t\xBA\xBA\xD7\xD6") +
                            (kind == 1 ? "caf\xFF\n" : "cafe\n");
    return line.repeated(size / line.size());
}

void UnmarkedGbkFileWhole(benchmark::State& state) {
    MeasureLinesWhole(state, UnmarkedGbkText(state.range(0), state.range(1)));
}
BENCHMARK(UnmarkedGbkFileWhole)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct({{0, 1, 2}, Sizes({16, 64}, {1})})
    ->Unit(benchmark::kMillisecond);

void UnmarkedGbkFileDecodedWhole(benchmark::State& state) {
    MeasureDecodedWhole(state, UnmarkedGbkText(state.range(0), state.range(1)));
}
BENCHMARK(UnmarkedGbkFileDecodedWhole)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct({{0, 1, 2}, Sizes({16, 64}, {1})})
    ->Unit(benchmark::kMillisecond);

void UnmarkedGbkFileInPieces(benchmark::State& state) {
    MeasureInPieces(state, UnmarkedGbkText(state.range(0), state.range(1)));
}
BENCHMARK(UnmarkedGbkFileInPieces)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct({{0, 1, 2}, Sizes({16, 64}, {1})})
    ->Unit(benchmark::kMillisecond);

// A stored layout of texts at their bounds and beyond them, read into a
// fresh plot, which is then painted when the read succeeds: 0 a title of
// 32,767 characters; 1 the most channels, 1024, titled with 900 characters
// each (1 Mi characters of texts together); 2 a title of 1 Mi characters;
// 3 1024 channels titled with 32,767 characters each, which are refused;
// 4 31 channels titled with 32,767 characters each, the slowest paint the
// bounds allow.
QByteArray LongLatinText(qsizetype length) {
    QByteArray value("\x0C", 1);
    for (int shift = 0; shift < 32; shift += 8) value += static_cast<char>((length >> shift) & 0xFF);
    return value + QByteArray(length, 'W');
}

QByteArray Record(const QByteArray& name) { return static_cast<char>(name.size()) + name; }

QByteArray StoredLayoutOfTexts(int which) {
    const qsizetype length = which == 1 ? 900 : which == 2 ? qsizetype{1} << 20 : 32767;
    QByteArray records;
    if (which == 0 || which == 2) {
        records = Record("TitleText") + LongLatinText(length);
    } else {
        records = Record("ChannelManager") + '\x0E';
        for (int index = 0; index < (which == 4 ? 31 : 1024); ++index)
            records += '\x01' + Record("TitleText") + LongLatinText(length) + '\0';
        records += '\0';
    }
    return QByteArray("TPF0\x08TvXYPlot\x00", 14) + records + QByteArray(2, '\0');
}

void StoredLayoutOfLongTexts(benchmark::State& state) {
    const QByteArray stream = StoredLayoutOfTexts(static_cast<int>(state.range(0)));
    qv8::TBitmap page(500, 200);
    double refused = 0;
    Measure(state, stream, [&] {
        qv8::plot::TvXYPlot plot;
        try {
            qv8::ReadComponentStream(stream, plot);
            plot.vPaintTo(page.Canvas());
        } catch (const qv8::Exception&) {
            refused = 1;
        }
    });
    state.counters["refused"] = refused;
}
BENCHMARK(StoredLayoutOfLongTexts)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// An image list written and read back on its stream: 0 the most pictures
// of the widest side (1024 of 1024 x 16), 1 the most pictures of the widest
// row (4096 of 1024 x 4), each its own colour; and the read of 2 a list
// that claims 4097 pictures of 1024 x 4, which is refused. The smoke run
// writes a sixteenth of the pictures.
void ImageListAtTheBounds(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const int most = which == 0 ? 1024 : 4096;
    const int count = FullOrSmoke(most, most / 16);
    const int height = which == 0 ? 16 : 4;
    qv8::TCustomImageList list(1024, height);
    if (which < 2)
        for (int index = 0; index < count; ++index) {
            QImage picture(1024, height, QImage::Format_ARGB32);
            picture.fill(qRgb(index & 0xFF, index >> 8, 90));
            list.Add(picture);
        }
    QByteArray stream;
    if (which == 2) {
        stream = QByteArray("IL\x01\x01", 4) + QByteArray(12, '\0');
        qToLittleEndian<quint16>(4097, stream.data() + 4);
        qToLittleEndian<quint16>(1024, stream.data() + 6);
        qToLittleEndian<quint16>(4, stream.data() + 8);
        qToLittleEndian<quint32>(1 << 20, stream.data() + 12);
        stream += QByteArray(1 << 20, '\0');
    }
    bool readBack = false;
    const auto writeAndRead = [&] {
        QByteArray bytes = stream;
        if (which < 2) {
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            list.Write(out);
        }
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        qv8::TCustomImageList read;
        readBack = read.Read(in);
    };
    for (auto _ : state) writeAndRead();
    state.counters["peak_MB"] = PeakGrowth(writeAndRead) / (1 << 20);
    state.counters["read_back"] = readBack ? 1 : 0;
}
BENCHMARK(ImageListAtTheBounds)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
