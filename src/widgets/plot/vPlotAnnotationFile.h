#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qv8::plot {

class TvPlotAnnotation;

// The annotations file of a plot: the line "AnnotationCount = " with the
// count, then one properties text section per annotation ("Annotation0",
// "Annotation1", ...). The plot opens its update bracket and removes its
// annotations around a load; add makes one more annotation with the plot's
// annotation defaults and returns it.
//
// A count line that is not a whole number is refused with the conversion
// error; a negative count adds nothing. Every annotation the writer saves
// takes lines of its own (its coordinates are always written), so a count
// above the number of lines that follow it cannot come from a saved file: it
// is refused ("Invalid Annotation Count") before anything is added, which
// keeps a damaged file from creating annotations without end. A bad value in
// a section is refused with its conversion error; the annotations read
// before it stay.
QStringList AnnotationFileLines(const std::vector<TvPlotAnnotation*>& annotations, bool skipDefaults);
void LoadAnnotationFileLines(QStringList lines, const std::function<TvPlotAnnotation*()>& add);

// The same through a text file; failures raise "Error Saving Annotations - "
// or "Error Loading Annotations - " and the reason.
void SaveAnnotationsToFile(const QString& fileName, const std::vector<TvPlotAnnotation*>& annotations,
                           bool skipDefaults);
void LoadAnnotationsFromFile(const QString& fileName, const std::function<TvPlotAnnotation*()>& add);

}  // namespace qv8::plot
