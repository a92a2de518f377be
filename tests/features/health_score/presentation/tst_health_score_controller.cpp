// The health score holder on the virtual clock with a fake repository: what it asks, the short list, setList,
// a new user and failures.

#include "fake_health_score_repository.h"

#include "health_score_controller.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

class TestHealthScoreController : public QObject {
    Q_OBJECT

private slots:
    // At most four flags are all listed; more are listed as the first three, with the total kept.
    void shortList_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("listed");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("four") << 4 << 4;
        QTest::newRow("five") << 5 << 3;
        QTest::newRow("seven") << 7 << 3;
    }
    void shortList()
    {
        QFETCH(int, flags);
        QFETCH(int, listed);
        HealthScoreHarness h;
        h.repository->scores.insert("u1", 72);
        h.repository->flags.insert("u1", sampleFlags(flags));
        auto sub = h.container->listen(healthScoreControllerProvider, [](auto &, auto &) {});
        QVERIFY(h.container->read(healthScoreControllerProvider).isLoading());
        h.settle();

        const auto state = h.container->read(healthScoreControllerProvider);
        QVERIFY(state.hasValue());
        QCOMPARE(*state.value(), (HealthScoreState{72, sampleFlags(flags).first(listed), flags}));
    }

    // The score is asked first and the flags only once it is in, both for the user of the keys.
    void asksScoreThenFlagsOfTheUser()
    {
        HealthScoreHarness h;
        auto sub = h.container->listen(healthScoreControllerProvider, [](auto &, auto &) {});
        QCOMPARE(h.repository->calls, QStringList{"score u1"});
        h.clock->advance(1s);
        QCOMPARE(h.repository->calls, (QStringList{"score u1", "flags u1"}));
        QVERIFY(h.container->read(healthScoreControllerProvider).isLoading());
        h.clock->advance(1s);
        QVERIFY(h.container->read(healthScoreControllerProvider).hasValue());
    }

    // setList(true) lists every flag and setList(false) the short list again; score and total stay.
    void setListSwitchesBetweenAllAndShort()
    {
        HealthScoreHarness h;
        h.repository->scores.insert("u1", 40);
        h.repository->flags.insert("u1", sampleFlags(6));
        auto sub = h.container->listen(healthScoreControllerProvider, [](auto &, auto &) {});
        h.settle();
        auto &controller = h.container->notifier(healthScoreControllerProvider);

        controller.setList(true);
        QCOMPARE(*h.container->read(healthScoreControllerProvider).value(), (HealthScoreState{40, sampleFlags(6), 6}));
        controller.setList(false);
        QCOMPARE(*h.container->read(healthScoreControllerProvider).value(), (HealthScoreState{40, sampleFlags(3), 6}));
        QCOMPARE(h.repository->calls.size(), 2); // nothing asked again
    }

    // Before the data is in, setList leaves the state loading (and the load still ends with the short list).
    void setListWhileLoadingChangesNothing()
    {
        HealthScoreHarness h;
        h.repository->flags.insert("u1", sampleFlags(5));
        auto sub = h.container->listen(healthScoreControllerProvider, [](auto &, auto &) {});
        h.container->notifier(healthScoreControllerProvider).setList(true);
        QVERIFY(h.container->read(healthScoreControllerProvider).isLoading());
        h.settle();
        QCOMPARE(h.container->read(healthScoreControllerProvider).value()->userBodyFlags.size(), 3);
    }

    // Another user id while the screen shows: built again from the start for that user, with the short list of
    // the new flags (an open long list of the old user does not carry over).
    void newUserRebuildsFromTheStart()
    {
        HealthScoreHarness h;
        h.repository->scores = {{"u1", 10}, {"u2", 90}};
        h.repository->flags = {{"u1", sampleFlags(6)}, {"u2", sampleFlags(5)}};
        auto sub = h.container->listen(healthScoreControllerProvider, [](auto &, auto &) {});
        h.settle();
        h.container->notifier(healthScoreControllerProvider).setList(true);

        h.setUser("u2");
        QVERIFY(!h.container->read(healthScoreControllerProvider).hasValue() || h.container->read(healthScoreControllerProvider).isRefreshing());
        h.settle();
        QCOMPARE(h.repository->calls, (QStringList{"score u1", "flags u1", "score u2", "flags u2"}));
        QCOMPARE(*h.container->read(healthScoreControllerProvider).value(), (HealthScoreState{90, sampleFlags(3), 5}));
        h.container->notifier(healthScoreControllerProvider).setList(true);
        QCOMPARE(*h.container->read(healthScoreControllerProvider).value(), (HealthScoreState{90, sampleFlags(5), 5}));
    }

    // Leaving releases the holder; coming back asks the backend again.
    void comingBackFetchesAgain()
    {
        HealthScoreHarness h;
        {
            auto sub = h.container->listen(healthScoreControllerProvider, [](auto &, auto &) {});
            h.settle();
        }
        QCoreApplication::processEvents();
        auto sub = h.container->listen(healthScoreControllerProvider, [](auto &, auto &) {});
        h.settle();
        QCOMPARE(h.repository->calls, (QStringList{"score u1", "flags u1", "score u1", "flags u1"}));
    }

    // Either request failing makes the state an error with the failure's message.
    void eitherFailureIsAnError_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("score") << "score" << QStringList{"score u1"};
        QTest::newRow("flags") << "flags" << QStringList{"score u1", "flags u1"};
    }
    void eitherFailureIsAnError()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, calls);
        HealthScoreHarness h;
        h.repository->failures.insert(failing, "Error " + failing);
        auto sub = h.container->listen(healthScoreControllerProvider, [](auto &, auto &) {});
        h.settle();
        const auto state = h.container->read(healthScoreControllerProvider);
        QVERIFY(state.hasError());
        QCOMPARE(state.errorMessage(), "Error " + failing);
        QCOMPARE(h.repository->calls, calls);
        h.container->notifier(healthScoreControllerProvider).setList(true); // no data: nothing to list
        QVERIFY(h.container->read(healthScoreControllerProvider).hasError());
    }
};

QTEST_GUILESS_MAIN(TestHealthScoreController)
#include "tst_health_score_controller.moc"
