// The confirm screen's dialogs: which one a confirmation opens, what it shows, and where its buttons lead, with a
// real router and the fake repository on the virtual clock.

#include "confirm_screen_harness.h"

#include "assessment_samples.h"
#include "method_channel_service.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// Walks the confirm screen through its dialogs: switching sides, completion and a failed
// submission. Each test opens the screen with its input on a real router, taps a choice and
// confirms; where a submission follows, the clock must settle before its dialog appears. A
// confirmation of the left side of a two-sided assessment only moves on to the right, while the
// last one submits. The dialog's two buttons then change the taking's state or the router's pages,
// and the tests compare the page stack and the input handed to the next page.
class TestConfirmDialogsViewModel : public QObject {
    Q_OBJECT

private slots:
    // The left side is answered twice: "a" is thrown away by going back, then "c" is kept, and "b"
    // is chosen for the right. The submission must therefore hold "c" and "b" and no trace of "a".
    void bilateralFlowThroughTheDialogs()
    {
        Harness h;
        Assessment a = sampleAssessment(3, QStringLiteral("Multiple Choice"), true);
        a.assessmentQuestion = QStringLiteral("Reach forward");
        auto vm = openConfirm(h, {"/assessment/3"}, InitialAssessmentsConfirm{a, {}, {}});
        ConfirmDialogsViewModel *dialogs = vm->dialogs();

        QCOMPARE(vm->sideWord(), QStringLiteral("Left"));
        // Confirming needs a choice for the side in question, so the button is off on entry and
        // again after each change of side.
        QVERIFY(!vm->confirmEnabled());
        vm->multipleChoice()->tap(0);
        QVERIFY(vm->confirmEnabled());
        QCOMPARE(vm->multipleChoice()->chosenIndex(), 0);
        QVERIFY(vm->multipleChoice()->rowList().at(0).chosen);
        QCOMPARE(dialogs->shown(), ConfirmDialogsViewModel::NoDialog);
        QCOMPARE(dialogs->title(), QString());
        vm->confirm();
        QCOMPARE(dialogs->shown(), ConfirmDialogsViewModel::SidesDialog);
        QCOMPARE(dialogs->title(), QStringLiteral("Assessment 3"));
        QCOMPARE(dialogs->statusLine(), QStringLiteral("Switch sides"));
        QVERIFY(dialogs->hasPrimary());
        QCOMPARE(dialogs->primaryLabel(), QStringLiteral("Go ahead"));
        QCOMPARE(dialogs->secondaryLabel(), QStringLiteral("Go back"));
        QCOMPARE(dialogs->video(), QStringLiteral("http://x/a3.mp4"));
        // The screen beneath has already moved to the right side while the dialog is open. The
        // dialog's buttons decide whether it stays there.
        QCOMPARE(vm->sideWord(), QStringLiteral("Right"));
        QVERIFY(!vm->confirmEnabled());

        dialogs->secondary(); // "Go back": answer the left side again
        QCOMPARE(dialogs->shown(), ConfirmDialogsViewModel::NoDialog);
        QCOMPARE(vm->sideWord(), QStringLiteral("Left"));
        QVERIFY(!stateOf(h, a).leftAvailableAssessmentValue);

        vm->multipleChoice()->tap(2);
        vm->confirm();
        QCOMPARE(dialogs->shown(), ConfirmDialogsViewModel::SidesDialog);
        // Going ahead has nothing left to change in the state; it only closes the dialog and
        // leaves the left answer in place.
        dialogs->primary(); // "Go ahead": stay for the right side
        QCOMPARE(dialogs->shown(), ConfirmDialogsViewModel::NoDialog);
        QCOMPARE(vm->sideWord(), QStringLiteral("Right"));
        QCOMPARE(stateOf(h, a).leftAvailableAssessmentValue->value, QStringLiteral("c"));

        vm->multipleChoice()->tap(1);
        vm->confirm();
        // With both sides answered the submission is under way. Until it is answered there is no
        // dialog, and the button is off so that it cannot be sent twice.
        QVERIFY(vm->confirmBusy());
        QVERIFY(!vm->confirmEnabled());
        QCOMPARE(dialogs->shown(), ConfirmDialogsViewModel::NoDialog);
        h.settle();
        QCOMPARE(h.repository->submissions, (QList<Submission>{{"u1", 3, "c", QString("b"), true}}));
        QCOMPARE(dialogs->shown(), ConfirmDialogsViewModel::CompletionDialog);
        QCOMPARE(dialogs->statusLine(), QStringLiteral("Complete"));
        // After the submission the taking starts over on the left with nothing chosen, although
        // the dialog is still open.
        QCOMPARE(vm->sideWord(), QStringLiteral("Left"));
        QVERIFY(!vm->confirmEnabled() && !vm->confirmBusy());
    }

    // The first button depends on what can follow and the second on the start page, so the rows
    // vary the two separately.
    void completionDialog_data()
    {
        QTest::addColumn<QString>("startingPage");
        QTest::addColumn<bool>("withPrimary"); // the assessment taken is the first of three sub-assessments
        QTest::addColumn<bool>("lastPart");    // ... or the last of them
        QTest::addColumn<bool>("withNext");
        QTest::addColumn<bool>("expectedPrimary");
        QTest::addColumn<QString>("expectedPrimaryLabel");
        QTest::addColumn<QString>("expectedSecondaryLabel");
        QTest::newRow("one-sided with a next assessment") << "assessments" << false << false << true << true << "Do another assessment" << "SEE ALL";
        // The label is filled in even when there is no first button, so hasPrimary is what decides
        // whether to show it.
        QTest::newRow("nothing follows") << "assessments" << false << false << false << false << "Do another assessment" << "SEE ALL";
        // A remaining part comes before the next assessment: both are available here and the label
        // is the one for the part.
        QTest::newRow("a next part") << "directory" << true << false << true << true << "Next assessment" << "SEE ALL";
        // With the last part done there is none left to offer, so the next assessment takes its
        // place.
        QTest::newRow("last part with a next assessment") << "assessments" << true << true << true << true << "Do another assessment"
                                                          << "SEE ALL";
        QTest::newRow("last part, nothing follows") << "assessments" << true << true << false << false << "Do another assessment" << "SEE ALL";
        // Only a start on one single assessment turns the second button into GO BACK; the
        // directory and the list both give SEE ALL.
        QTest::newRow("started on one assessment") << "assessment" << true << true << false << false << "Do another assessment" << "GO BACK";
    }
    void completionDialog()
    {
        QFETCH(QString, startingPage);
        QFETCH(bool, withPrimary);
        QFETCH(bool, lastPart);
        QFETCH(bool, withNext);
        QFETCH(bool, expectedPrimary);
        QFETCH(QString, expectedPrimaryLabel);
        QFETCH(QString, expectedSecondaryLabel);
        Harness h(startingPage, 5);
        // Each pair is an id and its place in the order. The list is deliberately unsorted: index
        // 0 holds 53, the last part, and index 1 holds 51, the first.
        const Assessment primary = samplePrimary(5, {{53, 3}, {51, 1}, {52, 2}});
        InitialAssessmentsConfirm input{sampleAssessment(8), {}, {}};
        if (withPrimary)
            input = InitialAssessmentsConfirm{primary.subAssessments.at(lastPart ? 0 : 1), primary, {}};
        if (withNext)
            input.nextAssessment = sampleAssessment(9);
        auto vm = openConfirm(h, {}, input);
        vm->multipleChoice()->tap(0);
        vm->confirm();
        h.settle();
        ConfirmDialogsViewModel *dialogs = vm->dialogs();
        QCOMPARE(dialogs->shown(), ConfirmDialogsViewModel::CompletionDialog);
        QCOMPARE(dialogs->hasPrimary(), expectedPrimary);
        QCOMPARE(dialogs->primaryLabel(), expectedPrimaryLabel);
        QCOMPARE(dialogs->secondaryLabel(), expectedSecondaryLabel);
    }

    // The label follows the start page even while the dialog is open, and the change signal is
    // sent only when something the dialog shows has changed.
    void theSecondButtonFollowsTheStartPage()
    {
        Harness h;
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{sampleAssessment(8), {}, {}});
        vm->multipleChoice()->tap(0);
        vm->confirm();
        h.settle();
        ConfirmDialogsViewModel *dialogs = vm->dialogs();
        QCOMPARE(dialogs->secondaryLabel(), QStringLiteral("SEE ALL"));
        // Set up only once the dialog is open, so the signals sent by opening it are not counted.
        QSignalSpy changes(dialogs, &ConfirmDialogsViewModel::changed);
        h.setKeys(QStringLiteral("u1"), QStringLiteral("assessment"), 8);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(dialogs->secondaryLabel(), QStringLiteral("GO BACK"));
        h.setKeys(QStringLiteral("u2"), QStringLiteral("assessment"), 8); // the start page stays
        QCOMPARE(changes.count(), 1);
    }

    // The next part is found by its place in the order and not by its index. After 51, which is
    // first, comes 52 at index 0; the following entry in the list would be 53.
    void nextPartReplacesTheConfirmScreen()
    {
        Harness h;
        const Assessment primary = samplePrimary(5, {{52, 2}, {51, 1}, {53, 3}});
        const InitialAssessmentsConfirm input{primary.subAssessments.at(1), primary, sampleAssessment(9)};
        auto vm = openConfirm(h, {"/assessment/5"}, input);
        vm->multipleChoice()->tap(0);
        vm->confirm();
        h.settle();
        vm->dialogs()->primary();
        const auto router = h.container->read(routeProvider);
        // The new confirm page takes the place of the old one, so going back from it leads to the
        // preview and not to a part already submitted.
        QCOMPARE(locations(*router), (QStringList{"/assessments", "/assessment/5", kConfirm}));
        // The pointer form of any_cast gives null on another type instead of throwing, so a wrong
        // input fails the check below.
        const auto *next = std::any_cast<InitialAssessmentsConfirm>(&router->pages().last().extra);
        QVERIFY(next);
        // The primary and the next assessment are passed on unchanged, as the last part will need
        // them to offer what follows.
        QCOMPARE(*next, (InitialAssessmentsConfirm{primary.subAssessments.at(0), primary, sampleAssessment(9)}));
        QCOMPARE(vm->dialogs()->shown(), ConfirmDialogsViewModel::NoDialog);
    }

    // Assessment 77 is not among the parts, so there is no place to count from and the search
    // starts at the beginning: 51, first in the order though second in the list.
    void aPartNotFoundInItsPrimaryIsFollowedByTheFirst()
    {
        Harness h;
        const Assessment primary = samplePrimary(5, {{52, 2}, {51, 1}});
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{sampleAssessment(77), primary, {}});
        vm->multipleChoice()->tap(0);
        vm->confirm();
        h.settle();
        QCOMPARE(vm->dialogs()->primaryLabel(), QStringLiteral("Next assessment"));
        vm->dialogs()->primary();
        const auto router = h.container->read(routeProvider);
        QCOMPARE(std::any_cast<InitialAssessmentsConfirm>(&router->pages().last().extra)->assessment.id, 51);
    }

    // The preview of 9 replaces the confirm page but is stacked on the preview of 8, which stays
    // reachable.
    void doAnotherAssessmentReplacesWithItsPreview()
    {
        Harness h;
        auto vm = openConfirm(h, {"/assessment/8"}, InitialAssessmentsConfirm{sampleAssessment(8), {}, sampleAssessment(9)});
        vm->multipleChoice()->tap(0);
        vm->confirm();
        h.settle();
        vm->dialogs()->primary();
        QCOMPARE(locations(*h.container->read(routeProvider)), (QStringList{"/assessments", "/assessment/8", "/assessment/9"}));
    }

    // Started from the directory, the list is a page in the middle of the stack. The button goes
    // back to that page, dropping the preview and the confirm screen, and does not push a second
    // list.
    void seeAllReturnsToTheList()
    {
        Harness h(QStringLiteral("directory"));
        auto vm = openConfirm(h, {"/assessments", "/assessment/8"}, InitialAssessmentsConfirm{sampleAssessment(8), {}, {}});
        vm->multipleChoice()->tap(0);
        vm->confirm();
        h.settle();
        vm->dialogs()->secondary();
        QCOMPARE(locations(*h.container->read(routeProvider)), (QStringList{"/", "/assessments"}));
        QCOMPARE(vm->dialogs()->shown(), ConfirmDialogsViewModel::NoDialog);
    }

    // The assessment's own page is the first in the stack here, so there is no list to return to.
    // The pages above it are removed and the module asks its host, once, to be closed.
    void goBackLeavesTheModuleWhenStartedOnOneAssessment()
    {
        Harness h(QStringLiteral("assessment"), 8);
        QSignalSpy closes(h.container->read(methodChannelProvider).get(), &MethodChannel::closeRequested);
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{sampleAssessment(8), {}, {}});
        vm->multipleChoice()->tap(0);
        vm->confirm();
        h.settle();
        QVERIFY(!vm->dialogs()->hasPrimary());
        vm->dialogs()->secondary();
        QCOMPARE(locations(*h.container->read(routeProvider)), (QStringList{"/assessment/8"}));
        QCOMPARE(closes.count(), 1);
    }

    // The repository's message reaches the dialog unaltered, trailing space included.
    void aFailedSubmissionShowsItsMessage()
    {
        Harness h;
        h.repository->failures.insert(QStringLiteral("submitAssessmentValue"), QStringLiteral("Error submitAssessmentValue "));
        const Assessment a = sampleAssessment(8);
        auto vm = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        ConfirmDialogsViewModel *dialogs = vm->dialogs();
        vm->multipleChoice()->tap(1);
        vm->confirm();
        h.settle();
        QCOMPARE(dialogs->shown(), ConfirmDialogsViewModel::ErrorDialog);
        QCOMPARE(dialogs->message(), QStringLiteral("Error submitAssessmentValue "));
        QCOMPARE(dialogs->statusLine(), QStringLiteral("Error"));
        QCOMPARE(dialogs->secondaryLabel(), QStringLiteral("Close"));
        dialogs->closeError();
        QCOMPARE(dialogs->shown(), ConfirmDialogsViewModel::NoDialog);
        QCOMPARE(dialogs->message(), QString());
        QCOMPARE(vm->sideWord(), QStringLiteral("Left"));
        // The failed answer is not kept for another try: the choice is gone and Confirm stays off
        // until one is made again.
        QVERIFY(!vm->confirmEnabled());
    }

    // Dialogs answer to changes in the state, not to what the state holds when the screen opens.
    // Otherwise a second visit would begin with the dialog of the first.
    void theHoldersStateOnEntryOpensNoDialog()
    {
        Harness h;
        const Assessment a = sampleAssessment(3, QStringLiteral("Multiple Choice"), true);
        {
            auto first = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
            first->multipleChoice()->tap(0);
            first->confirm();
            QCOMPARE(first->dialogs()->shown(), ConfirmDialogsViewModel::SidesDialog);
            // No end of turn runs between the two visits, so the state is still there when the
            // screen is opened again for the same assessment.
            h.container->read(routeProvider)->pop();
        }
        auto again = openConfirm(h, {}, InitialAssessmentsConfirm{a, {}, {}});
        QCOMPARE(again->dialogs()->shown(), ConfirmDialogsViewModel::NoDialog);
        QCOMPARE(again->sideWord(), QStringLiteral("Right")); // the holder kept the left side
    }
};

QTEST_GUILESS_MAIN(TestConfirmDialogsViewModel)
#include "tst_confirm_dialogs_view_model.moc"
