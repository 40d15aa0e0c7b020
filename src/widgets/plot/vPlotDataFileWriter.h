#pragma once

#include <memory>

#include "qv8/platform/NumberText.h"
#include "qv8/widgets/plot/vPlotDataFileReader.h"

class QIODevice;

namespace qv8::plot {

// The cells of a text data file, written as ASCII into a buffer of its own
// and handed to the device a megabyte at a time: a million points written
// as a string a cell cost seconds and a heap grown by several times the
// file. Numbers take DataFileNumberText's text. Finish hands on what is
// left.
class TvDataRowWriter {
public:
    explicit TvDataRowWriter(QIODevice& out);
    TvDataRowWriter(const TvDataRowWriter&) = delete;
    TvDataRowWriter& operator=(const TvDataRowWriter&) = delete;

    void Number(double value) {
        MakeRoom();
        FAt += DataFileNumberChars(value, FAt);
    }
    void Separator(char separator) {
        MakeRoom();
        *FAt++ = separator;
    }
    // One of the file's words ("Null", "Empty"): shorter than a number.
    void Word(const char* word);
    void EndRow() {
        MakeRoom();
        *FAt++ = '\r';
        *FAt++ = '\n';
    }
    void Finish();

private:
    void MakeRoom() {
        if (FLimit - FAt < kFloatCharsCapacity) Flush();
    }
    void Flush();

    QIODevice& FOut;
    std::unique_ptr<char[]> FBuffer;
    char* FAt;
    char* FLimit;
};

}  // namespace qv8::plot
