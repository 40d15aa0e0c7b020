// A channel's log file, data file and properties file.
#include <QFile>

#include <vector>

#include "qv8/platform/AppendFile.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotDataFileReader.h"
#include "qv8/widgets/plot/vPlotDataFileWriter.h"

namespace qv8::plot {
namespace {

constexpr int kLogLineBytes = 255;
const QString kChannelFileType = QStringLiteral("Plot Channel Config");

[[noreturn]] void ThrowFileError(const QString& fileName, const QFile& file) {
    throw Exception(fileName + QStringLiteral(": ") + file.errorString());
}

}  // namespace

// The log grows by appending: a log is the one file the channel writes in
// place, since rewriting it through a temporary copy at every point would
// cost the whole file each time. Every write reaches the file before the
// adding operation returns.
void TvPlotChannelCustom::LogActivate(bool append) {
    if (FLogFileName.trimmed().isEmpty()) throw Exception(QStringLiteral("Log File Name not Defined"));
    if (FLoggingActive) throw Exception(QStringLiteral("Logging Already Active"));
    QFile file;
    OpenRegularFileToAppend(FLogFileName, append ? TAppendFileStart::Keep : TAppendFileStart::Empty, file);
    file.close();
    FLoggingActive = true;
    FLogBufferCount = 0;
}

void TvPlotChannelCustom::LogDeactivate() {
    if (!FLoggingActive) throw Exception(QStringLiteral("Logging not Active"));
    FLoggingActive = false;
    if (FLogBufferCount > 0) WriteLogBuffer();
}

// Writes at most the points the list still holds: a ring smaller than the
// buffer, deleted points or a smaller Count leave fewer than were counted,
// and the counter is reset whatever happens, so one short write does not
// make every later add fail.
void TvPlotChannelCustom::WriteLogBuffer() {
    const int pending = std::min(FLogBufferCount, Count());
    FLogBufferCount = 0;
    QByteArray bytes;
    const QChar separator = ColumnSeparator();
    for (int index = Count() - pending; index < Count(); ++index) {
        const QString line = FloatToStr(GetXValue(index)) + separator + FloatToStr(GetYValue(index));
        QByteArray lineBytes = TextLinesToBytes({line});
        lineBytes.chop(2);  // the line break goes after the cut
        bytes += lineBytes.left(kLogLineBytes) + "\r\n";
    }
    QFile file;
    OpenRegularFileToAppend(FLogFileName, TAppendFileStart::Keep, file);
    if (file.write(bytes) != bytes.size()) ThrowFileError(FLogFileName, file);
}

// Points are read a block at a time.
void TvPlotChannelCustom::SaveDataToFile(const QString& fileName) const {
    constexpr int kBlockPoints = 4096;
    const char separator = ColumnSeparator().toLatin1();
    SaveFileStream(fileName, [&](QIODevice& out) {
        std::vector<TvPlotDataCustomList::TPoint> block;
        TvDataRowWriter writer(out);
        for (int first = 0; first < Count(); first += kBlockPoints) {
            block.resize(static_cast<std::size_t>(std::min(kBlockPoints, Count() - first)));
            FDataList->ReadPoints(first, static_cast<int>(block.size()), block.data());
            for (const TvPlotDataCustomList::TPoint& point : block) {
                if (point.Empty) continue;
                writer.Number(point.X);
                writer.Separator(separator);
                if (point.Null) writer.Word("Null");
                else writer.Number(point.Y);
                writer.EndRow();
            }
        }
        writer.Finish();
    });
}

// Read line by line as a stream: a line's X is the text before its first
// separator, its Y everything after it. The whole file is read before the
// channel takes a point, so a file failing part way leaves it as it was.
void TvPlotChannelCustom::LoadDataFromFile(const QString& fileName, bool clearPreviousData) {
    if (FLoggingActive) LogDeactivate();
    TvDataTextReader text(fileName, kMaxDataFileBytes);
    text.SetSeparator(text.FirstLineContains(u'\t') ? QChar(u'\t') : QChar(u','));
    struct TReadPoint {
        double X;
        double Y;
        bool Null;
    };
    std::vector<TReadPoint> points;
    TvDataCell xCell;
    TvDataCell yCell;
    while (text.NextLine()) {
        if (!text.ReadCell(xCell) || !xCell.EndedBySeparator || xCell.IsBlank()) continue;
        text.ReadRestOfLine(yCell);
        const double x = xCell.Number(false);
        if (!yCell.Cut && yCell.Trimmed().compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
            points.push_back({x, 0, true});
        else
            points.push_back({x, yCell.Number(false), false});
    }
    if (clearPreviousData) Clear();
    for (const TReadPoint& point : points) DoAddXY(point.X, point.Y, point.Null, false);
}

void TvPlotChannelCustom::SavePropertiesToFile(const QString& fileName) {
    try {
        QStringList lines{QStringLiteral("File Type = ") + kChannelFileType};
        const bool skipDefaults = Owner() ? Owner()->DifferentialPropertySave() : true;
        SavePropertiesToStrings(this, QStringLiteral("Channel"), lines, skipDefaults,
                                {QStringLiteral("Channel.Name")});
        SaveTextFileLines(fileName, lines);
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Saving Properties - ") + error.Message());
    }
}

void TvPlotChannelCustom::LoadPropertiesFromFile(const QString& fileName) {
    try {
        QStringList lines = LoadTextFileLines(fileName);
        const std::optional<QString> fileType = FindAndRemoveValue(QStringLiteral("File Type"), lines);
        if (!fileType || fileType->compare(kChannelFileType, Qt::CaseInsensitive) != 0)
            throw Exception(QStringLiteral("Incompatible Plot Channel Configuration File Type"));
        LoadPropertiesFromStrings(this, QStringLiteral("Channel"), lines);
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Loading Properties - ") + error.Message());
    }
}

}  // namespace qv8::plot
