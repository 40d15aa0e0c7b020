#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "GuiFuzzSupport.h"
#include "qv8/widgets/gdiplus/GdipStartup.h"
#include "qv8/widgets/gdiplus/HtmlText.h"

// Lays out and draws arbitrary markup with flags and bounds taken from the
// input: two flag bytes, four signed 16-bit numbers (left, top, width,
// height, zero and negative sizes included) and up to 4 KB of UTF-8 markup.
// The engine must return, lay out non-negative sizes and give the same
// answer twice, and the same answer for the markup without its control
// characters (but the tab and the line ends).
namespace {

int Int16At(const std::uint8_t* data) { return static_cast<std::int16_t>(data[0] | (data[1] << 8)); }

struct TRun {
    bool Hit = false;
    qv8::gdiplus::THtmlTextResult Result;
};

// Each of the two runs draws on a surface of its own, made once: a new
// image would set up its paint engine again for every input.
QImage& Surface(int run) {
    static QImage surfaces[2] = {QImage(64, 48, QImage::Format_ARGB32_Premultiplied),
                                 QImage(64, 48, QImage::Format_ARGB32_Premultiplied)};
    return surfaces[run];
}

TRun Run(const QString& html, const qv8::gdiplus::THtmlTextOptions& options, QImage& surface) {
    TRun run;
    surface.fill(Qt::black);
    qv8::TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetHeight(-11);
    qv8::gdiplus::TGPGraphics graphics(surface);
    run.Hit = qv8::gdiplus::DrawHtmlText(graphics, font, html, options, run.Result);
    return run;
}

// Whether a later run, drawn on surface 1, answered and drew as the first,
// drawn on surface 0.
bool SameAsFirst(const TRun& first, const TRun& later) {
    return first.Hit == later.Hit && first.Result.LaidOutWidth == later.Result.LaidOutWidth &&
           first.Result.LaidOutHeight == later.Result.LaidOutHeight &&
           first.Result.PlainText == later.Result.PlainText &&
           first.Result.LinkIndexUnderPoint == later.Result.LinkIndexUnderPoint && Surface(0) == Surface(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv8::fuzz::StartOffscreenApplication(argc, argv);
    qv8::gdiplus::GdiplusStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 10;
    constexpr std::size_t kMaxMarkup = 4096;
    if (size < kHeader || size - kHeader > kMaxMarkup) return 0;
    using namespace qv8::gdiplus;
    const unsigned flags = data[0] | (data[1] << 8);
    THtmlTextOptions options;
    const int left = Int16At(data + 2);
    const int top = Int16At(data + 4);
    options.Bounds = qv8::Bounds(left, top, Int16At(data + 6), Int16At(data + 8));
    options.MeasureOnly = (flags & 1) != 0;
    options.HotSpotOnly = (flags & 2) != 0;
    options.Wrap = (flags & 4) != 0;
    options.IsSelected = (flags & 8) != 0;
    options.BlinkOn = (flags & 16) != 0;
    options.HoverOnlyStyle = (flags & 32) != 0;
    options.Printing = (flags & 64) != 0;
    options.LineGap = (flags >> 8) & 7;
    options.HoverIndex = (flags >> 11) & 3;
    options.FocusIndex = static_cast<int>((flags >> 13) & 3) - 1;
    options.PointX = left + 10;
    options.PointY = top + 6;
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data + kHeader),
                                           static_cast<qsizetype>(size - kHeader));
    const TRun first = Run(html, options, Surface(0));
    if (first.Result.LaidOutWidth < 0 || first.Result.LaidOutHeight < 0) std::abort();
    if (!SameAsFirst(first, Run(html, options, Surface(1)))) std::abort();
    const QString withoutControls = qv8::WithoutControlCharacters(html);
    if (withoutControls != html && !SameAsFirst(first, Run(withoutControls, options, Surface(1)))) std::abort();
    return 0;
}

// The font library keeps its configuration for the whole process, which
// the leak check would report once a character needs a fallback font.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
