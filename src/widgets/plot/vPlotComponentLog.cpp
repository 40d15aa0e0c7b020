// The plot's log file: each row of data added to the channels, appended.
#include <QFile>
#include <QtEndian>

#include "qv8/platform/AppendFile.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/vPlotComponent.h"

namespace qv8::plot {
namespace {

[[noreturn]] void ThrowLogFileError(const QString& fileName, const QFile& file) {
    throw Exception(fileName + QStringLiteral(": ") + file.errorString());
}

void AppendLogFloat(QByteArray& bytes, float value) {
    char raw[sizeof(float)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof raw);
}

QString PointText(const TvPlotChannelCustom& channel, int index) {
    // The range test comes first because the getters below take the index as it is. A channel
    // shorter than the row yields an empty column, which keeps later columns in place.
    if (index < 0 || index >= channel.Count()) return QString();
    if (channel.GetDataNull(index)) return QStringLiteral("Null");
    if (channel.GetDataEmpty(index)) return QStringLiteral("Empty");
    return FloatToStr(channel.GetYValue(index));
}

}  // namespace

void TvPlotComponent::SetDataFileColumnSeparator(TvPlotDataFileColumnSeparator value) {
    // Setting the separator already in use is accepted even while logging; a real change is
    // refused, since it would mix two separators in one file.
    if (value == FDataFileColumnSeparator) return;
    if (FLoggingActive)
        throw Exception(QStringLiteral("Data File Column Seperator can not be changed while logging active"));
    FDataFileColumnSeparator = value;
}

void TvPlotComponent::SetDataFileFormat(TvPlotDataFileFormat value) {
    if (FLoggingActive) throw Exception(QStringLiteral("Data File Format can not be changed while logging active"));
    FDataFileFormat = value;
}

void TvPlotComponent::SetLogFileName(const QString& value) {
    if (value == FLogFileName) return;
    if (FLoggingActive) throw Exception(QStringLiteral("Log File Name can not be changed while logging is active."));
    FLogFileName = value;
}

void TvPlotComponent::ClearAllData() {
    // Deactivating flushes the pending rows, which are read from the channels, so it has to come
    // before the data are cleared.
    if (FLoggingActive) LogDeactivate();
    FMaster->ClearAllData();
}

// The log grows by appending in place: rewriting it through a temporary
// copy at every flush would cost the whole file each time.
void TvPlotComponent::LogActivate(bool append) {
    if (FLogFileName.trimmed().isEmpty()) throw Exception(QStringLiteral("Log File Name not Defined"));
    if (FLoggingActive) throw Exception(QStringLiteral("Logging Already Active"));
    QFile file;
    // Both checks above run before the file is opened, so a refused call leaves it untouched.
    // Without append, earlier content is dropped here; with append, no new header is written.
    OpenRegularFileToAppend(FLogFileName, append ? TAppendFileStart::Keep : TAppendFileStart::Empty, file);
    if (!append) {
        QByteArray header;
        // For channels titled A and B and a comma as separator the text header is "(X),A(Y),B(Y)".
        // The other format puts two text lines, a mark and the channel count, ahead of its binary
        // values.
        if (FDataFileFormat == ipdffText) {
            QString line = QStringLiteral("(X)");
            for (int c = 0; c < ChannelCount(); ++c)
                line += DataFileColumnSeparatorChar() + GetChannel(c)->TitleText() + QStringLiteral("(Y)");
            header = TextLinesToBytes({line});
        } else {
            header = TextLinesToBytes({QStringLiteral("Compact Interval"), QString::number(ChannelCount())});
        }
        if (file.write(header) != header.size()) ThrowLogFileError(FLogFileName, file);
    }
    file.close();
    // Set after the header is written, so a failure above leaves logging off. The file is not held
    // open; WriteLogBuffer opens it again for each batch.
    FLoggingActive = true;
    // CountLogRows counts while logging is off too; rows added before this point must not reach
    // the log.
    FLogBufferCount = 0;
}

void TvPlotComponent::LogDeactivate() {
    if (!FLoggingActive) throw Exception(QStringLiteral("Logging not Active"));
    // Cleared before the last flush, so logging is off even if that write throws.
    FLoggingActive = false;
    if (FLogBufferCount > 0) WriteLogBuffer();
}

void TvPlotComponent::CountLogRows(int rows) {
    FLogBufferCount += rows;
    if (FLoggingActive && FLogBufferCount >= FLogBufferSize) WriteLogBuffer();
}

// Writes at most the points channel 0 still holds; the counter is reset
// whatever happens, so one short write does not make every later add fail.
void TvPlotComponent::WriteLogBuffer() {
    const int pending = ChannelCount() > 0 ? std::min(FLogBufferCount, GetChannel(0)->Count()) : 0;
    FLogBufferCount = 0;
    if (pending == 0) return;
    // With 1000 points in channel 0 and 100 pending, first is 900 and points 900 to 999 are
    // written.
    const int first = GetChannel(0)->Count() - pending;
    QByteArray bytes;
    QStringList lines;
    for (int p = first; p < first + pending; ++p) {
        if (FDataFileFormat == ipdffText) {
            QString line = FloatToStr(GetChannel(0)->GetXValue(p));
            for (int c = 0; c < ChannelCount(); ++c) line += DataFileColumnSeparatorChar() + PointText(*GetChannel(c), p);
            lines << line;
            continue;
        }
        for (int c = 0; c < ChannelCount(); ++c) {
            const TvPlotChannelCustom* channel = GetChannel(c);
            const bool has = p < channel->Count();
            // Points 0 and 1 store X and Y for each channel, later points Y alone: two channels
            // take 16 bytes a row, then 8. A channel without the point gets 1e38 so the row keeps
            // its length.
            if (p <= 1) AppendLogFloat(bytes, has ? float(channel->GetXValue(p)) : 1e38F);
            AppendLogFloat(bytes, has ? float(channel->GetYValue(p)) : 1e38F);
        }
    }
    if (!lines.isEmpty()) bytes = TextLinesToBytes(lines);
    QFile file;
    OpenRegularFileToAppend(FLogFileName, TAppendFileStart::Keep, file);
    if (file.write(bytes) != bytes.size()) ThrowLogFileError(FLogFileName, file);
}

}  // namespace qv8::plot
