// Drives the module as a separate process through its stdio host protocol, as a real host would.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

class TestHostStdio : public QObject {
    Q_OBJECT

    QProcess module;
    QByteArray stdoutBuffer;
    QByteArray stderrBuffer;

    QList<QJsonObject> moduleCalls; // the module's own calls ({"method": ...}), in the order they came

    // The next line the module writes on stdout, as JSON.
    QJsonObject nextLine()
    {
        while (!stdoutBuffer.contains('\n')) {
            if (!module.waitForReadyRead(20000))
                return {};
            stdoutBuffer += module.readAllStandardOutput();
        }
        const qsizetype nl = stdoutBuffer.indexOf('\n');
        const QByteArray line = stdoutBuffer.left(nl);
        stdoutBuffer.remove(0, nl + 1);
        return QJsonDocument::fromJson(line).object();
    }
    // The next reply to a call in; the module's calls before it go to moduleCalls.
    QJsonObject nextReply()
    {
        for (QJsonObject line = nextLine(); !line.isEmpty(); line = nextLine()) {
            if (!line.contains(QLatin1String("method")))
                return line;
            moduleCalls << line;
        }
        return {};
    }
    // The types of the live events among the module's calls.
    QStringList eventTypes() const
    {
        QStringList types;
        for (const QJsonObject &call : moduleCalls)
            if (call.value("method").toString() == QLatin1String("moduleEvent"))
                types << QJsonDocument::fromJson(call.value("arguments").toString().toUtf8()).object().value("type").toString();
        return types;
    }
    void send(const QJsonObject &call) { module.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n'); }
    void send(const QByteArray &raw) { module.write(raw + '\n'); }

    // Waits until the trace on stderr shows `line`.
    bool traceShows(const QByteArray &line)
    {
        // 200 rounds of at most 100 ms give the module about 20 seconds.
        for (int attempt = 0; attempt < 200; ++attempt) {
            stderrBuffer += module.readAllStandardError();
            // Compares whole lines, so a longer route that merely starts the same does not match.
            if (stderrBuffer.split('\n').contains(line))
                return true;
            module.waitForReadyRead(100);
            // A reply arriving during the wait has to move to the buffer where nextReply() looks
            // first; left in QProcess, it would go unnoticed until more output came.
            stdoutBuffer += module.readAllStandardOutput();
        }
        return false;
    }

private slots:
    void init()
    {
        stdoutBuffer.clear();
        stderrBuffer.clear();
        moduleCalls.clear();
        module.setProgram(QStringLiteral(KINU_MODULE_BIN));
        module.setArguments({QStringLiteral("--host-stdio"), QStringLiteral("--trace")});
        module.start();
        QVERIFY(module.waitForStarted());
    }
    void cleanup()
    {
        if (module.state() != QProcess::NotRunning) {
            module.kill();
            module.waitForFinished();
        }
    }

    void keysThenRepliesThenEndOfInput()
    {
        QVERIFY(traceShows("route /empty-keys"));

        send(QJsonObject{{"method", "getResult"}, {"arguments", R"({"apiKey":"k","userId":"u","startingPage":"movement-health-dashboard"})"}});
        QCOMPARE(nextReply(), (QJsonObject{{"reply", "success"}}));
        QVERIFY(traceShows("route /movement-health-dashboard"));
        // The live events come after the reply, as the module's calls, their argument a JSON text.
        moduleCalls << nextLine() << nextLine();
        QCOMPARE(eventTypes(), (QStringList{"moduleOpened", "screenShown"}));
        const QJsonObject opened = QJsonDocument::fromJson(moduleCalls.first().value("arguments").toString().toUtf8()).object();
        QCOMPARE(opened.value("path").toString(), QStringLiteral("/movement-health-dashboard"));
        QCOMPARE(opened.value("userId").toString(), QStringLiteral("u"));

        // a refused argument: error reply, the module stays where it is
        send(QJsonObject{{"method", "getResult"}, {"arguments", R"({"apiKey":"k","userId":"u","assessmentId":"7"})"}});
        const QJsonObject refused = nextReply();
        QCOMPARE(refused.value("reply").toString(), QStringLiteral("error"));
        QVERIFY(refused.value("message").toString().contains(QStringLiteral("assessmentId")));

        send(QJsonObject{{"method", "getResult"}, {"arguments", 12}});
        QCOMPARE(nextReply().value("reply").toString(), QStringLiteral("error"));

        send(QByteArray("this is not json"));
        QCOMPARE(nextReply().value("reply").toString(), QStringLiteral("error"));

        send(QJsonObject{{"method", "ping"}});
        QCOMPARE(nextReply(), (QJsonObject{{"reply", "success"}}));

        // a key missing again: back to the empty-keys page
        send(QJsonObject{{"method", "getResult"}, {"arguments", R"({"userId":"u"})"}});
        QCOMPARE(nextReply(), (QJsonObject{{"reply", "success"}}));
        QVERIFY(traceShows("route /empty-keys"));

        QVERIFY(stderrBuffer.contains("first-frame "));
        module.closeWriteChannel();
        QVERIFY(module.waitForFinished(20000));
        QCOMPARE(module.exitStatus(), QProcess::NormalExit);
        QCOMPARE(module.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHostStdio)
#include "tst_host_stdio.moc"
