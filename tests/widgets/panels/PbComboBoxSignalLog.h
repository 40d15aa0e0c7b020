#pragma once

#include <QComboBox>
#include <QObject>
#include <QString>

#include <string>
#include <vector>

namespace qv8 {

// Logs what a combo box's Qt signals tell a program, in order: the changes
// of its selection and text, and the user's picks.
inline void LogComboBoxSignals(QComboBox& box, std::vector<std::string>& heard) {
    QObject::connect(&box, &QComboBox::editTextChanged, &box,
                     [&heard](const QString& text) { heard.push_back("editTextChanged " + text.toStdString()); });
    QObject::connect(&box, &QComboBox::currentTextChanged, &box,
                     [&heard](const QString& text) { heard.push_back("currentTextChanged " + text.toStdString()); });
    QObject::connect(&box, &QComboBox::currentIndexChanged, &box,
                     [&heard](int index) { heard.push_back("currentIndexChanged " + std::to_string(index)); });
    QObject::connect(&box, &QComboBox::activated, &box,
                     [&heard](int index) { heard.push_back("activated " + std::to_string(index)); });
    QObject::connect(&box, &QComboBox::textActivated, &box,
                     [&heard](const QString& text) { heard.push_back("textActivated " + text.toStdString()); });
    QObject::connect(&box, &QComboBox::highlighted, &box,
                     [&heard](int index) { heard.push_back("highlighted " + std::to_string(index)); });
}

}  // namespace qv8
