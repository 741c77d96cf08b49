// A game's answers and its background sending, without the game: one "computer" of the class
// for the test that runs two at once against one server. The school's settings come from
// XDG_CONFIG_DIRS, as in the game.
//
//   schoolplayer <computer> <answers> <child> [child ...]
//
// Stores an answer every few milliseconds, in series of 20 that go round the children, and
// tells the sender after each; at the end gives the sender its 3 s, sends what is left as the
// next start would, and prints "left <n>".
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <QUuid>

#include "core/answersender.h"
#include "core/schoolsync.h"
#include "support/memoryhistory.h"

namespace {
constexpr int SeriesLength = 20;
constexpr int AnswerIntervalMs = 5;
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return 2;
    const QString computerName = args[1];
    const int count = args[2].toInt();
    const QStringList children = args.mid(3);
    const ComputerIdentity computer{computerName + QStringLiteral("-machine"), computerName};
    const SchoolSettings settings = SchoolSettings::load();

    MemoryHistory history;
    SyncWorker::Timing timing;
    timing.wakeDelayMs = 20;
    timing.firstRetryMs = 100;
    timing.maxRetryMs = 1000;
    SchoolSync sync(
        settings, computer, [&history] { return history.source(); }, timing);
    sync.start();

    int stored = 0;
    QString seriesUuid;
    QTimer play;
    QObject::connect(&play, &QTimer::timeout, [&] {
        if (stored % SeriesLength == 0)
            seriesUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString& child = children[(stored / SeriesLength) % children.size()];
        history.add(MemoryHistory::answer(child, seriesUuid, stored));
        sync.answerStored();
        if (++stored == count) {
            play.stop();
            app.quit();
        }
    });
    play.start(AnswerIntervalMs);
    app.exec();

    sync.finish();
    if (history.unsentCount() > 0) {
        AnswerSender next(settings, computer);
        const std::unique_ptr<SyncSource> source = history.source();
        next.sendAll(*source);
    }
    QTextStream(stdout) << "left " << history.unsentCount() << Qt::endl;
    return 0;
}
