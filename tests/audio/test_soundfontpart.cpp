#include <fluidsynth.h>

#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

// The build keeps of the General MIDI soundfont only what the tunes play
// (tools/soundfont/subset_soundfont.py). Every tune, rendered by FluidSynth as the game's
// mixer has it render (at SdlAudio::Frequency, 32 kHz, with the mixer's music volume, looping),
// must come out sample for sample the same from the part as from the whole soundfont.
namespace {

constexpr int Rate = 32000;
constexpr int Seconds = 40;  // past the end of every tune, so its loop is heard as well
constexpr int Frames = 4096;

QByteArray render(const QString& soundFont, const QString& tune) {
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings(
        new_fluid_settings(), &delete_fluid_settings);
    fluid_settings_setnum(settings.get(), "synth.sample-rate", Rate);
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth(
        new_fluid_synth(settings.get()), &delete_fluid_synth);
    if (fluid_synth_sfload(synth.get(), QFile::encodeName(soundFont).constData(), 1) ==
        FLUID_FAILED)
        return {};
    fluid_synth_set_gain(synth.get(), 76.0f / 128.0f);
    std::unique_ptr<fluid_player_t, decltype(&delete_fluid_player)> player(
        new_fluid_player(synth.get()), &delete_fluid_player);
    fluid_player_add(player.get(), QFile::encodeName(tune).constData());
    fluid_player_set_loop(player.get(), -1);
    fluid_player_play(player.get());
    QByteArray out;
    QByteArray block(Frames * 4, Qt::Uninitialized);
    for (int done = 0; done < Rate * Seconds; done += Frames) {
        fluid_synth_write_s16(synth.get(), Frames, block.data(), 0, 2, block.data(), 1, 2);
        out += block;
    }
    return out;
}

}  // namespace

class TestSoundfontPart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        if (!QFile::exists(QStringLiteral(KWAFFELS_SOUNDFONT)) ||
            !QFile::exists(QStringLiteral(KWAFFELS_SOUNDFONT_PART)))
            QSKIP("no soundfont installed, so the build made no part of it");
    }

    void tunesSoundTheSame_data() {
        QTest::addColumn<QString>("tune");
        const QDir tunes(QStringLiteral(KWAFFELS_DATA_DIR "/Geluid"));
        for (const QString& name : tunes.entryList({QStringLiteral("*.mid")}))
            QTest::newRow(qPrintable(name)) << tunes.filePath(name);
        QVERIFY(tunes.entryList({QStringLiteral("*.mid")}).size() >= 8);
    }
    void tunesSoundTheSame() {
        QFETCH(QString, tune);
        const QByteArray whole = render(QStringLiteral(KWAFFELS_SOUNDFONT), tune);
        const QByteArray part = render(QStringLiteral(KWAFFELS_SOUNDFONT_PART), tune);
        QVERIFY(!whole.isEmpty());
        QCOMPARE(part.size(), whole.size());
        QVERIFY2(part == whole, "the part of the soundfont sounds different");
        // And it is not silence that is compared.
        const auto* samples = reinterpret_cast<const qint16*>(whole.constData());
        int peak = 0;
        for (qsizetype i = 0; i < whole.size() / 2; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        QVERIFY(peak > 1000);
    }

    void partIsSmall() {
        QVERIFY(QFileInfo(QStringLiteral(KWAFFELS_SOUNDFONT_PART)).size() * 3 <
                QFileInfo(QStringLiteral(KWAFFELS_SOUNDFONT)).size());
    }
};

QTEST_GUILESS_MAIN(TestSoundfontPart)
#include "test_soundfontpart.moc"
