// Five journeys walked as a screen-reader user walks them: only through Qt's accessibility interface (what an
// object says, and its Press, Toggle and SetFocus actions), against the reference backend in this process. Each
// also checks what the user hears on the way: headings and counts as static text, states that only colour shows,
// the countdown in minutes and seconds, and a dialog shutting off the page behind it.

#include "journey_steps.h"
#include "module_driver.h"
#include "screen_reader.h"

#include <QAccessibleInterface>
#include <QQuickWindow>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {
const QString kApiKey = QStringLiteral("journeys-key");
constexpr auto Button = QAccessible::Button;
constexpr auto StaticText = QAccessible::StaticText;
const QString kPress = QAccessibleActionInterface::pressAction();
const QString kToggle = QAccessibleActionInterface::toggleAction();
} // namespace

#define HEARD(condition, reader) QVERIFY2(condition, qPrintable(QStringLiteral(#condition "\n") + (reader).transcript()))

class TestAccessibleJourneys : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;
    ModuleDriver m_driver;

    ScreenReader startOn(const QString &page, const QString &userId)
    {
        m_driver.start(m_backend.keys(kApiKey, userId, page), ModuleDriver::fakeVideoOptions());
        return ScreenReader(m_driver.module().window());
    }


    static bool saysUnavailable(const ScreenReader::Heard &object) { return object.description == QLatin1String("Unavailable"); }
    // What is shown to be read: static texts and headings.
    static QStringList texts(const ScreenReader &reader) { return reader.names(StaticText) + reader.names(QAccessible::Heading); }
    // A text or heading that starts with these words (a step's heading adds the time left: "Ankle Rocks, 45 seconds").
    static bool textStartsWith(const ScreenReader &reader, const QString &words)
    {
        for (const QString &text : texts(reader))
            if (text == words || text.startsWith(words + QLatin1Char(',')))
                return true;
        return false;
    }

private slots:
    void initTestCase() { QVERIFY(m_backend.start(kApiKey)); }
    void cleanup() { m_driver.stop(); }

    // The list, Toe Touch's preview, its answer chosen with Toggle, Confirm, the completion dialog, and the list
    // again with the row marked done.
    void anAssessmentFromTheListToItsDoneMark()
    {
        ScreenReader reader = startOn(QStringLiteral("assessments"), QStringLiteral("journey-assessment"));
        const ScreenReader::Heard row = reader.waitFor(QStringLiteral("Toe Touch"), Button);
        HEARD(row.object, reader);
        QVERIFY2(!row.description.startsWith(QStringLiteral("Done")), qPrintable(row.description));

        QVERIFY(reader.press(QStringLiteral("Toe Touch"), Button));
        HEARD(reader.waitFor(QStringLiteral("Input score"), Button).object, reader);
        // The preview's heading is heard, not only its controls.
        HEARD(texts(reader).filter(QStringLiteral("Toe Touch"), Qt::CaseInsensitive).size() > 0, reader);

        QVERIFY(reader.press(QStringLiteral("Input score"), Button));
        const ScreenReader::Heard answer = reader.waitFor(QStringLiteral("Toes or beyond"), QAccessible::RadioButton);
        HEARD(answer.object, reader);
        // A radio button's first action chooses it.
        QCOMPARE(answer.object->actionInterface()->actionNames().value(0), kToggle);
        HEARD(saysUnavailable(reader.find(QStringLiteral("Confirm"), Button)), reader);
        QVERIFY(reader.act(QStringLiteral("Toes or beyond"), kToggle, QAccessible::RadioButton));
        QTRY_VERIFY(reader.find(QStringLiteral("Toes or beyond"), QAccessible::RadioButton).state.checked);
        QTRY_VERIFY(!saysUnavailable(reader.find(QStringLiteral("Confirm"), Button)));

        QVERIFY(reader.press(QStringLiteral("Confirm"), Button));
        HEARD(reader.waitFor(QStringLiteral("SEE ALL"), Button).object, reader);
        // Behind the dialog the page takes no action: another answer stays unchosen, Confirm is unavailable.
        QVERIFY(reader.act(QStringLiteral("Shins"), kToggle, QAccessible::RadioButton));
        QVERIFY(reader.press(QStringLiteral("Shins"), QAccessible::RadioButton));
        QTest::qWait(200);
        HEARD(!reader.find(QStringLiteral("Shins"), QAccessible::RadioButton).state.checked, reader);
        HEARD(saysUnavailable(reader.find(QStringLiteral("Confirm"), Button)), reader);

        QVERIFY(reader.press(QStringLiteral("SEE ALL"), Button));
        QTRY_VERIFY_WITH_TIMEOUT(reader.find(QStringLiteral("Toe Touch"), Button).description.startsWith(QStringLiteral("Done")), 10000);
        // The count of finished assessments is heard.
        HEARD(reader.names(StaticText).filter(QStringLiteral("complete")).size() > 0, reader);
    }

    // The dashboard's health score: the score, each flag with its colour in words, and SEE ALL showing every flag.
    void theHealthScoreAndSeeAll()
    {
        const QString user = QStringLiteral("journey-health");
        ScreenReader reader = startOn(QStringLiteral("movement-health-dashboard"), user);
        // Seven flagged segments: neck, shoulders and thoracic spine green, hips, knees and lower back red, ankles
        // yellow.
        storeAnswers(m_driver, user, {{1, "1", {}}, {4, "2", "2"}, {12, "1", "1"}, {2, "0.8", "0.9"}, {3, "0", {}}});
        HEARD(reader.waitFor(QStringLiteral("kinu Health Score"), Button).object, reader);
        QVERIFY(reader.press(QStringLiteral("kinu Health Score"), Button));

        const auto scoreHeard = [&] {
            for (const ScreenReader::Heard &object : reader.everything())
                if (object.name.startsWith(QStringLiteral("Health Score ")) && object.name.endsWith(QStringLiteral(" out of 100")))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(scoreHeard(), 10000);
        HEARD(texts(reader).contains(QStringLiteral("Body Segments")), reader);
        // The first three flags, each with its colour in words.
        const ScreenReader::Heard neck = reader.waitFor(QStringLiteral("Neck"));
        HEARD(neck.object && neck.description == QLatin1String("GREEN"), reader);
        HEARD(!reader.find(QStringLiteral("Lower Back")).object, reader);

        QVERIFY(reader.press(QStringLiteral("SEE ALL"), Button));
        const ScreenReader::Heard lowerBack = reader.waitFor(QStringLiteral("Lower Back"));
        HEARD(lowerBack.object && lowerBack.description == QLatin1String("RED"), reader);
        HEARD(reader.find(QStringLiteral("Hips")).description == QLatin1String("RED"), reader);
        HEARD(reader.find(QStringLiteral("Ankles")).description == QLatin1String("YELLOW"), reader);
    }

    // A prescribed exercise from the list to its player: it plays from its first second, pauses and plays again
    // with the one control, the countdown is heard in minutes and seconds, and Back leaves.
    void aPrescriptionFromTheListToItsPlayer()
    {
        const QString user = QStringLiteral("journey-prescription");
        ScreenReader reader = startOn(QStringLiteral("movement-health-dashboard"), user);
        storeAnswers(m_driver, user, {{1, "1", {}}, {4, "2", "2"}, {12, "1", "1"}});
        const QString name = lastPrescribedExercise(m_backend, user, kApiKey);
        QVERIFY(!name.isEmpty());

        QVERIFY(reader.press(QStringLiteral("Prescriptions"), Button));
        HEARD(reader.waitFor(name, Button).object, reader);
        // Out of sight below the fold, focus brings it into the window.
        QVERIFY(reader.act(name, QAccessibleActionInterface::setFocusAction(), Button));
        QTRY_VERIFY(m_driver.module().window()->contentItem()->contains(
            m_driver.module().window()->contentItem()->mapFromGlobal(reader.find(name, Button).object->rect().center())));
        QVERIFY(reader.press(name, Button));

        // From the very first second the control says the exercise plays.
        const ScreenReader::Heard control = reader.waitFor(QStringLiteral("Pause"), Button, 3000);
        HEARD(control.object, reader);
        const auto countdown = [&] {
            for (const QString &text : reader.names(StaticText))
                if (text.endsWith(QStringLiteral(" seconds")) || text.contains(QStringLiteral(" minute")))
                    return text;
            return QString();
        };
        QTRY_VERIFY2(!countdown().isEmpty(), qPrintable(reader.transcript()));
        HEARD(!reader.names(StaticText).filter(QRegularExpression(QStringLiteral("^\\d+:\\d\\d$"))).size(), reader);
        HEARD(textStartsWith(reader, name), reader);

        QVERIFY(reader.press(QStringLiteral("Pause"), Button));
        HEARD(reader.waitFor(QStringLiteral("Play"), Button).object, reader);
        const QString held = countdown();
        QTest::qWait(1500);
        QCOMPARE(countdown(), held);
        QVERIFY(reader.press(QStringLiteral("Play"), Button));
        HEARD(reader.waitFor(QStringLiteral("Pause"), Button).object, reader);
        QTRY_VERIFY_WITH_TIMEOUT(countdown() != held, 3000);

        QVERIFY(reader.press(QStringLiteral("Back"), Button));
        HEARD(reader.waitFor(name, Button).object, reader);
    }

    // A pre-made workout from the list through its overview and GET STARTED into the session; Next through the
    // phase and the preview to the first exercise; Back there asks before leaving, the page behind the dialog
    // takes no action, and LEAVE ANYWAY leaves for the list.
    void aPremadeWorkoutFromTheListThroughItsSession()
    {
        ScreenReader reader = startOn(QStringLiteral("minis"), QStringLiteral("journey-workout"));
        const QString name = lastWorkoutTemplate(m_backend, QStringLiteral("journey-workout"), kApiKey);
        QVERIFY(!name.isEmpty());
        HEARD(reader.waitFor(name, Button).object, reader);
        QVERIFY(reader.press(name, Button));

        HEARD(reader.waitFor(QStringLiteral("GET STARTED"), Button).object, reader);
        QTRY_VERIFY(!saysUnavailable(reader.find(QStringLiteral("GET STARTED"), Button)));
        QVERIFY(reader.press(QStringLiteral("GET STARTED"), Button));

        // The phase, then the preview ("NEXT EXERCISE"), then the exercise with its countdown.
        HEARD(reader.waitFor(QStringLiteral("Next"), Button).object, reader);
        QVERIFY(reader.press(QStringLiteral("Next"), Button));
        QTRY_VERIFY2(reader.names(StaticText).filter(QStringLiteral("NEXT EXERCISE"), Qt::CaseInsensitive).size() > 0,
                     qPrintable(reader.transcript()));
        QVERIFY(reader.press(QStringLiteral("Next"), Button));
        HEARD(reader.waitFor(QStringLiteral("Pause"), Button).object, reader);

        QVERIFY(reader.press(QStringLiteral("Back"), Button));
        HEARD(reader.waitFor(QStringLiteral("LEAVE ANYWAY"), Button).object, reader);
        // Behind the dialog (which holds the exercise): every page control is unavailable, and neither Play nor
        // Next does anything.
        for (const char *control : {"Back", "Audio settings", "Show instructions", "Previous", "Play", "Next"})
            HEARD(saysUnavailable(reader.find(QString::fromLatin1(control), Button)), reader);
        QVERIFY(reader.press(QStringLiteral("Play"), Button));
        QVERIFY(reader.press(QStringLiteral("Next"), Button));
        QTest::qWait(200);
        HEARD(reader.find(QStringLiteral("Play"), Button).object && textStartsWith(reader, QStringLiteral("Ankle Rocks")), reader);

        QVERIFY(reader.press(QStringLiteral("LEAVE ANYWAY"), Button));
        HEARD(reader.waitFor(QStringLiteral("Your Sessions"), QAccessible::Heading).object && reader.find(name, Button).object, reader);
    }

    // The session builder: each question says its chosen answers, BUILD SESSION says it is unavailable until the
    // needed answers are in, and then opens the generated session's overview.
    void theSessionBuilderAnsweredToItsOverview()
    {
        ScreenReader reader = startOn(QStringLiteral("workout"), QStringLiteral("journey-builder"));
        HEARD(reader.waitFor(QStringLiteral("BUILD SESSION"), Button).object, reader);
        HEARD(saysUnavailable(reader.find(QStringLiteral("BUILD SESSION"), Button)), reader);

        QVERIFY(reader.press(QStringLiteral("Time"), Button));
        HEARD(reader.waitFor(QStringLiteral("20 min"), QAccessible::RadioButton).object, reader);
        QVERIFY(reader.press(QStringLiteral("20 min"), QAccessible::RadioButton));
        HEARD(reader.waitFor(QStringLiteral("Time, 20 min"), Button).object, reader);

        QVERIFY(reader.press(QStringLiteral("Equipment"), Button));
        HEARD(reader.waitFor(QStringLiteral("Mat"), QAccessible::CheckBox).object, reader);
        QVERIFY(reader.press(QStringLiteral("Mat"), QAccessible::CheckBox));
        HEARD(reader.waitFor(QStringLiteral("Equipment, Mat"), Button).object, reader);
        // Focus opens once a body area is chosen; until then it says it is unavailable.
        HEARD(saysUnavailable(reader.find(QStringLiteral("Focus"), Button)), reader);
        HEARD(saysUnavailable(reader.find(QStringLiteral("BUILD SESSION"), Button)), reader);

        QVERIFY(reader.press(QStringLiteral("Body Area"), Button));
        QVERIFY(reader.press(QStringLiteral("Lower Body"), QAccessible::RadioButton));
        HEARD(reader.waitFor(QStringLiteral("Body Area, Lower Body"), Button).object, reader);
        QTRY_VERIFY(!saysUnavailable(reader.find(QStringLiteral("Focus"), Button)));
        QVERIFY(reader.press(QStringLiteral("Focus"), Button));
        QVERIFY(reader.press(QStringLiteral("Mobility"), QAccessible::RadioButton));
        HEARD(reader.waitFor(QStringLiteral("Focus, Mobility"), Button).object, reader);

        QTRY_VERIFY2(!saysUnavailable(reader.find(QStringLiteral("BUILD SESSION"), Button)), qPrintable(reader.transcript()));
        QVERIFY(reader.press(QStringLiteral("BUILD SESSION"), Button));
        HEARD(reader.waitFor(QStringLiteral("GET STARTED"), Button, 15000).object, reader);
    }
};

QTEST_MAIN(TestAccessibleJourneys)
#include "tst_accessible_journeys.moc"
