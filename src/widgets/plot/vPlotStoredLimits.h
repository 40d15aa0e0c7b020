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
constexpr int kMaxStoredChannels = 1024;
constexpr int kMaxStoredAxes = 256;
constexpr int kMaxStoredObjects = 256;
constexpr int kMaxStoredDataViews = 64;
constexpr int kMaxStoredToolBars = 16;

// The stored layout's texts are as long as real ones get (a path of 4,096
// bytes, a long title or translation); the properties file cuts every
// line to 255 characters on its own. Painting a text takes time in
// proportion to its length and more: a 32,767-character title paints in
// some 30 ms, one of 1 Mi characters in over a second. The legend measures
// every channel's title at each paint, so all texts of a stored layout
// together are held to 1 Mi characters as well: at most some 0.6 s a paint
// (31 channel titles of 32,767 characters), and room for 1024 channels of
// 900-character titles. The translation table's texts stand outside that
// total: they are looked up, not painted (the few replacements the plot
// paints are each held to the length above), and the table's 65,536
// entries bound them; a full table of 100-character texts is stored beside
// the most titles the total allows.
constexpr qsizetype kMaxStoredTextLength = 32767;
constexpr qsizetype kMaxStoredTextsLength = qsizetype{1} << 20;

}  // namespace qv8::plot
