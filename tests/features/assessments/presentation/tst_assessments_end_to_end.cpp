// The assessment screens end to end: the whole module, offscreen, against the reference backend running in this
// process (in-memory database, seed content). Taps go through the window at the centre of the item named; the
// videos come from fake players.

#include "app_controller.h"
#include "assessment_confirm_view_model.h"
#include "assessments_list_view_model.h"
#include "in_process_backend.h"
#include "module_runtime.h"
#include "module_driver.h"
#include "router.h"
#include "usage_data_manager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

const QString kApiKey = QStringLiteral("e2e-key");
const QString kList = QStringLiteral("/assessments");
const QString kConfirm = QStringLiteral("/assessment-confirm-screen");

// Seed assessments used here.
constexpr int kDeepSquat = 1;       // "Drop-down", one side, four values
constexpr int kToeTouch = 3;        // "Multiple Choice", one side, four values
constexpr int kSingleLegBalance = 5; // "Multiple Choice", bilateral, three values
constexpr int kThoracicRotation = 6; // "Video-Slider", one side
constexpr int kOverheadReach = 8;    // a primary of three parts: discrete slider, multiple choice, drop-down

} // namespace

class TestAssessmentsEndToEnd : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;
    ModuleDriver m_driver;
    QNetworkAccessManager m_nam;

    void startOn(const QString &userId, const QString &startingPage, std::optional<int> assessmentId = std::nullopt)
    {
        m_driver.start(m_backend.keys(kApiKey, userId, startingPage, assessmentId), ModuleDriver::fakeVideoOptions());
    }

    Router &router() { return m_driver.router(); }
    int submitted() { return m_driver.module().container().read(usageDataManagerProvider).assessmentsSubmitted; }
    QList<QObject *> named(const QString &name) { return m_driver.named(name); }
    QQuickItem *item(const QString &name) { return m_driver.item(name); }
    bool tap(const QString &name) { return m_driver.tap(name); }
    AssessmentConfirmViewModel *confirmScreen() { return m_driver.viewModel<AssessmentConfirmViewModel>("assessmentConfirmViewModel"); }

    // The values the backend stored for a user, oldest first.
    QStringList storedValues(const QString &userId)
    {
        QStringList values;
        const QJsonObject answer = m_backend.get(QStringLiteral("/api/v1/assessment_values"), QUrlQuery{{"user_id", userId}}, kApiKey);
        for (const QJsonValue &row : answer.value("result").toArray())
            values << QString::number(row["assessment_id"].toInt()) + ':' + row["value"].toString();
        return values;
    }

    // Answers the second value of whatever the confirm screen asks, through its input, and confirms.
    bool answerAndConfirm(AssessmentConfirmViewModel *confirm)
    {
        switch (confirm->inputKind()) {
        case AnswerInput::MultipleChoice:
            if (!tap("choice1"))
                return false;
            break;
        case AnswerInput::DropDown:
            if (!tap("panelHeader1"))
                return false;
            break;
        case AnswerInput::DiscreteSlider:
            if (!tap("discreteSlider")) // the middle of the track: the middle value
                return false;
            break;
        default:
            qWarning() << "no taps for input kind" << confirm->inputKind();
            return false;
        }
        return QTest::qWaitFor([&] { return confirm->confirmEnabled(); }, 10000) && tap("confirmButton");
    }

    // Starts the module on the list for `user` and waits for its rows; null when they do not come.
    AssessmentsListViewModel *openList(const QString &user)
    {
        startOn(user, QStringLiteral("assessments"));
        AssessmentsListViewModel *list = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                list = router().currentLocation() == kList ? m_driver.viewModel<AssessmentsListViewModel>("assessmentsListViewModel") : nullptr;
                return list && list->status() == ScreenViewModel::Data;
            },
            10000);
        return shown ? list : nullptr;
    }

    // The done mark of a list row.
    QQuickItem *doneMarkOf(QQuickItem *row)
    {
        for (QObject *mark : named(QStringLiteral("doneMark")))
            if (auto *item = qobject_cast<QQuickItem *>(mark); item && row->isAncestorOf(item))
                return item;
        return nullptr;
    }

    // The sentence the backend refuses this submission with (asked directly, not through the module).
    QString refusalOf(const QString &body)
    {
        QNetworkRequest request(QUrl(m_backend.server->url().toString() + QStringLiteral("/api/v1/assessment_values")));
        request.setRawHeader("authorization", "Apikey " + kApiKey.toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = m_nam.post(request, body.toUtf8());
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(10000);
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        if (answer.value("success").toBool(true))
            return QStringLiteral("(the backend did not refuse it)");
        return answer.value("error_message").toString();
    }

    // From a preview that is loading or loaded: "Input score", then the confirm screen ready for a choice.
    AssessmentConfirmViewModel *openConfirmFromPreview()
    {
        AssessmentConfirmViewModel *confirm = nullptr;
        if (!tap("inputScoreButton")
            || !QTest::qWaitFor([&] { return router().currentLocation() == kConfirm && (confirm = confirmScreen()); }, 10000))
            return nullptr;
        return confirm;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_backend.start(kApiKey));
    }

    void cleanup() { m_driver.stop(); }

    // List, preview, a one-sided "Multiple Choice", the completion dialog and "SEE ALL": the list, kept on screen
    // through its reload, shows the new mark and count.
    void multipleChoiceFromTheListAndBack()
    {
        const QString user = QStringLiteral("e2e-list");
        AssessmentsListViewModel *list = openList(user);
        QVERIFY(list);
        QCOMPARE(list->completionText(), QStringLiteral("0/9 complete"));
        QVERIFY(item("completionLine"));
        QCOMPARE(item("completionLine")->property("text").toString(), QStringLiteral("0/9 complete"));

        QVERIFY(tap(QStringLiteral("assessmentRow%1").arg(kToeTouch - 1)));
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/assessment/%1").arg(kToeTouch));
        QTRY_VERIFY_WITH_TIMEOUT(item("previewLabel") && item("previewLabel")->property("text") == QStringLiteral("Toe Touch"), 10000);

        AssessmentConfirmViewModel *confirm = openConfirmFromPreview();
        QVERIFY(confirm);
        QCOMPARE(confirm->inputKind(), AnswerInput::MultipleChoice);
        QVERIFY(!confirm->confirmEnabled());
        QVERIFY(tap("choice1"));
        QTRY_COMPARE(confirm->multipleChoice()->chosenIndex(), 1);
        QVERIFY(confirm->confirmEnabled());

        // From the submission on, the list below must never fall back to its loading placeholder.
        QList<ScreenViewModel::Status> listStates;
        connect(list, &ScreenViewModel::statusChanged, this, [&] { listStates << list->status(); });
        QVERIFY(tap("confirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(confirm->dialogs()->shown(), ConfirmDialogsViewModel::CompletionDialog, 10000);
        QTRY_VERIFY(item("assessmentCompleteDialog"));
        QCOMPARE(item("dialogTitle")->property("text").toString(), QStringLiteral("Toe Touch"));
        QCOMPARE(item("dialogStatusLine")->property("text").toString(), QStringLiteral("Complete"));
        QCOMPARE(confirm->dialogs()->primaryLabel(), QStringLiteral("Do another assessment"));
        QCOMPARE(confirm->dialogs()->secondaryLabel(), QStringLiteral("SEE ALL"));
        QCOMPARE(submitted(), 1);
        QCOMPARE(storedValues(user).size(), 1);
        QVERIFY(storedValues(user).first().startsWith(QStringLiteral("%1:").arg(kToeTouch)));

        QVERIFY(tap("dialogSecondaryButton"));
        QTRY_COMPARE(router().currentLocation(), kList);
        QCOMPARE(router().depth(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(list->completionText(), QStringLiteral("1/9 complete"), 10000);
        QTRY_COMPARE(item("completionLine")->property("text").toString(), QStringLiteral("1/9 complete"));
        QVERIFY2(!listStates.contains(ScreenViewModel::Loading), "the list showed its loading placeholder again");
        QQuickItem *row = item(QStringLiteral("assessmentRow%1").arg(kToeTouch - 1));
        QVERIFY(row);
        QVERIFY(doneMarkOf(row) && doneMarkOf(row)->isVisible());
        QVERIFY(doneMarkOf(item("assessmentRow0")) && !doneMarkOf(item("assessmentRow0"))->isVisible());
    }

    // A bilateral assessment: left, "Go back" (the left answer is asked again), left, "Go ahead", right; both
    // sides reach the backend, left first.
    void bilateralGoBackThenGoAhead()
    {
        const QString user = QStringLiteral("e2e-bilateral");
        startOn(user, QStringLiteral("assessments"));
        QTRY_COMPARE_WITH_TIMEOUT(router().currentLocation(), kList, 10000);
        QVERIFY(tap(QStringLiteral("assessmentRow%1").arg(kSingleLegBalance - 1)));
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/assessment/%1").arg(kSingleLegBalance));
        AssessmentConfirmViewModel *confirm = openConfirmFromPreview();
        QVERIFY(confirm);
        QTRY_VERIFY(item("questionLine"));
        QVERIFY(item("questionLine")->property("text").toString().contains(QStringLiteral("Left")));

        QVERIFY(tap("choice0"));
        QTRY_VERIFY(confirm->confirmEnabled());
        QVERIFY(tap("confirmButton"));
        QTRY_COMPARE(confirm->dialogs()->shown(), ConfirmDialogsViewModel::SidesDialog);
        QCOMPARE(item("dialogStatusLine")->property("text").toString(), QStringLiteral("Switch sides"));
        QCOMPARE(confirm->dialogs()->primaryLabel(), QStringLiteral("Go ahead"));
        QCOMPARE(confirm->dialogs()->secondaryLabel(), QStringLiteral("Go back"));
        QCOMPARE(confirm->sideWord(), QStringLiteral("Right"));

        QVERIFY(tap("dialogSecondaryButton")); // "Go back"
        QTRY_COMPARE(confirm->dialogs()->shown(), ConfirmDialogsViewModel::NoDialog);
        QVERIFY(!item("assessmentCompleteDialog"));
        QCOMPARE(confirm->sideWord(), QStringLiteral("Left"));
        QVERIFY(item("questionLine")->property("text").toString().contains(QStringLiteral("Left")));
        QVERIFY(!confirm->confirmEnabled());

        QVERIFY(tap("choice1"));
        QTRY_VERIFY(confirm->confirmEnabled());
        QVERIFY(tap("confirmButton"));
        QTRY_COMPARE(confirm->dialogs()->shown(), ConfirmDialogsViewModel::SidesDialog);
        QVERIFY(tap("dialogPrimaryButton")); // "Go ahead"
        QTRY_COMPARE(confirm->dialogs()->shown(), ConfirmDialogsViewModel::NoDialog);
        QCOMPARE(confirm->sideWord(), QStringLiteral("Right"));
        QVERIFY(item("questionLine")->property("text").toString().contains(QStringLiteral("Right")));
        QCOMPARE(submitted(), 0);

        QVERIFY(tap("choice2"));
        QTRY_VERIFY(confirm->confirmEnabled());
        QVERIFY(tap("confirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(confirm->dialogs()->shown(), ConfirmDialogsViewModel::CompletionDialog, 10000);
        QCOMPARE(submitted(), 1);
        const auto valueAt = [&](int i) {
            return QStringLiteral("%1:%2").arg(kSingleLegBalance).arg(confirm->multipleChoice()->rowList().value(i).value.value);
        };
        QCOMPARE(storedValues(user), (QStringList{valueAt(1), valueAt(2)}));
    }

    // A "Drop-down": a tap on a panel's header opens it and chooses its value, a second tap closes it and
    // withdraws the choice; the value of the panel open at "Confirm" is the one submitted.
    void dropDownPanelsChooseAndWithdraw()
    {
        const QString user = QStringLiteral("e2e-drop-down");
        startOn(user, QStringLiteral("assessment"), kDeepSquat);
        QTRY_COMPARE_WITH_TIMEOUT(router().currentLocation(), QStringLiteral("/assessment/%1").arg(kDeepSquat), 10000);
        AssessmentConfirmViewModel *confirm = openConfirmFromPreview();
        QVERIFY(confirm);
        QCOMPARE(confirm->inputKind(), AnswerInput::DropDown);
        DropDownInputViewModel *dropDown = confirm->dropDown();
        QCOMPARE(dropDown->chosenIndex(), -1);

        QVERIFY(tap("panelHeader1"));
        QTRY_COMPARE(dropDown->chosenIndex(), 1);
        QVERIFY(confirm->confirmEnabled());
        QVERIFY(tap("panelHeader1"));
        QTRY_COMPARE(dropDown->chosenIndex(), -1);
        QVERIFY(!confirm->confirmEnabled());
        QVERIFY(tap("panelHeader2"));
        QTRY_COMPARE(dropDown->chosenIndex(), 2);

        QVERIFY(tap("confirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(confirm->dialogs()->shown(), ConfirmDialogsViewModel::CompletionDialog, 10000);
        QCOMPARE(storedValues(user), QStringList{QStringLiteral("%1:2").arg(kDeepSquat)});
    }

    // A primary assessment is taken part by part, each opening from the one before ("Next assessment"); once the
    // last part is in, the list marks the primary done and counts it.
    void everyPartMarksThePrimaryDone()
    {
        const QString user = QStringLiteral("e2e-parts");
        AssessmentsListViewModel *list = openList(user);
        QVERIFY(list);
        QCOMPARE(list->completionText(), QStringLiteral("0/9 complete"));

        // The row is below the fold: scroll it into view, as a user would, before tapping it.
        QVERIFY(m_driver.scrollTo(QStringLiteral("assessmentRow%1").arg(kOverheadReach - 1)));
        QVERIFY(tap(QStringLiteral("assessmentRow%1").arg(kOverheadReach - 1)));
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/assessment/%1").arg(kOverheadReach));
        AssessmentConfirmViewModel *confirm = openConfirmFromPreview();
        QVERIFY(confirm);
        QList<AnswerInput::Kind> kinds;
        for (int part = 0; part < 3; ++part) {
            QTRY_VERIFY_WITH_TIMEOUT((confirm = confirmScreen()) != nullptr && confirm->status() == ScreenViewModel::Data, 10000);
            kinds << confirm->inputKind();
            QVERIFY2(answerAndConfirm(confirm), qPrintable(QStringLiteral("part %1").arg(part + 1)));
            QTRY_COMPARE_WITH_TIMEOUT(confirm->dialogs()->shown(), ConfirmDialogsViewModel::CompletionDialog, 10000);
            QCOMPARE(confirm->dialogs()->hasPrimary(), true);
            if (part < 2) {
                QCOMPARE(confirm->dialogs()->primaryLabel(), QStringLiteral("Next assessment"));
                QVERIFY(tap("dialogPrimaryButton"));
                QTRY_VERIFY(confirmScreen() != confirm);
            }
        }
        // In the parts' own order (sub_assessment_order), not the order they are listed in.
        QCOMPARE(kinds, (QList<AnswerInput::Kind>{AnswerInput::MultipleChoice, AnswerInput::DropDown, AnswerInput::DiscreteSlider}));
        QCOMPARE(submitted(), 3);
        QVERIFY2(storedValues(user).last().startsWith(QStringLiteral("%1:").arg(kOverheadReach)), qPrintable(storedValues(user).join(u' ')));

        QCOMPARE(confirm->dialogs()->secondaryLabel(), QStringLiteral("SEE ALL"));
        QVERIFY(tap("dialogSecondaryButton"));
        QTRY_COMPARE(router().currentLocation(), kList);
        QTRY_COMPARE_WITH_TIMEOUT(list->completionText(), QStringLiteral("1/9 complete"), 10000);
        QQuickItem *row = item(QStringLiteral("assessmentRow%1").arg(kOverheadReach - 1));
        QVERIFY(row && doneMarkOf(row));
        QTRY_VERIFY(doneMarkOf(row)->isVisible());
    }

    // The video slider: once its video is open, a tap on the middle of the track chooses the middle of the video,
    // which reaches the backend as the fraction "0.5".
    void videoSliderChoosesAFractionOfTheVideo()
    {
        const QString user = QStringLiteral("e2e-video-slider");
        startOn(user, QStringLiteral("assessment"), kThoracicRotation);
        QTRY_COMPARE_WITH_TIMEOUT(router().currentLocation(), QStringLiteral("/assessment/%1").arg(kThoracicRotation), 10000);
        AssessmentConfirmViewModel *confirm = openConfirmFromPreview();
        QVERIFY(confirm);
        QCOMPARE(confirm->inputKind(), AnswerInput::VideoSlider);
        QTRY_VERIFY_WITH_TIMEOUT(confirm->videoSlider()->ready(), 10000); // the fake clip lasts 2 s
        QCOMPARE(confirm->videoSlider()->maximum(), 2.0);
        QVERIFY(!confirm->confirmEnabled());
        QVERIFY(tap("videoSlider"));
        QTRY_COMPARE(confirm->videoSlider()->position(), 1);
        QTRY_VERIFY(confirm->confirmEnabled());
        QVERIFY(tap("confirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(confirm->dialogs()->shown(), ConfirmDialogsViewModel::CompletionDialog, 10000);
        QCOMPARE(storedValues(user), QStringList{QStringLiteral("%1:0.5").arg(kThoracicRotation)});
    }

    // A submission the backend refuses (its user identifier is too long to store): the error dialog with the
    // backend's text, the counter raised anyway, and after "Close" the screen is ready for a new answer.
    void refusedSubmissionShowsTheErrorDialog()
    {
        startOn(QString(300, QLatin1Char('u')), QStringLiteral("assessment"), kToeTouch);
        QTRY_COMPARE_WITH_TIMEOUT(router().currentLocation(), QStringLiteral("/assessment/%1").arg(kToeTouch), 10000);
        AssessmentConfirmViewModel *confirm = openConfirmFromPreview();
        QVERIFY(confirm);
        QVERIFY(tap("choice0"));
        QTRY_VERIFY(confirm->confirmEnabled());
        QVERIFY(tap("confirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(confirm->dialogs()->shown(), ConfirmDialogsViewModel::ErrorDialog, 10000);
        QTRY_VERIFY(item("assessmentErrorDialog"));
        QCOMPARE(item("errorDialogTitle")->property("text").toString(), QStringLiteral("Error"));
        // The backend's own sentence, as it stands.
        const QString message = item("errorDialogMessage")->property("text").toString();
        QCOMPARE(message, refusalOf(QStringLiteral("[{\"user_id\":\"%1\",\"assessment_values\":{\"%2\":\"0\"}}]")
                                        .arg(QString(300, QLatin1Char('u')))
                                        .arg(kToeTouch)));
        QCOMPARE(message, confirm->dialogs()->message());
        QVERIFY(!item("assessmentCompleteDialog"));
        QCOMPARE(submitted(), 1);

        QVERIFY(tap("errorDialogClose"));
        QTRY_COMPARE(confirm->dialogs()->shown(), ConfirmDialogsViewModel::NoDialog);
        QVERIFY(!item("assessmentErrorDialog"));
        QCOMPARE(confirm->sideWord(), QStringLiteral("Left"));
        QVERIFY(!confirm->confirmEnabled());
        QCOMPARE(router().currentLocation(), kConfirm);
    }

    // Started by the host on one assessment: no next assessment, so no primary button, and "GO BACK" leaves the
    // module: the counters go to the host once and the module asks to be closed.
    void startedOnOneAssessmentGoBackLeaves()
    {
        startOn(QStringLiteral("e2e-single"), QStringLiteral("assessment"), kToeTouch);
        QTRY_COMPARE_WITH_TIMEOUT(router().currentLocation(), QStringLiteral("/assessment/%1").arg(kToeTouch), 10000);
        AssessmentConfirmViewModel *confirm = openConfirmFromPreview();
        QVERIFY(confirm);
        QVERIFY(tap("choice3"));
        QTRY_VERIFY(confirm->confirmEnabled());
        QVERIFY(tap("confirmButton"));
        QTRY_COMPARE_WITH_TIMEOUT(confirm->dialogs()->shown(), ConfirmDialogsViewModel::CompletionDialog, 10000);
        QTRY_VERIFY(item("assessmentCompleteDialog"));
        QVERIFY(!item("dialogPrimaryButton"));
        QCOMPARE(confirm->dialogs()->secondaryLabel(), QStringLiteral("GO BACK"));

        QVERIFY(tap("dialogSecondaryButton"));
        QTRY_COMPARE(m_driver.closeRequests, 1);
        QCOMPARE(m_driver.hostCalls, QStringList{QStringLiteral("receiveResult {\"assessmentsStarted\":0,\"assessmentsSubmitted\":1,"
                                                         "\"exercisesViewed\":0,\"workoutsStarted\":0,\"workoutsCompleted\":0}")});
        QCOMPARE(router().depth(), 1);
        QCOMPARE(router().currentLocation(), QStringLiteral("/assessment/%1").arg(kToeTouch));
    }
};

QTEST_MAIN(TestAssessmentsEndToEnd)
#include "tst_assessments_end_to_end.moc"
