// A game's score writes without the game, for the tests that run many of them at once or kill
// them halfway.
//
//   scorewriter insert <folder> <writer> <count>  offers <count> scores of its own to the top 10
//                                                 in <folder>/Data; prints "retries <n>"
//   scorewriter climb <folder> [<user folder>]    prints "ready", then offers ever higher scores
//                                                 until it is killed
#include <QCoreApplication>
#include <QTextStream>

#include "core/files/datafolders.h"
#include "core/scores/scorestore.h"

namespace {

constexpr int Writers = 20;
constexpr int ScoresPerWriter = 20;
constexpr int Spread = 7919;  // prime to the 400 scores: each writer's scores lie scattered
constexpr int MaxRetries = 100;

// Score i of writer w: all 400 differ, so the top 10 is one table whatever the order.
int scoreOf(int writer, int i) {
    return (writer * ScoresPerWriter + i) * Spread % (Writers * ScoresPerWriter) + 1;
}

int insert(const QString& folder, int writer, int count) {
    ScoreStore store{DataFolders(folder)};
    int retries = 0;
    for (int i = 0; i < count; ++i) {
        const ScoreEntry entry{QStringLiteral("w%1-%2").arg(writer).arg(i),
                               double(scoreOf(writer, i)), 1};
        ScoreTable table;
        // A write given up because another writer held the lock too long is tried again: the
        // test counts lost updates, not waits.
        while (!store.update(table, entry)) {
            if (++retries > MaxRetries) return 1;
        }
    }
    QTextStream(stdout) << "retries " << retries << Qt::endl;
    return 0;
}

int climb(const QString& folder, const QString& userFolder) {
    ScoreStore store{DataFolders(folder, userFolder)};
    ScoreTable table;
    store.read(table);
    auto score = static_cast<qint64>(table.ScoreValues[1]);
    QTextStream(stdout) << "ready" << Qt::endl;
    for (;;) {
        ++score;
        store.update(table, {QStringLiteral("n%1").arg(score), static_cast<double>(score), 1});
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("insert"))
        return insert(args[2], args[3].toInt(), args[4].toInt());
    if ((args.size() == 3 || args.size() == 4) && args[1] == QLatin1String("climb"))
        return climb(args[2], args.value(3));
    QTextStream(stderr)
        << "usage: scorewriter insert <folder> <writer> <count> | climb <folder> [<user folder>]"
        << Qt::endl;
    return 2;
}
