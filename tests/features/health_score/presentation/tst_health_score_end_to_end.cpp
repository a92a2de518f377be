// The health score end to end: answers submitted through the assessment screens reach the reference backend
// (running in this process), which derives the score and the flags; the dashboard's "kinu Health Score" entry
// then shows them, and SEE ALL / SEE LESS open and fold the long list. Taps go through the offscreen window.

#include "assessment_confirm_view_model.h"
#include "health_score_view_model.h"
#include "in_process_backend.h"
#include "module_driver.h"
#include "router.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

const QString kApiKey = QStringLiteral("e2e-key");
const QString kUser = QStringLiteral("e2e-health");

// Seed assessments answered here, and the body segments they rate.
constexpr int kDeepSquat = 1;        // "Drop-down": hips, knees, ankles
constexpr int kToeTouch = 3;         // "Multiple Choice": lower back, hips
constexpr int kThoracicRotation = 6; // "Video-Slider": thoracic spine

} // namespace

class TestHealthScoreEndToEnd : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;
    ModuleDriver m_driver;

    void startOn(const QString &startingPage, std::optional<int> assessmentId = std::nullopt)
    {
        m_driver.start(m_backend.keys(kApiKey, kUser, startingPage, assessmentId), ModuleDriver::fakeVideoOptions());
    }

    // Opens one assessment's confirm screen, lets `choose` answer it by taps and confirms; true once the
    // completion dialog says the backend took it.
    bool submitThroughTheScreens(int assessmentId, const std::function<bool(AssessmentConfirmViewModel *)> &choose)
    {
        startOn(QStringLiteral("assessment"), assessmentId);
        AssessmentConfirmViewModel *confirm = nullptr;
        const auto onConfirm = [&] {
            confirm = m_driver.location() == QStringLiteral("/assessment-confirm-screen")
                          ? m_driver.viewModel<AssessmentConfirmViewModel>("assessmentConfirmViewModel")
                          : nullptr;
            return confirm && confirm->status() == ScreenViewModel::Data;
        };
        return QTest::qWaitFor([&] { return m_driver.location() == QStringLiteral("/assessment/%1").arg(assessmentId); }, 10000)
               && m_driver.tap("inputScoreButton") && QTest::qWaitFor(onConfirm, 10000) && choose(confirm)
               && QTest::qWaitFor([&] { return confirm->confirmEnabled(); }, 10000) && m_driver.tap("confirmButton")
               && QTest::qWaitFor([&] { return confirm->dialogs()->shown() == ConfirmDialogsViewModel::CompletionDialog; }, 10000);
    }

    // The "result" the backend answers to a GET for the user.
    QJsonValue backendResult(const QString &path)
    {
        return m_backend.get(path, QUrlQuery{{"user_id", kUser}}, kApiKey).value("result");
    }

    // The labels of the flag cards on screen, in order.
    QStringList shownFlags()
    {
        QStringList labels;
        for (int i = 0; QQuickItem *card = m_driver.item(QStringLiteral("flag%1").arg(i)); ++i)
            labels << card->property("text").toString();
        return labels;
    }

private slots:
    void initTestCase() { QVERIFY(m_backend.start(kApiKey)); }
    void cleanup() { m_driver.stop(); }

    void submittedAnswersShowAsScoreAndFlags()
    {
        // Deep Squat's second value (poor), Toe Touch's last (good), Thoracic Rotation half way.
        QVERIFY(submitThroughTheScreens(kDeepSquat, [&](AssessmentConfirmViewModel *) { return m_driver.tap("panelHeader1"); }));
        QVERIFY(submitThroughTheScreens(kToeTouch, [&](AssessmentConfirmViewModel *) { return m_driver.tap("choice3"); }));
        QVERIFY(submitThroughTheScreens(kThoracicRotation, [&](AssessmentConfirmViewModel *confirm) {
            return QTest::qWaitFor([&] { return confirm->videoSlider()->ready(); }, 10000) && m_driver.tap("videoSlider");
        }));

        // What the backend derived from them: five segments, all three statuses.
        const int score = backendResult("/api/v1/movement_health/score")["movement_health_score"].toInt();
        QStringList labels;
        QStringList statusesInOrder;
        for (const QJsonValue &flag : backendResult("/api/v1/body_segments/user_body_flags").toArray()) {
            labels << flag["label"].toString();
            statusesInOrder << flag["status"].toString();
        }
        QCOMPARE(labels.size(), 5);
        QCOMPARE(QSet<QString>(statusesInOrder.cbegin(), statusesInOrder.cend()), (QSet<QString>{"RED", "YELLOW", "GREEN"}));
        QVERIFY(score > 0 && score < 100);

        startOn(QStringLiteral("movement-health-dashboard"));
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.location(), QStringLiteral("/movement-health-dashboard"), 10000);
        QVERIFY(m_driver.tap("entry4"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/health-score"));
        HealthScoreViewModel *screen = m_driver.viewModelWithData<HealthScoreViewModel>("healthScoreViewModel");
        QVERIFY(screen);

        QTRY_VERIFY(m_driver.item("scoreText"));
        QCOMPARE(m_driver.item("scoreText")->property("text").toString(), QString::number(score));
        QTRY_COMPARE(shownFlags(), labels.first(3));
        QVERIFY(m_driver.item("healthScoreHeader")->height() > 0);

        QCOMPARE(m_driver.item("seeAllLabel")->property("text").toString(), QStringLiteral("SEE ALL"));

        // SEE ALL: every flag, the header folded away, the ring smaller.
        const qreal ringBefore = m_driver.item("scoreRing")->width();
        QVERIFY(m_driver.tap("seeAllButton"));
        QTRY_COMPARE(shownFlags(), labels);
        // What a screen reader says of each card besides its name: the status, as the backend names it.
        for (int i = 0; i < labels.size(); ++i) {
            QAccessibleInterface *card = QAccessible::queryAccessibleInterface(m_driver.item(QStringLiteral("flag%1").arg(i)));
            QVERIFY(card);
            QCOMPARE(card->text(QAccessible::Description), statusesInOrder.at(i));
        }
        QCOMPARE(m_driver.item("seeAllLabel")->property("text").toString(), QStringLiteral("SEE LESS"));
        QTRY_COMPARE(m_driver.item("healthScoreHeader")->height(), 0.0);
        QTRY_VERIFY(m_driver.item("scoreRing")->width() < ringBefore);

        // SEE LESS: back to three.
        QVERIFY(m_driver.tap("seeAllButton"));
        QTRY_COMPARE(shownFlags(), labels.first(3));
        QCOMPARE(m_driver.item("seeAllLabel")->property("text").toString(), QStringLiteral("SEE ALL"));
        QTRY_VERIFY(m_driver.item("healthScoreHeader")->height() > 0);
    }
};

QTEST_MAIN(TestHealthScoreEndToEnd)
#include "tst_health_score_end_to_end.moc"
