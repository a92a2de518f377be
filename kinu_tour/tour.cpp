#include "tour.h"

#include "session_progress_store.h"

#include "app_controller.h"
#include "assessments_repository.h"
#include "health_score_routes.h"
#include "prescriptions_routes.h"
#include "selected_workout_id.h"
#include "text_theme.h"
#include "workout_routes.h"

#include <QCoreApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kinu {

// Accepts connections and keeps them open without a word, so requests never finish.
class StalledServer : public QTcpServer {
public:
    StalledServer() { listen(QHostAddress::LocalHost, 0); }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
    }
};

// Answers each of its paths (whatever the query) with success and a fixed result, and nothing else: the states
// of a screen that the reference backend never gives.
class CannedServer {
public:
    explicit CannedServer(const Tour::CannedResults &results)
    {
        for (const auto &[path, result] : results)
            m_server.route(path, [result] { return QJsonObject{{"success", true}, {"result", result}}; });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_port; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
};

namespace {

// ---- the assessment stops' moves, made through the screens' view models

// The object of this name on the top page (the pages below are hidden). The pages are children of the page stack
// as items, not as objects, so the search follows child items and looks at the objects each item holds.
QObject *onTop(Tour &t, const QString &name)
{
    QQuickWindow *window = t.module().window();
    if (!window)
        return nullptr;
    QList<QQuickItem *> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *next = pending.takeFirst();
        if (!next->isVisible())
            continue;
        for (QObject *child : next->children())
            if (child->objectName() == name)
                return child;
        pending << next->childItems();
    }
    return nullptr;
}

bool waitUntil(Tour &t, const std::function<bool()> &condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 15000)
            return false;
        t.settle(50);
    }
    return true;
}

// The screens' view models share their states: 0 loading, 1 error, 2 data.
bool waitForStatus(Tour &t, const QString &viewModel, int status)
{
    return waitUntil(t, [&] {
        QObject *vm = onTop(t, viewModel);
        return vm && vm->property("status").toInt() == status;
    });
}

constexpr int kLoading = 0;
constexpr int kError = 1;
constexpr int kData = 2;

const QString kListViewModel = QStringLiteral("assessmentsListViewModel");
const QString kPreviewViewModel = QStringLiteral("assessmentPreviewViewModel");
const QString kConfirmViewModel = QStringLiteral("assessmentConfirmViewModel");

// Starts on the preview of one assessment, waits for it, and goes on to its confirm screen.
QObject *confirmScreenOf(Tour &t, int assessmentId, const QJsonObject &moreKeys = {})
{
    QJsonObject keys{{"startingPage", "assessment"}, {"assessmentId", assessmentId}};
    for (auto it = moreKeys.begin(); it != moreKeys.end(); ++it)
        keys.insert(it.key(), it.value());
    t.sendKeys(keys);
    if (!waitForStatus(t, kPreviewViewModel, kData))
        return nullptr;
    QMetaObject::invokeMethod(onTop(t, kPreviewViewModel), "inputScore");
    if (!t.waitForLocation(QStringLiteral("/assessment-confirm-screen")) || !waitForStatus(t, kConfirmViewModel, kData))
        return nullptr;
    return onTop(t, kConfirmViewModel);
}

// One of the view models the confirm screen's view model is composed of: "dropDown", "multipleChoice", "videoSlider",
// "discreteSlider" or "dialogs".
QObject *viewModelOf(QObject *confirm, const char *name)
{
    return confirm->property(name).value<QObject *>();
}

// Chooses the answer at `index` and confirms it, then waits for the dialog (1 sides, 2 completion, 3 error).
bool chooseConfirmAndWaitForDialog(Tour &t, QObject *confirm, int index, int dialog)
{
    QMetaObject::invokeMethod(viewModelOf(confirm, "multipleChoice"), "tap", Q_ARG(int, index));
    QMetaObject::invokeMethod(confirm, "confirm");
    QObject *dialogs = viewModelOf(confirm, "dialogs");
    return waitUntil(t, [&] { return dialogs->property("shown").toInt() == dialog; });
}

// A confirm screen with its input shown and, once the input is ready, `choose` run on its view model.
std::function<bool(Tour &)> confirmScreenStop(int assessmentId, std::function<bool(Tour &, QObject *)> choose)
{
    return [assessmentId, choose](Tour &t) {
        QObject *confirm = confirmScreenOf(t, assessmentId);
        return confirm && choose(t, confirm);
    };
}

// ---- the health score stops' moves

const QString kHealthScoreViewModel = QStringLiteral("healthScoreViewModel");

// One stored answer: the assessment and its value, with the right side's value for a bilateral one.
struct Answer {
    qint64 assessmentId;
    QString left;
    std::optional<QString> right;
};

// Stores the answers for `userId` through the module's own repository, so the backend derives score and flags
// from them as it does for answers given on the screens.
bool storeAnswers(Tour &t, const QString &userId, const QList<Answer> &answers)
{
    const auto repository = t.module().container().read(assessmentRepositoryProvider);
    for (const Answer &a : answers) {
        try {
            QCoro::waitFor(repository->submitAssessmentValue(userId, a.assessmentId, a.left, a.right, a.right.has_value()));
        } catch (const KinuException &e) {
            std::fprintf(stderr, "tour: an answer was not stored: %s\n", qPrintable(e.message()));
            return false;
        }
    }
    return true;
}

// Starts on the dashboard with these keys, runs `before` there, and opens `location` above it, as a user does;
// then waits for the screen's view model to show `status`.
bool openFromDashboard(Tour &t, QJsonObject keys, const QString &location, const QString &viewModel, int status,
                       const std::function<bool()> &before = {})
{
    keys.insert("startingPage", "movement-health-dashboard");
    t.sendKeys(keys);
    if (!t.waitForLocation(QStringLiteral("/movement-health-dashboard")) || (before && !before()))
        return false;
    t.push(location);
    return t.waitForLocation(location) && waitForStatus(t, viewModel, status);
}

bool openHealthScore(Tour &t, QJsonObject keys, int status, const std::function<bool()> &before = {})
{
    return openFromDashboard(t, std::move(keys), HealthScoreRoutes::healthScore(), kHealthScoreViewModel, status, before);
}

// The health score of a user whose answers are `answers`; then `more` on its view model.
std::function<bool(Tour &)> healthScoreStop(const QString &userId, const QList<Answer> &answers,
                                            std::function<bool(Tour &, QObject *)> more = {})
{
    return [userId, answers, more](Tour &t) {
        return openHealthScore(t, {{"userId", userId}}, kData, [&] { return storeAnswers(t, userId, answers); })
               && (!more || more(t, onTop(t, kHealthScoreViewModel)));
    };
}

// Seed assessments and the segments they rate: Deep Squat (1: hips, knees, ankles; values "0".."3"), Shoulder
// Flexion (2: shoulders, thoracic spine; a fraction; bilateral), Toe Touch (3: lower back, hips; "0".."3"),
// Neck Rotation (4: neck; "0".."2"; bilateral), Ankle Dorsiflexion (12: ankles; "0".."2"; bilateral).
// Four segments in three colours: neck green, hips and knees red, ankles yellow.
const QList<Answer> kFourFlags{{1, "1", {}}, {4, "2", "2"}, {12, "1", "1"}};
// Seven segments: the four above, shoulders and thoracic spine green, lower back red.
const QList<Answer> kSevenFlags{{1, "1", {}}, {4, "2", "2"}, {12, "1", "1"}, {2, "0.8", "0.9"}, {3, "0", {}}};

// ---- the workout stops' moves

const QString kBuilderViewModel = QStringLiteral("sessionBuilderViewModel");
const QString kLoadingViewModel = QStringLiteral("sessionLoadingViewModel");
const QString kOverviewViewModel = QStringLiteral("sessionOverviewViewModel");

// The session builder with its questions loaded; then each (question, answer) of `answers` chosen and, when
// `open` is not -1, that question's tile opened.
std::function<bool(Tour &)> builderStop(const QList<std::pair<int, int>> &answers, int open = -1)
{
    return [answers, open](Tour &t) {
        t.sendKeys({{"startingPage", "workout"}});
        if (!waitForStatus(t, kBuilderViewModel, kData))
            return false;
        QObject *builder = onTop(t, kBuilderViewModel);
        for (const auto &[question, answer] : answers)
            QMetaObject::invokeMethod(builder, "toggleAnswer", Q_ARG(int, question), Q_ARG(int, answer));
        if (open < 0)
            return true;
        t.settle(100);
        QObject *tile = onTop(t, QStringLiteral("question%1").arg(open));
        return tile && QMetaObject::invokeMethod(tile, "headerTapped");
    };
}

// The loading screen for the pre-made workout `templateId`, opened from the dashboard against `backendUrl`
// (the tour's backend when empty); waits until it shows `status`.
bool openWorkoutLoading(Tour &t, qint64 templateId, int status, const QString &backendUrl = {})
{
    QJsonObject keys;
    if (!backendUrl.isEmpty())
        keys.insert("apiBaseUrl", backendUrl);
    return openFromDashboard(t, keys, WorkoutRoutes::loading(), kLoadingViewModel, status, [&] {
        t.module().container().notifier(selectedWorkoutIdProvider).select(templateId);
        return true;
    });
}

// The overview of a pre-made workout, reached through its loading screen; then `more` on its view model.
std::function<bool(Tour &)> overviewStop(std::function<bool(Tour &, QObject *)> more = {})
{
    return [more](Tour &t) {
        openWorkoutLoading(t, 2, kLoading);
        return t.waitForLocation(WorkoutRoutes::overview()) && waitForStatus(t, kOverviewViewModel, kData)
               && (!more || more(t, onTop(t, kOverviewViewModel)));
    };
}
// A fixed score and flags whose statuses the backend never gives (it only derives RED, YELLOW and GREEN): the
// screen's black square for any other status.
Tour::CannedResults unknownStatusHealthScore()
{
    const auto flag = [](int id, const char *status, const char *label) {
        return QJsonObject{{"body_segment_id", id}, {"status", status}, {"label", label}};
    };
    return {{QStringLiteral("/api/v1/movement_health/score"), QJsonObject{{"movement_health_score", 58}}},
            {QStringLiteral("/api/v1/body_segments/user_body_flags"),
             QJsonArray{flag(1, "GREEN", "Neck"), flag(2, "UNKNOWN", "Shoulders"), flag(5, "red", "Hips"), flag(6, "YELLOW", "Knees")}}};
}

// ---- the pre-made workouts stops' moves

const QString kMinisViewModel = QStringLiteral("workoutPregeneratedViewModel");

bool openMinis(Tour &t, QJsonObject keys, int status)
{
    return openFromDashboard(t, std::move(keys), WorkoutRoutes::minis(), kMinisViewModel, status);
}

// Host categories that the seed templates fill: "Lower Body Strength" and "Hip Opener" each in two of them.
const QJsonArray kTourCategories{QJsonObject{{"name", "Strength"}, {"tags", QJsonArray{"strength"}}},
                                 QJsonObject{{"name", "Lower body"}, {"tags", QJsonArray{"lower-body"}}},
                                 QJsonObject{{"name", "Mobility"}, {"tags", QJsonArray{"mobility"}}}};

// ---- the session stops' moves

const QString kSessionViewModel = QStringLiteral("workoutSessionViewModel");

// A session of a pre-made workout, started from its overview with GET STARTED; then `more` on the session's view
// model, and the wait until it shows `step` (0 phase, 1 preview, 2 exercise, 3 completion).
std::function<bool(Tour &)> sessionStop(int step, std::function<bool(Tour &, QObject *)> more = {})
{
    return [step, more](Tour &t) {
        if (!overviewStop()(t))
            return false;
        QMetaObject::invokeMethod(onTop(t, kOverviewViewModel), "getStarted");
        if (!t.waitForLocation(WorkoutRoutes::session()) || !waitForStatus(t, kSessionViewModel, kData))
            return false;
        QObject *session = onTop(t, kSessionViewModel);
        if (more && !more(t, session))
            return false;
        return waitUntil(t, [&] { return session->property("step").toInt() == step; });
    };
}

// Moves a session on to its first exercise with the screens' next controls.
// A player screen's view model's own controls (play/pause, instructions, the audio dialog).
QObject *controlsOf(QObject *player)
{
    return player->property("controls").value<QObject *>();
}

bool toFirstExercise(Tour &t, QObject *session)
{
    QMetaObject::invokeMethod(session, "phaseNext");
    QMetaObject::invokeMethod(session, "comingUpNext");
    t.settle(1500);
    return true;
}

// A session cut short on its first exercise (the module killed there), then the module started again on `page`:
// its offer to go on shows at the top.
std::function<bool(Tour &)> interruptedSessionThen(const QString &page, const QString &location)
{
    return [page, location](Tour &t) {
        if (!sessionStop(2, toFirstExercise)(t))
            return false;
        t.settle(3000);
        t.restartModule();
        t.sendKeys({{"startingPage", page}});
        return t.waitForLocation(location) && waitUntil(t, [&] {
                   QObject *card = onTop(t, QStringLiteral("resumeWorkoutViewModel"));
                   return card && card->property("shown").toBool();
               });
    };
}

// ---- the prescription stops' moves

const QString kPrescriptionsViewModel = QStringLiteral("prescriptionCategoriesViewModel");
const QString kPrescriptionViewModel = QStringLiteral("prescriptionOverviewViewModel");

// The prescriptions list for `userId`, whose answers are `answers`, opened from the dashboard.
bool openPrescriptions(Tour &t, QJsonObject keys, int status, const QList<Answer> &answers = {})
{
    const QString userId = keys.value("userId").toString(QStringLiteral("tour-prescriptions"));
    keys.insert("userId", userId);
    return openFromDashboard(t, std::move(keys), PrescriptionsRoutes::categories(), kPrescriptionsViewModel, status,
                             [&] { return answers.isEmpty() || storeAnswers(t, userId, answers); });
}

// The player on the first exercise of the list (red hips, knees and yellow ankles), as a tap on its card opens it;
// then `more` on the player's view model, and time for the video to show.
std::function<bool(Tour &)> prescriptionStop(std::function<bool(Tour &, QObject *)> more = {})
{
    return [more](Tour &t) {
        if (!openPrescriptions(t, {}, kData, kFourFlags))
            return false;
        QObject *list = onTop(t, kPrescriptionsViewModel);
        auto *segments = list->property("segments").value<QAbstractItemModel *>();
        if (!segments || segments->rowCount() == 0)
            return false;
        const QModelIndex first = segments->index(0, 0);
        const QHash<int, QByteArray> roles = segments->roleNames();
        const int segmentId = segments->data(first, roles.key("bodySegmentId")).toInt();
        auto *exercises = segments->data(first, roles.key("exercises")).value<QAbstractItemModel *>();
        if (!exercises || exercises->rowCount() == 0)
            return false;
        const int exerciseId = exercises->index(0, 0).data(exercises->roleNames().key("exerciseId")).toInt();
        QMetaObject::invokeMethod(list, "openExercise", Q_ARG(int, segmentId), Q_ARG(int, exerciseId));
        if (!t.waitForLocation(PrescriptionsRoutes::overview()) || !waitForStatus(t, kPrescriptionViewModel, kData))
            return false;
        t.settle(1500);
        if (more && !more(t, onTop(t, kPrescriptionViewModel)))
            return false;
        t.settle(1500);
        return true;
    };
}

} // namespace

Tour::Tour(Options options) : m_options(std::move(options)) {}
Tour::~Tour() = default;

QList<Tour::Stop> Tour::stops()
{
    const auto startOn = [](const QString &page, const QString &location) {
        return [page, location](Tour &t) {
            t.sendKeys({{"startingPage", page}});
            return t.waitForLocation(location);
        };
    };
    return {
        {QStringLiteral("empty-keys"), [](Tour &t) { return t.waitForLocation(QStringLiteral("/empty-keys")); }},
        {QStringLiteral("directory"), startOn(QStringLiteral("directory"), QStringLiteral("/"))},
        {QStringLiteral("movement-health-dashboard"),
         startOn(QStringLiteral("movement-health-dashboard"), QStringLiteral("/movement-health-dashboard"))},
        {QStringLiteral("page-not-found"), [](Tour &t) {
             t.sendKeys({{"startingPage", "assessment"}}); // no assessment id: no route matches
             return t.waitForLocation(QStringLiteral("/assessment/null"));
         }},

        // ---- assessments
        {QStringLiteral("assessments"), [](Tour &t) {
             t.sendKeys({{"startingPage", "assessments"}});
             return waitForStatus(t, kListViewModel, kData);
         }},
        {QStringLiteral("assessments-loading"), [](Tour &t) {
             t.sendKeys({{"startingPage", "assessments"}, {"apiBaseUrl", t.stalledBackendUrl()}});
             return t.waitForLocation(QStringLiteral("/assessments")) && waitForStatus(t, kListViewModel, kLoading);
         }},
        {QStringLiteral("error-screen"), [](Tour &t) {
             t.sendKeys({{"startingPage", "assessments"}, {"apiKey", "a-key-the-backend-refuses"}});
             return waitForStatus(t, kListViewModel, kError);
         }},
        {QStringLiteral("assessment"), [](Tour &t) {
             t.sendKeys({{"startingPage", "assessment"}, {"assessmentId", 1}});
             return waitForStatus(t, kPreviewViewModel, kData);
         }},
        {QStringLiteral("assessment-loading"), [](Tour &t) {
             t.sendKeys({{"startingPage", "assessment"}, {"assessmentId", 1}, {"apiBaseUrl", t.stalledBackendUrl()}});
             return t.waitForLocation(QStringLiteral("/assessment/1")) && waitForStatus(t, kPreviewViewModel, kLoading);
         }},
        // Deep Squat: the second panel open.
        {QStringLiteral("assessment-confirm-screen-drop-down"), confirmScreenStop(1, [](Tour &, QObject *confirm) {
             return QMetaObject::invokeMethod(viewModelOf(confirm, "dropDown"), "tap", Q_ARG(int, 1));
         })},
        // Thoracic Rotation: once the video is open, the handle let go at a third of it.
        {QStringLiteral("assessment-confirm-screen-video-slider"), confirmScreenStop(6, [](Tour &t, QObject *confirm) {
             QObject *slider = viewModelOf(confirm, "videoSlider");
             if (!waitUntil(t, [&] { return slider->property("ready").toBool() || slider->property("failed").toBool(); }))
                 return false;
             const qreal third = std::floor(slider->property("maximum").toReal() / 3);
             QMetaObject::invokeMethod(slider, "released", Q_ARG(qreal, third));
             return true;
         })},
        // Toe Touch: the second answer chosen.
        {QStringLiteral("assessment-confirm-screen-multiple-choice"), confirmScreenStop(3, [](Tour &, QObject *confirm) {
             return QMetaObject::invokeMethod(viewModelOf(confirm, "multipleChoice"), "tap", Q_ARG(int, 1));
         })},
        // Neck Rotation: the handle let go on the middle value.
        {QStringLiteral("assessment-confirm-screen-discrete-slider"), confirmScreenStop(4, [](Tour &, QObject *confirm) {
             return QMetaObject::invokeMethod(viewModelOf(confirm, "discreteSlider"), "released", Q_ARG(qreal, 1.0));
         })},
        // Single Leg Balance (bilateral): the left side confirmed.
        {QStringLiteral("assessment-sides-dialog"), [](Tour &t) {
             QObject *confirm = confirmScreenOf(t, 5, {{"userId", "tour-sides"}});
             return confirm && chooseConfirmAndWaitForDialog(t, confirm, 0, 1);
         }},
        // From the list, so the dialog offers the next assessment and "SEE ALL".
        {QStringLiteral("assessment-complete-dialog"), [](Tour &t) {
             t.sendKeys({{"startingPage", "assessments"}, {"userId", "tour-complete"}});
             if (!waitForStatus(t, kListViewModel, kData))
                 return false;
             QMetaObject::invokeMethod(onTop(t, kListViewModel), "open", Q_ARG(int, 2));
             if (!waitForStatus(t, kPreviewViewModel, kData))
                 return false;
             QMetaObject::invokeMethod(onTop(t, kPreviewViewModel), "inputScore");
             if (!t.waitForLocation(QStringLiteral("/assessment-confirm-screen")) || !waitForStatus(t, kConfirmViewModel, kData))
                 return false;
             return chooseConfirmAndWaitForDialog(t, onTop(t, kConfirmViewModel), 1, 2);
         }},
        // The backend refuses to store values for a user identifier longer than it keeps.
        {QStringLiteral("assessment-error-dialog"), [](Tour &t) {
             QObject *confirm = confirmScreenOf(t, 3, {{"userId", QString(300, QLatin1Char('u'))}});
             return confirm && chooseConfirmAndWaitForDialog(t, confirm, 0, 3);
         }},

        // ---- health score
        {QStringLiteral("health-score"), healthScoreStop(QStringLiteral("tour-health-four"), kFourFlags)},
        {QStringLiteral("health-score-long"), healthScoreStop(QStringLiteral("tour-health-long"), kSevenFlags)},
        {QStringLiteral("health-score-expanded"),
         healthScoreStop(QStringLiteral("tour-health-expanded"), kSevenFlags,
                         [](Tour &, QObject *screen) { return QMetaObject::invokeMethod(screen, "toggleExpanded"); })},
        {QStringLiteral("health-score-zero"), healthScoreStop(QStringLiteral("tour-health-zero"), {{1, "0", {}}, {4, "0", "0"}})},
        {QStringLiteral("health-score-full"), healthScoreStop(QStringLiteral("tour-health-full"), {{1, "3", {}}, {4, "2", "2"}})},
        {QStringLiteral("health-score-unknown-status"),
         [](Tour &t) { return openHealthScore(t, {{"apiBaseUrl", t.cannedBackendUrl(unknownStatusHealthScore())}}, kData); }},
        {QStringLiteral("health-score-loading"),
         [](Tour &t) { return openHealthScore(t, {{"apiBaseUrl", t.stalledBackendUrl()}}, kLoading); }},
        {QStringLiteral("health-score-error"),
         [](Tour &t) { return openHealthScore(t, {{"apiKey", "a-key-the-backend-refuses"}}, kError); }},

        // ---- prescriptions
        {QStringLiteral("prescriptions"), [](Tour &t) { return openPrescriptions(t, {}, kData, kFourFlags); }},
        {QStringLiteral("prescriptions-empty"), [](Tour &t) { return openPrescriptions(t, {{"userId", "tour-no-answers"}}, kData); }},
        {QStringLiteral("prescriptions-loading"),
         [](Tour &t) { return openPrescriptions(t, {{"apiBaseUrl", t.stalledBackendUrl()}}, kLoading); }},
        {QStringLiteral("prescriptions-error"),
         [](Tour &t) { return openPrescriptions(t, {{"apiKey", "a-key-the-backend-refuses"}}, kError); }},
        {QStringLiteral("prescription-playing"), prescriptionStop()},
        {QStringLiteral("prescription-paused"),
         prescriptionStop([](Tour &, QObject *player) { return QMetaObject::invokeMethod(controlsOf(player), "playPause"); })},
        {QStringLiteral("prescription-instructions"),
         prescriptionStop([](Tour &, QObject *player) { return QMetaObject::invokeMethod(controlsOf(player), "toggleInstructions"); })},
        {QStringLiteral("prescription-preview"),
         prescriptionStop([](Tour &, QObject *player) { return QMetaObject::invokeMethod(player, "next"); })},
        {QStringLiteral("prescription-audio-settings"),
         prescriptionStop([](Tour &, QObject *player) { return QMetaObject::invokeMethod(controlsOf(player), "openAudioSettings"); })},

        // ---- session builder, loading and overview
        {QStringLiteral("workout"), builderStop({})},
        {QStringLiteral("workout-time-open"), builderStop({}, 0)},
        {QStringLiteral("workout-equipment-open"), builderStop({{0, 1}, {1, 0}, {1, 3}}, 1)},
        {QStringLiteral("workout-body-area-open"), builderStop({{0, 1}, {1, 0}, {2, 2}}, 2)},
        {QStringLiteral("workout-focus-open"), builderStop({{0, 1}, {1, 0}, {2, 2}, {3, 0}}, 3)},
        {QStringLiteral("workout-build-disabled"), builderStop({{0, 2}})},
        {QStringLiteral("workout-build-enabled"), builderStop({{0, 2}, {1, 0}, {1, 1}, {1, 4}})},
        // The session built from those answers, as BUILD SESSION opens it: the builder's own overview.
        {QStringLiteral("workout-build-overview"), [](Tour &t) {
             if (!builderStop({{0, 2}, {1, 0}, {1, 1}, {1, 4}})(t))
                 return false;
             QMetaObject::invokeMethod(onTop(t, kBuilderViewModel), "buildSession");
             return t.waitForLocation(WorkoutRoutes::overview()) && waitForStatus(t, kOverviewViewModel, kData);
         }},
        {QStringLiteral("plexo-session-loading"),
         [](Tour &t) { return openWorkoutLoading(t, 2, kLoading, t.stalledBackendUrl()); }},
        {QStringLiteral("plexo-session-loading-error"),
         [](Tour &t) { return openWorkoutLoading(t, 999, kError); }},
        {QStringLiteral("plexo-session-overview"), overviewStop()},
        // ---- the workout session
        {QStringLiteral("workout-session-screen-phase"), sessionStop(0)},
        {QStringLiteral("workout-session-screen-coming-up"),
         sessionStop(1, [](Tour &, QObject *session) { return QMetaObject::invokeMethod(session, "phaseNext"); })},
        {QStringLiteral("workout-session-screen-exercise"), sessionStop(2, toFirstExercise)},
        {QStringLiteral("workout-session-screen-exercise-paused"), sessionStop(2, [](Tour &t, QObject *session) {
             return toFirstExercise(t, session) && QMetaObject::invokeMethod(controlsOf(session), "playPause");
         })},
        {QStringLiteral("workout-session-screen-instructions"), sessionStop(2, [](Tour &t, QObject *session) {
             return toFirstExercise(t, session) && QMetaObject::invokeMethod(controlsOf(session), "toggleInstructions");
         })},
        {QStringLiteral("workout-session-screen-audio-settings"), sessionStop(2, [](Tour &t, QObject *session) {
             return toFirstExercise(t, session) && QMetaObject::invokeMethod(controlsOf(session), "openAudioSettings");
         })},
        {QStringLiteral("workout-session-screen-leave"), sessionStop(2, [](Tour &t, QObject *session) {
             return toFirstExercise(t, session) && QMetaObject::invokeMethod(session, "exerciseBack");
         })},
        {QStringLiteral("directory-resume-workout"), interruptedSessionThen(QStringLiteral("directory"), QStringLiteral("/"))},
        {QStringLiteral("movement-health-dashboard-resume-workout"),
         interruptedSessionThen(QStringLiteral("movement-health-dashboard"), QStringLiteral("/movement-health-dashboard"))},
        {QStringLiteral("workout-session-screen-resumed"), [](Tour &t) {
             if (!interruptedSessionThen(QStringLiteral("directory"), QStringLiteral("/"))(t))
                 return false;
             QObject *card = onTop(t, QStringLiteral("resumeWorkoutViewModel"));
             if (!card)
                 return false;
             QMetaObject::invokeMethod(card, "resume");
             return t.waitForLocation(WorkoutRoutes::session()) && waitForStatus(t, kSessionViewModel, kData);
         }},
        {QStringLiteral("workout-session-screen-complete"), sessionStop(3, [](Tour &t, QObject *session) {
             if (!toFirstExercise(t, session))
                 return false;
             // Next through every exercise: the last one's next completes the session.
             for (int i = 0; i < 50 && session->property("step").toInt() != 3; ++i) {
                 QMetaObject::invokeMethod(session, "next");
                 QMetaObject::invokeMethod(session, "phaseNext");
                 QMetaObject::invokeMethod(session, "comingUpNext");
             }
             return true;
         })},
        {QStringLiteral("plexo-session-overview-video"), overviewStop([](Tour &, QObject *overview) {
             return QMetaObject::invokeMethod(overview, "showVideoDialog", Q_ARG(int, 1), Q_ARG(int, 0));
         })},
        // ---- pre-made workouts
        {QStringLiteral("minis"), [](Tour &t) { return openMinis(t, {}, kData); }},
        {QStringLiteral("minis-categories"), [](Tour &t) { return openMinis(t, {{"workout_categories", kTourCategories}}, kData); }},
        // The same, scrolled to the end: the category rows.
        {QStringLiteral("minis-categories-scrolled"), [](Tour &t) {
             if (!openMinis(t, {{"workout_categories", kTourCategories}}, kData))
                 return false;
             t.settle(300);
             QObject *scroller = onTop(t, QStringLiteral("workoutsScroller"));
             if (!scroller)
                 return false;
             const qreal end = scroller->property("contentHeight").toReal() - scroller->property("height").toReal();
             return scroller->setProperty("contentY", std::max(end, 0.0));
         }},
        // Both lists empty: nothing to show at all.
        {QStringLiteral("minis-empty"), [](Tour &t) {
             const QString url = t.cannedBackendUrl({{QStringLiteral("/api/v1/workout_templates/list"), QJsonArray{}}});
             return openMinis(t, {{"apiBaseUrl", url}}, kData);
         }},
        {QStringLiteral("minis-loading"), [](Tour &t) { return openMinis(t, {{"apiBaseUrl", t.stalledBackendUrl()}}, kLoading); }},
        {QStringLiteral("minis-error"), [](Tour &t) { return openMinis(t, {{"apiKey", "a-key-the-backend-refuses"}}, kError); }},
    };
}

int Tour::run()
{
    m_options.out.mkpath(QStringLiteral("."));
    int failures = 0;
    for (const Stop &stop : stops())
        if (stop.name.startsWith(m_options.only) && !runStop(stop, [this](const Arrival &arrival) { return shoot(arrival); }))
            ++failures;
    return failures;
}

QStringList Tour::stopNames()
{
    QStringList names;
    for (const Stop &stop : stops())
        names << stop.name;
    return names;
}

bool Tour::visit(const QString &stop, const Visitor &visitor)
{
    for (const Stop &candidate : stops())
        if (candidate.name == stop)
            return runStop(candidate, visitor);
    return visitor(Arrival{stop, nullptr, QString()});
}

namespace {

// The visible video outputs of the window that have not shown a frame yet. A video that cannot play is replaced by
// the empty-video picture, so every output still visible is one a user would see playing.
QList<QQuickItem *> blankVideos(QQuickWindow *window)
{
    QList<QQuickItem *> blank;
    QList<QQuickItem *> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (!item->isVisible() || item->opacity() <= 0)
            continue;
        if (item->inherits("QQuickVideoOutput") && item->width() > 0 && item->property("sourceRect").toRectF().isEmpty())
            blank << item;
        pending << item->childItems();
    }
    return blank;
}

} // namespace

void Tour::startModule()
{
    ModuleRuntime::Options options;
    options.overrides.push_back(Override::value<std::shared_ptr<SessionProgressStore>>(
        sessionProgressStoreProvider, std::make_shared<SessionProgressStore>(m_device->path())));
    m_module = std::make_unique<ModuleRuntime>(std::move(options));
    m_module->start(m_options.windowSize);
    settle(300);
}

void Tour::restartModule()
{
    m_module.reset();
    startModule();
}

namespace {

// The default text styles with every size at `scale` times its own, as a host's "text_styles" sends them.
QJsonObject scaledTextStyles(double scale)
{
    QJsonObject styles = TextTheme::defaults().toJson();
    for (auto it = styles.begin(); it != styles.end(); ++it) {
        QJsonObject style = it.value().toObject();
        style.insert("size", qRound(style.value("size").toDouble() * scale));
        it.value() = style;
    }
    return styles;
}

} // namespace

bool Tour::runStop(const Stop &stop, const Visitor &visitor)
{
    m_device = std::make_unique<QTemporaryDir>();
    startModule();
    bool reached = stop.go(*this);
    settle(1200);
    // A picture is taken only once every video on screen shows its first frame.
    if (reached && !waitUntil(*this, [this] { return blankVideos(m_module->window()).isEmpty(); })) {
        std::fprintf(stderr, "tour: %s: a video on screen showed no frame\n", qPrintable(stop.name));
        reached = false;
    }
    const bool visited = visitor(Arrival{stop.name, reached ? m_module->window() : nullptr, m_module->app().currentLocation()});
    m_module.reset();
    return visited;
}

void Tour::sendKeys(const QJsonObject &changes)
{
    QJsonObject keys{{"apiKey", m_options.apiKey}, {"userId", "tour-user"}, {"apiBaseUrl", m_options.backendUrl}};
    if (m_options.textScale != 1.0)
        keys.insert("theme", QJsonObject{{"text_styles", scaledTextStyles(m_options.textScale)}});
    for (auto it = changes.begin(); it != changes.end(); ++it)
        keys.insert(it.key(), it.value());
    m_module->channel().callModule(QStringLiteral("getResult"), QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact)),
                                   [](const MethodReply &reply) {
                                       if (!reply.ok)
                                           std::fprintf(stderr, "tour: keys refused: %s\n", qPrintable(reply.errorMessage));
                                   });
}

QString Tour::cannedBackendUrl(const CannedResults &results)
{
    m_canned.push_back(std::make_unique<CannedServer>(results));
    return QStringLiteral("http://127.0.0.1:%1").arg(m_canned.back()->port());
}

QString Tour::stalledBackendUrl()
{
    if (!m_stalled)
        m_stalled = std::make_unique<StalledServer>();
    return QStringLiteral("http://127.0.0.1:%1").arg(m_stalled->serverPort());
}

void Tour::push(const QString &location)
{
    if (auto *router = qobject_cast<Router *>(m_module->app().router()))
        router->push(location);
}

bool Tour::waitForLocation(const QString &location)
{
    QElapsedTimer waited;
    waited.start();
    while (m_module->app().currentLocation() != location) {
        if (waited.elapsed() > 10000)
            return false;
        settle(50);
    }
    return true;
}

void Tour::settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Tour::shoot(const Arrival &arrival)
{
    const QString file = m_options.out.filePath(arrival.stop + QStringLiteral(".png"));
    const QImage image = arrival.window ? arrival.window->grabWindow() : QImage();
    if (image.isNull() || !image.save(file)) {
        std::fprintf(stderr, "tour: %s could not be taken (at %s)\n", qPrintable(arrival.stop), qPrintable(arrival.location));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace kinu
