// The confirm holder: the states an assessment's answers pass through, the submission and what follows it,
// on the virtual clock with a fake repository.

#include "fake_assessments_repository.h"

#include "assessment_confirm_controller.h"
#include "assessment_samples.h"
#include "assessments_list_controller.h"
#include "usage_data_manager.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

// Drives confirm holders through short lists of named steps and checks the state they end in and
// the requests the fake repository recorded. `run` turns each step into a call on the holder of
// the given assessment, and `summary` folds the resulting state into one line that a table row can
// hold. Time moves only where a test settles or advances the clock, so a submission can be looked
// at while it is still unanswered. Every test builds its own harness, so nothing carries over
// between rows. The declaration here lets an optional submission be a table column.
Q_DECLARE_METATYPE(std::optional<Submission>)

namespace {

// "current=a left=- right=- value=data(null)": the choices by their `value` text and the submission's progress.
QString summary(const AssessmentConfirmState &s)
{
    const auto text = [](const std::optional<AvailableAssessmentValue> &v) { return v ? v->value : QStringLiteral("-"); };
    QString value;
    // Loading and error are ruled out first because the last branch dereferences the held value,
    // which there is either null (nothing submitted yet) or true.
    if (s.isSubmitting())
        value = QStringLiteral("loading");
    else if (s.value.hasError())
        value = QStringLiteral("error");
    else
        value = *s.value.value() ? QStringLiteral("data(true)") : QStringLiteral("data(null)");
    // The four texts go in with a single `arg` call, so a choice whose text contains a mark such
    // as %2 is not substituted again.
    return QStringLiteral("current=%1 left=%2 right=%3 value=%4")
        .arg(text(s.currentAvailableAssessmentValue), text(s.leftAvailableAssessmentValue), text(s.rightAvailableAssessmentValue), value);
}

// Runs steps against the holder of `assessment`: "choose <value text>", "withdraw", "confirm", "reset", "settle".
void run(Harness &h, const Assessment &assessment, const QStringList &steps)
{
    // The assessment is the key: a later read with an equal assessment reaches the same holder and
    // sees what these steps did.
    auto &controller = h.container->notifier(assessmentConfirmControllerProvider(assessment));
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("choose "))) {
            // Only the text is set on a blank value; that is enough, since a recorded submission
            // carries the sides as texts.
            AvailableAssessmentValue v = AvailableAssessmentValue::blank();
            // "choose " is 7 characters long, so "choose a" leaves "a".
            v.value = step.mid(7);
            controller.setAssessmentValue(v);
        } else if (step == QLatin1String("withdraw")) {
            controller.setAssessmentValue(std::nullopt);
        } else if (step == QLatin1String("confirm")) {
            // The result is dropped here; a test that cares whether the confirmation was taken
            // calls `confirm` itself.
            controller.confirm();
        } else if (step == QLatin1String("reset")) {
            controller.resetValues();
        } else if (step == QLatin1String("settle")) {
            // Without this step a started submission stays unanswered, which is how rows reach
            // "value=loading".
            h.settle();
        } else {
            // QFAIL marks the test as failed and returns from `run` only; the calling test carries
            // on with its next line.
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

} // namespace

class TestAssessmentConfirmController : public QObject {
    Q_OBJECT

private slots:
    void states_data()
    {
        QTest::addColumn<bool>("bilateral");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        // The single request a row expects, or empty when nothing may be sent.
        QTest::addColumn<std::optional<Submission>>("submitted");
        // A typed empty value is needed: a row cell must have exactly the type its column was
        // declared with, so a bare `std::nullopt` would not fit.
        const std::optional<Submission> none;
        const QString nothing = QStringLiteral("current=- left=- right=- value=data(null)");

        QTest::newRow("nothing chosen") << false << QStringList{} << nothing << none;
        QTest::newRow("first side chosen") << false << QStringList{"choose a"} << "current=a left=- right=- value=data(null)" << none;
        QTest::newRow("withdrawn") << false << QStringList{"choose a", "withdraw"} << nothing << none;
        // One confirmation is enough for a one-sided assessment: "a" moves from current to left
        // and is sent in the same call, so the request is recorded before any settling.
        QTest::newRow("one-sided: submitting at once") << false << QStringList{"choose a", "confirm"}
                                                       << "current=- left=a right=- value=loading"
                                                       << std::optional<Submission>({"u1", 7, "a", std::nullopt, false});
        // The answer empties the sides and leaves true as the outcome.
        QTest::newRow("one-sided: submitted") << false << QStringList{"choose a", "confirm", "settle"}
                                              << "current=- left=- right=- value=data(true)"
                                              << std::optional<Submission>({"u1", 7, "a", std::nullopt, false});
        // The first confirmation of a bilateral assessment only moves "a" to the left. Settling
        // changes nothing, which shows that no request was waiting.
        QTest::newRow("bilateral: left confirmed, nothing sent") << true << QStringList{"choose a", "confirm", "settle"}
                                                                 << "current=- left=a right=- value=data(null)" << none;
        QTest::newRow("bilateral: right chosen") << true << QStringList{"choose a", "confirm", "choose b"}
                                                 << "current=b left=a right=- value=data(null)" << none;
        // Withdrawing touches the current choice alone; the confirmed left side stays.
        QTest::newRow("bilateral: right withdrawn") << true << QStringList{"choose a", "confirm", "choose b", "withdraw"}
                                                    << "current=- left=a right=- value=data(null)" << none;
        // The second confirmation moves "b" to the right and sends both sides in one request,
        // whose last field follows `bilateral`.
        QTest::newRow("bilateral: submitting both, left first") << true << QStringList{"choose a", "confirm", "choose b", "confirm"}
                                                                << "current=- left=a right=b value=loading"
                                                                << std::optional<Submission>({"u1", 7, "a", QString("b"), true});
        QTest::newRow("bilateral: submitted") << true << QStringList{"choose a", "confirm", "choose b", "confirm", "settle"}
                                              << "current=- left=- right=- value=data(true)"
                                              << std::optional<Submission>({"u1", 7, "a", QString("b"), true});
        QTest::newRow("reset after left confirmed") << true << QStringList{"choose a", "confirm", "reset"} << nothing << none;
        // After a reset the next confirmation fills the left side again; had the reset kept "a" as
        // left, "c" would have gone to the right and been sent.
        QTest::newRow("reset, then a new left side") << true << QStringList{"choose a", "confirm", "reset", "choose c", "confirm"}
                                                     << "current=- left=c right=- value=data(null)" << none;
        // A reset clears choices but not the progress: "b" is dropped unsent, while data(true) and
        // the one earlier request remain.
        QTest::newRow("reset keeps the submission's outcome") << false << QStringList{"choose a", "confirm", "settle", "choose b", "reset"}
                                                              << "current=- left=- right=- value=data(true)"
                                                              << std::optional<Submission>({"u1", 7, "a", std::nullopt, false});
        QTest::newRow("confirm without a choice does nothing") << false << QStringList{"confirm", "settle"} << nothing << none;
        // The first confirmation used up the choice, so the second finds none and must not send a
        // request with the right side missing.
        QTest::newRow("bilateral: confirm without a right choice does nothing")
            << true << QStringList{"choose a", "confirm", "confirm", "settle"} << "current=- left=a right=- value=data(null)" << none;
    }
    void states()
    {
        QFETCH(bool, bilateral);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QFETCH(std::optional<Submission>, submitted);

        Harness h;
        const Assessment assessment = sampleAssessment(7, QStringLiteral("Drop-down"), bilateral);
        run(h, assessment, steps);
        // No settling happens before this read, so the state is compared exactly as the last step
        // left it.
        QCOMPARE(summary(h.container->read(assessmentConfirmControllerProvider(assessment))), expected);
        // Comparing whole lists also catches a request sent twice.
        QCOMPARE(h.repository->submissions, submitted ? QList<Submission>{*submitted} : QList<Submission>{});
    }

    void afterEverySubmission_data()
    {
        QTest::addColumn<QString>("failure"); // empty: the backend accepts
        QTest::newRow("accepted") << "";
        QTest::newRow("refused") << "Error submitAssessmentValue ";
    }
    // Accepted and refused submissions share everything that follows, namely cleared choices, the
    // usage count and the list reload; only the progress value differs.
    void afterEverySubmission()
    {
        QFETCH(QString, failure);
        Harness h;
        h.repository->assessments = {sampleAssessment(7)};
        if (!failure.isEmpty())
            h.repository->failures.insert(QStringLiteral("submitAssessmentValue"), failure);
        // This subscription must stay in scope: it keeps the list observed and makes its first
        // request, the one counted before the answer arrives below.
        auto listScreen = h.container->listen(assessmentsListControllerProvider, [](auto &, auto &) {});
        h.settle();
        const Assessment assessment = sampleAssessment(7);

        // There is no "settle" step, so the next two checks see the submission still in flight.
        run(h, assessment, {"choose a", "confirm"});
        QCOMPARE(h.container->read(usageDataManagerProvider).assessmentsSubmitted, 0); // not before the answer
        QCOMPARE(h.repository->callCount("getAssessments"), 1);
        // One second brings the answer but not the end of the reload it starts. Settling would
        // finish that too, and the list would no longer be refreshing below.
        h.clock->advance(1s);

        const auto state = h.container->read(assessmentConfirmControllerProvider(assessment));
        QCOMPARE(state.value.hasError(), !failure.isEmpty());
        if (!failure.isEmpty())
            QCOMPARE(state.value.errorMessage(), failure);
        else
            QVERIFY(state.isSubmitted());
        // The choices are gone after a refusal as well, so the user has to choose again.
        QVERIFY(!state.currentAvailableAssessmentValue && !state.leftAvailableAssessmentValue && !state.rightAvailableAssessmentValue);
        QCOMPARE(state.assessment, assessment);
        // The count goes up for a refused submission too.
        QCOMPARE(h.container->read(usageDataManagerProvider).assessmentsSubmitted, 1);
        // The list reloads, keeping its rows meanwhile.
        QVERIFY(h.container->read(assessmentsListControllerProvider).isRefreshing());
        QCOMPARE(h.repository->callCount("getAssessments"), 2);
    }

    void aSecondConfirmationWhileSubmittingSendsNothing()
    {
        Harness h;
        const Assessment assessment = sampleAssessment(7, QStringLiteral("Drop-down"), true);
        // The second "confirm" starts the submission and nothing settles it, so the choice of "c"
        // and the confirmation below both arrive while it is loading.
        run(h, assessment, {"choose a", "confirm", "choose b", "confirm", "choose c"});
        // The return value tells the caller that this confirmation was not taken.
        QVERIFY(!h.container->notifier(assessmentConfirmControllerProvider(assessment)).confirm());
        h.settle();
        QCOMPARE(h.repository->submissions.size(), 1);
        QCOMPARE(h.container->read(usageDataManagerProvider).assessmentsSubmitted, 1);
    }

    void usableAgainAfterASubmission()
    {
        Harness h;
        const Assessment assessment = sampleAssessment(7);
        h.repository->failures.insert(QStringLiteral("submitAssessmentValue"), QStringLiteral("down"));
        run(h, assessment, {"choose a", "confirm", "settle"});
        // An entry in `failures` refuses each matching call until removed, so it is cleared for
        // the second round to succeed.
        h.repository->failures.clear();
        run(h, assessment, {"choose b", "confirm", "settle"});
        QVERIFY(h.container->read(assessmentConfirmControllerProvider(assessment)).isSubmitted());
        // The fake records a refused request as well, hence two.
        QCOMPARE(h.repository->submissions.size(), 2);
        QCOMPARE(h.repository->submissions.last().left, QStringLiteral("b"));
        QCOMPARE(h.container->read(usageDataManagerProvider).assessmentsSubmitted, 2);
    }

    void oneHolderPerEqualAssessmentKeptForTheModulesLife()
    {
        Harness h;
        const Assessment assessment = sampleAssessment(7, QStringLiteral("Drop-down"), true);
        run(h, assessment, {"choose a", "confirm"});
        // Gives holders that nobody observes the chance to be released. Nothing listens here, so
        // finding "a" afterwards shows that this holder is kept.
        Harness::endOfTurn();
        // An equal value finds the same choices; a value differing only in hasUserData does not.
        QCOMPARE(summary(h.container->read(assessmentConfirmControllerProvider(sampleAssessment(7, "Drop-down", true)))),
                 QStringLiteral("current=- left=a right=- value=data(null)"));
        // `hasUserData` takes part in equality and therefore in the key, so the marked copy gets a
        // holder of its own that starts without choices.
        const Assessment marked = assessment.copyWith(&Assessment::hasUserData, true);
        QCOMPARE(summary(h.container->read(assessmentConfirmControllerProvider(marked))),
                 QStringLiteral("current=- left=- right=- value=data(null)"));
        QCOMPARE(h.container->read(assessmentConfirmControllerProvider(marked)).assessment, marked);
    }

    void textForm()
    {
        AssessmentConfirmState state;
        state.assessment = sampleAssessment(7);
        // Only the start and the end are compared, as the assessment's own long text stands
        // between them.
        QVERIFY(state.toString().startsWith(QStringLiteral("AssessmentConfirmState(value: AsyncData(value: null), assessment: Assessment(id: 7")));
        QVERIFY(state.toString().endsWith(
            QStringLiteral("currentAvailableAssessmentValue: null, leftAvailableAssessmentValue: null, rightAvailableAssessmentValue: null)")));
        // The text shows the exception's message, not its type.
        state.value = SubmissionProgress::error(std::make_exception_ptr(KinuException(QStringLiteral("x"))));
        QVERIFY(state.toString().startsWith(QStringLiteral("AssessmentConfirmState(value: AsyncError(error: x), ")));
    }
};

QTEST_GUILESS_MAIN(TestAssessmentConfirmController)
#include "tst_assessment_confirm_controller.moc"
