// The preview holder: which assessment the user takes and which one follows it, on the virtual clock with a
// fake repository.

#include "fake_assessments_repository.h"

#include "assessment_preview_screen_controller.h"
#include "assessment_samples.h"
#include "assessments_list_controller.h"

#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

// The preview of `id`, built and settled while observed.
AsyncValue<InitialAssessmentsConfirm> previewOf(Harness &h, int id, Subscription &keep)
{
    // The subscription goes to the caller, who must hold it as long as the preview is read: an
    // unobserved holder is released. The callback is empty because only the observing matters.
    keep = h.container->listen(assessmentPreviewScreenControllerProvider(id), [](auto &, auto &) {});
    // Runs the virtual clock until the requests are answered, so the read returns the outcome and
    // not a loading state.
    h.settle();
    return h.container->read(assessmentPreviewScreenControllerProvider(id));
}

std::optional<int> idOf(const std::optional<Assessment> &a) { return a ? std::optional<int>(a->id) : std::nullopt; }

} // namespace

// The order of the steps matters where a test involves the list: the repository is filled first,
// then the list is opened, then the preview, because the preview takes the list in whatever state
// it finds it.
class TestAssessmentPreviewScreenController : public QObject {
    Q_OBJECT

private slots:
    void takesTheFirstSubAssessmentByOrder()
    {
        Harness h;
        // The pairs are id and order, so 52 with order 1 is the one to take, although 51 comes
        // first in the data.
        const Assessment primary = samplePrimary(5, {{51, 3}, {52, 1}, {53, 2}});
        h.repository->assessments = {primary};
        Subscription keep;
        const auto preview = previewOf(h, 5, keep);
        QVERIFY2(preview.hasValue(), qPrintable(preview.errorMessage()));
        QCOMPARE(preview.value()->assessment.id, 52);
        QCOMPARE(preview.value()->assessment.label, QStringLiteral("Assessment 52"));
        QCOMPARE(preview.value()->primaryAssessment, std::optional<Assessment>(primary)); // unsorted, as received
        // The preview asks the backend for the opened id itself and does not take the assessment
        // from a list.
        QCOMPARE(h.repository->calls.first(), QStringLiteral("getAssessment 5"));
    }

    void withoutSubAssessmentsTakesItselfWithoutPrimary()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(7)};
        Subscription keep;
        const auto preview = previewOf(h, 7, keep);
        QCOMPARE(preview.value()->assessment, sampleAssessment(7));
        QVERIFY(!preview.value()->primaryAssessment);
    }

    void sortedSubAssessments()
    {
        // 52 and 54 share order 1, so the sort has to be stable to give 52, 54, 53, 51.
        const Assessment primary = samplePrimary(5, {{51, 3}, {52, 1}, {53, 2}, {54, 1}});
        QList<int> ids;
        for (const Assessment &a : AssessmentPreviewScreenController::sortedSubAssessments(primary))
            ids << a.id;
        QCOMPARE(ids, (QList<int>{52, 54, 53, 51})); // equal orders keep their places
    }

    void nextAssessment_data()
    {
        QTest::addColumn<int>("opened");
        // Also decides whether the list is opened at all.
        QTest::addColumn<QList<int>>("list"); // the list the user came from; empty: no list alive
        QTest::addColumn<std::optional<int>>("expectedNext");
        const QList<int> five{10, 20, 30, 40, 50};
        QTest::newRow("second of five") << 20 << five << std::optional<int>(30);
        // The end does not wrap round to 10.
        QTest::newRow("last of the list") << 50 << five << std::optional<int>();
        // 99 has no place in the list, so what follows it is taken from the front: 10.
        QTest::newRow("not in the list: the list's first") << 99 << five << std::optional<int>(10);
        QTest::newRow("started on the preview: no list") << 20 << QList<int>{} << std::optional<int>();
    }
    void nextAssessment()
    {
        QFETCH(int, opened);
        QFETCH(QList<int>, list);
        QFETCH(std::optional<int>, expectedNext);

        Harness h;
        for (int id : list)
            h.repository->assessments << sampleAssessment(id);
        Subscription listScreen;
        // With an empty list no subscription is made, so the list holder never comes into being.
        if (!list.isEmpty()) {
            listScreen = h.container->listen(assessmentsListControllerProvider, [](auto &, auto &) {});
            h.settle();
        }
        // Added only after the list has loaded. Earlier, 99 would be the list's last entry and
        // have no next, where the row expects 10.
        if (!list.contains(opened))
            h.repository->assessments << sampleAssessment(opened); // the backend knows it all the same
        const int listRequests = h.repository->callCount("getAssessments");

        Subscription keep;
        const auto preview = previewOf(h, opened, keep);
        QVERIFY2(preview.hasValue(), qPrintable(preview.errorMessage()));
        QCOMPARE(idOf(preview.value()->nextAssessment), expectedNext);
        // The list is read, never loaded for the preview's sake.
        QCOMPARE(h.repository->callCount("getAssessments"), listRequests);
        // Looking for the next assessment must not bring the list holder to life either.
        if (list.isEmpty())
            QVERIFY(!h.container->exists(assessmentsListControllerProvider));
    }

    void theNextOfAPrimaryIsWhatFollowsThePrimary()
    {
        Harness h;
        // The list holds the primary 5, not its parts, so the position is looked up by 5.
        h.repository->assessments = {sampleAssessment(1), samplePrimary(5, {{51, 1}, {52, 2}}), sampleAssessment(9)};
        auto listScreen = h.container->listen(assessmentsListControllerProvider, [](auto &, auto &) {});
        h.settle();
        Subscription keep;
        const auto preview = previewOf(h, 5, keep);
        QCOMPARE(preview.value()->assessment.id, 51);
        // 9 follows 5 in the list; the second part, 52, is not offered as the next.
        QCOMPARE(idOf(preview.value()->nextAssessment), std::optional<int>(9));
    }

    void aListReloadDoesNotReloadThePreview()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(1), sampleAssessment(2)};
        auto listScreen = h.container->listen(assessmentsListControllerProvider, [](auto &, auto &) {});
        h.settle();
        Subscription keep;
        previewOf(h, 1, keep);
        // Makes the list load again while the preview is observed; a preview that followed the
        // list's changes would send its own request again.
        h.container->invalidate(assessmentsListControllerProvider);
        h.settle();
        // The trailing space matters: single requests are recorded like "getAssessment 1", so the
        // list's "getAssessments" calls stay out of the count.
        QCOMPARE(h.repository->callCount("getAssessment "), 1);
        QVERIFY(h.container->read(assessmentPreviewScreenControllerProvider(1)).hasValue());
    }

    void aFailedListWithoutEarlierValueFailsThePreview()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(1)};
        // Only the list request fails. The assessment itself can be fetched, so the preview's
        // error can come from nowhere but the list.
        h.repository->failures.insert(QStringLiteral("getAssessments"), QStringLiteral("list down"));
        auto listScreen = h.container->listen(assessmentsListControllerProvider, [](auto &, auto &) {});
        // The list has to have failed before the preview opens; while still loading it would count
        // as empty instead.
        h.settle();
        Subscription keep;
        const auto preview = previewOf(h, 1, keep);
        QVERIFY(preview.hasError());
        QCOMPARE(preview.errorMessage(), QStringLiteral("list down"));
    }

    void aListStillLoadingCountsAsEmpty()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(1), sampleAssessment(2)};
        // The list's request starts when it is listened to and keeps this latency; the shorter one
        // set afterwards applies to the preview's request.
        h.repository->latency = 5s;
        auto listScreen = h.container->listen(assessmentsListControllerProvider, [](auto &, auto &) {});
        h.repository->latency = 1s;
        Subscription keep = h.container->listen(assessmentPreviewScreenControllerProvider(1), [](auto &, auto &) {});
        // Settling here would let the list finish as well.
        h.clock->advance(1s); // the preview's assessment is in; the list is not
        const auto preview = h.container->read(assessmentPreviewScreenControllerProvider(1));
        QVERIFY(preview.hasValue());
        // Assessment 2 follows in the list to come, yet the preview does not wait for it.
        QVERIFY(!preview.value()->nextAssessment);
    }

    void aRefusedAssessmentIsAnError()
    {
        Harness h;
        h.repository->failures.insert(QStringLiteral("getAssessment"), QStringLiteral("Error getAssessment"));
        Subscription keep;
        const auto preview = previewOf(h, 404, keep);
        QVERIFY(preview.hasError());
        // The repository's message reaches the preview unchanged.
        QCOMPARE(preview.errorMessage(), QStringLiteral("Error getAssessment"));
    }

    void oneHolderPerIdReleasedWhenUnobserved()
    {
        Harness h;
        h.repository->assessments = {sampleAssessment(1), sampleAssessment(2)};
        {
            // Three subscriptions to two ids: `a` and `c` share one holder, so only two requests
            // are made.
            Subscription a, b, c;
            previewOf(h, 1, a);
            previewOf(h, 2, b);
            c = h.container->listen(assessmentPreviewScreenControllerProvider(1), [](auto &, auto &) {});
            QCOMPARE(h.repository->callCount("getAssessment "), 2);
        }
        // The subscriptions ended with the block, but holders are released at the end of the turn,
        // so the check has to come after it.
        Harness::endOfTurn();
        QVERIFY(!h.container->exists(assessmentPreviewScreenControllerProvider(1)));
        QVERIFY(!h.container->exists(assessmentPreviewScreenControllerProvider(2)));
    }
};

QTEST_GUILESS_MAIN(TestAssessmentPreviewScreenController)
#include "tst_assessment_preview_screen_controller.moc"
