// The five journeys by keyboard alone, as a blind user takes them with a screen reader: only keys on the real
// window (Tab, Shift+Tab, Return, Space, Escape), and after each what the accessibility interface says of the
// focused object. Each screen's arrival is checked: focus lands on its heading, so the screen reader names it.

#include "journey_steps.h"
#include "keyboard_user.h"
#include "module_driver.h"

#include <QQuickWindow>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {
const QString kApiKey = QStringLiteral("keyboard-key");
constexpr auto Button = QAccessible::Button;
constexpr auto Heading = QAccessible::Heading;
constexpr auto RadioButton = QAccessible::RadioButton;
constexpr auto CheckBox = QAccessible::CheckBox;

bool unavailable(const KeyboardUser::Heard &heard)
{
    return heard.description == QLatin1String("Unavailable");
}
bool headingStartingWith(const KeyboardUser::Heard &heard, const QString &words)
{
    return heard.object && heard.role == Heading && heard.name.startsWith(words, Qt::CaseInsensitive);
}
} // namespace

// Fails with what was pressed and heard so far (written out whole: a failure message is cut short).
#define HEARD(condition, user)                                                                                         \
    do {                                                                                                               \
        const bool wasHeard = bool(condition);                                                                         \
        if (!wasHeard)                                                                                                 \
            qWarning().noquote() << "Transcript:\n" + (user).transcript();                                             \
        QVERIFY2(wasHeard, #condition);                                                                                \
    } while (false)

class TestKeyboardJourneys : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;
    ModuleDriver m_driver;

    std::unique_ptr<KeyboardUser> m_user;

    KeyboardUser &startOn(const QString &page, const QString &userId)
    {
        m_driver.start(m_backend.keys(kApiKey, userId, page), ModuleDriver::fakeVideoOptions());
        m_user = std::make_unique<KeyboardUser>(m_driver.module().window());
        return *m_user;
    }


private slots:
    void initTestCase() { QVERIFY(m_backend.start(kApiKey)); }
    // The journey's transcript, kept in the test's output.
    void cleanup()
    {
        if (m_user)
            qInfo().noquote() << "Transcript:\n" + m_user->transcript();
        m_user.reset();
        m_driver.stop();
    }

    // The list, Toe Touch's preview, its confirm screen with the answer chosen with Space, the completion dialog,
    // and the list again with the row marked done.
    void anAssessmentFromTheListToItsDoneMark()
    {
        auto &user = startOn(QStringLiteral("assessments"), QStringLiteral("keys-assessment"));
        HEARD(user.arrival(QStringLiteral("Assessments"), Heading).object, user);
        // Back, drawn above the heading, comes before it in the Tab order.
        HEARD(user.backTab().is(QStringLiteral("Back"), Button), user);
        HEARD(user.tab().is(QStringLiteral("Assessments"), Heading), user);

        HEARD(user.tabTo(QStringLiteral("Toe Touch"), Button).object, user);
        user.press(Qt::Key_Return);
        HEARD(user.arrival([](const auto &h) { return headingStartingWith(h, QStringLiteral("Toe Touch")); }).object, user);

        HEARD(user.tabTo(QStringLiteral("Input score"), Button).object, user);
        user.press(Qt::Key_Return);
        HEARD(user.arrival([](const auto &h) { return headingStartingWith(h, QStringLiteral("Toe Touch")); }).object, user);
        // Before an answer, Confirm is found and says why it does nothing.
        HEARD(unavailable(user.tabTo(QStringLiteral("Confirm"), Button)), user);
        user.press(Qt::Key_Return);
        HEARD(!user.focused().is(QStringLiteral("SEE ALL")), user);

        const KeyboardUser::Heard answer = user.tabTo(QStringLiteral("Toes or beyond"), RadioButton);
        HEARD(answer.object && !answer.state.checked, user);
        HEARD(user.press(Qt::Key_Space).state.checked, user);

        HEARD(!unavailable(user.tabTo(QStringLiteral("Confirm"), Button)), user);
        user.press(Qt::Key_Return);
        HEARD(user.arrival([](const auto &h) { return h.role == Heading && h.name.contains(QStringLiteral("complete"), Qt::CaseInsensitive); }).object,
              user);
        // Behind the dialog the page is out of reach: Tab goes round the dialog only.
        for (int i = 0; i < 8; ++i)
            HEARD(!user.tab().is(QStringLiteral("Shins"), RadioButton), user);

        HEARD(user.tabTo(QStringLiteral("SEE ALL"), Button).object, user);
        user.press(Qt::Key_Return);
        HEARD(user.arrival(QStringLiteral("Assessments"), Heading).object, user);
        HEARD(user.tabTo([](const auto &h) { return h.is(QStringLiteral("Toe Touch"), Button) && h.description.startsWith(QStringLiteral("Done")); }).object,
              user);
    }

    // The dashboard (whose first focus is not Close), the health score read out, every flag with its status, and
    // SEE ALL as a toggle.
    void theHealthScoreAndSeeAll()
    {
        const QString id = QStringLiteral("keys-health");
        auto &user = startOn(QStringLiteral("movement-health-dashboard"), id);
        storeAnswers(m_driver, id, {{1, "1", {}}, {4, "2", "2"}, {12, "1", "1"}, {2, "0.8", "0.9"}, {3, "0", {}}});
        const KeyboardUser::Heard first = user.arrival([](const auto &h) { return headingStartingWith(h, QStringLiteral("Movement")); });
        HEARD(first.object && first.name != QLatin1String("Close"), user);

        HEARD(user.tabTo(QStringLiteral("kinu Health Score"), Button).object, user);
        user.press(Qt::Key_Return);
        HEARD(user.arrival(QStringLiteral("Health Score"), Heading).object, user);
        const KeyboardUser::Heard score = user.tabTo([](const auto &h) {
            return h.name.startsWith(QStringLiteral("Health Score ")) && h.name.endsWith(QStringLiteral(" out of 100"));
        });
        HEARD(score.object, user);
        HEARD(user.tabTo(QStringLiteral("Body Segments"), Heading).object, user);
        HEARD(user.tabTo(QStringLiteral("Neck")).description == QLatin1String("GREEN"), user);

        // Space on SEE ALL moves focus to SEE LESS in its place: the new name is heard as focus arrives.
        HEARD(user.tabTo(QStringLiteral("SEE ALL"), Button).object, user);
        HEARD(user.press(Qt::Key_Space).is(QStringLiteral("SEE LESS"), Button), user);
        HEARD(user.tabTo(QStringLiteral("Lower Back")).description == QLatin1String("RED"), user);
        HEARD(user.tabTo(QStringLiteral("Ankles")).description == QLatin1String("YELLOW"), user);
    }

    // A prescribed exercise from the list (its card says its segment) to its player (the heading says the exercise
    // and its time left), paused and played with Space, and Escape back to the list.
    void aPrescriptionFromTheListToItsPlayer()
    {
        const QString id = QStringLiteral("keys-prescription");
        auto &user = startOn(QStringLiteral("movement-health-dashboard"), id);
        storeAnswers(m_driver, id, {{1, "1", {}}, {4, "2", "2"}, {12, "1", "1"}});
        const QString name = lastPrescribedExercise(m_backend, id, kApiKey);
        QVERIFY(!name.isEmpty());

        HEARD(user.arrival([](const auto &h) { return h.role == Heading; }).object, user);
        HEARD(user.tabTo(QStringLiteral("Prescriptions"), Button).object, user);
        user.press(Qt::Key_Return);
        HEARD(user.arrival(QStringLiteral("Prescriptions"), Heading).object, user);
        // Segment titles are headings on the way.
        HEARD(user.tabTo([](const auto &h) { return h.role == Heading && h.name != QLatin1String("Prescriptions"); }).object, user);

        const KeyboardUser::Heard card = user.tabTo([&](const auto &h) { return h.is(name, Button) && !h.description.isEmpty(); }, 120);
        HEARD(card.object, user);
        user.press(Qt::Key_Return);
        const KeyboardUser::Heard playing = user.arrival([&](const auto &h) {
            return headingStartingWith(h, name + QStringLiteral(", ")) && (h.name.endsWith(QStringLiteral("seconds")) || h.name.contains(QStringLiteral("minute")));
        });
        HEARD(playing.object, user);

        // Play takes Pause's place and its focus, and back; the countdown holds meanwhile.
        HEARD(user.tabTo(QStringLiteral("Pause"), Button).object, user);
        HEARD(user.press(Qt::Key_Space).is(QStringLiteral("Play"), Button), user);
        HEARD(user.tabTo(QStringLiteral("Show instructions"), Button).object, user);
        HEARD(user.press(Qt::Key_Return).is(QStringLiteral("Hide instructions"), Button), user);
        HEARD(user.press(Qt::Key_Return).is(QStringLiteral("Show instructions"), Button), user);
        HEARD(user.tabTo(QStringLiteral("Play"), Button).object, user);
        HEARD(user.press(Qt::Key_Space).is(QStringLiteral("Pause"), Button), user);

        user.press(Qt::Key_Escape);
        HEARD(user.arrival(QStringLiteral("Prescriptions"), Heading).object, user);
    }

    // A pre-made workout (its card says its length) through its overview and GET STARTED into the session; Return
    // on Next through the phase and the preview, each step's heading heard on arrival; Escape asks before leaving,
    // the page behind the dialog is out of reach, and LEAVE ANYWAY leaves for the list.
    void aPremadeWorkoutFromTheListThroughItsSession()
    {
        auto &user = startOn(QStringLiteral("minis"), QStringLiteral("keys-workout"));
        const QString name = lastWorkoutTemplate(m_backend, QStringLiteral("keys-workout"), kApiKey);
        QVERIFY(!name.isEmpty());
        HEARD(user.arrival(QStringLiteral("Your Sessions"), Heading).object, user);

        const KeyboardUser::Heard card = user.tabTo(name, Button, 120);
        HEARD(card.object && card.description.contains(QStringLiteral("min")), user);
        user.press(Qt::Key_Return);
        // "building your session", then the overview under the workout's name.
        HEARD(user.arrival(name, Heading).object, user);
        HEARD(user.tabTo(QStringLiteral("GET STARTED"), Button).object, user);
        QTRY_VERIFY_WITH_TIMEOUT(!unavailable(user.focused()), 10000);
        user.press(Qt::Key_Return);

        HEARD(user.arrival([](const auto &h) { return headingStartingWith(h, QStringLiteral("STARTING IN, ")); }).object, user);
        HEARD(user.tabTo(QStringLiteral("Next"), Button).object, user);
        user.press(Qt::Key_Return);
        HEARD(user.arrival([](const auto &h) {
                  return h.role == Heading && h.name.contains(QStringLiteral(", next exercise "));
              }).object,
              user);
        HEARD(user.tabTo(QStringLiteral("Next"), Button).object, user);
        user.press(Qt::Key_Return);
        HEARD(user.arrival([](const auto &h) { return headingStartingWith(h, QStringLiteral("Ankle Rocks, ")); }).object, user);

        user.press(Qt::Key_Escape);
        HEARD(user.arrival(QStringLiteral("Leave without finishing?"), Heading).object, user);
        for (int i = 0; i < 8; ++i) {
            const KeyboardUser::Heard heard = user.tab();
            HEARD(!heard.is(QStringLiteral("Play")) && !heard.is(QStringLiteral("Pause")) && !heard.is(QStringLiteral("Next")), user);
        }
        HEARD(user.tabTo(QStringLiteral("LEAVE ANYWAY"), Button).object, user);
        user.press(Qt::Key_Return);
        HEARD(user.arrival(QStringLiteral("Your Sessions"), Heading).object, user);
    }

    // The session builder: BUILD SESSION is found and says it is unavailable; each question opens with Return, its
    // answers are radio buttons or check boxes chosen with Space, and the question then says its answer; BUILD
    // SESSION opens the generated session's overview.
    void theSessionBuilderAnsweredToItsOverview()
    {
        auto &user = startOn(QStringLiteral("workout"), QStringLiteral("keys-builder"));
        HEARD(user.arrival(QStringLiteral("Session Builder"), Heading).object, user);
        // Above the heading, right to left going back: Close, then Back.
        HEARD(user.backTab().is(QStringLiteral("Close"), Button), user);
        HEARD(user.backTab().is(QStringLiteral("Back"), Button), user);
        HEARD(unavailable(user.tabTo(QStringLiteral("BUILD SESSION"), Button)), user);
        HEARD(unavailable(user.tabTo(QStringLiteral("Focus"), Button)), user);

        const auto answer = [&](const QString &question, const QString &choice, QAccessible::Role role) {
            HEARD(user.tabTo(question, Button).object, user);
            user.press(Qt::Key_Return);
            HEARD(user.tabTo(choice, role).object, user);
            HEARD(user.press(Qt::Key_Space).state.checked, user);
            HEARD(user.tabTo(question + QStringLiteral(", ") + choice, Button).object, user);
        };
        answer(QStringLiteral("Time"), QStringLiteral("20 min"), RadioButton);
        answer(QStringLiteral("Equipment"), QStringLiteral("Mat"), CheckBox);
        answer(QStringLiteral("Body Area"), QStringLiteral("Lower Body"), RadioButton);
        answer(QStringLiteral("Focus"), QStringLiteral("Mobility"), RadioButton);

        HEARD(user.tabTo([](const auto &h) { return h.is(QStringLiteral("BUILD SESSION"), Button) && !unavailable(h); }).object, user);
        user.press(Qt::Key_Return);
        HEARD(user.arrival([](const auto &h) {
                  return h.role == Heading && h.name != QLatin1String("Session Builder") && h.name != QLatin1String("building your session");
              }, 15000).object,
              user);
        HEARD(user.tabTo(QStringLiteral("GET STARTED"), Button).object, user);
    }
};

QTEST_MAIN(TestKeyboardJourneys)
#include "tst_keyboard_journeys.moc"
