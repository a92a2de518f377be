// The pre-made workouts end to end against the reference backend (running in this process): the dashboard's
// "Your Sessions" entry opens the grid of the backend's templates; host categories sent while the screen shows
// turn it into the recommended templates and the matching categories; a tap on a template selects it and opens
// the loading screen. Taps go through the offscreen window.

#include "fake_workout_repository.h"
#include "in_process_backend.h"
#include "module_driver.h"
#include "router.h"
#include "selected_workout_id.h"
#include "workout_pregenerated_view_model.h"
#include "workout_template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QUrlQuery>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

const QString kApiKey = QStringLiteral("e2e-key");
const QString kUser = QStringLiteral("e2e-minis");

} // namespace

class TestWorkoutPregeneratedEndToEnd : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;
    ModuleDriver m_driver;

    QJsonObject keys(const QJsonArray &categories = {})
    {
        return {{"apiKey", kApiKey}, {"userId", kUser}, {"apiBaseUrl", m_backend.server->url().toString()},
                {"startingPage", "movement-health-dashboard"}, {"workout_categories", categories}};
    }

    // The backend's templates, asked directly: all of them, or those with `tag`.
    QList<WorkoutTemplate> backendTemplates(const QString &tag = {})
    {
        const QUrlQuery query = tag.isEmpty() ? QUrlQuery() : QUrlQuery{{"tags", tag}};
        return listFromJson<WorkoutTemplate>(m_backend.get("/api/v1/workout_templates/list", query, kApiKey).value("result"));
    }

    static QStringList namesOf(const QList<WorkoutTemplate> &templates)
    {
        QStringList names;
        for (const WorkoutTemplate &t : templates)
            names << t.name;
        return names;
    }

    // The names of the items on screen called prefix0, prefix1, ... (the name is the accessible name of each).
    QStringList shownNames(const QString &prefix)
    {
        QStringList names;
        for (int i = 0; QQuickItem *item = m_driver.item(prefix + QString::number(i)); ++i)
            names << item->property("name").toString();
        return names;
    }

    WorkoutPregeneratedViewModel *screenWithData()
    {
        WorkoutPregeneratedViewModel *screen = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                screen = m_driver.viewModel<WorkoutPregeneratedViewModel>("workoutPregeneratedViewModel");
                return screen && screen->status() == ScreenViewModel::Data;
            },
            10000);
        return loaded ? screen : nullptr;
    }

    std::optional<qint64> selectedId() { return m_driver.module().container().read(selectedWorkoutIdProvider); }

private slots:
    void initTestCase() { QVERIFY(m_backend.start(kApiKey)); }
    void cleanup() { m_driver.stop(); }

    void fromTheDashboardToATemplate()
    {
        const QList<WorkoutTemplate> all = backendTemplates();
        const QList<WorkoutTemplate> recommended = backendTemplates("recommended");
        QVERIFY(all.size() >= 2 && !recommended.isEmpty());

        m_driver.start(keys(), ModuleDriver::fakeVideoOptions());
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.location(), QStringLiteral("/movement-health-dashboard"), 10000);
        QVERIFY(m_driver.tap("entry3"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/minis"));

        // No host categories: the grid of every template, in the backend's order.
        WorkoutPregeneratedViewModel *screen = screenWithData();
        QVERIFY(screen);
        QCOMPARE(screen->body(), WorkoutPregeneratedViewModel::GridBody);
        QTRY_COMPARE(shownNames("workoutItem"), namesOf(all));
        QVERIFY(!m_driver.item("recommendedHeader"));

        QVERIFY(m_driver.tap("workoutItem1"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/plexo-session-loading"));
        QCOMPARE(selectedId(), std::optional<qint64>(all.at(1).id));

        // Back on the list, the host sends categories: the recommended templates, then the categories that match.
        QVERIFY(m_driver.router().pop());
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/minis"));
        const auto category = [](const char *name, const char *tag) { return QJsonObject{{"name", name}, {"tags", QJsonArray{tag}}}; };
        const QJsonArray categories{category("Strength", "strength"), category("Yoga", "yoga"), category("Lower body", "lower-body")};
        m_driver.module().channel().callModule(QStringLiteral("getResult"), QString::fromUtf8(QJsonDocument(keys(categories)).toJson()));
        QTRY_VERIFY_WITH_TIMEOUT((screen = screenWithData()) && screen->body() == WorkoutPregeneratedViewModel::RecommendedAndCategoriesBody,
                                 10000);
        QTRY_VERIFY(m_driver.item("recommendedHeader"));
        QCOMPARE(shownNames("recommendedItem"), namesOf(recommended));
        QVERIFY(!m_driver.item("workoutItem0"));
        const QList<WorkoutTemplate> strength = backendTemplates("strength");
        const QList<WorkoutTemplate> lowerBody = backendTemplates("lower-body");
        QCOMPARE(shownNames("categoryRow0Item"), namesOf(strength));
        QCOMPARE(shownNames("categoryRow1Item"), namesOf(lowerBody)); // "Yoga" matched nothing
        QVERIFY(!m_driver.item("categoryRow2"));

        QVERIFY(m_driver.scrollTo("categoryRow0Item1"));
        QVERIFY(m_driver.tap("categoryRow0Item1"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/plexo-session-loading"));
        QCOMPARE(selectedId(), std::optional<qint64>(strength.at(1).id));

        QVERIFY(m_driver.router().pop());
        QVERIFY(m_driver.scrollTo("recommendedItem0"));
        QVERIFY(m_driver.tap("recommendedItem0"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/plexo-session-loading"));
        QCOMPARE(selectedId(), std::optional<qint64>(recommended.at(0).id));
    }

    // Template ids are 64-bit: one past 2^53 has no double of its own, so a tap selects exactly the template tapped
    // only if the id never passes through QML as a number.
    void aTapSelectsTheExactSixtyFourBitId()
    {
        constexpr qint64 kBeyondDoubles = (qint64(1) << 53) + 1;
        auto repository = std::make_shared<FakeWorkoutRepository>();
        repository->templates = sampleTemplates({1, 2});
        repository->templates[0].id = kBeyondDoubles;
        repository->templates[1].id = kBeyondDoubles + 2;
        ModuleRuntime::Options options = ModuleDriver::fakeVideoOptions();
        options.overrides.push_back(Override::value<std::shared_ptr<IWorkoutRepository>>(workoutRepositoryProvider, repository));
        auto clock = std::make_unique<VirtualClock>();
        repository->clock = clock.get();
        VirtualClock *virtualClock = clock.get();
        options.clock = std::move(clock);
        m_driver.start(keys(), std::move(options));
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.location(), QStringLiteral("/movement-health-dashboard"), 10000);
        QVERIFY(m_driver.tap("entry3"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/minis"));
        virtualClock->advance(std::chrono::seconds(2));
        QVERIFY(screenWithData());

        for (int row : {0, 1}) {
            QTRY_VERIFY(m_driver.item("workoutItem" + QString::number(row)));
            QVERIFY(m_driver.tap("workoutItem" + QString::number(row)));
            QTRY_COMPARE(m_driver.location(), QStringLiteral("/plexo-session-loading"));
            QCOMPARE(selectedId(), std::optional<qint64>(repository->templates.at(row).id));
            QVERIFY(m_driver.router().pop());
            QTRY_COMPARE(m_driver.location(), QStringLiteral("/minis"));
        }
    }

    // A template on through the loading screen (its 2-second wait on the module's virtual clock) to the overview of
    // the workout the backend generated from it.
    void aTemplateOpensItsOverview()
    {
        const QList<WorkoutTemplate> all = backendTemplates();
        ModuleRuntime::Options options = ModuleDriver::fakeVideoOptions();
        auto clock = std::make_unique<VirtualClock>();
        VirtualClock *virtualClock = clock.get();
        options.clock = std::move(clock);
        m_driver.start(keys(), std::move(options));
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.location(), QStringLiteral("/movement-health-dashboard"), 10000);
        QVERIFY(m_driver.tap("entry3"));
        QVERIFY(screenWithData());
        QVERIFY(m_driver.tap("workoutItem0"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/plexo-session-loading"));
        virtualClock->advance(std::chrono::seconds(2));
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.location(), QStringLiteral("/plexo-session-overview"), 10000);
        QTRY_VERIFY(m_driver.item("workoutName"));
        QCOMPARE(m_driver.item("workoutName")->property("text").toString().toLower(), all.at(0).name.toLower());
        QCOMPARE(m_driver.router().depth(), 3); // dashboard, pre-made workouts, overview

        // Each phase's name stands 16 above its rows, the rows 8 apart, and the next phase 36 below the last row.
        const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        QTRY_VERIFY(m_driver.item("exercise1_0"));
        // Positioners place their children when the window polishes; a grab polishes and draws the page as it stands.
        m_driver.module().window()->grabWindow();
        for (int block = 0; m_driver.item("blockName" + QString::number(block + 1)); ++block) {
            const QString prefix = "exercise" + QString::number(block) + "_";
            QCOMPARE(sceneRect(m_driver.item(prefix + "0")).top() - sceneRect(m_driver.item("blockName" + QString::number(block))).bottom(), 16.0);
            int last = 0;
            for (; m_driver.item(prefix + QString::number(last + 1)); ++last)
                QCOMPARE(sceneRect(m_driver.item(prefix + QString::number(last + 1))).top() - sceneRect(m_driver.item(prefix + QString::number(last))).bottom(), 8.0);
            QCOMPARE(sceneRect(m_driver.item("blockName" + QString::number(block + 1))).top() - sceneRect(m_driver.item(prefix + QString::number(last))).bottom(), 36.0);
        }
    }
};

QTEST_MAIN(TestWorkoutPregeneratedEndToEnd)
#include "tst_workout_pregenerated_end_to_end.moc"
