/*
 * Drives the module's method channel from the host's side and checks what a call does to the state
 * in the container. A fresh container and its channel are made before every test, and reading the
 * service provider puts the handler on the channel. The tests then store known keys, make a call,
 * and compare the stored keys and usage counters with what they should be. They cover the merging
 * of keys by "getResult", the arguments it refuses, calls of other methods, and texts sent the
 * other way, to the host. Replies are expected before the call returns, so only the disposal test
 * turns the event loop.
 */
#include "method_channel_service.h"
#include "module_keys_manager.h"
#include "usage_data_manager.h"

#include <QtTest>

using namespace kinu;

namespace {

// The starting keys for the merge tests. The values differ from those the rows send, so a kept
// field can be told from a replaced one: after an argument without "assessmentId" the id must
// still be 9, not a default.
ModuleKeys customisedKeys()
{
    ModuleKeys keys;
    keys.apiKey = QStringLiteral("old-key");
    keys.userId = QStringLiteral("old-user");
    keys.assessmentId = 9;
    keys.isAppBarTransparent = true;
    keys.fontFamily = QStringLiteral("Roboto");
    keys.primaryColor = QStringLiteral("#112233");
    keys.startingPage = QStringLiteral("minis");
    keys.apiBaseUrl = QStringLiteral("http://old");
    keys.textTheme = QJsonObject{{"body_medium", QJsonObject{{"size", 13}}}};
    keys.colorTheme = QJsonObject{{"kinu_navy", "#000000"}};
    keys.workoutCategories = QList<QJsonObject>{QJsonObject{{"name", "Core"}}};
    return keys;
}

// What came back from one call. `replied` is kept apart from `reply`, so a handler that never
// answers isn't mistaken for one that answered with an error.
struct Call {
    MethodReply reply;
    bool replied = false;
};

} // namespace

class TestMethodChannelService : public QObject {
    Q_OBJECT

    std::unique_ptr<Container> container;
    std::shared_ptr<MethodChannel> channel;

    // Returns a copy of what the callback recorded, so the handler must reply before callModule
    // returns. The callback holds a reference to the local `call`, which is gone once this method
    // ends: a handler changed to reply later would need this helper to wait for it.
    Call callModule(const QString &method, const QVariant &argument)
    {
        Call call;
        channel->callModule(method, argument, [&](const MethodReply &r) {
            call.reply = r;
            call.replied = true;
        });
        return call;
    }
    // Replaces the whole state directly, without going through "getResult", so a test's starting
    // point doesn't depend on the merge rules it is about to check.
    void setKeys(const ModuleKeys &keys)
    {
        container->notifier(moduleKeysManagerProvider).setState(keys);
    }

private slots:
    // The channel is held here as well as read from the container, so tests can go on calling the
    // module after the service that installed the handler has been released.
    void init()
    {
        container = std::make_unique<Container>(std::vector<Override>{}, std::make_unique<VirtualClock>());
        channel = container->read(methodChannelProvider);
        container->read(invokeMethodChannelProvider); // installs the handler, as the entry does
    }
    // Lets go of the channel first, so this member doesn't keep it alive beyond the container it
    // came from.
    void cleanup()
    {
        channel.reset();
        container.reset();
    }

    void channelNameEndsWithTheModuleSuffix() { QVERIFY(channel->name().endsWith(QStringLiteral(".test_kinu_module/result"))); }

    // Each row starts from customisedKeys() and sends one argument; `expected` lists the changed fields.
    void updateRules_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QVariantMap>("expected");
        // What an argument without "theme" does: both themes become empty instead of keeping their
        // old values. Rows add this to their own changes.
        const QVariantMap emptyThemes{{"textTheme", QJsonObject()}, {"colorTheme", QJsonObject()}};
        // Takes the first map by value, so `emptyThemes` stays as it is for the next row; on a
        // shared key the value from `more` wins.
        auto with = [](QVariantMap m, const QVariantMap &more) {
            for (auto it = more.begin(); it != more.end(); ++it)
                m.insert(it.key(), it.value());
            return m;
        };
        // Absent fields follow two rules. The themes and the workout categories are emptied, while
        // the others, such as font, colour, id and address, keep their old values and so aren't
        // listed: here fontFamily stays "Roboto" and assessmentId stays 9.
        QTest::newRow("only key and user") << R"({"apiKey":"k","userId":"u"})"
                                           << with(emptyThemes, {{"apiKey", "k"}, {"userId", "u"}, {"workoutCategories", QVariantList{}}});
        QTest::newRow("missing key empties it") << R"({"userId":"u"})"
                                                << with(emptyThemes, {{"apiKey", ""}, {"userId", "u"}, {"workoutCategories", QVariantList{}}});
        QTest::newRow("null is absent") << R"({"apiKey":"k","userId":"u","primaryColor":null,"assessmentId":null,"theme":null})"
                                        << with(emptyThemes, {{"apiKey", "k"}, {"userId", "u"}, {"workoutCategories", QVariantList{}}});
        // `textTheme` isn't listed, so body_medium must survive. The colours are replaced as a
        // whole, not merged: kinu_navy is gone and only "assessments" is left.
        QTest::newRow("theme with colours only keeps the text styles")
            << R"({"apiKey":"k","userId":"u","theme":{"colors":{"assessments":"#FF0000"}}})"
            << QVariantMap{{"apiKey", "k"}, {"userId", "u"}, {"workoutCategories", QVariantList{}},
                           {"colorTheme", QJsonObject{{"assessments", "#FF0000"}}}};
        // Here "text_styles" and "colors" are present but empty, which empties both themes, unlike
        // a "theme" that leaves one of them out. The false for isAppBarTransparent must also count
        // as given, or the old true would stay.
        QTest::newRow("every value given")
            << R"({"apiKey":"k","userId":"u","assessmentId":4,"isAppBarTransparent":false,"fontFamily":"Lato","primaryColor":"#000000",)"
               R"("startingPage":"assessment","apiBaseUrl":"http://new","theme":{"text_styles":{},"colors":{}},)"
               R"("workout_categories":[{"name":"Legs","tags":["legs"]}]})"
            << QVariantMap{{"apiKey", "k"}, {"userId", "u"}, {"assessmentId", 4}, {"isAppBarTransparent", false},
                           {"fontFamily", "Lato"}, {"primaryColor", "#000000"}, {"startingPage", "assessment"},
                           {"apiBaseUrl", "http://new"}, {"textTheme", QJsonObject()}, {"colorTheme", QJsonObject()},
                           {"workoutCategories", QVariantList{QJsonObject{{"name", "Legs"}, {"tags", QJsonArray{"legs"}}}}}};
        QTest::newRow("an id beyond 32 bits") << R"({"apiKey":"k","userId":"u","assessmentId":9876543210})"
                                              << with(emptyThemes, {{"apiKey", "k"}, {"userId", "u"}, {"assessmentId", qint64(9876543210)},
                                                                    {"workoutCategories", QVariantList{}}});
        // 2^63 - 1 has no exact double: it would round up to 9223372036854775808. The row passes
        // only if the id is read as an integer all the way.
        QTest::newRow("the largest 64-bit id") << R"({"apiKey":"k","userId":"u","assessmentId":9223372036854775807})"
                                               << with(emptyThemes, {{"apiKey", "k"}, {"userId", "u"},
                                                                     {"assessmentId", std::numeric_limits<qint64>::max()},
                                                                     {"workoutCategories", QVariantList{}}});
        QTest::newRow("unknown keys are ignored") << R"({"apiKey":"k","userId":"u","extra":[1,2]})"
                                                  << with(emptyThemes, {{"apiKey", "k"}, {"userId", "u"}, {"workoutCategories", QVariantList{}}});
    }
    void updateRules()
    {
        QFETCH(QString, argument);
        QFETCH(QVariantMap, expected);
        setKeys(customisedKeys());
        const Call call = callModule(QStringLiteral("getResult"), argument);
        QVERIFY(call.replied);
        QVERIFY2(call.reply.ok, qPrintable(call.reply.errorMessage));

        // Builds the full expected keys from the same starting point, so a field that changes
        // without being listed in the row fails the comparison too.
        ModuleKeys want = customisedKeys();
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QString &f = it.key();
            const QVariant &v = it.value();
            if (f == "apiKey") want.apiKey = v.toString();
            else if (f == "userId") want.userId = v.toString();
            else if (f == "assessmentId") want.assessmentId = v.toLongLong();
            else if (f == "isAppBarTransparent") want.isAppBarTransparent = v.toBool();
            else if (f == "fontFamily") want.fontFamily = v.toString();
            else if (f == "primaryColor") want.primaryColor = v.toString();
            else if (f == "startingPage") want.startingPage = v.toString();
            else if (f == "apiBaseUrl") want.apiBaseUrl = v.toString();
            else if (f == "textTheme") want.textTheme = v.value<QJsonObject>();
            else if (f == "colorTheme") want.colorTheme = v.value<QJsonObject>();
            else if (f == "workoutCategories") {
                QList<QJsonObject> list;
                for (const QVariant &item : v.toList())
                    list << item.value<QJsonObject>();
                want.workoutCategories = list;
            } else QFAIL(qPrintable("unknown field " + f));
        }
        // The texts are compared first because a mismatch then prints both in full; the comparison
        // of the values after it is the one that decides.
        QCOMPARE(container->read(moduleKeysManagerProvider).toString(), want.toString());
        QCOMPARE(container->read(moduleKeysManagerProvider), want);
    }

    void refusedArguments_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("messagePart");
        // What the host sent instead of a text, in JSON's words rather than the C++ type that carried it.
        QTest::newRow("a number") << QVariant(42) << "must be a JSON text, got a number";
        QTest::newRow("a real number") << QVariant(4.5) << "must be a JSON text, got a number";
        // An invalid QVariant stands for no argument at all, and the next row's nullptr for an
        // explicit null; the messages keep the two apart.
        QTest::newRow("no argument") << QVariant() << "must be a JSON text, got nothing";
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "must be a JSON text, got null";
        QTest::newRow("a map") << QVariant(QVariantMap{{"apiKey", "k"}}) << "must be a JSON text, got an object";
        QTest::newRow("a JSON object") << QVariant(QJsonObject{{"apiKey", "k"}}) << "must be a JSON text, got an object";
        QTest::newRow("a list") << QVariant(QVariantList{"k"}) << "must be a JSON text, got a list";
        QTest::newRow("a list of texts") << QVariant(QStringList{"k"}) << "must be a JSON text, got a list";
        QTest::newRow("a boolean") << QVariant(true) << "must be a JSON text, got a boolean";
        // The bytes would be valid JSON, yet they are refused: the kind of the argument decides
        // before its content is looked at.
        QTest::newRow("a byte array") << QVariant(QByteArray("{}")) << "must be a JSON text, got bytes";
        QTest::newRow("another kind") << QVariant(QUrl("http://127.0.0.1/")) << "must be a JSON text, got a value of another kind";
        // From here on the argument is a text, so it passes the check of its kind and is refused
        // for what it holds.
        QTest::newRow("not JSON") << QVariant("{apiKey: k") << "not JSON";
        QTest::newRow("top level a list") << QVariant("[1]") << "must be a JSON object";
        QTest::newRow("theme not an object") << QVariant(R"({"apiKey":"k","userId":"u","theme":"dark"})") << "\"theme\" must be an object";
        QTest::newRow("colors not an object") << QVariant(R"({"apiKey":"k","userId":"u","theme":{"colors":[]}})") << "\"theme.colors\" must be an object";
        QTest::newRow("assessmentId as text") << QVariant(R"({"apiKey":"k","userId":"u","assessmentId":"12"})") << "\"assessmentId\" must be an integer";
        // One more than the largest id accepted in updateRules, so the two rows pin the limit from
        // both sides.
        QTest::newRow("assessmentId beyond 64 bits") << QVariant(R"({"apiKey":"k","userId":"u","assessmentId":9223372036854775808})")
                                                     << "\"assessmentId\" is out of the 64-bit integer range";
        QTest::newRow("assessmentId far beyond 64 bits") << QVariant(R"({"apiKey":"k","userId":"u","assessmentId":1e30})")
                                                         << "\"assessmentId\" is out of the 64-bit integer range";
        QTest::newRow("assessmentId not whole") << QVariant(R"({"apiKey":"k","userId":"u","assessmentId":1.5})") << "\"assessmentId\" must be an integer";
        // Values aren't converted to the wanted type: 1 is no boolean, just as "12" above is no
        // integer.
        QTest::newRow("transparency as number") << QVariant(R"({"apiKey":"k","userId":"u","isAppBarTransparent":1})") << "\"isAppBarTransparent\" must be a boolean";
        QTest::newRow("apiKey as number") << QVariant(R"({"apiKey":5,"userId":"u"})") << "\"apiKey\" must be a text";
        QTest::newRow("categories not a list") << QVariant(R"({"apiKey":"k","userId":"u","workout_categories":{}})") << "\"workout_categories\" must be a list";
        QTest::newRow("category not an object") << QVariant(R"({"apiKey":"k","userId":"u","workout_categories":["legs"]})") << "\"workout_categories[0]\" must be an object";
    }
    void refusedArguments()
    {
        QFETCH(QVariant, argument);
        QFETCH(QString, messagePart);
        setKeys(customisedKeys());
        // Moves the counters off their defaults; without this the last check would pass even if
        // nothing had been reset.
        container->notifier(usageDataManagerProvider).incrementWorkoutsStarted();

        const Call call = callModule(QStringLiteral("getResult"), argument);
        QVERIFY(call.replied);
        QVERIFY(!call.reply.ok);
        QVERIFY2(call.reply.errorMessage.contains(messagePart), qPrintable(call.reply.errorMessage));
        QCOMPARE(container->read(moduleKeysManagerProvider), customisedKeys()); // applied whole or not at all
        QCOMPARE(container->read(usageDataManagerProvider), UsageData{});        // reset before the argument was read
    }

    // An unknown method is answered with success, not an error, and unlike "getResult" it leaves
    // the counter at 1.
    void otherMethodsChangeNothing()
    {
        setKeys(customisedKeys());
        container->notifier(usageDataManagerProvider).incrementExercisesViewed();
        const Call call = callModule(QStringLiteral("somethingElse"), QStringLiteral("{}"));
        QVERIFY(call.replied && call.reply.ok);
        QCOMPARE(container->read(moduleKeysManagerProvider), customisedKeys());
        QCOMPARE(container->read(usageDataManagerProvider).exercisesViewed, 1);
    }

    void handlerOutlivesTheReleasedService()
    {
        QCoreApplication::processEvents(); // the service is auto-disposed at the end of the turn
        // Makes sure the service is really gone; otherwise the call below would prove nothing
        // about a handler left on its own.
        QVERIFY(!container->exists(invokeMethodChannelProvider));
        const Call call = callModule(QStringLiteral("getResult"), QStringLiteral(R"({"apiKey":"k","userId":"u"})"));
        QVERIFY(call.reply.ok);
        QCOMPARE(container->read(moduleKeysManagerProvider).apiKey, QStringLiteral("k"));
    }

    void sendDataWithoutHostFailsSilently()
    {
        // No host handler is set yet, so this must neither throw nor be kept: the list at the end
        // holds only the second text.
        container->read(invokeMethodChannelProvider)->sendData(QStringLiteral("{}"));
        QStringList received;
        channel->setHostHandler([&](const QString &method, const QVariant &args, ReplyCallback reply) {
            received << method + QLatin1Char(':') + args.toString();
            reply(MethodReply::error(QStringLiteral("host is busy"))); // an error answer is ignored as well
        });
        container->read(invokeMethodChannelProvider)->sendData(QStringLiteral("{\"a\":1}"));
        QCOMPARE(received, QStringList{"receiveResult:{\"a\":1}"});
    }
};

// The tests need no window, but processEvents needs an application object, which this main creates
// as a QCoreApplication.
QTEST_GUILESS_MAIN(TestMethodChannelService)
#include "tst_method_channel_service.moc"
