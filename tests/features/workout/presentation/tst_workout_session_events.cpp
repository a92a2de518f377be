// What the host hears of a workout session, on the sample workout (A: a1 30 s, a2 20 s; B: b1 40 s twice): who
// pauses and resumes it, where it is left, a workout the session builder made, and a fuzz of fast taps, whose
// events keep the order of the taps and the bound on what waits.

#include "method_channel_service.h"
#include "module_events.h"
#include "selected_workout_id.h"
#include "session_harness.h"
#include "workout_session_controller.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;
using namespace std::chrono_literals;

namespace {

// A session harness whose host records the events: "type" and the one field a row looks at.
struct EventsSession : SessionHarness {
    QList<QJsonObject> events;

    EventsSession() : SessionHarness(sampleWorkout())
    {
        container->read(invokeMethodChannelProvider);
        container->read(methodChannelProvider)->setHostHandler([this](const QString &method, const QVariant &arguments, ReplyCallback reply) {
            if (method == QLatin1String("moduleEvent"))
                events << QJsonDocument::fromJson(arguments.toString().toUtf8()).object();
            reply(MethodReply::success());
        });
    }
    void deliver()
    {
        container->read(moduleEventsProvider)->flush();
    }
    // The events of the given types, as "type field=value".
    QStringList said(const QStringList &types, const QString &field)
    {
        deliver();
        QStringList out;
        for (const QJsonObject &event : std::as_const(events)) {
            const QString type = event.value("type").toString();
            if (types.contains(type))
                out << type + QLatin1Char(' ') + field + QLatin1Char('=') + event.value(field).toVariant().toString();
        }
        return out;
    }
};

enum Hold { HoldUser, HoldDialog, HoldInstructions, HoldFocus, LetGoUser, LetGoDialog, LetGoInstructions, LetGoFocus, Toggle };

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class TestWorkoutSessionEvents : public QObject {
    Q_OBJECT
private slots:
    // Several may hold the session: the host hears the first hold and the last letting go, with its cause.
    void pauseCauses_data()
    {
        QTest::addColumn<QList<int>>("holds");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("play/pause") << QList<int>{Toggle, Toggle} << QStringList{"workoutPaused cause=user", "workoutResumed cause=user"};
        QTest::newRow("the instructions are the user's")
            << QList<int>{HoldInstructions, LetGoInstructions} << QStringList{"workoutPaused cause=user", "workoutResumed cause=user"};
        QTest::newRow("a dialog") << QList<int>{HoldDialog, LetGoDialog} << QStringList{"workoutPaused cause=dialog", "workoutResumed cause=dialog"};
        QTest::newRow("focus lost and back")
            << QList<int>{HoldFocus, LetGoFocus} << QStringList{"workoutPaused cause=interruption", "workoutResumed cause=interruption"};
        QTest::newRow("a dialog over a pause: one pause, resumed by the user last")
            << QList<int>{HoldUser, HoldDialog, LetGoDialog, LetGoUser} << QStringList{"workoutPaused cause=user", "workoutResumed cause=user"};
        QTest::newRow("focus lost behind a dialog, the dialog closed last")
            << QList<int>{HoldDialog, HoldFocus, LetGoFocus, LetGoDialog}
            << QStringList{"workoutPaused cause=dialog", "workoutResumed cause=dialog"};
    }
    void pauseCauses()
    {
        QFETCH(QList<int>, holds);
        QFETCH(QStringList, expected);
        EventsSession session;
        session.start();
        session.clock->advance(12s); // into a1
        auto &playback = session.controller().playback();
        for (int hold : holds) {
            switch (Hold(hold)) {
            case HoldUser: playback.hold(PauseCause::User); break;
            case HoldDialog: playback.hold(PauseCause::Dialog); break;
            case HoldInstructions: playback.hold(PauseCause::Instructions); break;
            case HoldFocus: playback.hold(PauseCause::FocusLoss); break;
            case LetGoUser: playback.letGo(PauseCause::User); break;
            case LetGoDialog: playback.letGo(PauseCause::Dialog); break;
            case LetGoInstructions: playback.letGo(PauseCause::Instructions); break;
            case LetGoFocus: playback.letGo(PauseCause::FocusLoss); break;
            case Toggle: session.controller().pausePlayExercise(); break;
            }
            session.clock->advance(1s);
        }
        QCOMPARE(session.said({"workoutPaused", "workoutResumed"}, "cause"), expected);
    }

    // Back from the first phase title leaves with nothing played; a workout the builder made says so.
    void leftFromTheFirstPhaseOfABuiltWorkout()
    {
        EventsSession session;
        session.container->invalidate(selectedWorkoutIdProvider);
        session.start();
        session.clock->advance(2s);
        session.controller().leave(QStringLiteral("back"));
        QCOMPARE(session.said({"workoutStarted"}, "source"), QStringList{"workoutStarted source=builder"});
        QCOMPARE(session.said({"workoutLeft"}, "secondsPlayed"), QStringList{"workoutLeft secondsPlayed=0"});
        QCOMPARE(session.said({"workoutLeft"}, "where"), QStringList{"workoutLeft where=back"});
    }

    // Taps faster than the host takes the events (next, previous, restart, play/pause at random, in bursts between
    // turns of the event loop): pauses and resumes alternate, the exercises done are told in the order they were
    // left, the totals add up, and a flood keeps the newest 1,000 behind one "eventsDropped".
    void fuzzOfFastTaps()
    {
        EventsSession session;
        session.start();
        const int total = int(sessionExercises(sampleWorkout()).size());
        QRandomGenerator random(35);
        QList<int> leftForward; // the exercise indices next left, as the controller saw them
        for (int tap = 0; tap < 400; ++tap) {
            auto &controller = session.controller();
            const int before = controller.index();
            const bool onExercise = std::holds_alternative<ShowExercise>(controller.state());
            switch (random.bounded(6)) {
            case 0:
            case 1:
                if (onExercise && before + 1 < total)
                    leftForward << before;
                controller.setNextExercise();
                break;
            case 2: controller.setPreviousExercise(); break;
            case 3:
                if (onExercise)
                    controller.restartExercise();
                break;
            case 4: controller.pausePlayExercise(); break;
            case 5:
                if (std::holds_alternative<ShowPhase>(controller.state()))
                    controller.showComingUp();
                else if (std::holds_alternative<ComingUp>(controller.state()))
                    controller.showExercise();
                break;
            }
            if (random.bounded(5) == 0)
                session.clock->advance(std::chrono::milliseconds(random.bounded(500))); // never to the end
            if (random.bounded(3) == 0)
                QCoreApplication::processEvents();
        }
        session.deliver();
        QStringList pauses;
        QList<int> done;
        for (const QJsonObject &event : std::as_const(session.events)) {
            const QString type = event.value("type").toString();
            if (type == QLatin1String("workoutPaused") || type == QLatin1String("workoutResumed"))
                pauses << type;
            if (type == QLatin1String("exerciseCompleted") && event.value("skipped").toBool())
                done << event.value("index").toInt();
        }
        for (qsizetype i = 0; i < pauses.size(); ++i)
            QCOMPARE(pauses.at(i), i % 2 == 0 ? QStringLiteral("workoutPaused") : QStringLiteral("workoutResumed"));
        QCOMPARE(done, leftForward);
        QVERIFY2(pauses.size() > 20 && done.size() > 20, "the taps went nowhere");

        // A flood: the oldest go, one eventsDropped tells how many.
        session.events.clear();
        for (int i = 0; i < 1500; ++i)
            session.controller().pausePlayExercise();
        QCOMPARE(session.container->read(moduleEventsProvider)->queued(), ModuleEvents::kQueueLimit);
        session.deliver();
        QCOMPARE(session.events.size(), 1001);
        QCOMPARE(session.events.first().value("type").toString(), QStringLiteral("eventsDropped"));
        QCOMPARE(session.events.first().value("count").toInt(), 500);
        QCOMPARE(session.events.last().value("type").toString(), QStringLiteral("workoutResumed"));
    }
};

QTEST_MAIN(TestWorkoutSessionEvents)
#include "tst_workout_session_events.moc"
