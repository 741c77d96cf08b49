// Cost of the help roll's tick. Run: build-help/tests/bench/bench_help
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTimer>

#include "bench/benchmain.h"
#include "core/screentext/helproll.h"
#include "support/controls.h"
#include "support/testfolder.h"
#include "ui/common/uifont.h"
#include "ui/help/frmhelp.h"
#include "ui/help/helpsurface.h"

namespace {

// A help text of `count` lines cut from the shipped one, so line lengths are real.
QByteArray helpText(int count) {
    TestFolder shipped;
    const QList<QByteArray> lines = shipped.read(QStringLiteral("Data/Help.txt")).split('\n');
    QByteArray text;
    for (int i = 0; i < count; ++i) text += lines[i % (lines.size() - 1)].trimmed() + "\r\n";
    return text;
}

struct Roll {
    explicit Roll(int lines) : folder(false) {
        folder.write(QStringLiteral("Data/Help.txt"), helpText(lines));
        Services services;
        services.programFolder = folder.path();
        help = std::make_unique<frmHelp>(services);
        QTimer* timer = control<QTimer>(help.get(), "tmrVeld");
        timer->stop();  // the benchmark drives the ticks
        // Past the first 300 ticks the field is full of lines.
        for (int i = 0; i < 400; ++i) help->tmrVeld_Timer();
        timer->stop();
    }
    TestFolder folder;
    std::unique_ptr<frmHelp> help;
};

// One tick with the field full of lines: the roll is held where it stands, so every
// iteration draws the same 16 lines whatever the length of the text.
void BM_Tick(benchmark::State& state) {
    Roll roll(static_cast<int>(state.range(0)));
    const int offset = roll.help->scrollOffset();
    for (auto _ : state) {
        roll.help->setScrollOffset(offset);
        roll.help->tmrVeld_Timer();
        benchmark::DoNotOptimize(roll.help->frame().constBits());
    }
}
BENCHMARK(BM_Tick)->Arg(60)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Ticks as they come, wrap-arounds (reading the file again) included.
void BM_TickRolling(benchmark::State& state) {
    Roll roll(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        roll.help->tmrVeld_Timer();
        benchmark::DoNotOptimize(roll.help->frame().constBits());
    }
}
BENCHMARK(BM_TickRolling)->Arg(60)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The same frame with every line measured and drawn in every tick, for comparison.
void BM_TickDrawingEveryLine(benchmark::State& state) {
    Roll roll(static_cast<int>(state.range(0)));
    frmHelp& help = *roll.help;
    const QFont font = control<HelpSurface>(&help, "picBuffer")->font();
    const QFontMetrics metrics(font);
    const int offset = help.scrollOffset();
    const QImage& gradient = control<HelpSurface>(&help, "picBackBuffer")->image();
    for (auto _ : state) {
        QImage frame = gradient;
        QPainter painter(&frame);
        painter.setFont(font);
        for (int i = 1; i <= help.helpLineCount(); ++i) {
            const QString& text = help.helpLines()[i - 1];
            const int top = HelpRoll::lineTop(i, offset);
            const HelpRoll::RollColour c = HelpRoll::lineColour(top);
            painter.setPen(QColor(c.red, c.green, c.blue));
            painter.drawText(
                QPoint(qRound(HelpRoll::lineLeft(557, metrics.horizontalAdvance(text))),
                       top + metrics.ascent()),
                text);
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_TickDrawingEveryLine)->Arg(60)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Opening the screen: reading the file, measuring the lines and painting the gradient.
void BM_Open(benchmark::State& state) {
    TestFolder folder(false);
    folder.write(QStringLiteral("Data/Help.txt"), helpText(static_cast<int>(state.range(0))));
    Services services;
    services.programFolder = folder.path();
    for (auto _ : state) {
        frmHelp help(services);
        benchmark::DoNotOptimize(help.helpLineCount());
    }
}
BENCHMARK(BM_Open)->Arg(60)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
