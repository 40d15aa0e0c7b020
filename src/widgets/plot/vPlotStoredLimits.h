#pragma once

#include <QtGlobal>

namespace qv8::plot {

// The most a stored plot may hold: its properties file and its stored
// window layout refuse more, so that a small hostile file or stream cannot
// make a plot that takes minutes to lay out and paint, or gigabytes. The
// largest plot is kMaxExtent (7680) pixels a side:
// - a channel takes a legend row of at least 7 pixels: 1024 channels;
// - an axis takes its line, ticks and labels, some 30 pixels across, along
//   a side: 256 axes of each direction;
// - legends, tables, labels, limits and data cursors are drawn on the plot
//   or its data view and listed in its editor: 256 of each;
// - the layout places data views in two bands: 64 data views;
// - the toolbar sections of a file all go to the one toolbar, and the
//   toolbars of a stored layout share the plot's edges: 16.
// A text holds at most 255 characters, as a line of the properties file.
constexpr int kMaxStoredChannels = 1024;
constexpr int kMaxStoredAxes = 256;
constexpr int kMaxStoredObjects = 256;
constexpr int kMaxStoredDataViews = 64;
constexpr int kMaxStoredToolBars = 16;
constexpr qsizetype kMaxStoredTextLength = 255;

}  // namespace qv8::plot
