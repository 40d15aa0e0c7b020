#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

#include "qv8/platform/PropertyWalker.h"

namespace qv8::plot {

class TvComponent;

// The properties text format: one published property per line, a dotted
// path, " = " and the value, at most 255 characters a line; objects held by
// class-kind properties (fonts among them) follow as nested paths. Values:
// integers, characters, enumerations (Booleans 0 and 1) and sets as decimal
// ordinals (colours as their signed 32-bit value), floats in the shortest
// text that reads back exactly, strings with CR written as "#13" and LF as
// "#10". The library's own files always use '.' as decimal separator; a
// reader exchanges the first ',' of a float for it.
//
// Values read from a file are checked: an enumeration ordinal outside its
// enumeration (a Boolean other than 0 or 1 among them) is refused with the
// conversion error, and a set is masked to the bits its enumeration
// declares.

std::pair<QString, QString> SplitNameValue(const QString& text, QChar separator);
// The value of the first line whose name equals key (without regard to
// case); that line is removed.
std::optional<QString> FindAndRemoveValue(const QString& key, QStringList& lines);
// The same for several keys in one pass over the lines: the values in the
// order of the keys, and the line of each value found removed.
std::vector<std::optional<QString>> FindAndRemoveValues(const QStringList& keys, QStringList& lines);
// The first component of path when prefix is not empty and equals it without
// regard to case; path then loses it and its dot.
QString ExtractPathPrefix(const QString& prefix, QString& path);
// The object held by the class-kind property of that name; none otherwise.
QObject* ObjectPropertyByName(QObject* object, const QString& name);

void SavePropertiesToStrings(QObject* object, const QString& prefix, QStringList& lines, bool skipDefaults,
                             const QStringList& skipList = {});
// Applies and removes lines from the top while they belong to prefix (spelt
// in the same case).
void LoadPropertiesFromStrings(QObject* object, const QString& prefix, QStringList& lines,
                               QChar decimalSeparator = QLatin1Char('.'));
void SetPropertyByPath(QObject* object, const QString& path, const QString& value,
                       QChar decimalSeparator = QLatin1Char('.'));
void SetPropertyByPath(TPublishedObject object, const QString& path, const QString& value, QChar decimalSeparator);

// The component's file: "File Type = " and its class name, then its
// properties without geometry, name, visibility and the like unless
// OptionSaveAllProperties is set. Failures raise "Error Saving Properties -
// " or "Error Loading Properties - " and the reason; a failed load keeps the
// lines before the failing one applied and closes its update bracket.
void SaveComponentProperties(TvComponent& component, const QString& fileName);
void LoadComponentProperties(TvComponent& component, const QString& fileName);
QStringList ComponentPropertyLines(TvComponent& component);

// Sets every published property whose dotted path (under prefix) equals
// targetPath without regard to case, from a value taken as text: integers
// and sets as decimal integers, enumerations after "True" and "False" (and
// for Booleans any text but "0" as True), floats with '.', strings as they
// are.
void SetPropertyValue(QObject* object, const QString& prefix, const QVariant& value, const QString& targetPath);
// The kind of the writable published property reached by the dotted path;
// tkUnknown when there is none.
TTypeKind GetPropertyKind(QObject* object, const QString& path);

}  // namespace qv8::plot
