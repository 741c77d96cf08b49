// A game's answers and its background sending, without the game: one "computer" of the class
// for the test that runs two at once against one server. The school's settings come from
// XDG_CONFIG_DIRS, as in the game.
//
//   schoolplayer [--history <folder>] <computer> <answers> <child> [child ...]
//
// With --history the answers go through a real SQLite history in that folder, one committed
// transaction each as the game writes them, and are sent from there as the game sends them.
// Stores an answer every few milliseconds, in series of 20 that go round the children, and
// tells the sender after each; at the end gives the sender its 3 s, sends what is left as the
// next start would, and prints "left <n>".
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <QUuid>

#include "core/history/historydatabase.h"
#include "core/history/historystore.h"
#include "core/school/sync/answersender.h"
#include "core/school/sync/historysyncsource.h"
#include "core/school/sync/schoolsync.h"
#include "support/memoryhistory.h"

namespace {
constexpr int SeriesLength = 20;
constexpr int AnswerIntervalMs = 5;
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString folder;
    if (args.size() > 2 && args[1] == QLatin1String("--history")) {
        folder = args[2];
        args.remove(1, 2);
    }
    if (args.size() < 4) return 2;
    const QString computerName = args[1];
    const int count = args[2].toInt();
    const QStringList children = args.mid(3);
    const ComputerIdentity computer{computerName + QStringLiteral("-machine"), computerName};
    const SchoolSettings settings = SchoolSettings::load();

    MemoryHistory memory;
    SystemClock clock;
    HistoryDatabase database(folder, clock);
    if (!folder.isEmpty() && !database.open()) return 3;
    HistoryStore store(database);
    const QString target = HistorySyncSource::targetOf(settings);
    const auto source = [&]() -> std::unique_ptr<SyncSource> {
        if (folder.isEmpty()) return memory.source();
        return std::make_unique<HistorySyncSource>(folder, target);
    };
    const auto left = [&] {
        QList<HistoryRow> unsent;
        source()->unsent(count, unsent);
        return unsent.size();
    };
    SyncWorker::Timing timing;
    timing.wakeDelayMs = 20;
    timing.firstRetryMs = 100;
    timing.maxRetryMs = 1000;
    SchoolSync sync(settings, computer, source, timing);
    sync.start();

    int stored = 0;
    QString seriesUuid;
    QTimer play;
    QObject::connect(&play, &QTimer::timeout, [&] {
        if (stored % SeriesLength == 0)
            seriesUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString& child = children[(stored / SeriesLength) % children.size()];
        const HistoryRow answer = MemoryHistory::answer(child, seriesUuid, stored);
        if (folder.isEmpty())
            memory.add(answer);
        else if (!store.importRows({answer}))
            qFatal("not stored: %s", qPrintable(database.lastError()));
        sync.answerStored();
        if (++stored == count) {
            play.stop();
            app.quit();
        }
    });
    play.start(AnswerIntervalMs);
    app.exec();

    sync.finish();
    if (left() > 0) {
        AnswerSender next(settings, computer);
        next.sendAll(*source());
    }
    QTextStream(stdout) << "left " << left() << Qt::endl;
    return 0;
}
