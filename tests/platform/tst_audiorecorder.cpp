/*
 * Records real sound and checks both the level readings and the finished file. A generated WAV
 * tone is played by paplay into the sink "vsink", the recorder captures it to an m4a file while
 * emitting levels, and ffprobe's JSON describes the result. The machine therefore needs both
 * programs, and a sink of that name which the recorder's microphone hears. Smaller tests cover the
 * peak calculation on fixed samples, cancelling, and a path that cannot be written.
 */
#include "platform/InputLevelMeter.h"
#include "platform/MediaCaptureFailure.h"
#include "platform/QtAudioRecorder.h"
#include "support/AwaitTask.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
constexpr int toneRate = 44100;

// A 16-bit stereo WAV file of a 440 Hz tone at half of full scale (about −6 dBFS).
void writeTone(const QString& path, double seconds) {
    // A frame is one sample for each of the two channels, so 4 bytes: 3 seconds make 132300 frames
    // and 529200 data bytes.
    const int frames = int(seconds * toneRate);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    // WAV numbers are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = frames * 4;
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // In order: chunk size, PCM format, channels, sample rate, bytes per second, bytes per frame,
    // bits per sample.
    out << quint32(16) << quint16(1) << quint16(2) << quint32(toneRate) << quint32(toneRate * 4)
        << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (int i = 0; i < frames; ++i) {
        const auto sample = qint16(16384 * std::sin(2 * M_PI * 440 * i / toneRate));
        out << sample << sample;
    }
}

// What ffprobe reads in the file, or why it read nothing.
struct Probe {
    QJsonObject info;
    QString failure;
};

// Runs ffprobe and parses its JSON output. A timeout or a non-zero exit leaves info empty and puts
// the reason in failure, so callers check failure first.
Probe probe(const QString& path) {
    QProcess ffprobe;
    ffprobe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_streams"_s, u"-show_format"_s,
                                 u"-of"_s, u"json"_s, path});
    if (!ffprobe.waitForFinished(30000))
        return {{}, u"ffprobe did not finish: "_s + ffprobe.errorString()};
    if (ffprobe.exitCode() != 0)
        return {{},
                u"ffprobe failed on %1 bytes: %2"_s.arg(QFileInfo(path).size())
                    .arg(QString::fromLocal8Bit(ffprobe.readAllStandardError()))};
    return {QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object(), {}};
}

// Packs the samples in the machine's own byte order, without a header, as raw Int16 audio.
QByteArray int16Samples(std::initializer_list<qint16> samples) {
    QByteArray bytes;
    for (const qint16 sample : samples)
        bytes.append(reinterpret_cast<const char*>(&sample), sizeof sample);
    return bytes;
}
} // namespace

class AudioRecorderTest : public QObject {
    Q_OBJECT

private slots:
    void peakLevel_data() {
        QTest::addColumn<QByteArray>("samples");
        QTest::addColumn<double>("dbfs");
        // The logarithm of a zero peak has no finite value, so silence is minus infinity.
        const double silence = -std::numeric_limits<double>::infinity();
        QTest::newRow("no samples") << QByteArray() << silence;
        QTest::newRow("silence") << int16Samples({0, 0, 0, 0}) << silence;
        // The negative end of the range counts as full scale, though its magnitude, 32768, does
        // not fit in a qint16.
        QTest::newRow("full scale, negative") << int16Samples({0, -32768, 5, 0}) << 0.0;
        // 16384 / 32768 is 0.5, and 20 · log10(0.5) is about -6.02. The peak counts, not the
        // smaller samples around it.
        QTest::newRow("half scale") << int16Samples({100, 16384, -200, 0}) << -6.02;
        // A trailing half sample is no sample.
        QTest::newRow("torn sample") << int16Samples({0, 0}).append('\x7f') << silence;
    }

    void peakLevel() {
        QFETCH(QByteArray, samples);
        QFETCH(double, dbfs);
        QAudioFormat format;
        format.setSampleFormat(QAudioFormat::Int16);
        format.setChannelCount(2);
        format.setSampleRate(toneRate);
        const double level = zelk::peakLevelDbfs(format, samples);
        // Infinity minus infinity is NaN, which would fail the tolerance check, so silence is
        // compared directly.
        if (std::isinf(dbfs))
            QCOMPARE(level, dbfs);
        else
            QVERIFY2(std::abs(level - dbfs) < 0.05, qPrintable(QString::number(level)));
    }

    // The test microphone hears silence, then a tone played into it: the file is the
    // voice-message format, and the levels rise from silence when the tone starts.
    void recordsToneWithLevels() {
        QTemporaryDir dir;
        const QString tone = dir.filePath(u"tone.wav"_s);
        writeTone(tone, 3.0);
        const QString path = dir.filePath(u"voice-note.m4a"_s);

        zelk::QtAudioRecorder recorder;
        QVERIFY(zelk::test::awaitValue(recorder.hasPermission()));
        QList<double> silentLevels;
        QList<double> toneLevels;
        // The lambda holds this pointer by reference, so pointing it at the other list later
        // redirects the readings without reconnecting.
        QList<double>* heard = &silentLevels;
        connect(&recorder, &zelk::AudioRecorder::levelRead, this,
                [&](double dbfs) { heard->append(dbfs); });

        zelk::test::awaitValue(recorder.start(path));
        QTest::qWait(700);
        heard = &toneLevels;
        QProcess player;
        player.start(u"paplay"_s, {u"-d"_s, u"vsink"_s, tone});
        QVERIFY(player.waitForStarted());
        // Waiting this way keeps the event loop running, so level signals can still be delivered
        // while the tone plays.
        QTRY_VERIFY_WITH_TIMEOUT(player.state() == QProcess::NotRunning, 10000);
        QCOMPARE(player.exitCode(), 0);
        const QString recorded = zelk::test::awaitValue(recorder.stop());
        QCOMPARE(recorded, path);

        // About 70 ms apart: some 10 readings of silence and some 40 of the tone.
        QVERIFY2(silentLevels.size() >= 5, qPrintable(QString::number(silentLevels.size())));
        QVERIFY2(toneLevels.size() >= 30, qPrintable(QString::number(toneLevels.size())));
        // Readings of minus infinity pass here too. The tone peaks near -6 dBFS, so the bound of
        // -10 below leaves some room for loss on the way.
        QVERIFY(*std::max_element(silentLevels.begin(), silentLevels.end()) < -60);
        const double loudest = *std::max_element(toneLevels.begin(), toneLevels.end());
        QVERIFY2(loudest > -10 && loudest <= 0, qPrintable(QString::number(loudest)));

        const Probe probed = probe(recorded);
        QVERIFY2(probed.failure.isEmpty(), qPrintable(probed.failure));
        const QJsonObject& info = probed.info;
        const QJsonArray streams = info[u"streams"].toArray();
        QVERIFY2(
            streams.size() == 1,
            qPrintable(
                u"%1 streams in %2 bytes"_s.arg(streams.size()).arg(QFileInfo(recorded).size())));
        const QJsonObject audio = streams.first().toObject();
        QCOMPARE(audio[u"codec_name"].toString(), u"aac"_s);
        QCOMPARE(audio[u"profile"].toString(), u"LC"_s);
        // ffprobe writes the sample rate, duration and bit rate as JSON strings but the channel
        // count as a number, hence the different conversions.
        QCOMPARE(audio[u"sample_rate"].toString(), u"44100"_s);
        QCOMPARE(audio[u"channels"].toInt(), 2);
        const QJsonObject format = info[u"format"].toObject();
        // The format name is a comma-separated list of the container's related formats, so it is
        // searched, not compared.
        QVERIFY(format[u"format_name"].toString().contains(u"m4a"));
        // The pipeline loses up to a second at its start.
        const double seconds = format[u"duration"].toString().toDouble();
        // About 0.7 s of silence and 3 s of tone were captured, so the range allows for a lost
        // start and a slow player.
        QVERIFY2(seconds >= 1.5 && seconds < 6, qPrintable(QString::number(seconds)));
        const int bitRate = audio[u"bit_rate"].toString().toInt();
        QVERIFY2(bitRate > 96000 && bitRate < 160000, qPrintable(QString::number(bitRate)));
    }

    void cancelDeletesTheFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"voice-note.m4a"_s);
        zelk::QtAudioRecorder recorder;
        zelk::test::awaitValue(recorder.start(path));
        QTest::qWait(300);
        zelk::test::awaitValue(recorder.cancel());
        QVERIFY(!QFile::exists(path));
    }

    void unwritableFolderFailsTheStart() {
        zelk::QtAudioRecorder recorder;
        QSignalSpy levels(&recorder, &zelk::AudioRecorder::levelRead);
        // Folders cannot be created under /proc, even by root, so this start fails on any account.
        // await keeps the failure for inspection.
        const auto started = zelk::test::await(recorder.start(u"/proc/zelk/voice-note.m4a"_s));
        QVERIFY(started.failure<zelk::MediaCaptureFailure>().has_value());
        // Gives a late reading time to arrive before the count is checked.
        QTest::qWait(200);
        QCOMPARE(levels.count(), 0);
    }
};

QTEST_GUILESS_MAIN(AudioRecorderTest)
#include "tst_audiorecorder.moc"
