#include "qv8/widgets/plot/vPlotAnnotationFile.h"

#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"
#include "qv8/widgets/plot/vPlotAnnotation.h"

namespace qv8::plot {
namespace {

const QString kCountKey = QStringLiteral("AnnotationCount");
// The annotations a file may make: every paint draws each of them on the
// data view and the editor lists them, and a few thousand marks already
// cover the largest data view (7680 pixels a side) many times over.
constexpr int kMaxAnnotations = 4096;

QString SectionName(int index) { return QStringLiteral("Annotation%1").arg(index); }

// What a new annotation takes from its plot's annotation defaults rather
// than from its constructor. A reload starts from the plot's defaults, so a
// differential save writes these whatever they hold: left out, a value
// equal to the declared default would come back as the plot's default.
const QStringList kFromPlotDefaults = {
    QStringLiteral("BrushStyle"),         QStringLiteral("BrushColor"),         QStringLiteral("PenStyle"),
    QStringLiteral("PenColor"),           QStringLiteral("PenWidth"),           QStringLiteral("Reference"),
    QStringLiteral("ReferencePositionX"), QStringLiteral("ReferencePositionY"), QStringLiteral("ReferenceSizeX"),
    QStringLiteral("ReferenceSizeY")};

// "Section.Name = value" names one of kFromPlotDefaults.
bool TakenFromPlotDefaults(const QString& line, const QString& section) {
    const QString name = line.mid(section.size() + 1).section(QLatin1Char(' '), 0, 0);
    return kFromPlotDefaults.contains(name);
}

void SaveSection(TvPlotAnnotation* annotation, const QString& section, QStringList& lines, bool skipDefaults) {
    SavePropertiesToStrings(annotation, section, lines, skipDefaults);
    if (!skipDefaults) return;
    QStringList all;
    SavePropertiesToStrings(annotation, section, all, false);
    for (const QString& line : all)
        if (TakenFromPlotDefaults(line, section) && !lines.contains(line)) lines << line;
}

int ParseCount(const QString& text) {
    bool ok = false;
    const int count = text.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return count;
}

}  // namespace

QStringList AnnotationFileLines(const std::vector<TvPlotAnnotation*>& annotations, bool skipDefaults) {
    QStringList lines{kCountKey + QStringLiteral(" = ") + QString::number(annotations.size())};
    for (std::size_t index = 0; index < annotations.size(); ++index)
        SaveSection(annotations[index], SectionName(static_cast<int>(index)), lines, skipDefaults);
    return lines;
}

void LoadAnnotationFileLines(QStringList lines, const std::function<TvPlotAnnotation*()>& add) {
    const std::optional<QString> countText = FindAndRemoveValue(kCountKey, lines);
    if (!countText) return;
    const int count = ParseCount(*countText);
    if (count > lines.size()) throw Exception(QStringLiteral("Invalid Annotation Count"));
    if (count > kMaxAnnotations)
        throw Exception(QStringLiteral("%1 %2 out of range: a plot holds at most %3")
                            .arg(kCountKey, countText->trimmed())
                            .arg(kMaxAnnotations));
    for (int index = 0; index < count; ++index) {
        TvPlotAnnotation* annotation = add();
        if (!annotation) throw Exception(QStringLiteral("Annotation not created"));
        LoadPropertiesFromStrings(annotation, SectionName(index), lines);
    }
}

void SaveAnnotationsToFile(const QString& fileName, const std::vector<TvPlotAnnotation*>& annotations,
                           bool skipDefaults) {
    try {
        SaveTextFileLines(fileName, AnnotationFileLines(annotations, skipDefaults));
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Saving Annotations - ") + error.Message());
    }
}

void LoadAnnotationsFromFile(const QString& fileName, const std::function<TvPlotAnnotation*()>& add) {
    try {
        LoadAnnotationFileLines(LoadTextFileLines(fileName), add);
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Loading Annotations - ") + error.Message());
    }
}

}  // namespace qv8::plot
