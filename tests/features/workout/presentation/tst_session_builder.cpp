// The session builder: its four questions from the backend's offers, the answer rules, what the answers send,
// the rule that enables "BUILD SESSION", and the screen's view model, on the virtual clock with a fake repository.

#include "fake_workout_repository.h"
#include "list_rows.h"

#include "plexo_session_input_controller.h"
#include "plexo_session_loading_controller.h"
#include "router.h"
#include "selected_workout_id.h"
#include "session_builder_view_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

using Taps = QList<std::pair<int, int>>; // (question, answer position) in order

namespace {

// The questions for the fake's offers after these taps.
QList<WorkoutQuestion> answered(const Taps &taps)
{
    // The offers come as modalities, lengths and body areas, but the questions come out as time,
    // equipment, body area and focus. So tap {0, 1} means "20 min" and {3, 1} means "Mobility".
    QList<WorkoutQuestion> questions = PlexoSessionInputController::questionsFor(
        {{"Strength", "Mobility"}, {10, 20, 30}, {"Full Body", "Core"}}, {{4, "Kettlebell"}, {9, "Bench"}, {1, "Mat"}});
    // Each tap is looked up in the list the previous tap returned, so a repeated tap is made with
    // the answer's current state. Positions go through at(), so a tap must name an existing
    // question and answer.
    for (const auto &[question, answer] : taps)
        questions = PlexoSessionInputController::toggled(questions, questions.at(question).answers.at(answer),
                                                         questions.at(question).multipleChoice);
    return questions;
}

// Joins the pairs in the order they are sent and without percent-encoding, so a comparison also
// checks the order, and "Full Body" keeps its space.
QString pairsOf(const QueryParams &params)
{
    QStringList pairs;
    for (const auto &[key, value] : params)
        pairs << key + QLatin1Char('=') + value;
    return pairs.join(QLatin1Char('&'));
}

// One flag per answer, in the order the answers are offered, so an expected list reads as
// positions: {false, true, false} means that only the second is selected.
QList<bool> selectionOf(const WorkoutQuestion &question)
{
    QList<bool> selected;
    for (const QuestionAnswer &a : question.answers)
        selected << a.selected;
    return selected;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry Taps as a column type. It stands outside the unnamed
// namespace because the macro specialises a Qt template from the global namespace.
Q_DECLARE_METATYPE(Taps)

class TestSessionBuilder : public QObject {
    Q_OBJECT

private slots:
    void questionsFromTheOffers()
    {
        const QList<WorkoutQuestion> questions = answered({});
        QCOMPARE(questions.size(), 4);
        QStringList types, prompts, icons;
        for (const WorkoutQuestion &q : questions) {
            types << q.type;
            prompts << q.question;
            icons << q.icon;
            QVERIFY(q.answersSelected.isEmpty() && !q.expanded);
        }
        QCOMPARE(types, (QStringList{"Time", "Equipment", "Body Area", "Focus"}));
        QCOMPARE(prompts, (QStringList{"Select the length of your session:", "Select the equipment available to you.",
                                       "Choose what area to work on this session:", "Choose what area to work on this session:"}));
        QCOMPARE(icons, (QStringList{"assets/clock_icon.svg", "assets/weight_icon.svg", "assets/icon_body.svg", "assets/type_icon.svg"}));
        // A length's id is its position in the list, here 1, and the second number is the
        // question's position, 0. The label "20 min" is for show, while the bare "20" is what gets
        // sent as duration=20.
        QCOMPARE(questions.at(0).answers.at(1), (QuestionAnswer{1, 0, "20 min", "20", false}));
        // Equipment keeps the backend's id 9 although it stands at position 1; that id later forms
        // the key available_equipment[9].
        QCOMPARE(questions.at(1).answers.at(1), (QuestionAnswer{9, 1, "Bench", "Bench", false}));
        QCOMPARE(questions.at(3).answers.at(0), (QuestionAnswer{0, 3, "Strength", "Strength", false}));
        QCOMPARE(questions.at(1).multipleChoice, true);
        QCOMPARE(questions.at(2).multipleChoice, false);
    }

    // Each row gives the taps, the question to look at afterwards, the flags expected on its
    // answers and the summary text expected on its tile.
    void answerRules_data()
    {
        QTest::addColumn<Taps>("taps");
        QTest::addColumn<int>("question");
        QTest::addColumn<QList<bool>>("selected");
        QTest::addColumn<QString>("answersSelected");
        QTest::newRow("one length") << Taps{{0, 1}} << 0 << QList<bool>{false, true, false} << "20 min";
        QTest::newRow("a second length moves the choice") << Taps{{0, 1}, {0, 2}} << 0 << QList<bool>{false, false, true} << "30 min";
        QTest::newRow("the chosen length again: unanswered") << Taps{{0, 1}, {0, 1}} << 0 << QList<bool>{false, false, false} << "";
        // Mat is tapped before Kettlebell, yet the text starts with Kettlebell: the summary
        // follows the answers' positions 0 and 2, not the order of the taps.
        QTest::newRow("equipment adds up, listed in the options' order")
            << Taps{{1, 2}, {1, 0}} << 1 << QList<bool>{true, false, true} << "Kettlebell\nMat";
        QTest::newRow("equipment unselected alone") << Taps{{1, 2}, {1, 0}, {1, 2}} << 1 << QList<bool>{true, false, false}
                                                    << "Kettlebell";
        QTest::newRow("other questions untouched") << Taps{{0, 1}, {3, 1}} << 0 << QList<bool>{false, true, false} << "20 min";
    }
    void answerRules()
    {
        QFETCH(Taps, taps);
        QFETCH(int, question);
        QFETCH(QList<bool>, selected);
        QFETCH(QString, answersSelected);
        const QList<WorkoutQuestion> questions = answered(taps);
        QCOMPARE(selectionOf(questions.at(question)), selected);
        QCOMPARE(questions.at(question).answersSelected, answersSelected);
    }

    // What the answers send: single choices as their keys (the first selected wins), equipment as one
    // bracketed key per piece; and whether they are enough for "BUILD SESSION".
    void whatTheAnswersSend_data()
    {
        QTest::addColumn<Taps>("taps");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("equipment");
        QTest::addColumn<bool>("valid");
        QTest::newRow("nothing") << Taps{} << "" << "" << false;
        QTest::newRow("the second length") << Taps{{0, 1}} << "duration=20" << "" << false;
        // The keys follow the order of the questions, and an unanswered question adds no key at
        // all. Three selected answers are still too few.
        QTest::newRow("one answer in three questions") << Taps{{0, 0}, {2, 1}, {3, 0}} << "duration=10&area_of_body=Core&modality=Strength"
                                                       << "" << false;
        // Four selected answers are enough even though body area and focus are unanswered: one
        // length plus three pieces makes four. Together with the row above, this puts the limit
        // between three and four answers, however they are spread over the questions.
        QTest::newRow("one length and three pieces of equipment") << Taps{{0, 2}, {1, 0}, {1, 1}, {1, 2}} << "duration=30"
                                                                  << "available_equipment[4]=4&available_equipment[9]=9&available_equipment[1]=1"
                                                                  << true;
        QTest::newRow("every question") << Taps{{0, 0}, {1, 1}, {2, 0}, {3, 1}}
                                        << "duration=10&area_of_body=Full Body&modality=Mobility" << "available_equipment[9]=9" << true;
    }
    // The two lists are compared apart because they are sent apart: the loading holder's request
    // has user_id between the single choices and the equipment.
    void whatTheAnswersSend()
    {
        QFETCH(Taps, taps);
        QFETCH(QString, selected);
        QFETCH(QString, equipment);
        QFETCH(bool, valid);
        const QList<WorkoutQuestion> questions = answered(taps);
        QCOMPARE(pairsOf(PlexoSessionInputController::selectedOf(questions)), selected);
        QCOMPARE(pairsOf(PlexoSessionInputController::selectedEquipmentOf(questions)), equipment);
        QCOMPARE(PlexoSessionInputController::isValid(questions), valid);
    }

    // The holder loads attributes, then equipment; either failure is an error; the validity follows its taps.
    void holderLoadsAndFollowsTaps()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        // Listening is what starts the load, and the subscription must stay in a variable: once
        // nothing observes a holder it can be released, and its answers with it.
        auto valid = h.container->listen(validWorkoutPlexoProvider, [](auto &, auto &) {});
        // The first request goes out as soon as someone listens. Equipment is asked for only once
        // the attributes have been answered, which takes the settle below.
        QCOMPARE(h.repository->calls, QStringList{"attributes"});
        QVERIFY(h.container->read(validWorkoutPlexoProvider)); // no list yet: no button to govern
        h.settle();
        QCOMPARE(h.repository->calls, (QStringList{"attributes", "equipment"}));
        // The fake's offers must equal those written out in answered(), in content and order; a
        // change to one needs the same change to the other.
        QCOMPARE(*h.container->read(plexoSessionInputControllerProvider).value(), answered({}));
        QVERIFY(!h.container->read(validWorkoutPlexoProvider));

        auto &builder = h.container->notifier(plexoSessionInputControllerProvider);
        for (const auto &[question, answer] : Taps{{0, 1}, {1, 0}, {1, 1}, {1, 2}}) {
            // Read afresh for every tap, since a toggle replaces the list. It is a copy, so the
            // answer handed to toggleAnswer does not depend on the state being replaced.
            const WorkoutQuestion q = h.container->read(plexoSessionInputControllerProvider).value()->at(question);
            builder.toggleAnswer(q.answers.at(answer), q.multipleChoice);
        }
        // One length and three pieces give the four answers that validity needs.
        QVERIFY(h.container->read(validWorkoutPlexoProvider));
        QCOMPARE(pairsOf(builder.selected()), QStringLiteral("duration=20"));
        QCOMPARE(builder.selectedEquipment().size(), 3);
    }

    void eitherFailureIsAnError_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("attributes") << "attributes";
        QTest::newRow("equipment") << "equipment";
    }
    void eitherFailureIsAnError()
    {
        QFETCH(QString, failing);
        WorkoutHarness h(QStringLiteral("workout"));
        // Registered before the view model attaches, so that even the first request can meet the
        // failure. The key is the name of the failing call, and its text is expected on screen
        // unchanged.
        h.repository->failures.insert(failing, "Error " + failing);
        // Declared after the harness and so destroyed before it, while the container it is
        // attached to still exists.
        SessionBuilderViewModel vm;
        vm.attach(*h.container);
        h.settle();
        QCOMPARE(vm.status(), ScreenViewModel::Error);
        QCOMPARE(vm.errorMessage(), "Error " + failing);
    }

    // A tile can be opened once the question before it is answered; with no equipment offered the last two
    // never can, and "BUILD SESSION" stays off.
    void tilesOpenInTurn()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        SessionBuilderViewModel vm;
        vm.attach(*h.container);
        h.settle();
        // Reads the column anew on each call, so every check below sees the rows as they are after
        // the latest tap.
        const auto enabledTiles = [&] { return column(vm.questions(), "enabled"); };
        QCOMPARE(enabledTiles(), (QStringList{"true", "false", "false", "false"}));
        vm.toggleAnswer(0, 0);
        QCOMPARE(enabledTiles(), (QStringList{"true", "true", "false", "false"}));
        vm.toggleAnswer(1, 2);
        QCOMPARE(enabledTiles(), (QStringList{"true", "true", "true", "false"}));
        vm.toggleAnswer(1, 2); // the only piece of equipment taken back
        // Opening depends on the question just before, not on how far the user once got: time is
        // still answered, so equipment stays open, but body area closes again.
        QCOMPARE(enabledTiles(), (QStringList{"true", "true", "false", "false"}));
        QCOMPARE(role(vm.questions(), 0, "answersSelected").toString(), QStringLiteral("10 min"));
        QCOMPARE(role(vm.questions(), 0, "answered").toBool(), true);

        WorkoutHarness bare(QStringLiteral("workout"));
        // Emptied before the view model loads, so the equipment question arrives without answers.
        // The other three questions take one answer each, so at most three can be selected, short
        // of the four needed.
        bare.repository->equipment.clear();
        SessionBuilderViewModel noEquipment;
        noEquipment.attach(*bare.container);
        bare.settle();
        noEquipment.toggleAnswer(0, 0);
        // A position past the end must be ignored here, unlike in answered(), where at() requires
        // a valid one.
        noEquipment.toggleAnswer(1, 0); // there is no answer 0
        QVERIFY(!noEquipment.buildEnabled());
        QCOMPARE(role(noEquipment.questions(), 2, "enabled").toBool(), false);
    }

    // A tap changes the questions row by row: the tapped question's answers and the rows whose values it changes,
    // nothing reset, every question keeping its answers' model.
    void aTapChangesOnlyWhatItChanges()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        SessionBuilderViewModel vm;
        vm.attach(*h.container);
        h.settle();
        // The tester checks the model's consistency whenever it signals a change, and reports a
        // breach as a failure of this test.
        QAbstractItemModelTester questionsTester(vm.questions(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The inner models are remembered before the tap, so that the loop at the end can compare
        // pointers: a rebuilt model with equal content would still fail.
        QList<ListModelBase *> answers;
        for (int i = 0; i < vm.questions()->count(); ++i)
            answers << innerModel(vm.questions(), i, "answers");
        QAbstractItemModelTester timeTester(answers.at(0), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(column(answers.at(0), "description"), (QStringList{"10 min", "20 min", "30 min"}));
        // The spies are created after the load has settled, so they count only what the tap
        // causes.
        QSignalSpy questionsChanged(vm.questions(), &QAbstractItemModel::dataChanged);
        QSignalSpy questionsReset(vm.questions(), &QAbstractItemModel::modelReset);
        QSignalSpy timeChanged(answers.at(0), &QAbstractItemModel::dataChanged);
        QSignalSpy equipmentChanged(answers.at(1), &QAbstractItemModel::dataChanged);

        vm.toggleAnswer(0, 1);
        QCOMPARE(column(answers.at(0), "selected"), (QStringList{"false", "true", "false"}));
        // Nothing was chosen before, so only the "20 min" row differs and one signal suffices.
        // Moving an existing choice would alter two rows.
        QCOMPARE(timeChanged.size(), 1);
        QCOMPARE(equipmentChanged.size(), 0);
        QCOMPARE(questionsReset.size(), 0);
        QCOMPARE(questionsChanged.size(), 2); // the time question, and the equipment question it enables
        for (int i = 0; i < vm.questions()->count(); ++i)
            QCOMPARE(innerModel(vm.questions(), i, "answers"), answers.at(i));
    }

    // The size is chosen by the question's type text, so these strings must match the types
    // questionsFor gives. An unknown type gets 75 by 75, the same as "Time".
    void answerButtonSizes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QSize>("size");
        QTest::newRow("equipment") << "Equipment" << QSize(140, 40);
        QTest::newRow("body area") << "Body Area" << QSize(350, 53);
        QTest::newRow("focus") << "Focus" << QSize(93, 166);
        QTest::newRow("time") << "Time" << QSize(75, 75);
        QTest::newRow("anything else") << "Other" << QSize(75, 75);
    }
    void answerButtonSizes()
    {
        QFETCH(QString, type);
        QFETCH(QSize, size);
        QCOMPARE(SessionBuilderViewModel::answerButtonSize(type), size);
    }

    // "BUILD SESSION": a new list (every tile closed), the pre-made choice forgotten, a fresh loading holder, and
    // the loading screen on top. Disabled, it does nothing.
    void buildSession()
    {
        WorkoutHarness h(QStringLiteral("workout"));
        SessionBuilderViewModel vm;
        vm.attach(*h.container);
        h.settle();
        // A pre-made choice is set first so that there is something to forget; left in place, it
        // would make the loading holder ignore the answers.
        h.container->notifier(selectedWorkoutIdProvider).select(7);
        // Keeps a loading holder alive from before the press, so that the press has an old one to
        // replace.
        auto loadingKept = h.container->listen(plexoSessionLoadingControllerProvider, [](auto &, auto &) {});
        h.repository->calls.clear();

        // No answers yet, so this press must leave both the counter and the route stack as they
        // were.
        vm.buildSession();
        QCOMPARE(vm.buildCounter(), 0);
        QCOMPARE(h.container->read(routeProvider)->depth(), 1);

        // Four answers, the fewest that enable the button in the rows above.
        for (const auto &[question, answer] : Taps{{0, 0}, {1, 0}, {1, 1}, {1, 2}})
            vm.toggleAnswer(question, answer);
        QVERIFY(vm.buildEnabled());
        vm.buildSession();
        QCOMPARE(vm.buildCounter(), 1);
        QCOMPARE(h.container->read(selectedWorkoutIdProvider), std::nullopt);
        QCOMPARE(h.container->read(routeProvider)->currentLocation(), WorkoutRoutes::loading());
        // The loading holder started afresh: after its wait it generates from the answers.
        h.settle();
        // The filter leaves out the builder's own requests for its questions. Exactly one
        // generation means that the wait begun before the press asked for nothing of its own.
        QCOMPARE(h.repository->calls.filter("workout").size(), 1);
        // With body area and focus unanswered, user_id follows the duration directly, and the
        // closing ampersand shows that the equipment comes after it.
        QVERIFY(h.repository->calls.filter("workout").first().startsWith("workout from duration=10&user_id=u1&"));
    }
};

QTEST_MAIN(TestSessionBuilder)
#include "tst_session_builder.moc"
