// The live events as the host's handler receives them: the envelope and its time on the module's clock, delivery
// on later turns of the event loop in order, a host that fails or never replies, events turned off, the bound on
// what waits, and a fuzz of bursts of every size between turns.

#include "method_channel_service.h"
#include "module_events.h"
#include "module_keys_manager.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtTest>

#include <deque>

using namespace kinu;
using namespace std::chrono_literals;

namespace {

const QDateTime kWallClockAtStart(QDate(2027, 1, 2), QTime(10, 0), Qt::UTC);

enum class HostReply { Success, Error, Never, Throws };

// A module's container with the keys a host gave and a host handler that records the events it receives.
struct EventsHarness {
    VirtualClock *clock = nullptr;
    std::unique_ptr<Container> container;
    QStringList received;      // the events' texts, as they came
    QStringList otherCalls;    // every other call from the module
    HostReply hostReply = HostReply::Success;

    explicit EventsHarness(const QString &keysJson = QStringLiteral("{\"apiKey\":\"secret-key\",\"userId\":\"user-42\"}"))
    {
        auto virtualClock = std::make_unique<VirtualClock>();
        clock = virtualClock.get();
        container = std::make_unique<Container>(std::vector<Override>{Override::value(wallClockAtStartProvider, kWallClockAtStart)},
                                                std::move(virtualClock));
        container->read(invokeMethodChannelProvider);
        channel().setHostHandler([this](const QString &method, const QVariant &arguments, ReplyCallback reply) {
            if (method != QLatin1String("moduleEvent")) {
                otherCalls << method;
                reply(MethodReply::success());
                return;
            }
            received << arguments.toString();
            switch (hostReply) {
            case HostReply::Success: reply(MethodReply::success()); break;
            case HostReply::Error: reply(MethodReply::error(QStringLiteral("MissingPluginException"))); break;
            case HostReply::Never: break;
            case HostReply::Throws: throw std::runtime_error("the host's handler failed");
            }
        });
        if (!keysJson.isEmpty())
            getResult(keysJson);
    }

    MethodChannel &channel() { return *container->read(methodChannelProvider); }
    ModuleEvents &events() { return *container->read(moduleEventsProvider); }
    bool getResult(const QString &keysJson)
    {
        bool ok = false;
        channel().callModule(QStringLiteral("getResult"), keysJson, [&](const MethodReply &r) { ok = r.ok; });
        return ok;
    }
    // Lets the event loop deliver everything queued.
    void deliverAll()
    {
        for (int turns = 0; events().queued() > 0 && turns < 100000; ++turns)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QStringList receivedTypes() const
    {
        QStringList types;
        for (const QString &text : received)
            types << QJsonDocument::fromJson(text.toUtf8()).object().value(QLatin1String("type")).toString();
        return types;
    }
};

} // namespace

Q_DECLARE_METATYPE(HostReply)

class TestModuleEvents : public QObject {
    Q_OBJECT
private slots:
    void envelope_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no fields") << QStringLiteral("{\"apiKey\":\"k\",\"userId\":\"user-42\"}") << 0 << QStringLiteral("moduleOpened")
                                   << QJsonObject{}
                                   << QStringLiteral("{\"type\":\"moduleOpened\",\"schema\":1,\"at\":\"2027-01-02T10:00:00.000Z\",\"userId\":\"user-42\"}");
        QTest::newRow("fields after the envelope, by name")
            << QStringLiteral("{\"apiKey\":\"k\",\"userId\":\"user-42\"}") << 90061500 << QStringLiteral("screenShown")
            << QJsonObject{{"path", "/assessment/:assessmentId"}, {"id", QJsonValue(qint64(9007199254740993))}}
            << QStringLiteral("{\"type\":\"screenShown\",\"schema\":1,\"at\":\"2027-01-03T11:01:01.500Z\",\"userId\":\"user-42\",\"id\":9007199254740993,\"path\":\"/assessment/:assessmentId\"}");
        QTest::newRow("the user id exactly as the host gave it")
            << QStringLiteral("{\"apiKey\":\"k\",\"userId\":\"Ünïcode \\\"quoted\\\" id\"}") << 5 << QStringLiteral("workoutPaused")
            << QJsonObject{{"cause", "user"}}
            << QStringLiteral("{\"type\":\"workoutPaused\",\"schema\":1,\"at\":\"2027-01-02T10:00:00.005Z\",\"userId\":\"Ünïcode \\\"quoted\\\" id\",\"cause\":\"user\"}");
    }
    void envelope()
    {
        QFETCH(QString, keys);
        QFETCH(int, afterMs);
        QFETCH(QString, type);
        QFETCH(QJsonObject, fields);
        QFETCH(QString, expected);
        EventsHarness harness(keys);
        harness.clock->advance(Millis(afterMs));
        harness.events().send(type, fields);
        harness.deliverAll();
        QCOMPARE(harness.received, QStringList{expected});
        QVERIFY(QJsonDocument::fromJson(expected.toUtf8()).isObject());
    }

    // A tap's events reach the host on later turns of the event loop, one a turn, in the order they happened.
    void deliveredLaterInOrder()
    {
        EventsHarness harness;
        for (int i = 0; i < 3; ++i)
            harness.events().send(QStringLiteral("e%1").arg(i));
        QVERIFY(harness.received.isEmpty());
        QCOMPARE(harness.events().queued(), qsizetype(3));
        QCoreApplication::processEvents();
        QCOMPARE(harness.receivedTypes(), QStringList{"e0"});
        harness.deliverAll();
        QCOMPARE(harness.receivedTypes(), (QStringList{"e0", "e1", "e2"}));
    }

    // A host that knows only "receiveResult" (it answers with an error), never answers, or fails in its handler:
    // every event is still offered once, in order, and the rest of the channel goes on as before.
    void hostThatFailsChangesNothing_data()
    {
        QTest::addColumn<HostReply>("reply");
        QTest::newRow("replies success") << HostReply::Success;
        QTest::newRow("replies with an error") << HostReply::Error;
        QTest::newRow("never replies") << HostReply::Never;
        QTest::newRow("handler throws") << HostReply::Throws;
    }
    void hostThatFailsChangesNothing()
    {
        QFETCH(HostReply, reply);
        EventsHarness harness;
        harness.hostReply = reply;
        harness.events().send(QStringLiteral("first"));
        harness.events().send(QStringLiteral("second"));
        harness.deliverAll();
        harness.events().send(QStringLiteral("third"));
        harness.events().flush();
        QCOMPARE(harness.receivedTypes(), (QStringList{"first", "second", "third"}));
        QCOMPARE(harness.events().queued(), qsizetype(0));
        // The keys still come in and the counters still go out.
        QVERIFY(harness.getResult(QStringLiteral("{\"apiKey\":\"k2\",\"userId\":\"u2\"}")));
        harness.container->read(invokeMethodChannelProvider)->sendData(QStringLiteral("{}"));
        QCOMPARE(harness.otherCalls, QStringList{"receiveResult"});
    }

    // None is sent before the host's keys, with keys that lack the user, or once the host says "events": false;
    // turning them off drops what waits; the key is kept when a later "getResult" leaves it out.
    void eventsOff_data()
    {
        QTest::addColumn<QStringList>("keySets"); // "getResult" in turn, each followed by one event
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("before any keys") << QStringList{QString()} << QStringList{};
        QTest::newRow("keys without a user") << QStringList{"{\"apiKey\":\"k\"}"} << QStringList{};
        QTest::newRow("events false") << QStringList{"{\"apiKey\":\"k\",\"userId\":\"u\",\"events\":false}"} << QStringList{};
        QTest::newRow("events false kept by later keys")
            << QStringList{"{\"apiKey\":\"k\",\"userId\":\"u\",\"events\":false}", "{\"apiKey\":\"k\",\"userId\":\"u\"}"} << QStringList{};
        QTest::newRow("events true again")
            << QStringList{"{\"apiKey\":\"k\",\"userId\":\"u\",\"events\":false}", "{\"apiKey\":\"k\",\"userId\":\"u\",\"events\":true}"}
            << QStringList{"e1"};
        QTest::newRow("null leaves it as it was")
            << QStringList{"{\"apiKey\":\"k\",\"userId\":\"u\"}", "{\"apiKey\":\"k\",\"userId\":\"u\",\"events\":null}"} << QStringList{"e0", "e1"};
    }
    void eventsOff()
    {
        QFETCH(QStringList, keySets);
        QFETCH(QStringList, expected);
        EventsHarness harness{QString()};
        for (int i = 0; i < keySets.size(); ++i) {
            if (!keySets.at(i).isEmpty())
                QVERIFY(harness.getResult(keySets.at(i)));
            harness.events().send(QStringLiteral("e%1").arg(i));
            harness.deliverAll();
        }
        QCOMPARE(harness.receivedTypes(), expected);
    }

    void turnedOffWhileQueued()
    {
        EventsHarness harness;
        harness.events().send(QStringLiteral("waiting"));
        QVERIFY(harness.getResult(QStringLiteral("{\"apiKey\":\"k\",\"userId\":\"u\",\"events\":false}")));
        harness.deliverAll();
        harness.events().flush();
        QVERIFY(harness.received.isEmpty());
        QCOMPARE(harness.events().queued(), qsizetype(0));
    }

    void eventsKeyOfAnotherTypeIsRefused()
    {
        EventsHarness harness;
        QString error;
        harness.channel().callModule(QStringLiteral("getResult"), QStringLiteral("{\"apiKey\":\"k\",\"userId\":\"u\",\"events\":\"no\"}"),
                                     [&](const MethodReply &r) { error = r.errorMessage; });
        QVERIFY2(error.contains(QLatin1String("events")), qPrintable(error));
        QVERIFY(harness.container->read(moduleKeysManagerProvider).events);
    }

    // More than the bound at once: the oldest go, one "eventsDropped" with their number takes their place, at the
    // time the first of them went, and the newest 1,000 follow in order.
    void floodKeepsTheNewest()
    {
        EventsHarness harness;
        harness.clock->advance(2s);
        for (int i = 0; i < 2500; ++i) {
            harness.events().send(QStringLiteral("e%1").arg(i));
            if (i == 999) // the queue is full: the next one drops the oldest
                harness.clock->advance(1s);
        }
        QCOMPARE(harness.events().queued(), ModuleEvents::kQueueLimit);
        harness.deliverAll();
        QCOMPARE(harness.received.size(), 1001);
        const QJsonObject dropped = QJsonDocument::fromJson(harness.received.first().toUtf8()).object();
        QCOMPARE(dropped.value("type").toString(), QStringLiteral("eventsDropped"));
        QCOMPARE(dropped.value("count").toInt(), 1500);
        QCOMPARE(dropped.value("at").toString(), QStringLiteral("2027-01-02T10:00:03.000Z"));
        QCOMPARE(harness.receivedTypes().mid(1, 2), (QStringList{"e1500", "e1501"}));
        QCOMPARE(harness.receivedTypes().last(), QStringLiteral("e2499"));
    }

    // Bursts of every size (taps faster than the host takes them) with a few turns of the event loop between:
    // what arrives is what a bounded queue of the newest gives, in order, with one "eventsDropped" per overflow.
    void fuzzOfFastTaps()
    {
        EventsHarness harness;
        QRandomGenerator random(34);
        std::deque<QString> model;
        qsizetype modelDropped = 0;
        QStringList expected;
        const auto modelDeliverOne = [&] {
            if (modelDropped > 0) {
                expected << QStringLiteral("eventsDropped:%1").arg(modelDropped);
                modelDropped = 0;
            } else if (!model.empty()) {
                expected << model.front();
                model.pop_front();
            }
        };
        int next = 0;
        for (int round = 0; round < 60; ++round) {
            const int burst = random.bounded(random.bounded(4) == 0 ? 2500 : 40);
            for (int i = 0; i < burst; ++i) {
                const QString type = QStringLiteral("tap%1").arg(next++);
                harness.events().send(type);
                if (qsizetype(model.size()) == ModuleEvents::kQueueLimit) {
                    model.pop_front();
                    ++modelDropped;
                }
                model.push_back(type);
                QVERIFY(harness.events().queued() <= ModuleEvents::kQueueLimit);
            }
            for (int turns = random.bounded(4); turns > 0; --turns) {
                QCoreApplication::processEvents();
                modelDeliverOne();
            }
        }
        harness.deliverAll();
        while (modelDropped > 0 || !model.empty())
            modelDeliverOne();
        QStringList received;
        for (const QString &text : std::as_const(harness.received)) {
            const QJsonObject event = QJsonDocument::fromJson(text.toUtf8()).object();
            const QString type = event.value("type").toString();
            received << (type == QLatin1String("eventsDropped") ? QStringLiteral("eventsDropped:%1").arg(event.value("count").toInt()) : type);
        }
        QCOMPARE(received.size(), expected.size());
        QCOMPARE(received, expected);
        QVERIFY(received.filter(QStringLiteral("eventsDropped")).size() >= 1);
    }

    void secretsTakenOutOfTexts()
    {
        EventsHarness harness(QStringLiteral("{\"apiKey\":\"secret-key\",\"userId\":\"u\",\"userToken\":\"tok.en.value\"}"));
        QCOMPARE(harness.events().withoutSecrets(QStringLiteral("GET /x?key=secret-key failed (token tok.en.value)")),
                 QStringLiteral("GET /x?key=[redacted] failed (token [redacted])"));
    }
};

QTEST_MAIN(TestModuleEvents)
#include "tst_module_events.moc"
