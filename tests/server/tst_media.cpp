// Upload, the size limit, ranged downloads and compatible audio over real HTTP.
#include "ServerTestClient.h"

#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk::test;

namespace {

// Builds a form body with a single part named "file". The CRLFs are part of the format: an empty
// line ends the part's headers, and the CRLF before the closing delimiter does not belong to the
// data. Nothing is escaped, so the name must not hold a double quote and the data must not hold a
// CRLF followed by --BOUNDARY.
QByteArray multipartBody(const QByteArray& fileName, const QByteArray& type,
                         const QByteArray& data) {
    return "--BOUNDARY\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + fileName +
           "\"\r\nContent-Type: " + type + "\r\n\r\n" + data + "\r\n--BOUNDARY--\r\n";
}

// The boundary given here has to match the delimiter written by multipartBody, or the body cannot
// be split into parts. uploadRefusals_data reuses the value for its content type column.
const QList<QPair<QByteArray, QByteArray>> kMultipart = {
    {"Content-Type", "multipart/form-data; boundary=BOUNDARY"}};

} // namespace

// Qt Test runs the private slots in the order they are declared, and the first half relies on
// that: uploadAnswersTheFileRecord stores a file and keeps its address in m_url, which download
// and mediaLookupIgnoresTheName then read. These tests share one server with a small upload limit.
// The compatible audio tests start servers of their own, because they need other options, a
// restart or an upload free of that limit.
class MediaTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. The limit of 1000 bytes leaves room for the 256 bytes of
    // m_bytes, while the refusal rows can pass it with a small body.
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelk.server.info=false"));
        zelk::server::DevServerOptions options;
        options.maxUploadBytes = 1000;
        m_server = std::make_unique<TestServer>(options);
        m_http = std::make_unique<ServerTestClient>(m_server->baseUrl());
        m_alice = m_server->signUp(QStringLiteral("alice"));
        // The byte at index i has the value i, so the content of a slice shows where it was cut:
        // bytes 10-19 must hold the values 10 to 19. The run also holds NUL, CR and LF, which
        // would reveal handling of the data as text.
        for (int i = 0; i < 256; ++i)
            m_bytes.append(char(i));
    }

    void uploadAnswersTheFileRecord() {
        // The type is sent in mixed case with a parameter and must come back in lower case without
        // it. The name holds Cyrillic letters and a space and must come back unchanged.
        const HttpResult result = upload("отчёт 1.bin", "Application/Octet-Stream; q=1", m_bytes);
        QCOMPARE(result.status, 201);
        const QJsonObject file = result.json().value("file").toObject();
        QCOMPARE(file.value("fileName").toString(), QStringLiteral("отчёт 1.bin"));
        QCOMPARE(file.value("mimeType").toString(), QStringLiteral("application/octet-stream"));
        QCOMPARE(file.value("sizeBytes"), QJsonValue(256));
        const QString url = file.value("url").toString();
        const QString fileId = file.value("fileId").toString();
        // The file id appears twice, as a path segment of its own and as the prefix of the last
        // segment. The name is percent-encoded as UTF-8, so "о" becomes %D0%BE and the space %20.
        QCOMPARE(url,
                 "/media/" + fileId + '/' + fileId + "-%D0%BE%D1%82%D1%87%D1%91%D1%82%201.bin");
        // Reached only when the checks above pass, since a failed QCOMPARE returns from the slot.
        // After a failure m_url stays empty and download stops at its first check.
        m_url = url;
    }

    void uploadRefusals_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        const QByteArray multipart = kMultipart[0].second;
        // One byte more than the 1000 allowed by initTestCase.
        QTest::newRow("over the limit")
            << multipartBody("big.bin", "application/octet-stream", QByteArray(1001, 'x'))
            << multipart << 413 << "file_too_large";
        // A body 200 times the limit must still get a complete 413 answer with its JSON error, not
        // just a dropped connection.
        QTest::newRow("far over the limit")
            << multipartBody("big.bin", "application/octet-stream", QByteArray(200000, 'x'))
            << multipart << 413 << "file_too_large";
        // Well-formed multipart, but its one part is called "other", so there is no file to store.
        QTest::newRow("no file part") << QByteArray("--BOUNDARY\r\nContent-Disposition: form-data; "
                                                    "name=\"other\"\r\n\r\nx\r\n--BOUNDARY--")
                                      << multipart << 400 << "bad_request";
        // The opening delimiter is followed by neither a finished header block nor a closing
        // delimiter.
        QTest::newRow("broken body")
            << QByteArray("--BOUNDARY\r\nnonsense") << multipart << 400 << "bad_request";
        QTest::newRow("not multipart")
            << QByteArray("{}") << QByteArray("application/json") << 400 << "bad_request";
    }

    void uploadRefusals() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Alice's token is valid, so a refusal comes from the body or its content type and not
        // from a failed sign-in.
        const HttpResult result = m_http->send("POST", "/v1/files/upload", body, m_alice.token,
                                               {{"Content-Type", contentType}});
        QCOMPARE(result.status, status);
        QCOMPARE(result.json().value("error").toString(), error);
    }

    void uploadNeedsAToken() {
        // The form is valid and small; the empty token is what must lead to 401.
        const HttpResult result = m_http->send(
            "POST", "/v1/files/upload", multipartBody("a.txt", "text/plain", "a"), {}, kMultipart);
        QCOMPARE(result.status, 401);
    }

    // The columns first and length name the slice of m_bytes the body must equal. Both ends of a
    // byte range count, so 10-19 is 10 bytes and 250- runs to offset 255, which is 6 bytes. A
    // suffix counts from the end: -4 starts at 256 - 4 = 252.
    void download_data() {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::newRow("whole") << QByteArray() << 200 << 0 << 256 << QByteArray();
        QTest::newRow("closed") << QByteArray("bytes=10-19") << 206 << 10 << 10
                                << QByteArray("bytes 10-19/256");
        QTest::newRow("open") << QByteArray("bytes=250-") << 206 << 250 << 6
                              << QByteArray("bytes 250-255/256");
        QTest::newRow("suffix") << QByteArray("bytes=-4") << 206 << 252 << 4
                                << QByteArray("bytes 252-255/256");
        // The last valid offset is 255, so a range starting at 256 holds nothing. The answer has
        // an empty body, and its Content-Range gives just the total size.
        QTest::newRow("past the end")
            << QByteArray("bytes=256-") << 416 << 0 << 0 << QByteArray("bytes */256");
    }

    void download() {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(int, first);
        QFETCH(int, length);
        QFETCH(QByteArray, contentRange);
        QVERIFY(!m_url.isEmpty());
        QList<QPair<QByteArray, QByteArray>> headers;
        // The "whole" row sends no Range header at all, rather than an empty one.
        if (!range.isEmpty())
            headers.append({"Range", range});
        const HttpResult result = m_http->send("GET", m_url, {}, {}, headers);
        QCOMPARE(result.status, status);
        QCOMPARE(result.body, m_bytes.mid(first, length));
        QCOMPARE(result.header("Content-Range"), contentRange);
        if (status != 416)
            QCOMPARE(result.header("Content-Type"), QByteArray("application/octet-stream"));
    }

    void mediaLookupIgnoresTheName() {
        // The address starts with a slash, so field 0 is empty, field 1 is "media" and field 2 is
        // the file id.
        const QString fileId = m_url.section('/', 2, 2);
        QCOMPARE(m_http->get("/media/" + fileId + "/other-name.txt").body, m_bytes);
        QCOMPARE(m_http->get("/media/" + QString(32, '0') + "/x.bin").status, 404);
        // The encoded slashes keep the id a single path segment. Decoded it reads
        // ../../zelk.sqlite, and it must be answered like an unknown id, not followed as a path to
        // the database.
        QCOMPARE(m_http->get("/media/..%2F..%2Fzelk.sqlite/x").status, 404);
    }

    void compatibleAudio() {
        const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
        if (ffmpeg.isEmpty())
            QSKIP("ffmpeg is not installed");
        QTemporaryDir dir;
        const QString source = dir.filePath("voice.webm");
        // Generates 0.3 seconds of a 440 Hz tone as Opus in WebM, so no sample recording has to be
        // kept with the tests. An exit code other than 0 fails the test here, before anything is
        // uploaded.
        QCOMPARE(QProcess::execute(ffmpeg,
                                   {"-v", "error", "-f", "lavfi", "-i",
                                    "sine=frequency=440:duration=0.3", "-c:a", "libopus", source}),
                 0);
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray webm = file.readAll();

        zelk::server::DevServerOptions options;
        TestServer server(options);
        ServerTestClient http(server.baseUrl());
        const TestUser user = server.signUp("voices");
        const HttpResult uploaded =
            http.send("POST", "/v1/files/upload",
                      multipartBody("voice-42.webm", "audio/webm", webm), user.token, kMultipart);
        QCOMPARE(uploaded.status, 201);
        // The name has a dash and digits of its own, so the last segment reads
        // "{fileId}-voice-42.webm" and must still lead to the right file.
        const QString compatible = "/media/compatible-audio/" + lastSegmentOfUrl(uploaded);

        const HttpResult converted = http.get(compatible);
        QCOMPARE(converted.status, 200);
        QCOMPARE(converted.header("Content-Type"), QByteArray("audio/mp4"));
        // An MP4 file opens with a box whose first four bytes are its size and whose next four are
        // its type, "ftyp".
        QCOMPARE(converted.body.mid(4, 4), QByteArray("ftyp"));
        // A repeated request must give identical bytes; otherwise ranges fetched one by one would
        // not fit together.
        QCOMPARE(http.get(compatible).body, converted.body);
        const HttpResult ranged = http.send("GET", compatible, {}, {}, {{"Range", "bytes=0-7"}});
        QCOMPARE(ranged.status, 206);
        QCOMPARE(ranged.body, converted.body.left(8));
        QCOMPARE(http.get("/media/compatible-audio/unknown.webm").status, 404);
    }

    // Media addresses end in "{fileId}-{name}"; a bare name finds only files stored before
    // that, which a data folder marks once when the service first starts on it. Without
    // ffmpeg a file that is found answers 503, one that is not 404.
    void compatibleAudioByBareNameOnlyForEarlierFiles() {
        zelk::server::DevServerOptions options;
        // With no program at this path no conversion can succeed, so the status alone tells a
        // found file (503) from an unknown one (404).
        options.ffmpegPath = QStringLiteral("/nonexistent/ffmpeg");
        TestServer server(options);
        ServerTestClient http(server.baseUrl());
        const TestUser user = server.signUp("earlier");
        const HttpResult earlier = http.send("POST", "/v1/files/upload",
                                             multipartBody("earlier voice.ogg", "audio/ogg", "abc"),
                                             user.token, kMultipart);
        const QString segment = lastSegmentOfUrl(earlier);
        // The prefix stops at "earlier" because the space after it is percent-encoded in the
        // address.
        QVERIFY(segment.startsWith(fileOf(earlier).value("fileId").toString() + "-earlier"));
        QCOMPARE(fileOf(earlier).value("fileName").toString(), QStringLiteral("earlier voice.ogg"));
        QCOMPARE(http.get("/media/compatible-audio/" + segment).status, 503);
        QCOMPARE(http.get("/media/compatible-audio/earlier%20voice.ogg").status, 404);

        // The column must be gone before the restart, since files already stored are marked when
        // the service starts on a folder without it.
        forgetBareNameMarks(server.dataDir());
        server.restart();
        // The address is read again because the restarted server may listen elsewhere.
        http.setBaseUrl(server.baseUrl());
        QCOMPARE(http.get("/media/compatible-audio/earlier%20voice.ogg").status, 503);
        QCOMPARE(http.get("/media/compatible-audio/" + segment).status, 503);
        const HttpResult later =
            http.send("POST", "/v1/files/upload", multipartBody("later.ogg", "audio/ogg", "abc"),
                      server.signIn("earlier").token, kMultipart);
        // This file came after the marking, so its bare name finds nothing while its full segment
        // works.
        QCOMPARE(http.get("/media/compatible-audio/later.ogg").status, 404);
        QCOMPARE(http.get("/media/compatible-audio/" + lastSegmentOfUrl(later)).status, 503);
    }

    void compatibleAudioWithoutFfmpeg() {
        zelk::server::DevServerOptions options;
        options.ffmpegPath = QStringLiteral("/nonexistent/ffmpeg");
        TestServer server(options);
        ServerTestClient http(server.baseUrl());
        const TestUser user = server.signUp("quiet");
        // Three arbitrary bytes are enough, as the answer depends on the missing program and not
        // on the audio.
        const HttpResult uploaded =
            http.send("POST", "/v1/files/upload", multipartBody("v.webm", "audio/webm", "abc"),
                      user.token, kMultipart);
        const HttpResult result = http.get("/media/compatible-audio/" + lastSegmentOfUrl(uploaded));
        QCOMPARE(result.status, 503);
        QCOMPARE(result.json().value("error").toString(), QStringLiteral("ffmpeg_unavailable"));
    }

private:
    // Gives an empty object when the upload was refused; lastSegmentOfUrl then gives an empty
    // string.
    static QJsonObject fileOf(const HttpResult& upload) {
        return upload.json().value("file").toObject();
    }

    // The segment stays percent-encoded, so it can be appended to a request path as it is.
    static QString lastSegmentOfUrl(const HttpResult& upload) {
        return fileOf(upload).value("url").toString().section('/', -1);
    }

    // Makes the data folder look as it did before media addresses carried the file id.
    static void forgetBareNameMarks(const QString& dataDir) {
        // A named connection leaves Qt's default one alone.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "earlier");
        db.setDatabaseName(dataDir + "/zelk.sqlite");
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("ALTER TABLE files DROP COLUMN found_by_bare_name"));
        db.close();
        // The last handle has to be released before removeDatabase, or Qt warns that the
        // connection is still in use.
        db = {};
        QSqlDatabase::removeDatabase("earlier");
    }

    HttpResult upload(const QByteArray& fileName, const QByteArray& type, const QByteArray& data) {
        return m_http->send("POST", "/v1/files/upload", multipartBody(fileName, type, data),
                            m_alice.token, kMultipart);
    }

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ServerTestClient> m_http;
    TestUser m_alice;
    QByteArray m_bytes;
    // Path of the file stored by uploadAnswersTheFileRecord, empty until that test has passed.
    QString m_url;
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(MediaTest)
#include "tst_media.moc"
