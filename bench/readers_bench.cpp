// The platform's readers on hostile input: rich text of deep or many
// groups and an ini file of many one-key sections, each at three sizes ten
// times apart. Time must grow in proportion to the input; the counter
// peak_x is the growth of resident memory during one read, in times the
// input's size. Then inputs that readers refuse past their bounds: a
// metafile of many records each stretched over a large page, and a plot's
// translation table of millions of empty entries, in a stored layout and
// in a text file. Last, text files with the UTF-8 mark whose bytes are
// UTF-8, UTF-8 with stray bytes, or stray bytes only.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtEndian>

#include <malloc.h>

#include <functional>

#include "qv8/platform/ComponentStream.h"
#include "qv8/platform/EnhancedMetafile.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/FileReader.h"
#include "qv8/platform/IniFile.h"
#include "qv8/platform/IniStorage.h"
#include "qv8/platform/RtfReader.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/vPlotTranslation.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace {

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
BENCHMARK(RtfNestedGroups)->Arg(200 << 10)->Arg(2 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond)->Complexity();

void RtfUnclosedGroups(benchmark::State& state) {
    const QByteArray rtf = "{\\rtf1 " + TabStops() + QByteArray(state.range(0), '{');
    Measure(state, rtf, [&] { ReadRtf(rtf); });
}
BENCHMARK(RtfUnclosedGroups)->Arg(200 << 10)->Arg(2 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond)->Complexity();

// Groups side by side that each change the state: a copy made and dropped
// per group, and text in every one.
void RtfGroupsSideBySide(benchmark::State& state) {
    const QByteArray group = "{\\b\\tx1 ab}";
    const QByteArray rtf = RtfText(group.repeated(state.range(0) / group.size()));
    Measure(state, rtf, [&] { ReadRtf(rtf); });
}
BENCHMARK(RtfGroupsSideBySide)->Arg(200 << 10)->Arg(2 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond)->Complexity();

void IniOneKeySections(benchmark::State& state) {
    QByteArray text;
    for (int i = 0; text.size() < state.range(0); ++i) text += "[s" + QByteArray::number(i) + "]\r\nk=1\r\n";
    Measure(state, text, [&] {
        qv8::TIniMemoryStorage storage(text);
        const qv8::TMemIniFile ini(storage);
        benchmark::DoNotOptimize(ini.ReadInteger(QStringLiteral("s1"), QStringLiteral("k"), 0));
    });
}
BENCHMARK(IniOneKeySections)->Arg(300 << 10)->Arg(3 << 20)->Arg(30 << 20)->Unit(benchmark::kMillisecond)->Complexity();

// The records of a 2 x 2 picture's metafile, its one stretch record
// repeated, each stretched over a 4096 x 4096 page.
QByteArray MetafileStretchedOverThePage(int records) {
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QByteArray picture = qv8::EnhancedMetafileBytes(red, {}, {});
    const qsizetype recordSize = qFromLittleEndian<quint32>(picture.constData() + qv8::emf::kHeaderSize + 4);
    QByteArray header = picture.first(qv8::emf::kHeaderSize);
    QByteArray record = picture.sliced(qv8::emf::kHeaderSize, recordSize);
    for (const int bound : {16, 20}) qToLittleEndian<qint32>(4095, header.data() + bound);
    for (const int side : {72, 76}) qToLittleEndian<qint32>(4096, record.data() + side);
    return header + record.repeated(records) + picture.last(qv8::emf::kEndOfFileSize);
}

void MetafileOfStretchedRecords(benchmark::State& state) {
    const QByteArray metafile = MetafileStretchedOverThePage(static_cast<int>(state.range(0)));
    Measure(state, metafile, [&] { benchmark::DoNotOptimize(qv8::EnhancedMetafilePicture(metafile)); });
}
BENCHMARK(MetafileOfStretchedRecords)->Arg(500)->Unit(benchmark::kMillisecond);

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
BENCHMARK(TranslationStreamOfEmptyEntries)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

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
BENCHMARK(TranslationFileOfEmptyLines)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// A text file with the UTF-8 mark, of some 16 MB: Chinese lines as a
// translation table holds them (range 0), the same lines each with a Latin-1
// byte (range 1), and nothing but bytes that begin no UTF-8 sequence, a
// line end every 64 bytes (range 2).
QByteArray MarkedUtf8Text(std::int64_t kind) {
    constexpr qsizetype kSize = 16 << 20;
    QByteArray text("\xEF\xBB\xBF");
    if (kind == 2) return text + (QByteArray(63, '\xFF') + '\n').repeated(kSize / 64);
    const QByteArray line = QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE5\xAD\x97\t\xE6\xB1\x89\xE5\xAD\x97")
                                .toUtf8() +
                            (kind == 1 ? "caf\xE9\n" : "cafe\n");
    return text + line.repeated(kSize / line.size());
}

// Read whole, as the translation and properties files are.
void MarkedUtf8FileWhole(benchmark::State& state) {
    const QByteArray bytes = MarkedUtf8Text(state.range(0));
    Measure(state, bytes, [&] { benchmark::DoNotOptimize(qv8::TextLinesFromBytes(bytes).size()); });
}
BENCHMARK(MarkedUtf8FileWhole)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Read in pieces, as the data files are.
void MarkedUtf8FileInPieces(benchmark::State& state) {
    const QByteArray bytes = MarkedUtf8Text(state.range(0));
    Measure(state, bytes, [&] {
        qv8::TTextFileReader reader(bytes);
        for (QString piece = reader.Read(); !piece.isEmpty(); piece = reader.Read()) benchmark::DoNotOptimize(piece);
    });
}
BENCHMARK(MarkedUtf8FileInPieces)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
