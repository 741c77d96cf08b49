/*
 * Checks WaveImage::fitsItsBytes, which judges from the bytes alone whether a wave image is
 * playable. The helpers build images chunk by chunk, so each row can spoil one property and leave
 * the rest well formed. The table pairs each image with the expected verdict, and a last test
 * tries each shorter prefix of a good image.
 */
#include <QtTest>

#include "audio/waveimage.h"

namespace {

// Lowest byte first: le(22050, 2), which is 0x5622, gives 22 56.
QByteArray le(quint32 value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// A statedLength of 0 or more changes only the length field, so a chunk can lie about its size.
// The pad byte follows the real body size and is not counted in the length.
QByteArray chunk(const QByteArray& id, const QByteArray& body, qint64 statedLength = -1) {
    const auto length = static_cast<quint32>(statedLength < 0 ? body.size() : statedLength);
    QByteArray out = id + le(length, 4) + body;
    if (body.size() % 2) out += '\0';
    return out;
}

// Mono 16-bit PCM at the given rate.
QByteArray format(quint32 rate = 22050, quint16 channels = 1) {
    // 16 bytes in all; the defaults give 44100 bytes per second and 2-byte frames.
    return le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * 2 * channels, 4) +
           le(2 * channels, 2) + le(16, 2);
}

// The size field counts "WAVE" plus the chunks as they really are, so it stays true even when a
// chunk inside overstates its length.
QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
}

const QByteArray Samples(1000, '\x10');

}  // namespace

class TestWaveImage : public QObject {
    Q_OBJECT
private slots:
    void images_data() {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<bool>("fits");
        const QByteArray fmt = chunk("fmt ", format());
        const QByteArray data = chunk("data", Samples);
        QTest::newRow("plain") << riff(fmt + data) << true;
        // The body states 7 bytes but takes up 8; a reader that forgot the pad would look for the
        // data chunk one byte early.
        QTest::newRow("a list chunk before the data")
            << riff(fmt + chunk("LIST", "INFOabc") + data) << true;  // odd length: pad byte
        QTest::newRow("a chunk after the data") << riff(fmt + data + chunk("junk", "xy")) << true;
        QTest::newRow("a low rate plays, if long")
            << riff(chunk("fmt ", format(100)) + data) << true;
        // 1000 bytes of 2-byte frames at 8 Hz: 62.5 s, past the minute an effect may last.
        QTest::newRow("a low rate past a minute") << riff(chunk("fmt ", format(8)) + data) << false;
        // 960 bytes at 16 bytes per second last exactly 60 s, so the limit itself is still
        // accepted.
        QTest::newRow("a low rate just within a minute")
            << riff(chunk("fmt ", format(8)) + chunk("data", Samples.left(960))) << true;
        QTest::newRow("data claims more than the file")
            << riff(fmt + chunk("data", Samples, Samples.size() + 1)) << false;
        QTest::newRow("data claims 4 GB")
            << riff(fmt + chunk("data", Samples, 0xFFFFFFF0)) << false;
        QTest::newRow("a chunk before the data runs past the end")
            << riff(fmt + chunk("LIST", "abcd", 1 << 20) + data) << false;
        QTest::newRow("no format chunk") << riff(data) << false;
        QTest::newRow("format after the data") << riff(data + fmt) << false;
        QTest::newRow("format chunk too short")
            << riff(chunk("fmt ", format().left(14)) + data) << false;
        // The pad byte equals the missing high byte of the bits per sample, so the 16 bytes look
        // complete; only the stated length of 15 gives it away.
        QTest::newRow("format chunk one byte short")
            << riff(chunk("fmt ", format().left(15)) + data) << false;
        QTest::newRow("no channels") << riff(chunk("fmt ", format(22050, 0)) + data) << false;
        QTest::newRow("rate 0") << riff(chunk("fmt ", format(0)) + data) << false;
        QTest::newRow("no data chunk") << riff(fmt) << false;
        QTest::newRow("empty data") << riff(fmt + chunk("data", QByteArray())) << false;
        // 30 bytes end inside the format chunk, whose body starts at byte 20.
        QTest::newRow("header cut short") << riff(fmt + data).left(30) << false;
        QTest::newRow("not RIFF") << "RIFX" + riff(fmt + data).mid(4) << false;
        QTest::newRow("not WAVE") << riff(fmt + data).replace("WAVE", "AVI ") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void images() {
        QFETCH(QByteArray, image);
        QTEST(WaveImage::fitsItsBytes(image), "fits");
    }

    // Every cut of a good image is judged without reading past its end.
    void everyCut() {
        // The data chunk comes last, so even the longest cut, 1043 of 1044 bytes, lacks a sample
        // byte and must be refused.
        const QByteArray image = riff(chunk("fmt ", format()) + chunk("data", Samples));
        for (qsizetype n = 0; n < image.size(); ++n) {
            const QByteArray cut(image.constData(), n);  // a copy of exactly n bytes
            QVERIFY2(!WaveImage::fitsItsBytes(cut), qPrintable(QString::number(n)));
        }
    }
};

QTEST_GUILESS_MAIN(TestWaveImage)
#include "test_waveimage.moc"
