// The seed content, the configuration and the storage of kinu_backend, without HTTP.
#include "config.h"
#include "content.h"
#include "scoring.h"
#include "sqlite_storage.h"
#include "workout_generator.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace kinu;
using namespace kinu::backend;

namespace {
// Reads one seed file from the Qt resources compiled into the test. A missing file ends the whole
// run through qFatal, because QVERIFY returns without a value and so cannot be used in a function
// that returns one. Content that does not parse as a JSON array comes back as an empty array.
QJsonArray seedArray(const QString &name)
{
    QFile f(QStringLiteral(":/seed/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no seed %s", qPrintable(name));
    return QJsonDocument::fromJson(f.readAll()).array();
}
} // namespace

// QtTest runs each private slot as a test of its own, and a slot ending in _data supplies the rows
// for the slot of the same name. The class has no members: each test loads its own Content or
// makes its own temporary directory, so none depends on what another left behind.
class TestBackendContent : public QObject {
    Q_OBJECT
private slots:
    // The decoded records are dropped, since the decoding itself is the check: a decoder that
    // rejects a record throws, and an exception that leaves the slot fails the test.
    void everySeedFileDecodesWithTheRecords()
    {
        for (const QJsonValue &v : seedArray("assessments.json"))
            Assessment::fromJson(v.toObject());
        for (const QJsonValue &v : seedArray("exercises.json"))
            ExerciseData::fromJson(v.toObject());
        for (const QJsonValue &v : seedArray("workout_templates.json"))
            WorkoutTemplate::fromJson(v.toObject());
        // Comparing the sizes shows that the list decoder returns one record for each array
        // element and skips none.
        QCOMPARE(listFromJson<Equipment>(seedArray("equipment.json")).size(), seedArray("equipment.json").size());
        listFromJson<BodySegment>(seedArray("body_segments.json"));
        // This file holds a single object instead of an array, so seedArray cannot read it.
        QFile f(":/seed/template_attributes.json");
        QVERIFY(f.open(QIODevice::ReadOnly));
        TemplateAttributes::fromJson(QJsonDocument::fromJson(f.readAll()).object());
        Content::load(QStringLiteral(":/seed")); // and the cross-references resolve
    }

    // Sets the least variety the seed must offer. The loops only gather what they find, and the
    // checks after them decide, so one fitting entry anywhere in the seed is enough for the flags.
    // Removing seed entries can fail this test even when every file still decodes.
    void seedCoversWhatTheModuleShows()
    {
        const Content c = Content::load(QStringLiteral(":/seed"));
        QVERIFY(c.assessments().size() >= 8);
        QSet<QString> types;
        int bilateral = 0;
        bool primaryWithShuffledSubs = false;
        bool valueImages = false;
        for (const AssessmentEntry &e : c.assessments()) {
            // Puts the primary assessment and its direct sub-assessments in one list, so that
            // types, bilateral counts and value images are counted alike wherever they occur.
            QList<Assessment> all{e.assessment};
            all += e.assessment.subAssessments;
            for (const Assessment &a : all) {
                types.insert(a.assessmentType);
                bilateral += a.isBilateral ? 1 : 0;
                for (const AvailableAssessmentValue &v : a.availableAssessmentValues)
                    valueImages = valueImages || (v.assessmentValueImage && !v.assessmentValueImage->isEmpty());
            }
            const auto &subs = e.assessment.subAssessments;
            // Looks for a primary whose sub-assessments are listed out of order in the seed:
            // orders 2, 1, 3 differ from the sorted 1, 2, 3 and set the flag, while 1, 2, 3 do
            // not. Without such an entry, code that forgot to sort by subAssessmentOrder would go
            // unnoticed. Sub-assessments in these larger groups must also name their primary's id.
            if (subs.size() >= 3) {
                QList<int> orders;
                for (const Assessment &s : subs) {
                    orders << s.subAssessmentOrder;
                    QCOMPARE(s.primaryAssessmentId, std::optional<int>(e.assessment.id));
                }
                QList<int> sorted = orders;
                std::sort(sorted.begin(), sorted.end());
                primaryWithShuffledSubs = primaryWithShuffledSubs || orders != sorted;
            }
        }
        for (const char *t : {"Drop-down", "Video-Slider", "Multiple Choice", "Discrete slider"})
            QVERIFY2(types.contains(QLatin1String(t)), t);
        QVERIFY(bilateral >= 2);
        QVERIFY(primaryWithShuffledSubs);
        QVERIFY(valueImages);
        QVERIFY(c.bodySegments().size() >= 5);

        QVERIFY(c.exercises().size() >= 20);
        // Unlike the gathered flags above, these hold for each exercise: one without cues, video,
        // image or either audio link fails the test.
        for (const ExerciseEntry &e : c.exercises()) {
            QVERIFY(!e.data.exerciseCues.isEmpty());
            QVERIFY(!e.data.exerciseVideoUrl.isEmpty() && !e.data.exerciseImageUrl.isEmpty());
            QVERIFY(!e.data.exerciseAudioCueUrl.isEmpty() && !e.data.exerciseAudioNameUrl.isEmpty());
        }
        QVERIFY(c.templates().size() >= 8);
        int recommended = 0;
        for (const TemplateEntry &t : c.templates()) {
            QVERIFY(!t.workoutTemplate.tags.isEmpty());
            recommended += t.workoutTemplate.tags.contains("recommended") ? 1 : 0;
        }
        QVERIFY(recommended >= 1);
        QVERIFY(c.equipment().size() >= 6);
        QVERIFY(!c.attributes().duration.isEmpty());
    }

    // The manifest is taken from the content as loaded, before resolveMedia rewrites the links in
    // place, which is why the content is not const here. The public URL has a path of its own, so
    // the checks also show that "/base/" is kept in front of "media/" and not replaced by it.
    void mediaUrlsAreBuiltFromThePublicUrl()
    {
        Content c = Content::load(QStringLiteral(":/seed"));
        const QList<MediaItem> manifest = c.mediaManifest();
        QVERIFY(!manifest.isEmpty());
        QVERIFY(std::any_of(manifest.cbegin(), manifest.cend(), [](const MediaItem &m) { return m.kind == "speech"; }));
        QVERIFY(std::none_of(manifest.cbegin(), manifest.cend(), [](const MediaItem &m) { return m.path.isEmpty(); }));
        c.resolveMedia(QUrl("https://kinu.example/base/"));
        // A template without a picture keeps its empty link (the module shows its empty picture for it).
        int withoutPicture = 0;
        for (const TemplateEntry &t : c.templates()) {
            const QString &link = t.workoutTemplate.linkToImage;
            withoutPicture += link.isEmpty() ? 1 : 0;
            QVERIFY2(link.isEmpty() || link.startsWith("https://kinu.example/base/media/templates/"), qPrintable(link));
        }
        // Makes sure the empty-link case really occurs in the seed; otherwise the loop above could
        // pass without ever meeting it.
        QVERIFY(withoutPicture >= 1);
        QVERIFY(c.exercises().first().data.exerciseVideoUrl.startsWith("https://kinu.example/base/media/exercises/"));
        // These lookups are dereferenced without a check, so the seed must keep an assessment 10
        // with a video, and the first value of its first assessment must carry an image.
        QVERIFY(c.assessment(10)->assessment.assessmentVideo.startsWith("https://kinu.example/base/media/"));
        QVERIFY(c.assessments().first().assessment.availableAssessmentValues.first().assessmentValueImage->startsWith("https://kinu.example/base/media/values/"));
    }

    // Copies the seed to a writable directory and breaks one file there, so the other files stay
    // valid and the error can only come from equipment.json.
    void brokenSeedIsRefusedWithItsFileNamed()
    {
        QTemporaryDir dir;
        for (const QString &name : QDir(":/seed").entryList()) {
            QVERIFY(QFile::copy(":/seed/" + name, dir.filePath(name)));
            // A copy keeps the resource's read-only mode, which only root may write through.
            QVERIFY(QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner));
        }
        QFile f(dir.filePath("equipment.json"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"([{"id":1}])");
        // Closing flushes the text to disk. Content::load opens the file by itself and could
        // otherwise find it still empty.
        f.close();
        try {
            Content::load(dir.path());
            QFAIL("loaded");
        } catch (const KinuException &e) {
            // The whole message is compared: the file, the index of the element in its array, the
            // record type and the missing field. The only element, {"id":1}, has index 0 and no
            // label.
            QCOMPARE(e.message(), QStringLiteral(R"(seed equipment.json[0]: Equipment: "label" is missing)"));
        }
    }

    void configuration_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("expected"); // keys joined by "," or the start of the error
        QTest::newRow("repeatable key") << QStringList{"--api-key", "a", "--api-key", "b"} << "" << "a,b";
        QTest::newRow("environment") << QStringList{} << "c, d e" << "c,d,e";
        QTest::newRow("no key") << QStringList{} << "" << "error: no API key";
        // The rows for bad options also pass a valid key, so that the error is about the option
        // under test and not about the missing key.
        QTest::newRow("bad port") << QStringList{"--port", "x", "--api-key", "a"} << "" << "error: --port";
        QTest::newRow("bad public url") << QStringList{"--public-url", "ftp://x", "--api-key", "a"} << "" << "error: --public-url";
        QTest::newRow("idle timeout of none") << QStringList{"--idle-timeout", "0", "--api-key", "a"} << "" << "error: --idle-timeout";
        QTest::newRow("idle timeout not a number") << QStringList{"--idle-timeout", "soon", "--api-key", "a"} << "" << "error: --idle-timeout";
    }
    void configuration()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, env);
        QFETCH(QString, expected);
        // The environment is built by hand, so a KINU_API_KEYS set on the machine running the
        // tests has no effect. An empty env column leaves the variable unset instead of setting it
        // to an empty string.
        QProcessEnvironment e;
        if (!env.isEmpty())
            e.insert("KINU_API_KEYS", env);
        const ParsedConfig parsed = parseConfig(QStringList{"kinu_backend"} + args, e);
        // Success and failure are folded into one string, so a single column can describe both.
        // Only its start is compared, which lets the error rows leave out the rest of the wording.
        const QString got = parsed.config ? parsed.config->apiKeys.join(',') : "error: " + parsed.message;
        QVERIFY2(got.startsWith(expected), qPrintable(got));
    }

    // The operator's options: secret files (their final line end left out, too short refused), the metrics
    // address, the log format.
    void operationalOptions_data()
    {
        // The rows are built before the test has its temporary directory, so paths are written
        // with {dir}, which operationalOptions replaces in both the arguments and the expected
        // text.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected"); // a summary of the configuration, or the start of the error
        QTest::newRow("defaults") << QStringList{} << "secrets= metrics=127.0.0.1:0 json=0";
        QTest::newRow("two secrets for rotation") << QStringList{"--user-token-secret", "{dir}/old", "--user-token-secret", "{dir}/new"}
                                                  << "secrets=40,41 metrics=127.0.0.1:0 json=0";
        QTest::newRow("secret too short") << QStringList{"--user-token-secret", "{dir}/short"} << "error: --user-token-secret {dir}/short: a secret must hold at least 32 bytes";
        QTest::newRow("secret file missing") << QStringList{"--user-token-secret", "{dir}/none"} << "error: --user-token-secret {dir}/none:";
        QTest::newRow("metrics address") << QStringList{"--metrics-listen", "10.0.0.7:9464"} << "secrets= metrics=10.0.0.7:9464 json=0";
        QTest::newRow("metrics on IPv6") << QStringList{"--metrics-listen", "[::1]:9464"} << "secrets= metrics=::1:9464 json=0";
        // With "off" the address is a null QHostAddress, which prints as an empty string, hence
        // nothing before ":0".
        QTest::newRow("metrics off") << QStringList{"--metrics-listen", "off"} << "secrets= metrics=:0 json=0";
        QTest::newRow("metrics without a port") << QStringList{"--metrics-listen", "127.0.0.1"} << "error: --metrics-listen";
        QTest::newRow("metrics on no address") << QStringList{"--metrics-listen", "somewhere:80"} << "error: --metrics-listen";
        QTest::newRow("json logs") << QStringList{"--log-format", "json"} << "secrets= metrics=127.0.0.1:0 json=1";
        QTest::newRow("unknown log format") << QStringList{"--log-format", "xml"} << "error: --log-format";
    }
    void operationalOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The QFile is destroyed at the end of each call, which closes it, so the bytes are on
        // disk before parseConfig reads them.
        const auto write = [&](const char *name, const QByteArray &bytes) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // The files hold 41, 43 and 31 bytes. Without their line ends the first two count 40 and
        // 41, the sizes the rotation row expects; differing lengths also show that the order of
        // the options is kept. The third is one byte below the minimum of 32.
        write("old", QByteArray(40, 'o') + "\n");
        write("new", QByteArray(41, 'n') + "\r\n");
        write("short", QByteArray(31, 's'));
        args.replaceInStrings(QStringLiteral("{dir}"), dir.path());
        expected.replace(QStringLiteral("{dir}"), dir.path());
        const ParsedConfig parsed = parseConfig(QStringList{"kinu_backend", "--api-key", "k"} + args, {});
        QString got = "error: " + parsed.message;
        if (parsed.config) {
            QStringList sizes;
            for (const QByteArray &secret : parsed.config->userTokenSecrets)
                sizes << QString::number(secret.size());
            got = QStringLiteral("secrets=%1 metrics=%2:%3 json=%4")
                      .arg(sizes.join(','), parsed.config->metricsAddress.toString())
                      .arg(parsed.config->metricsPort)
                      .arg(int(parsed.config->jsonLogs));
        }
        QVERIFY2(got.startsWith(expected), qPrintable(got));
    }

    // The key file exercises each rule of the format: a comment line, an empty line, spaces around
    // a key and a comment behind one. Just k1 and k2 may remain. The options not given then show
    // their defaults.
    void keyFileAndDefaults()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("keys"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("# keys\nk1\n\n k2  # second\n");
        f.close();
        const ParsedConfig parsed = parseConfig({"kinu_backend", "--api-key-file", f.fileName(), "--port", "0"}, {});
        QVERIFY(parsed.config);
        QCOMPARE(parsed.config->apiKeys, (QStringList{"k1", "k2"}));
        QCOMPARE(parsed.config->port, quint16(0));
        QCOMPARE(parsed.config->mediaDir, QStringLiteral("build/media"));
        QCOMPARE(parsed.config->seedDir, QStringLiteral(":/seed"));
        QCOMPARE(parsed.config->idleTimeout, std::chrono::milliseconds(30'000));
        const ParsedConfig help = parseConfig({"kinu_backend", "--help"}, {});
        // Help yields no configuration, just as an error does; the exit code 0 is what tells them
        // apart.
        QVERIFY(!help.config && help.exitCode == 0);
        for (const char *option : {"--port", "--db", "--api-key", "--api-key-file", "--media", "--public-url", "--seed", "--max-body", "--idle-timeout",
                                   "--user-token-secret", "--metrics-listen", "--log-format", "--log-user-key", "admin export-user", "admin erase-user"})
            QVERIFY2(help.message.contains(QLatin1String(option)), option);
    }

    // The inner scope destroys the first storage before the file is opened again, so the values
    // checked afterwards come from disk and not from the memory of the object that wrote them.
    void storagePersistsInOneTransaction()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("db.sqlite");
        {
            SqliteStorage storage(path);
            const auto stored = storage.storeSubmissions({Submission{"u1", {NewValue{1, 1, "single", "2"}, NewValue{1, 2, "left", "0.5"}}}});
            QCOMPARE(stored.size(), 2);
            // Both values arrived in one submission, so their rows must share its id.
            QCOMPARE(stored[0].submissionId, stored[1].submissionId);
            QVERIFY(storage.storeWorkout("u1", 3, "{}") > 0);
            QCOMPARE(storage.pragma("journal_mode"), QStringLiteral("wal"));
            QCOMPARE(storage.pragma("synchronous"), QStringLiteral("2")); // FULL: acknowledged rows survive a power loss
        }
        SqliteStorage reopened(path);
        const auto values = reopened.latestValues("u1");
        QCOMPARE(values.size(), 2);
        QCOMPARE(values[1].value, std::optional<QString>("0.5"));
        QCOMPARE(reopened.latestValues("nobody").size(), 0);
        // A value that violates the schema makes the whole submission fail and leaves nothing behind.
        QVERIFY_THROWS_EXCEPTION(KinuException, reopened.storeSubmissions({Submission{"u2", {NewValue{1, 1, "single", "1"}, NewValue{1, 1, QString(), "1"}}}}));
        QCOMPARE(reopened.latestValues("u2").size(), 0);
    }

    // Covers two ways of rating a value. For assessment 1 the last available value rates 1.0 and
    // the first 0.0, and a text outside the list has no rating. For assessment 2 the number itself
    // is the rating: "0.4" gives 0.4, while "1.5" gives none.
    void scoringFollowsTheLatestValues()
    {
        const Content c = Content::load(QStringLiteral(":/seed"));
        const Assessment squat = c.assessment(1)->assessment;
        QCOMPARE(valueQuality(squat, squat.availableAssessmentValues.last().value), std::optional<double>(1.0));
        QCOMPARE(valueQuality(squat, squat.availableAssessmentValues.first().value), std::optional<double>(0.0));
        QCOMPARE(valueQuality(squat, "nope"), std::nullopt);
        QCOMPARE(valueQuality(c.assessment(2)->assessment, "0.4"), std::optional<double>(0.4));
        QCOMPARE(valueQuality(c.assessment(2)->assessment, "1.5"), std::nullopt);

        const QString best = squat.availableAssessmentValues.last().value;
        const QString worst = squat.availableAssessmentValues.first().value;
        QList<StoredValue> values{StoredValue{1, "u", 1, 1, 1, 1, "single", worst, {}, {}}};
        QCOMPARE(healthReport(c, values).score, 0);
        // The worst value stays in the list and the best is added behind it for the same user and
        // assessment. A score of 100 shows that the newer one replaces the older; an average of
        // the two would give 50.
        values.append(StoredValue{2, "u", 1, 1, 1, 2, "single", best, {}, {}});
        const HealthReport report = healthReport(c, values);
        QCOMPARE(report.score, 100);
        for (const UserBodyFlag &f : report.flags)
            QCOMPARE(f.status, QStringLiteral("GREEN"));
        // With every flag green there is nothing left to work on, so no prescription may come out.
        QVERIFY(prescriptions(c, report, true).isEmpty());
    }

    void templateWorkoutFillsItsDuration()
    {
        const Content c = Content::load(QStringLiteral(":/seed"));
        for (const TemplateEntry &t : c.templates()) {
            const WorkoutTemplateBody body = workoutFromTemplate(c, t);
            QCOMPARE(body.workoutBlocks.size(), t.blocks.size());
            QCOMPARE(body.workoutDuration, t.workoutTemplate.duration);
            // The template's duration is in minutes and the playing time in seconds. The workout
            // may miss it by a tenth either way: 20 minutes ask for 1200 s, so 1080 to 1320 s
            // pass.
            const int asked = t.workoutTemplate.duration * 60;
            QVERIFY2(std::abs(playingSeconds(body) - asked) <= asked / 10, qPrintable(QString("%1: %2 s for %3 s").arg(t.workoutTemplate.name).arg(playingSeconds(body)).arg(asked)));
        }
    }
};

// Supplies a main() with a QCoreApplication, so the tests run without a display. The .moc file has
// to be included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestBackendContent)
#include "tst_backend_content.moc"
