/*
 * Drives SoundEffects with a RecordingEffects that keeps each image handed to it. Loading fills
 * the images for a good and a wrong answer from goed.wav and fout.wav, and play passes on the one
 * that fits the verdict while the effects are enabled.
 */
#include <QtTest>

#include "core/sound/soundeffects.h"
#include "support/recordingaudio.h"
#include "support/testfolder.h"

class TestSoundEffects : public QObject {
    Q_OBJECT
private slots:
    // The right effect for the verdict, only while the effects are on, asked at every answer.
    void playsWhileOn() {
        TestFolder folder;
        RecordingEffects player;
        SoundEffects effects(&player);
        effects.load(folder.path());
        QCOMPARE(effects.good(), folder.read(QStringLiteral("Geluid/goed.wav")));
        QCOMPARE(effects.wrong(), folder.read(QStringLiteral("Geluid/fout.wav")));
        QVERIFY(effects.enabled());
        effects.play(true);
        effects.setEnabled(false);
        // Played while off, so it is dropped and not saved for later: three plays leave two images
        // in the record.
        effects.play(false);
        effects.setEnabled(true);
        effects.play(false);
        QCOMPARE(player.played, QList<QByteArray>({effects.good(), effects.wrong()}));
    }

    // Loading again reads the files afresh; a missing file is silence, nothing is created.
    void missingFilesAreSilence() {
        TestFolder folder;
        RecordingEffects player;
        SoundEffects effects(&player);
        effects.load(folder.path());
        // Removed between two loads, so an image kept from the first load would show in wrong().
        QVERIFY(QFile::remove(folder.file(QStringLiteral("Geluid/fout.wav"))));
        effects.load(folder.path());
        QVERIFY(!effects.good().isEmpty());
        QVERIFY(effects.wrong().isEmpty());
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("Geluid/fout.wav"))));
        effects.play(false);
        // A missing effect still reaches the player, as an empty image.
        QCOMPARE(player.played, QList<QByteArray>{QByteArray()});
    }

    void withoutAPlayer() {
        TestFolder folder;
        SoundEffects effects(nullptr);
        // Loading needs no player; only playing is skipped.
        effects.load(folder.path());
        effects.play(true);
        QVERIFY(!effects.good().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSoundEffects)
#include "test_soundeffects.moc"
