#pragma once

class QWidget;

namespace qv8::plot {

class TvPlotTranslationManager;

// Replaces a window's caption and the captions of its widgets (labels,
// buttons, group titles, list items) by their translations. Nothing happens
// without a window or with an empty table; a text without a translation
// stays. The contents of edits are the user's data and stay as typed.
void TranslatePlotForm(const TvPlotTranslationManager* translations, QWidget* form);

}  // namespace qv8::plot
