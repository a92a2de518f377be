// The pre-made workouts holder on the virtual clock with a fake repository: how templates are grouped into the
// host's categories, what it asks and in which order, failures, and what reloads it.

#include "fake_workout_repository.h"

#include "workout_pregenerated_controller.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// Keeps the order of the list and any repeats, so comparing its result checks the order of
// templates as well as which ones are there.
QList<qint64> idsOf(const QList<WorkoutTemplate> &templates)
{
    QList<qint64> ids;
    for (const WorkoutTemplate &t : templates)
        ids << t.id;
    return ids;
}

// "Strength [strength]: 2 3" per category: its name and tags as the host gave them, and its templates' ids.
QStringList describe(const QList<WorkoutCategory> &categories)
{
    // One line per category, in list order, so a single string list comparison covers the
    // categories' order, their names and tags, and the order of the templates inside each.
    QStringList lines;
    for (const WorkoutCategory &c : categories) {
        QStringList ids;
        for (qint64 id : idsOf(c.workoutTemplates))
            ids << QString::number(id);
        lines << QStringLiteral("%1 [%2]: %3").arg(c.name, c.tags.join(QLatin1Char(',')), ids.join(QLatin1Char(' ')));
    }
    return lines;
}

// Sample template 3 carries both of these tags and so turns up under both categories; 2 has only
// the strength one and 4 only the lower-body one.
const QByteArray kStrengthAndLowerBody = "[{'name':'Lower body','tags':['lower-body']},{'name':'Strength','tags':['strength']}]";

} // namespace

// Each test builds its own WorkoutHarness, so no state passes from one to the next. The usual
// course is to set up the repository and the keys, listen to the provider, let the virtual clock
// run, then read the state and the repository's log of calls. Listening comes last in the setup
// because it starts the first request at once.
class TestWorkoutPregeneratedController : public QObject {
    Q_OBJECT

private slots:
    // What the state holds for the host's categories and the backend's two lists.
    void groupsTemplates_data()
    {
        // The first three columns are what goes in, the last three what the state must hold; every
        // row streams its values in this order.
        QTest::addColumn<QByteArray>("categories");
        QTest::addColumn<QList<qint64>>("all");
        QTest::addColumn<QList<qint64>>("recommended");
        QTest::addColumn<QList<qint64>>("expectedRecommended");
        QTest::addColumn<QStringList>("expectedCategories");
        QTest::addColumn<QList<qint64>>("expectedWorkouts");

        const QList<qint64> all{1, 2, 3, 4, 5, 6};
        const QList<qint64> recommended{1, 4, 6};
        QTest::newRow("no categories: every template")
            << QByteArray("[]") << all << recommended << recommended << QStringList{} << all;
        // The recommended templates are not copied into the plain list: with the list of all
        // empty, workouts stays empty too.
        QTest::newRow("no categories, only recommended templates")
            << QByteArray("[]") << QList<qint64>{} << recommended << recommended << QStringList{} << QList<qint64>{};
        // Template 3 has both tags and is listed twice, while 1, 5 and 6 match neither category
        // and are dropped. With categories given, the plain list is expected empty.
        QTest::newRow("categories in the host's order, templates in the backend's, one in both")
            << kStrengthAndLowerBody << all << recommended << recommended
            << QStringList{"Lower body [lower-body]: 3 4", "Strength [strength]: 2 3"} << QList<qint64>{};
        // The full list here lacks 1 and 6, yet both stay among the recommended: that list is
        // taken as it was served, not filtered by the other one.
        QTest::newRow("the backend's order, not the tags' order")
            << kStrengthAndLowerBody << QList<qint64>{4, 3, 2} << recommended << recommended
            << QStringList{"Lower body [lower-body]: 4 3", "Strength [strength]: 3 2"} << QList<qint64>{};
        // One shared tag is enough. Template 5 matches through cardio and 2 through core, and the
        // result follows the backend's order, not the order of the tags.
        QTest::newRow("a category matches through any of its tags")
            << QByteArray("[{'name':'Mixed','tags':['cardio','core']}]") << all << recommended << recommended
            << QStringList{"Mixed [cardio,core]: 2 5"} << QList<qint64>{};
        // Template 5 is tagged with the capitalised form, which is why the lower-case strength
        // rows never list it. The all-capitals category matches nothing and disappears.
        QTest::newRow("tags match case-sensitively")
            << QByteArray("[{'name':'Loud','tags':['STRENGTH']},{'name':'Title case','tags':['Strength']}]") << all << recommended
            << recommended << QStringList{"Title case [Strength]: 5"} << QList<qint64>{};
        QTest::newRow("a category without a match is left out")
            << QByteArray("[{'name':'Yoga','tags':['yoga']},{'name':'Cardio','tags':['cardio']}]") << all << recommended
            << recommended << QStringList{"Cardio [cardio]: 5"} << QList<qint64>{};
        // A missing tags entry counts as an empty list and is no error, unlike tags of the wrong
        // type in failuresAreErrors.
        QTest::newRow("a category without tags matches nothing")
            << QByteArray("[{'name':'Anything'}]") << all << recommended << recommended << QStringList{} << QList<qint64>{};
        // The plain list stays empty even though no category survives: it is filled when the host
        // gave no categories, not when none of them matched.
        QTest::newRow("no match at all: the recommended alone")
            << QByteArray("[{'name':'Yoga','tags':['yoga']}]") << all << recommended << recommended << QStringList{}
            << QList<qint64>{};
        QTest::newRow("categories without recommended templates")
            << QByteArray("[{'name':'Strength','tags':['strength']}]") << all << QList<qint64>{} << QList<qint64>{}
            << QStringList{"Strength [strength]: 2 3"} << QList<qint64>{};
        // Empty answers still make a state with a value, not an error.
        QTest::newRow("nothing at all") << QByteArray("[]") << QList<qint64>{} << QList<qint64>{} << QList<qint64>{}
                                        << QStringList{} << QList<qint64>{};
        QTest::newRow("categories over nothing") << kStrengthAndLowerBody << QList<qint64>{} << QList<qint64>{}
                                                 << QList<qint64>{} << QStringList{} << QList<qint64>{};
    }
    void groupsTemplates()
    {
        QFETCH(QByteArray, categories);
        QFETCH(QList<qint64>, all);
        QFETCH(QList<qint64>, recommended);
        QFETCH(QList<qint64>, expectedRecommended);
        QFETCH(QStringList, expectedCategories);
        QFETCH(QList<qint64>, expectedWorkouts);
        WorkoutHarness h;
        h.serve(all, recommended);
        h.setKeys(categoryEntries(categories));
        // The subscription is held in a variable because the provider is released once nobody
        // listens; it has to outlive the reads below.
        auto sub = h.container->listen(workoutPregeneratedControllerProvider, [](auto &, auto &) {});
        // Nothing has moved the clock yet, so the first request cannot have been answered.
        QVERIFY(h.container->read(workoutPregeneratedControllerProvider).isLoading());
        h.settle();

        const auto state = h.container->read(workoutPregeneratedControllerProvider);
        QVERIFY2(state.hasValue(), qPrintable(state.errorMessage()));
        QCOMPARE(idsOf(state.value()->recommendedWorkouts), expectedRecommended);
        QCOMPARE(describe(state.value()->categoriesWithWorkouts), expectedCategories);
        QCOMPARE(idsOf(state.value()->workouts), expectedWorkouts);
        // The templates are the backend's records, whole.
        for (const WorkoutCategory &c : state.value()->categoriesWithWorkouts)
            QCOMPARE(c.workoutTemplates, sampleTemplates(idsOf(c.workoutTemplates)));
    }

    // The recommended list first, the list of all templates only once it is in.
    void asksRecommendedThenAll()
    {
        WorkoutHarness h;
        auto sub = h.container->listen(workoutPregeneratedControllerProvider, [](auto &, auto &) {});
        // Listening alone sends the first request, before the clock moves.
        QCOMPARE(h.repository->calls, QStringList{"list recommended"});
        h.clock->advance(1s);
        // The fake answers a request after one second of virtual time, so this step completes the
        // first and sends the second. Were both sent together, the check above would already have
        // seen two calls.
        QCOMPARE(h.repository->calls, (QStringList{"list recommended", "list"}));
        // The recommended list is in by now but is not published on its own; the state waits for
        // both.
        QVERIFY(h.container->read(workoutPregeneratedControllerProvider).isLoading());
        h.clock->advance(1s);
        QVERIFY(h.container->read(workoutPregeneratedControllerProvider).hasValue());
    }

    // Either request failing, or a host category that is no category, makes the state an error with the failure's
    // message; an invalid category fails before anything is asked.
    void failuresAreErrors_data()
    {
        QTest::addColumn<QByteArray>("categories");
        // The request to fail, by the name it has in the call log; empty when the categories
        // themselves are at fault.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("messageHas");
        QTest::newRow("recommended list") << QByteArray("[]") << "list recommended" << QStringList{"list recommended"}
                                          << QStringList{"Error list recommended"};
        // The recommended list has arrived by then, but it does not survive as a partial result:
        // the whole state is an error.
        QTest::newRow("list of all") << kStrengthAndLowerBody << "list" << QStringList{"list recommended", "list"}
                                     << QStringList{"Error list"};
        QTest::newRow("category without a name") << QByteArray("[{'tags':['strength']}]") << QString() << QStringList{}
                                                 << QStringList{"WorkoutCategory", "name"};
        // The number 12 is refused rather than turned into the text "12".
        QTest::newRow("category name not a text") << QByteArray("[{'name':12,'tags':['strength']}]") << QString() << QStringList{}
                                                  << QStringList{"WorkoutCategory", "name"};
        // A single text is not taken as a list of one tag.
        QTest::newRow("tags not a list") << QByteArray("[{'name':'Strength','tags':'strength'}]") << QString() << QStringList{}
                                         << QStringList{"WorkoutCategory", "tags"};
        // One bad entry fails the whole list; the valid Strength category before it is not kept.
        QTest::newRow("second entry invalid")
            << QByteArray("[{'name':'Strength','tags':['strength']},{'name':'Bad','tags':[1]}]") << QString() << QStringList{}
            << QStringList{"WorkoutCategory", "tags"};
    }
    void failuresAreErrors()
    {
        QFETCH(QByteArray, categories);
        QFETCH(QString, failing);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, messageHas);
        WorkoutHarness h;
        h.serve({1, 2, 3}, {1});
        h.setKeys(categoryEntries(categories));
        if (!failing.isEmpty())
            h.repository->failures.insert(failing, "Error " + failing);
        auto sub = h.container->listen(workoutPregeneratedControllerProvider, [](auto &, auto &) {});
        h.settle();

        const auto state = h.container->read(workoutPregeneratedControllerProvider);
        QVERIFY(state.hasError());
        for (const QString &part : messageHas)
            QVERIFY2(state.errorMessage().contains(part), qPrintable(state.errorMessage()));
        // For the invalid categories the expected log is empty, which shows that they are checked
        // before the first request.
        QCOMPARE(h.repository->calls, calls);
    }

    // New host categories while the screen shows: loaded again and grouped by the new categories. Any other key
    // (another user, here) leaves the state and asks nothing.
    void reloadsForNewCategoriesOnly()
    {
        WorkoutHarness h;
        h.serve({1, 2, 3, 4, 5, 6}, {1, 4, 6});
        auto sub = h.container->listen(workoutPregeneratedControllerProvider, [](auto &, auto &) {});
        h.settle();
        QCOMPARE(idsOf(h.container->read(workoutPregeneratedControllerProvider).value()->workouts), (QList<qint64>{1, 2, 3, 4, 5, 6}));

        h.setKeys({}, QStringLiteral("u2"));
        // Gives queued work its turn, so that an unwanted reload would show up in the call count
        // below.
        QCoreApplication::processEvents();
        h.settle();
        // The two calls are those of the first load.
        QCOMPARE(h.repository->calls.size(), 2);
        QVERIFY(!h.container->read(workoutPregeneratedControllerProvider).isLoading());

        // The user stays u2, so the categories are the only difference from the keys before.
        h.setKeys(categoryEntries(kStrengthAndLowerBody), QStringLiteral("u2"));
        const auto reloading = h.container->read(workoutPregeneratedControllerProvider);
        // Either form of reloading is accepted: with the earlier value dropped, or still held
        // while the new one loads.
        QVERIFY(reloading.isLoading() || reloading.isRefreshing());
        h.settle();
        QCOMPARE(h.repository->calls, (QStringList{"list recommended", "list", "list recommended", "list"}));
        const auto state = h.container->read(workoutPregeneratedControllerProvider);
        QCOMPARE(describe(state.value()->categoriesWithWorkouts),
                 (QStringList{"Lower body [lower-body]: 3 4", "Strength [strength]: 2 3"}));
        // The six templates of the first load must not linger beside the categories.
        QVERIFY(state.value()->workouts.isEmpty());

        // The same categories again: nothing changed, nothing asked.
        h.setKeys(categoryEntries(kStrengthAndLowerBody), QStringLiteral("u2"));
        h.settle();
        // The list comes from a second call of categoryEntries, so it is equal content that counts
        // as unchanged.
        QCOMPARE(h.repository->calls.size(), 4);
    }

    // Leaving releases the holder; coming back asks the backend again.
    void comingBackLoadsAgain()
    {
        WorkoutHarness h;
        {
            // This subscription ends with the block, which stands for leaving the screen.
            auto sub = h.container->listen(workoutPregeneratedControllerProvider, [](auto &, auto &) {});
            h.settle();
        }
        // Lets a queued release of the holder run before the next listener arrives.
        QCoreApplication::processEvents();
        auto sub = h.container->listen(workoutPregeneratedControllerProvider, [](auto &, auto &) {});
        // Loading again, with nothing kept from the first visit to show in the meantime.
        QVERIFY(h.container->read(workoutPregeneratedControllerProvider).isLoading());
        h.settle();
        QCOMPARE(h.repository->calls, (QStringList{"list recommended", "list", "list recommended", "list"}));
    }
};

// No window is needed here, but the tests do need the application object for processing events.
QTEST_GUILESS_MAIN(TestWorkoutPregeneratedController)
#include "tst_workout_pregenerated_controller.moc"
