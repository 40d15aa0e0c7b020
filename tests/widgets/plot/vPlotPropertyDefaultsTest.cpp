#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "FakePlotHost.h"
#include "qv8/platform/PropertyWalker.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/plot/controls/vCheckBox.h"
#include "qv8/widgets/plot/controls/vLed.h"
#include "qv8/widgets/plot/controls/vRadioGroup.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotAnnotation.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotLimit.h"
#include "qv8/widgets/plot/vPlotTable.h"
#include "qv8/widgets/plot/vPlotTimeChannel.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

// A differential save leaves out every property that holds its declared
// default, and a reload starts from a newly made object: the two agree only
// when the declared default is what the constructor gives.

struct TKind {
    const char* Name;
    std::function<std::shared_ptr<QObject>(testing::TFakePlotHost&)> Make;
};

void PrintTo(const TKind& kind, std::ostream* out) { *out << kind.Name; }

const TNotifyEvent kIgnore = [](QObject*) {};

template <class Object>
TKind PlotObject(const char* name) {
    return {name, [](testing::TFakePlotHost& host) -> std::shared_ptr<QObject> {
                return std::make_shared<Object>(&host, kIgnore, kIgnore, kIgnore, kIgnore);
            }};
}

template <class Control>
TKind Component(const char* name) {
    return {name, [](testing::TFakePlotHost&) -> std::shared_ptr<QObject> { return std::make_shared<Control>(); }};
}

// "Path: held value, declared default" for each stored property, those of
// nested objects included, whose fresh value is not its declared default.
void CollectDifferences(const TPublishedObject& object, const QString& path, QStringList& differences) {
    for (int index = 0; index < object.Count(); ++index) {
        const QString name = path + object.Name(index);
        if (object.Kind(index) == TTypeKind::tkClass) {
            const TPublishedObject child = object.ReadOnlyChild(index);
            if (child.IsValid() && child.Object()) CollectDifferences(child, name + QLatin1Char('.'), differences);
            continue;
        }
        const QByteArray property = object.Property(index).name();
        if (!object.IsStored(index) || !object.DeclaredDefault(index)) continue;
        if (!IsDefaultPropValue(*object.Object(), property.constData()))
            differences << QStringLiteral("%1: holds %2, declares %3")
                               .arg(name, object.Read(index).toString(), object.DeclaredDefault(index)->toString());
    }
}

class PlotPropertyDefaults : public ::testing::TestWithParam<TKind> {};

TEST_P(PlotPropertyDefaults, EveryDeclaredDefaultIsWhatTheConstructorGives) {
    testing::TFakePlotHost host;
    const std::shared_ptr<QObject> object = GetParam().Make(host);
    QStringList differences;
    CollectDifferences(TPublishedObject(object.get()), QString(), differences);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, PlotPropertyDefaults,
    ::testing::Values(PlotObject<TvXYPlotChannel>("XYChannel"), PlotObject<TvPlotChannel>("TimeChannel"),
                      PlotObject<TvPlotXAxis>("XAxis"), PlotObject<TvPlotYAxis>("YAxis"),
                      PlotObject<TvPlotDataView>("DataView"), PlotObject<TvPlotDataCursor>("DataCursor"),
                      PlotObject<TvPlotLegend>("Legend"), PlotObject<TvPlotTable>("Table"),
                      PlotObject<TvPlotToolBar>("ToolBar"), PlotObject<TvPlotLimit>("Limit"),
                      PlotObject<TvPlotLabel>("Label"), PlotObject<TvPlotAnnotation>("Annotation"),
                      Component<TvXYPlot>("XYPlot"), Component<TvPlot>("Plot"),
                      Component<TvCheckBox>("CheckBox"), Component<TvRadioGroup>("RadioGroup"),
                      Component<TvLedRectangle>("LedRectangle")),
    [](const ::testing::TestParamInfo<TKind>& param) { return std::string(param.param.Name); });

// The two cases users met: a cursor made visible came back hidden, and an
// annotation drawn with the thinnest pen came back with the plot's default.
TEST(PlotPropertyDefaults, ACursorMadeVisibleIsWrittenByADifferentialSave) {
    testing::TFakePlotHost host;
    TvPlotDataCursor cursor(&host, kIgnore, kIgnore, kIgnore, kIgnore);
    EXPECT_FALSE(ShouldWriteProp(cursor, "Visible"));
    cursor.SetVisible(true);
    EXPECT_TRUE(ShouldWriteProp(cursor, "Visible"));
}

// A new annotation takes its pen, brush and references from the plot's
// annotation defaults, so a differential save writes them whatever they
// hold: the reload starts from the plot's defaults, not from the declared
// ones.
TEST(PlotPropertyDefaults, AnAnnotationKeepsWhatItDiffersFromThePlotsDefaultsIn) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("annotations.txt"));
    TvXYPlot source;
    source.SetDifferentialPropertySave(true);
    source.SetAnnotationDefaultPenWidth(3);
    source.SetAnnotationDefaultReference(iprtChannel);
    TvPlotAnnotation* annotation = source.GetAnnotation(source.AddAnnotation());
    annotation->SetPenWidth(0);
    annotation->SetReference(iprtDataView);
    annotation->SetText(QStringLiteral("Peak"));
    source.SaveAnnotationsToFile(file);

    TvXYPlot target;
    target.SetAnnotationDefaultPenWidth(3);
    target.SetAnnotationDefaultReference(iprtChannel);
    target.LoadAnnotationsFromFile(file);
    ASSERT_EQ(target.AnnotationCount(), 1);
    EXPECT_EQ(target.GetAnnotation(0)->PenWidth(), 0);
    EXPECT_EQ(target.GetAnnotation(0)->Reference(), iprtDataView);
    EXPECT_EQ(target.GetAnnotation(0)->Text(), QStringLiteral("Peak"));
}

}  // namespace
}  // namespace qv8::plot
