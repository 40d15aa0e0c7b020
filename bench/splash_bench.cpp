#include <benchmark/benchmark.h>

#include <QImage>

#include "qv8/widgets/gdiplus/HtmlText.h"
#include "qv8/widgets/gdiplus/StartupSplash.h"
#include "SmokeRun.h"

// The splash screen's hot paths: measuring and then drawing an HTML text
// (the splash's own line, 2 KB of mixed markup, entities in bulk and long
// wrapped text) as the splash does for each list line, and showing the
// start-up splash up to its first paint. The smoke run (SmokeRun.h) lays
// out the smallest of each family's texts only.
namespace {

using namespace qv8;
using namespace qv8::gdiplus;
using qv8::bench::Sizes;

QString Markup2K() {
    QString html;
    while (html.size() < 2048)
        html += QStringLiteral("<B>Mute</B> <FONT color=\"#FF8000\" size=\"3\">channel</FONT> "
                               "<A href=\"x\">link</A> &amp; <I>text</I> <U>more</U> words here<BR>");
    return html;
}

void MeasureAndDraw(benchmark::State& state, const QString& html) {
    QImage surface(520, 270, QImage::Format_ARGB32_Premultiplied);
    TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetHeight(-11);
    THtmlTextOptions options;
    options.Bounds = Rect(0, 0, 500, 250);
    options.LineGap = 2;
    for (auto _ : state) {
        TGPGraphics graphics(surface);
        THtmlTextResult measured;
        THtmlTextOptions measuring = options;
        measuring.MeasureOnly = true;
        DrawHtmlText(graphics, font, html, measuring, measured);
        THtmlTextResult drawn;
        DrawHtmlText(graphics, font, html, options, drawn);
        benchmark::DoNotOptimize(drawn.LaidOutHeight);
    }
}

void BM_HtmlSplashLine(benchmark::State& state) {
    MeasureAndDraw(state, QStringLiteral("<FONT size=\"20\" color=\"clWhite\">Loading Program....</FONT><br>"));
}
BENCHMARK(BM_HtmlSplashLine)->Unit(benchmark::kMicrosecond);

void BM_Html2KMarkup(benchmark::State& state) { MeasureAndDraw(state, Markup2K()); }
BENCHMARK(BM_Html2KMarkup)->Unit(benchmark::kMicrosecond);

// Entities in bulk, as a hostile text would bring them: 1k, 3k and 10k
// repetitions of five entities (the last one unknown).
void BM_HtmlEntities(benchmark::State& state) {
    MeasureAndDraw(state, QStringLiteral("&amp;&lt;&gt;&nbsp;&#65;").repeated(state.range(0)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HtmlEntities)
    ->ArgsProduct({Sizes({1000, 3000, 10000}, {1000})})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A long text of plain words, wrapped into many lines, with one tag at its
// end: 2k, 8k and 32k words.
void BM_HtmlWrappedWords(benchmark::State& state) {
    MeasureAndDraw(state, QStringLiteral("word ").repeated(state.range(0)) + QStringLiteral("<B>end</B>"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HtmlWrappedWords)
    ->ArgsProduct({Sizes({2000, 8000, 32000}, {2000})})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One word with no space to break it at, laid out on a line of its own:
// 20 KB, 200 KB and 2 MB of letters.
void BM_HtmlUnbrokenWord(benchmark::State& state) {
    MeasureAndDraw(state, QString(state.range(0), u'x'));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HtmlUnbrokenWord)
    ->ArgsProduct({Sizes({20'000, 200'000, 2'000'000}, {20'000})})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ShowStartupSplash(benchmark::State& state) {
    TGpSmoothSplashScreen splash;
    ConfigureStartupSplash(splash);
    splash.CloseOnTimeout = false;
    for (auto _ : state) {
        splash.Show();
        benchmark::DoNotOptimize(splash.SplashWindow());
        state.PauseTiming();
        splash.Hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowStartupSplash)->Unit(benchmark::kMillisecond);

}  // namespace
