// The prescriptions end to end: a poor Deep Squat submitted through the assessment screens reaches the reference
// backend (running in this process), which flags the segments it rates and prescribes exercises for them; the
// directory's Prescriptions card then lists them, a tap on one plays it, next shows the preview of the one after,
// and back on the preview returns to the first. Taps go through the offscreen window.

#include "assessment_confirm_view_model.h"
#include "audio_player_controller.h"
#include "body_segment_exercise.h"
#include "in_process_backend.h"
#include "media_address.h"
#include "media_cache_provider.h"
#include "module_driver.h"
#include "prescription_audio_player_controller.h"
#include "prescription_categories_view_model.h"
#include "prescription_overview_state.h"
#include "prescription_overview_view_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {
const QString kApiKey = QStringLiteral("e2e-key");
const QString kUser = QStringLiteral("e2e-prescriptions");
constexpr int kDeepSquat = 1; // rates hips, knees and ankles
} // namespace

class TestPrescriptionsEndToEnd : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;
    ModuleDriver m_driver;

    void startOn(const QString &startingPage, std::optional<int> assessmentId = std::nullopt)
    {
        m_driver.start(m_backend.keys(kApiKey, kUser, startingPage, assessmentId), ModuleDriver::fakeVideoOptions());
    }

    QString text(const QString &name)
    {
        QQuickItem *item = m_driver.item(name);
        return item ? item->property("text").toString() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_backend.start(kApiKey));
        QVERIFY(m_backend.serveSeedMedia());
    }
    void cleanup() { m_driver.stop(); }

    void prescribedExercisesPlay()
    {
        // Deep Squat's second value: poor.
        startOn(QStringLiteral("assessment"), kDeepSquat);
        AssessmentConfirmViewModel *confirm = nullptr;
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.location(), QStringLiteral("/assessment/%1").arg(kDeepSquat), 10000);
        QVERIFY(m_driver.tap("inputScoreButton"));
        QTRY_VERIFY_WITH_TIMEOUT(m_driver.location() == QStringLiteral("/assessment-confirm-screen")
                                     && (confirm = m_driver.viewModel<AssessmentConfirmViewModel>("assessmentConfirmViewModel"))
                                     && confirm->status() == ScreenViewModel::Data,
                                 10000);
        QVERIFY(m_driver.tap("panelHeader1"));
        QTRY_VERIFY_WITH_TIMEOUT(confirm->confirmEnabled(), 10000);
        QVERIFY(m_driver.tap("confirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(confirm->dialogs()->shown(), ConfirmDialogsViewModel::CompletionDialog, 10000);

        // What the backend prescribes for them: the first segment is RED, with exercises that have spoken clips.
        const QJsonArray segments = m_backend.get("/api/v1/body_segments/body_segment_exercises",
                                                  QUrlQuery{{"user_id", kUser}, {"exclude_all_equipment", "true"}}, kApiKey)
                                        .value("result")
                                        .toArray();
        QVERIFY(!segments.isEmpty());
        QCOMPARE(segments.first()["status"].toString(), QStringLiteral("RED"));
        const QJsonArray exercises = segments.first()["prescribed_execises"].toArray();
        QVERIFY(exercises.size() >= 2);
        QVERIFY(!exercises.first()["exercise_audio_name"].toString().isEmpty());
        QVERIFY(!exercises.first()["exercise_audio_cue"].toString().isEmpty());
        const QString first = exercises.at(0)["name"].toString();
        const QString second = exercises.at(1)["name"].toString();

        // The directory's card opens the list; a tap on the first exercise plays it.
        startOn(QStringLiteral("directory"));
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.location(), QStringLiteral("/"), 10000);
        QVERIFY(m_driver.scrollTo("prescriptionsCard"));
        QVERIFY(m_driver.tap("prescriptionsCard"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/prescriptions"));
        PrescriptionCategoriesViewModel *list = m_driver.viewModelWithData<PrescriptionCategoriesViewModel>("prescriptionCategoriesViewModel");
        QVERIFY(list);
        QTRY_VERIFY(m_driver.item("segment0Exercise0"));
        QVERIFY(m_driver.tap("segment0Exercise0"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/prescription"));
        PrescriptionOverviewViewModel *player = m_driver.viewModelWithData<PrescriptionOverviewViewModel>("prescriptionOverviewViewModel");
        QVERIFY(player);
        QTRY_COMPARE(text("exerciseName"), first);
        QTRY_VERIFY(m_driver.item("timerText"));
        const QString startedAt = text("timerText");
        QTRY_VERIFY_WITH_TIMEOUT(text("timerText") != startedAt, 5000);
        QVERIFY(player->controls()->running());

        // Next: the preview of the second; back on it: the first again, at once.
        QVERIFY(m_driver.tap("nextButton"));
        QTRY_COMPARE(player->step(), PrescriptionOverviewViewModel::Preview);
        QTRY_COMPARE(text("previewName"), second);
        QVERIFY(m_driver.tap("stepBackButton"));
        QTRY_COMPARE(player->step(), PrescriptionOverviewViewModel::Exercise);
        QTRY_COMPARE(text("exerciseName"), first);

        // Everything the player meets from the picked exercise on was fetched while it played: with the backend
        // gone (a train in a tunnel), every name and tips clip, video and picture still comes from the cache.
        const QStringList urls = mediaUrlsFrom(prescriptionSequence(listFromJson<BodySegmentExercise>(segments)), 0);
        QVERIFY(std::any_of(urls.cbegin(), urls.cend(), [](const QString &u) { return u.endsWith(".mp3"); }));
        const auto cache = m_driver.module().container().read(mediaCacheProvider);
        const auto allCached = [&] {
            return std::all_of(urls.cbegin(), urls.cend(), [&](const QString &u) { return cache->lookup(*mediaAddress(u)).has_value(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(allCached(), 20000);
        m_backend.server.reset();
        for (const QString &url : urls) {
            QFile file(QCoro::waitFor(cache->download(*mediaAddress(url))));
            QVERIFY2(file.open(QIODevice::ReadOnly) && file.size() > 0, qPrintable(url));
        }
        QVERIFY(m_backend.start(kApiKey)); // for any test after this one (the media folder stays)
    }

    // The module holds the prescriptions' cue switches apart from the workout session's.
    void switchesOfTheTwoPlayersAreApart()
    {
        Container container;
        container.notifier(prescriptionAudioSettingsControllerProvider).setAudioName();
        QVERIFY(!container.read(prescriptionAudioSettingsControllerProvider).audioName);
        QVERIFY(container.read(audioSettingsControllerProvider).audioName);
        container.notifier(audioSettingsControllerProvider).setFormTips();
        QVERIFY(container.read(prescriptionAudioSettingsControllerProvider).formTips);
    }
};

QTEST_MAIN(TestPrescriptionsEndToEnd)
#include "tst_prescriptions_end_to_end.moc"
