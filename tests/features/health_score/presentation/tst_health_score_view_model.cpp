// What the health score screen's view model shows: the three states, the listed flags with their colours,
// SEE ALL / SEE LESS and the expanded flag, on the virtual clock with a fake repository.

#include "fake_health_score_repository.h"

#include "health_score_view_model.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// Looks the role up by its name and reads every row through the model's own data(), so the result
// is what a view would be given, in row order.
QStringList labelsOf(ListModelBase *rows)
{
    QStringList labels;
    const int role = rows->roleNames().key("label");
    for (int i = 0; i < rows->count(); ++i)
        labels << rows->data(rows->index(i), role).toString();
    return labels;
}

// The expected labels come from the same sampleFlags() that fills the repository, so comparing
// with labelsOf() checks which rows are listed and in what order, whatever their texts. Expecting
// sampleLabels(3) from a list of five relies on shorter samples being the start of longer ones.
QStringList sampleLabels(int count)
{
    QStringList labels;
    for (const UserBodyFlag &f : sampleFlags(count))
        labels << f.label;
    return labels;
}

} // namespace

// Each loading test fills the repository for "u1" first, then attaches the view model, then calls
// settle(). The harness is declared before the view model so that it is destroyed after it, since
// the view model is attached to the harness's container.
class TestHealthScoreViewModel : public QObject {
    Q_OBJECT

private slots:
    // The match is exact, case included: "RED" gives the red, while "red", an unknown word and an
    // empty text all fall back to black.
    void statusColours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red") << "RED" << QColor(0xF0, 0x54, 0x49);
        QTest::newRow("yellow") << "YELLOW" << QColor(0xF1, 0xE6, 0x43);
        QTest::newRow("green") << "GREEN" << QColor(0x38, 0xBF, 0xA7);
        QTest::newRow("lower case is another text") << "red" << QColor(Qt::black);
        QTest::newRow("unknown") << "BLUE" << QColor(Qt::black);
        QTest::newRow("empty") << "" << QColor(Qt::black);
    }
    void statusColours()
    {
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        QCOMPARE(HealthScoreViewModel::statusColor(status), colour);
    }

    // Loading, then the score with the short list, SEE ALL offered only for more than four flags.
    void showsTheLoadedState_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("seeAll");
        QTest::newRow("no flags") << 0 << false;
        QTest::newRow("four flags") << 4 << false;
        // Five is the smallest count that folds: three rows are listed and two wait behind SEE
        // ALL. With four, all four are listed.
        QTest::newRow("five flags") << 5 << true;
    }
    void showsTheLoadedState()
    {
        QFETCH(int, flags);
        QFETCH(bool, seeAll);
        HealthScoreHarness h;
        h.repository->scores.insert("u1", 100);
        h.repository->flags.insert("u1", sampleFlags(flags));
        HealthScoreViewModel vm;
        // The tester is in place before attach(), so it also checks the row changes made by the
        // load. In QtTest mode a broken model rule counts as a failure of this test.
        QAbstractItemModelTester tester(vm.flags(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        vm.attach(*h.container);
        // Has to be read before settle(), which lets the repository's answer in and ends the
        // loading state.
        QCOMPARE(vm.status(), ScreenViewModel::Loading);
        h.settle();

        QCOMPARE(vm.status(), ScreenViewModel::Data);
        QCOMPARE(vm.score(), 100);
        QCOMPARE(vm.totalBodyFlags(), flags);
        QCOMPARE(vm.seeAllShown(), seeAll);
        QCOMPARE(vm.expanded(), false);
        QCOMPARE(labelsOf(vm.flags()), sampleLabels(seeAll ? 3 : flags));
        // With no flags there is no row 0 to ask for a colour.
        if (flags > 0) {
            const int colour = vm.flags()->roleNames().key("statusColor");
            QCOMPARE(vm.flags()->data(vm.flags()->index(0), colour).value<QColor>(), QColor(0xF0, 0x54, 0x49));
        }
    }

    // SEE ALL lists every flag (the first three rows stay, the rest come after them); SEE LESS the short list again.
    void seeAllAndSeeLess()
    {
        HealthScoreHarness h;
        h.repository->flags.insert("u1", sampleFlags(5));
        HealthScoreViewModel vm;
        QAbstractItemModelTester tester(vm.flags(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        vm.attach(*h.container);
        h.settle();
        // The spies are created after the load has settled, so they count only what the two
        // toggles do, not the rows the load put in.
        QSignalSpy resets(vm.flags(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(vm.flags(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(vm.flags(), &QAbstractItemModel::rowsRemoved);

        vm.toggleExpanded();
        QVERIFY(vm.expanded());
        QCOMPARE(labelsOf(vm.flags()), sampleLabels(5));
        QVERIFY(!inserted.isEmpty());
        // Argument 1 of rowsInserted is the first new row. Rows 0 to 2 were already listed, so the
        // new ones must start at 3.
        QCOMPARE(inserted.first().at(1).toInt(), 3);
        // Checked before folding, because the second toggle does take rows away.
        QCOMPARE(removed.size(), 0);
        vm.toggleExpanded();
        QVERIFY(!vm.expanded());
        QCOMPARE(labelsOf(vm.flags()), sampleLabels(3));
        // Covers both toggles: a reset would also give the right labels, but would make a view
        // drop its delegates and its position.
        QCOMPARE(resets.size(), 0);
        QCOMPARE(vm.totalBodyFlags(), 5);
    }

    // The expanded flag belongs to the content shown: a new user's content starts folded, with the short list.
    void newUserStartsFolded()
    {
        HealthScoreHarness h;
        // The users have different counts, so the total of 7 further down can only come from the
        // content of "u2".
        h.repository->flags = {{"u1", sampleFlags(6)}, {"u2", sampleFlags(7)}};
        HealthScoreViewModel vm;
        vm.attach(*h.container);
        h.settle();
        vm.toggleExpanded();
        QVERIFY(vm.expanded());

        h.setUser("u2");
        // Delivers the change of user without settling, so the loading state and the folded flag
        // can be seen before the new answer arrives.
        QCoreApplication::processEvents();
        QCOMPARE(vm.status(), ScreenViewModel::Loading);
        QVERIFY(!vm.expanded());
        h.settle();
        QCOMPARE(vm.status(), ScreenViewModel::Data);
        QVERIFY(!vm.expanded());
        QCOMPARE(vm.totalBodyFlags(), 7);
        // Three rows out of seven: the short list is really back, not just the flag.
        QCOMPARE(labelsOf(vm.flags()).size(), 3);
    }

    // A failure of the flags alone is enough for the error state, and its message reaches the
    // screen unchanged.
    void failureShowsTheError()
    {
        HealthScoreHarness h;
        h.repository->failures.insert("flags", "Error getUserBodyFlags");
        HealthScoreViewModel vm;
        vm.attach(*h.container);
        h.settle();
        QCOMPARE(vm.status(), ScreenViewModel::Error);
        QCOMPARE(vm.errorMessage(), QStringLiteral("Error getUserBodyFlags"));
        vm.toggleExpanded(); // nothing to open on an error
        QVERIFY(!vm.expanded());
    }
};

QTEST_MAIN(TestHealthScoreViewModel)
#include "tst_health_score_view_model.moc"
