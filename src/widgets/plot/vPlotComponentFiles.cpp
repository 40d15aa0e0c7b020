// The plot's properties file and data files.
#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"
#include "qv8/widgets/plot/vPlotAnnotationFile.h"
#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotDataFileReader.h"
#include "qv8/widgets/plot/vPlotDataFileWriter.h"
#include "qv8/widgets/plot/vPlotStoredLimits.h"

namespace qv8::plot {
namespace {

const QString kPlotFileType = QStringLiteral("Plot Config");
const QByteArray kCompactIntervalMark = QByteArrayLiteral("Compact Interval");
constexpr float kMissingValue = 1e38F;
constexpr float kEndMark = 2e38F;
constexpr float kEndMarkThreshold = 1.5e38F;
constexpr float kMissingThreshold = 9e37F;
// Longer than any channel count in decimal, blanks around it included.
constexpr qsizetype kMaxCountLineBytes = 64;

// The kinds of the properties file, in the order of its count lines and
// of its sections. A kind without manager is one this plot holds none of.
// MaxCount bounds the objects of the kind a file may make
// (vPlotStoredLimits.h).
struct TvFileKind {
    const char* Name;
    TvPlotObjectManagerCustom* (*Manager)(const TvPlotMasterManager&);
    int (*Add)(TvPlotComponent&);
    int MaxCount;
};

const std::vector<TvFileKind>& FileKinds() {
    static const std::vector<TvFileKind> kinds{
        {"Channel", [](const TvPlotMasterManager& m) -> TvPlotObjectManagerCustom* { return m.ChannelManager(); },
         [](TvPlotComponent& plot) { return plot.AddChannel(); }, kMaxStoredChannels},
        {"XAxis", [](const TvPlotMasterManager& m) -> TvPlotObjectManagerCustom* { return m.XAxisManager(); },
         [](TvPlotComponent& plot) { return plot.AddXAxis(); }, kMaxStoredAxes},
        {"YAxis", [](const TvPlotMasterManager& m) -> TvPlotObjectManagerCustom* { return m.YAxisManager(); },
         [](TvPlotComponent& plot) { return plot.AddYAxis(); }, kMaxStoredAxes},
        {"ToolBar", [](const TvPlotMasterManager& m) -> TvPlotObjectManagerCustom* { return m.ToolBarManager(); },
         [](TvPlotComponent& plot) { return plot.AddToolBar(); }, kMaxStoredToolBars},
        {"Legend", [](const TvPlotMasterManager& m) -> TvPlotObjectManagerCustom* { return m.LegendManager(); },
         [](TvPlotComponent& plot) { return plot.AddLegend(); }, kMaxStoredObjects},
        {"Table", [](const TvPlotMasterManager& m) -> TvPlotObjectManagerCustom* { return m.TableManager(); },
         [](TvPlotComponent& plot) { return plot.AddTable(); }, kMaxStoredObjects},
        {"Label", [](const TvPlotMasterManager& m) -> TvPlotObjectManagerCustom* { return m.LabelManager(); },
         [](TvPlotComponent& plot) { return plot.AddLabel(); }, kMaxStoredObjects},
        {"DataView", [](const TvPlotMasterManager& m) -> TvPlotObjectManagerCustom* { return m.DataViewManager(); },
         [](TvPlotComponent& plot) { return plot.AddDataView(); }, kMaxStoredDataViews},
        {"DataCursor", [](const TvPlotMasterManager& m) -> TvPlotObjectManagerCustom* { return m.DataCursorManager(); },
         [](TvPlotComponent& plot) { return plot.AddDataCursor(); }, kMaxStoredObjects},
        {"Limit", [](const TvPlotMasterManager& m) -> TvPlotObjectManagerCustom* { return m.LimitManager(); },
         [](TvPlotComponent& plot) { return plot.AddLimit(); }, kMaxStoredObjects},
    };
    return kinds;
}

QString SectionName(const TvFileKind& kind, int index) {
    return QLatin1String(kind.Name) + QString::number(index);
}

int ParseInteger(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QString CountKey(const TvFileKind& kind) { return QLatin1String(kind.Name) + QStringLiteral("Count"); }

// The lines that head a properties file: its type, the count of each kind,
// the data views' order, and the column separator under its old key. They
// may stand anywhere, and most are missing from most files, so all are
// taken out of the lines in one pass.
struct TvFileHeader {
    std::optional<QString> FileType;
    std::vector<std::optional<QString>> Counts;  // in the order of FileKinds()
    std::optional<QString> DataViewZHorz;
    std::optional<QString> DataViewZVert;
    std::optional<QString> ColumnSeparatorStyle;
};

TvFileHeader TakeFileHeader(QStringList& lines) {
    static const QStringList keys = [] {
        QStringList names{QStringLiteral("File Type")};
        for (const TvFileKind& kind : FileKinds()) names.append(CountKey(kind));
        names << QStringLiteral("DataViewZHorz") << QStringLiteral("DataViewZVert")
              << QStringLiteral("DataFileColumnSeparatorStyle");
        return names;
    }();
    std::vector<std::optional<QString>> values = FindAndRemoveValues(keys, lines);
    TvFileHeader header;
    auto value = values.begin();
    header.FileType = std::move(*value++);
    for (std::size_t k = 0; k < FileKinds().size(); ++k) header.Counts.push_back(std::move(*value++));
    header.DataViewZHorz = std::move(*value++);
    header.DataViewZVert = std::move(*value++);
    header.ColumnSeparatorStyle = std::move(*value);
    return header;
}

// A count's value: a whole number from 0 up to the section lines, since
// every object's section holds at least its name, and up to the kind's
// bound; a larger count would only create empty objects (and a huge one
// would never end).
int CountOf(const TvFileKind& kind, const std::optional<QString>& text, qsizetype sectionLines) {
    if (!text) return 0;
    const int count = ParseInteger(*text);
    if (count < 0 || count > sectionLines)
        throw Exception(QStringLiteral("%1 %2 out of range").arg(CountKey(kind), *text));
    if (count > kind.MaxCount)
        throw Exception(QStringLiteral("%1 %2 out of range: a plot holds at most %3")
                            .arg(CountKey(kind), *text)
                            .arg(kind.MaxCount));
    return count;
}

// Removes the leading lines of a section no object takes.
void DropSection(const QString& prefix, QStringList& lines) {
    while (!lines.isEmpty()) {
        QString name = SplitNameValue(lines.first(), u'=').first;
        if (ExtractPathPrefix(prefix, name) != prefix) return;
        lines.removeFirst();
    }
}

// Every channel a file makes is coloured red before its section is read;
// while the file's channels are made, the channel manager gives each that
// red at once instead of counting the colours in use for it.
class TvRedNewChannels {
public:
    explicit TvRedNewChannels(TvPlotChannelManager* channels) : FChannels(channels) {
        if (FChannels) FChannels->SetNewChannelColor(clRed);
    }
    TvRedNewChannels(const TvRedNewChannels&) = delete;
    TvRedNewChannels& operator=(const TvRedNewChannels&) = delete;
    ~TvRedNewChannels() {
        if (FChannels) FChannels->SetNewChannelColor(std::nullopt);
    }

private:
    TvPlotChannelManager* FChannels;
};

// Loads the sections of one kind: each into a new object, except that
// every toolbar section goes to toolbar 0 (no toolbar is added) and the
// first label section to the title label.
void LoadSections(TvPlotComponent& plot, const TvFileKind& kind, int count, QStringList& lines) {
    for (int index = 0; index < count; ++index) {
        const QString prefix = SectionName(kind, index);
        TvPlotObjectManagerCustom* manager = kind.Manager(plot.Master());
        TvPlotObject* object = nullptr;
        if (manager == plot.Master().ToolBarManager()) {
            if (manager->Count() > 0) object = manager->GetObject(0);
        } else if (manager == plot.Master().LabelManager() && index == 0 && manager->Count() > 0) {
            object = manager->GetObject(0);
        } else {
            object = manager->GetObject(kind.Add(plot));
            if (auto* channel = qobject_cast<TvPlotChannelCustom*>(object)) channel->SetColor(clRed);
        }
        if (object) LoadPropertiesFromStrings(object, prefix, lines);
        else DropSection(prefix, lines);
    }
}

QStringList PlotSkipList(bool saveAll) {
    QStringList skipList{QStringLiteral("Name")};
    if (!saveAll)
        skipList << QStringLiteral("Left") << QStringLiteral("Top") << QStringLiteral("Width")
                 << QStringLiteral("Height") << QStringLiteral("Align") << QStringLiteral("Cursor")
                 << QStringLiteral("ShowHint") << QStringLiteral("Tag") << QStringLiteral("Visible")
                 << QStringLiteral("Enabled") << QStringLiteral("Hint") << QStringLiteral("HelpContext")
                 << QStringLiteral("HelpKeyword");
    return skipList;
}


void AppendFloat(QByteArray& bytes, float value) {
    char raw[sizeof(float)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof raw);
}

// A data file is read whole before any channel takes a point of it, so
// that a file failing part way leaves the channels as they were.
struct TvReadPoint {
    enum TKind : std::uint8_t { Plain, Null, Empty };
    double X;
    double Y;
    TKind Kind;
};
using TvReadChannels = std::vector<std::vector<TvReadPoint>>;

void AddReadPoints(TvPlotComponent& plot, const TvReadChannels& read) {
    for (std::size_t c = 0; c < read.size(); ++c) {
        TvPlotChannelCustom& channel = *plot.GetChannel(static_cast<int>(c));
        for (const TvReadPoint& point : read[c]) {
            switch (point.Kind) {
            case TvReadPoint::Plain: channel.AddXY(point.X, point.Y); break;
            case TvReadPoint::Null: channel.SetDataNull(channel.AddXY(point.X, 0), true); break;
            case TvReadPoint::Empty: channel.AddXY(point.X, std::numeric_limits<double>::quiet_NaN()); break;
            }
        }
    }
}

void ReadCell(std::vector<TvReadPoint>& points, double x, const TvDataCell& yCell) {
    const QString y = yCell.Cut ? QString() : yCell.Trimmed();
    if (y.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        points.push_back({x, 0, TvReadPoint::Null});
    } else if (y.compare(QLatin1String("EMPTY"), Qt::CaseInsensitive) == 0) {
        points.push_back({x, 0, TvReadPoint::Empty});
    } else {
        // The files use '.' as decimal separator; a ',' written by another
        // program's locale is taken as one.
        points.push_back({x, yCell.Number(true), TvReadPoint::Plain});
    }
}

// A title in the header stays within its line and its cell.
QString HeaderCellText(QString title, QChar separator) {
    for (QChar& c : title)
        if (c == u'\r' || c == u'\n' || c == separator) c = u' ';
    return title;
}

// The value as the Compact Interval layout stores it, a 32-bit float; the
// layout holds no Null point, no value beyond the float range, and none
// from the missing mark's range on, which would read as a mark. An empty
// point is stored as NaN.
float CompactIntervalValue(double value, bool null, bool empty) {
    if (null) throw Exception(QStringLiteral("the Compact Interval format holds no Null points"));
    if (empty) return std::numeric_limits<float>::quiet_NaN();
    if (!(std::abs(value) <= std::numeric_limits<float>::max()) || value >= kMissingThreshold)
        throw Exception(QStringLiteral("%1 lies beyond the values the Compact Interval format holds")
                            .arg(DataFileNumberText(value)));
    return static_cast<float>(value);
}

// The log layout's header has one shared "(X)" column followed only by
// "(Y)" columns; the pair layout of channels whose first title is empty
// also starts with "(X)", but its third cell is again an X column. Taking
// that for the log layout would misread every file saved from such a plot.
// Only the header's first and third cells are kept.
bool ReadIsLogLayout(TvDataTextReader& text) {
    TvDataCell first;
    TvDataCell third;
    if (!text.ReadCell(first) || !first.StartsWith(QLatin1String("(X)"))) return false;
    return !text.ReadCell(third) || !text.ReadCell(third) || !third.EndsWith(QLatin1String("(X)"));
}

// Whether a text file is a data file at all: some line holds a column title
// of the format (ending in "(X)" or "(Y)") or a number. A file of blank
// lines is one: a plot without channels writes it. A file that is none
// reads as no points at all, which would report a load of nothing as done.
bool HoldsTextData(TvDataTextReader& text) {
    text.SetSeparator(text.FirstLineContains(u'\t') ? QChar(u'\t') : QChar(u','));
    bool blank = true;
    TvDataCell cell;
    while (text.NextLine())
        while (text.ReadCell(cell)) {
            if (cell.IsBlank()) continue;
            blank = false;
            if (cell.EndsWith(QLatin1String("(X)")) || cell.EndsWith(QLatin1String("(Y)")) || cell.IsNumber())
                return true;
        }
    return blank;
}

// Lines are read cell by cell, and only the cells of the plot's channels:
// the rest of a line is skipped unread.
void ReadTextData(TvDataTextReader& text, TvReadChannels& read) {
    text.SetSeparator(text.FirstLineContains(u'\t') ? QChar(u'\t') : QChar(u','));
    if (!text.NextLine()) return;
    const bool logLayout = ReadIsLogLayout(text);
    const std::size_t channels = read.size();
    TvDataCell xCell;
    TvDataCell yCell;
    while (text.NextLine()) {
        if (logLayout) {
            if (!text.ReadCell(xCell) || xCell.IsBlank()) continue;
            const double x = xCell.Number(false);
            for (std::size_t c = 0; c < channels && text.ReadCell(yCell); ++c)
                if (!yCell.IsBlank()) ReadCell(read[c], x, yCell);
            continue;
        }
        for (std::size_t c = 0; c < channels && text.ReadCell(xCell) && text.ReadCell(yCell); ++c) {
            if (xCell.IsBlank() || yCell.IsBlank()) continue;
            ReadCell(read[c], xCell.Number(true), yCell);
        }
    }
}

// Only the first two X values of each channel are stored; later points get
// X = 0, which suits channels that derive X from a start and an interval.
// A file of no channels ends after its header: no further byte can belong
// to a channel. The end mark is looked for as soon as a value is read: in
// a file of no or one row it stands where an X value is due, and waiting
// for the Y value after it would refuse a file the plot wrote itself.
// Whether the first line (up to CR or LF) is the binary layout's mark, in
// any letter case; reading then starts again at the first byte.
bool IsCompactInterval(TvDataByteReader& reader) {
    QByteArray start;
    while (start.size() <= kCompactIntervalMark.size() && !reader.AtEnd()) start += reader.ReadByte();
    reader.Rewind();
    if (start.size() > kCompactIntervalMark.size() && start.back() != '\r' && start.back() != '\n') return false;
    return start.left(kCompactIntervalMark.size()).compare(kCompactIntervalMark, Qt::CaseInsensitive) == 0;
}

void ReadCompactInterval(TvDataByteReader& reader, TvReadChannels& read) {
    reader.ReadLine(kCompactIntervalMark.size() + 1);
    bool ok = false;
    const int channels = QString::fromLatin1(reader.ReadLine(kMaxCountLineBytes)).trimmed().toInt(&ok);
    if (!ok || channels < 0) throw Exception(QStringLiteral("Invalid Data"));
    if (channels == 0) return;
    // Only the first two X values of a channel are stored; the later ones
    // follow from the first and the interval between the two, as a Compact
    // Interval channel works them out, so that a channel of any layout gets
    // its points back where they were.
    std::vector<double> firstX(static_cast<std::size_t>(channels), 0.0);
    std::vector<double> interval(static_cast<std::size_t>(channels), 0.0);
    for (int row = 0; !reader.AtEnd(); ++row)
        for (int c = 0; c < channels; ++c) {
            const std::size_t channel = static_cast<std::size_t>(c);
            const float stored = row < 2 ? reader.ReadFloat() : 0.0F;
            if (stored > kEndMarkThreshold) return;
            const float y = reader.ReadFloat();
            if (y > kEndMarkThreshold) return;
            if (row == 0) firstX[channel] = stored;
            if (row == 1 && stored < kMissingThreshold) interval[channel] = stored - firstX[channel];
            const double x = row < 2 ? double{stored} : firstX[channel] + row * interval[channel];
            if (channel >= read.size() || stored >= kMissingThreshold || y >= kMissingThreshold) continue;
            if (std::isnan(y)) read[channel].push_back({x, 0, TvReadPoint::Empty});
            else read[channel].push_back({x, y, TvReadPoint::Plain});
        }
}

}  // namespace

// ---- Properties file ----

QStringList TvPlotComponent::PropertiesFileLines() {
    QStringList lines{QStringLiteral("File Type = ") + kPlotFileType};
    for (const TvFileKind& kind : FileKinds()) {
        const int count = kind.Manager(*FMaster)->Count();
        lines << QLatin1String(kind.Name) + QStringLiteral("Count = ") + QString::number(count);
    }
    lines << QStringLiteral("DataViewZHorz = ") + QString::number(DataViewZHorz());
    lines << QStringLiteral("DataViewZVert = ") + QString::number(DataViewZVert());
    for (const TvFileKind& kind : FileKinds()) {
        const TvPlotObjectManagerCustom* manager = kind.Manager(*FMaster);
        for (int index = 0; index < manager->Count(); ++index)
            SavePropertiesToStrings(manager->GetObject(index), SectionName(kind, index), lines,
                                    FDifferentialPropertySave);
    }
    SavePropertiesToStrings(this, QString(), lines, FDifferentialPropertySave,
                            PlotSkipList(OptionSaveAllProperties()));
    return lines;
}

void TvPlotComponent::SavePropertiesToFile(const QString& fileName) {
    try {
        SaveTextFileLines(fileName, PropertiesFileLines());
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Saving Properties - ") + error.Message());
    }
    FLastPropertiesFileName = fileName;
    if (FEvents.OnAfterSaveProperties) FEvents.OnAfterSaveProperties(this);
}

void TvPlotComponent::LoadPropertiesFromFile(const QString& fileName) {
    try {
        if (FEvents.OnBeforeLoadProperties) FEvents.OnBeforeLoadProperties(this);
        LoadPropertiesFromLines(LoadTextFileLines(fileName));
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Loading Properties - ") + error.Message());
    }
    FLastPropertiesFileName = fileName;
    if (FEvents.OnAfterLoadProperties) FEvents.OnAfterLoadProperties(this);
}

// A failure part way leaves the objects loaded so far, with the layout
// enabled and the update bracket closed, so the plot keeps painting. An
// open editor shows the objects once they are read.
void TvPlotComponent::LoadPropertiesFromLines(QStringList lines) {
    const TvFileHeader header = TakeFileHeader(lines);
    if (!header.FileType || header.FileType->trimmed().compare(kPlotFileType, Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("Incompatible Plot Configuration File Type"));
    DisableLayoutManager();
    BeginUpdate();
    FMaster->HoldEditorRefresh();
    try {
        std::vector<int> counts;
        for (std::size_t k = 0; k < FileKinds().size(); ++k)
            counts.push_back(CountOf(FileKinds()[k], header.Counts[k], lines.size()));
        if (header.DataViewZHorz) SetDataViewZHorz(ParseInteger(*header.DataViewZHorz));
        if (header.DataViewZVert) SetDataViewZVert(ParseInteger(*header.DataViewZVert));
        // Files written while the separator was stored under its old key
        // still set it; a line under the current key, applied later, wins.
        if (header.ColumnSeparatorStyle)
            SetPropertyByPath(this, QStringLiteral("DataFileColumnSeparator"), *header.ColumnSeparatorStyle);
        RemoveAllLegends();
        RemoveAllLabels();
        RemoveAllXAxes();
        RemoveAllYAxes();
        RemoveAllDataViews();
        RemoveAllChannels();
        RemoveAllDataCursors();
        RemoveAllTables();
        RemoveAllLimits();
        {
            const TvRedNewChannels red(FMaster->ChannelManager());
            for (std::size_t k = 0; k < FileKinds().size(); ++k)
                LoadSections(*this, FileKinds()[k], counts[k], lines);
        }
        LoadPropertiesFromStrings(this, QString(), lines);
    } catch (...) {
        EnableLayoutManager();
        EndUpdate();
        FMaster->ReleaseEditorRefresh();
        throw;
    }
    EnableLayoutManager();
    EndUpdate();
    FMaster->ReleaseEditorRefresh();
}

// ---- Annotations file ----

void TvPlotComponent::SaveAnnotationsToFile(const QString& fileName) {
    std::vector<TvPlotAnnotation*> annotations;
    for (int index = 0; index < AnnotationCount(); ++index) annotations.push_back(GetAnnotation(index));
    plot::SaveAnnotationsToFile(fileName, annotations, FDifferentialPropertySave);
}

// As with the properties file, a failure part way keeps the annotations read
// so far and closes the update bracket, so the plot keeps painting.
void TvPlotComponent::LoadAnnotationsFromFile(const QString& fileName) {
    BeginUpdate();
    try {
        RemoveAllAnnotations();
        plot::LoadAnnotationsFromFile(fileName, [this] { return GetAnnotation(AddAnnotation()); });
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---- Data file ----

QByteArray TvPlotComponent::DataFileBytes() const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteDataFile(buffer);
    return buffer.data();
}

void TvPlotComponent::WriteDataFile(QIODevice& out) const {
    int rows = 0;
    for (int c = 0; c < ChannelCount(); ++c) rows = std::max(rows, GetChannel(c)->Count());
    if (FDataFileFormat == ipdffCompactInterval) {
        QByteArray bytes = kCompactIntervalMark + "\r\n" + QByteArray::number(ChannelCount()) + "\r\n";
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < ChannelCount(); ++c) {
                const TvPlotChannelCustom* channel = GetChannel(c);
                if (row >= channel->Count()) {
                    if (row < 2) AppendFloat(bytes, kMissingValue);
                    AppendFloat(bytes, kMissingValue);
                    continue;
                }
                const TvPlotDataCustomList::TPoint point = channel->GetXYEmptyNull(row);
                if (row < 2) AppendFloat(bytes, CompactIntervalValue(point.X, false, false));
                AppendFloat(bytes, CompactIntervalValue(point.Y, point.Null, point.Empty));
            }
        AppendFloat(bytes, kEndMark);
        out.write(bytes);
        return;
    }
    const QChar separator = DataFileColumnSeparatorChar();
    QStringList header;
    for (int c = 0; c < ChannelCount(); ++c)
        header << HeaderCellText(GetChannel(c)->TitleText(), separator) + QStringLiteral("(X)")
               << HeaderCellText(GetChannel(c)->TitleText(), separator) + QStringLiteral("(Y)");
    out.write(TextLinesToBytes({header.join(separator)}));
    WriteDataRows(out, rows, separator.toLatin1());
}

// The rows are read a block of points of each channel at a time.
void TvPlotComponent::WriteDataRows(QIODevice& out, int rows, char separator) const {
    constexpr int kBlockRows = 4096;
    const int channels = ChannelCount();
    std::vector<std::vector<TvPlotDataCustomList::TPoint>> blocks(static_cast<std::size_t>(channels));
    TvDataRowWriter writer(out);
    for (int first = 0; first < rows; first += kBlockRows) {
        const int blockRows = std::min(kBlockRows, rows - first);
        for (int c = 0; c < channels; ++c) {
            auto& block = blocks[static_cast<std::size_t>(c)];
            block.resize(static_cast<std::size_t>(std::clamp(GetChannel(c)->Count() - first, 0, blockRows)));
            if (!block.empty()) GetChannel(c)->DataList().ReadPoints(first, static_cast<int>(block.size()), block.data());
        }
        for (int row = 0; row < blockRows; ++row) {
            for (int c = 0; c < channels; ++c) {
                if (c > 0) writer.Separator(separator);
                const auto& block = blocks[static_cast<std::size_t>(c)];
                if (static_cast<std::size_t>(row) >= block.size()) {
                    writer.Separator(separator);
                    continue;
                }
                const TvPlotDataCustomList::TPoint& point = block[static_cast<std::size_t>(row)];
                writer.Number(point.X);
                writer.Separator(separator);
                if (point.Null) writer.Word("Null");
                else if (point.Empty) writer.Word("Empty");
                else writer.Number(point.Y);
            }
            writer.EndRow();
        }
    }
    writer.Finish();
}

void TvPlotComponent::SaveDataToFile(const QString& fileName) {
    try {
        SaveFileStream(fileName, [this](QIODevice& out) { WriteDataFile(out); });
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Saving Data - ") + error.Message());
    }
    FLastDataFileName = fileName;
    if (FEvents.OnAfterSaveData) FEvents.OnAfterSaveData(this);
}

void TvPlotComponent::LoadDataFromFile(const QString& fileName) {
    try {
        TvDataByteReader bytes(fileName, kMaxDataFileBytes);
        LoadData(bytes, [&] { return std::make_unique<TvDataTextReader>(fileName, kMaxDataFileBytes); });
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Loading Data - ") + error.Message());
    }
    FLastDataFileName = fileName;
    if (FEvents.OnAfterLoadData) FEvents.OnAfterLoadData(this);
}

void TvPlotComponent::LoadDataFromBytes(const QByteArray& bytes) {
    TvDataByteReader binary(bytes);
    LoadData(binary, [&] { return std::make_unique<TvDataTextReader>(bytes); });
}

// The binary layout is told by its first line's bytes; a binary file is
// read as bytes only, a text file as text.
void TvPlotComponent::LoadData(TvDataByteReader& bytes,
                               const std::function<std::unique_ptr<TvDataTextReader>()>& openText) {
    TvReadChannels read(static_cast<std::size_t>(ChannelCount()));
    if (IsCompactInterval(bytes)) {
        ReadCompactInterval(bytes, read);
    } else {
        // A cell that is no number refuses the file with a message naming
        // it; only a file that read without one is then asked whether it is
        // a data file at all.
        ReadTextData(*openText(), read);
        if (!HoldsTextData(*openText())) throw Exception(QStringLiteral("Invalid Data"));
    }
    BeginUpdate();
    try {
        AddReadPoints(*this, read);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

}  // namespace qv8::plot
