// The module with per-user tokens end to end, against the reference backend (in this process) that asks for them:
// the host's token goes with every request for the user's data, an expired one shows the error screen with its way
// back, and a new "getResult" with a fresh token works again without restarting the module. No token ever reaches
// the log.

#include "backend/user_tokens.h"
#include "health_score_view_model.h"
#include "in_process_backend.h"
#include "module_driver.h"
#include "router.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {

const QString kApiKey = QStringLiteral("e2e-key");
const QString kUser = QStringLiteral("e2e-token-user");
const QByteArray kSecret = QByteArrayLiteral("a secret of the host's server, 32 bytes or more");

// Everything the module logs while a test runs.
QMutex logMutex;
QStringList logged;
QtMessageHandler previousHandler = nullptr;
void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&logMutex);
        logged << message;
    }
    previousHandler(type, context, message);
}

} // namespace

class TestUserTokenEndToEnd : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;
    ModuleDriver m_driver;

    void sendKeys(const QByteArray &token, bool start = false)
    {
        QJsonObject keys = m_backend.keys(kApiKey, kUser, QStringLiteral("movement-health-dashboard"), std::nullopt);
        if (!token.isEmpty())
            keys.insert("userToken", QString::fromLatin1(token));
        if (start)
            m_driver.start(keys, ModuleDriver::fakeVideoOptions());
        else
            m_driver.module().channel().callModule(QStringLiteral("getResult"), QString::fromUtf8(QJsonDocument(keys).toJson()));
    }

    // The health score from the dashboard (going back to it first): its view model once it shows its data or an
    // error.
    HealthScoreViewModel *openHealthScore()
    {
        while (m_driver.location() != QStringLiteral("/movement-health-dashboard") && m_driver.router().depth() > 1)
            m_driver.router().pop();
        if (!QTest::qWaitFor([&] { return m_driver.location() == QStringLiteral("/movement-health-dashboard") && m_driver.item("entry4"); }, 10000)
            || !m_driver.tap("entry4"))
            return nullptr;
        HealthScoreViewModel *screen = nullptr;
        const bool settled = QTest::qWaitFor(
            [&] {
                screen = m_driver.viewModel<HealthScoreViewModel>("healthScoreViewModel");
                return screen && screen->status() != ScreenViewModel::Loading;
            },
            10000);
        return settled ? screen : nullptr;
    }

private slots:
    void initTestCase()
    {
        m_backend.userTokenSecrets = {kSecret};
        QVERIFY(m_backend.start(kApiKey));
        previousHandler = qInstallMessageHandler(keepLog);
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void cleanup() { m_driver.stop(); }

    void tokensFromTheHostOpenTheUsersData()
    {
        const QByteArray valid = backend::test::makeToken(kSecret, kUser, backend::test::inAnHour());
        const QByteArray expired = backend::test::makeToken(kSecret, kUser, QDateTime::currentSecsSinceEpoch() - 600);
        const QByteArray fresh = backend::test::makeToken(kSecret, kUser, backend::test::inAnHour() + 60);
        const QByteArray anotherUsers = backend::test::makeToken(kSecret, QStringLiteral("someone-else"), backend::test::inAnHour());

        sendKeys(valid, true);
        HealthScoreViewModel *screen = openHealthScore();
        QVERIFY(screen);
        QCOMPARE(screen->status(), ScreenViewModel::Data);

        // An expired token: the error screen, and its way back to the start page.
        sendKeys(expired);
        screen = openHealthScore();
        QVERIFY(screen);
        QCOMPARE(screen->status(), ScreenViewModel::Error);
        QTRY_VERIFY(m_driver.item("goBackButton"));
        QVERIFY(m_driver.tap("goBackButton"));
        QTRY_COMPARE(m_driver.location(), QStringLiteral("/movement-health-dashboard"));

        // The host fetches a fresh token and sends the keys again: the same module works again.
        sendKeys(fresh);
        screen = openHealthScore();
        QVERIFY(screen);
        QCOMPARE(screen->status(), ScreenViewModel::Data);

        // Another user's token, or none, opens nothing of this user's.
        for (const QByteArray &token : {anotherUsers, QByteArray()}) {
            sendKeys(token);
            screen = openHealthScore();
            QVERIFY(screen);
            QCOMPARE(screen->status(), ScreenViewModel::Error);
        }

        QMutexLocker lock(&logMutex);
        for (const QString &line : std::as_const(logged))
            for (const QByteArray &token : {valid, expired, fresh, anotherUsers})
                QVERIFY2(!line.contains(QString::fromLatin1(token.split('.').last())), qPrintable(line));
    }
};

QTEST_MAIN(TestUserTokenEndToEnd)
#include "tst_user_token_end_to_end.moc"
