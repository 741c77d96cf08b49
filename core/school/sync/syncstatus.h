#pragma once

#include <QDateTime>
#include <QString>

// When this user's answers last all reached the school's server, kept in school-sync.conf in
// the user's data folder (beside the history), for the teacher on the progress screen. Written
// by the sending thread, read by the screen; each opens the file for itself.
class SyncStatus {
public:
    // folder: the user's data folder (~/.local/share/Kwaffels).
    explicit SyncStatus(QString folder);

    QString file() const;
    // Invalid when nothing was ever sent from here.
    QDateTime lastSync() const;
    bool record(const QDateTime& when);

    // For the teacher, in Dutch: "Laatst bijgewerkt op de schoolserver: vandaag om 10:42."
    static QString text(const QDateTime& lastSync, const QDateTime& now);

private:
    QString folder_;
};
