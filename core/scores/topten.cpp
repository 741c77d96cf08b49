#include "core/scores/topten.h"

#include <utility>

#include "core/scores/scorestore.h"
#include "core/scores/session.h"

TopTen::TopTen(DataFolders folders, Session& session, QObject* parent)
    : QObject(parent), folders_(std::move(folders)), session_(session) {}

void TopTen::reload() {
    ScoreStore(folders_).read(table_);
    emit changed();
}

void TopTen::offerScore(int score, int level) {
    if (session_.playerName().isEmpty()) session_.setPlayerName(QString());
    // The store reads the table afresh under its lock, since another game may have written the
    // file since this one last read it.
    ScoreStore store(folders_);
    const ScoreEntry offered{session_.playerName(), static_cast<double>(score),
                             static_cast<double>(level)};
    if (!store.update(table_, offered))
        emit writeFailed(ScoreStore::failureText(store.failure()), store.lastError());
    reload();
}
