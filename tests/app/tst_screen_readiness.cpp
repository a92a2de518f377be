// What the tour waits for before it looks at a screen (ScreenReadiness), tried on small scenes: each thing on its
// way is named until it is done, and what never ends does not hold the screen up.

#include "screen_readiness.h"
#include "screen_view_model.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace kinu;

// A screen whose data comes when the test says.
class ScreenOnCue : public ScreenViewModel {
    Q_OBJECT
public:
    using ScreenViewModel::ScreenViewModel;
    // Moves the status to Data at the moment a test picks; until then ScreenReadiness names this
    // screen as still loading.
    void dataCame() { setStatus(Data); }

protected:
    // Left empty so that attaching starts no load of its own and the status changes only through
    // dataCame().
    void onAttached() override {}
};

// Each case builds a scene with show(), puts a ScreenReadiness on the window and asks pending()
// what is still on its way; an empty list means the screen is ready. QTRY_ checks ask again while
// the event loop runs, plain ones read once.
class TestScreenReadiness : public QObject {
    Q_OBJECT

    QQmlEngine m_engine;
    // Declared after m_engine so that it is destroyed first: QML objects must go before the engine
    // that made them.
    std::unique_ptr<QQuickWindow> m_window;

    // A 200 x 200 window showing `scene`, with the window's size handed to its content.
    QQuickWindow *show(const QByteArray &scene)
    {
        QQmlComponent component(&m_engine);
        // The scene becomes a child of the Window and can use QtQuick types only, as nothing else
        // is imported.
        component.setData("import QtQuick\nWindow { width: 200; height: 200; visible: true\n" + scene + "\n}", QUrl());
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        // A scene that does not compile and a window never exposed both give null, so callers
        // verify the result before using it.
        if (!m_window)
            qWarning("%s", qPrintable(component.errorString()));
        else if (!QTest::qWaitForWindowExposed(m_window.get()))
            m_window.reset();
        // m_window keeps ownership; the pointer holds until the next show() or cleanup().
        return m_window.get();
    }

    static bool mentions(const QStringList &pending, const QString &what)
    {
        for (const QString &line : pending)
            if (line.contains(what))
                return true;
        return false;
    }

private slots:
    void cleanup() { m_window.reset(); }

    void aStillSceneIsReady()
    {
        QQuickWindow *window = show("Rectangle { anchors.fill: parent; color: 'red'; Text { text: 'still' } }");
        QVERIFY(window);
        ScreenReadiness readiness(*window);
        QTRY_COMPARE(readiness.pending(), QStringList());
    }

    // Each thing on its way, named, and the screen ready once it is done.
    void waitsUntilDone_data()
    {
        QTest::addColumn<QByteArray>("scene");
        QTest::addColumn<QString>("named");

        QTest::newRow("a Canvas, until it has painted")
            << QByteArray("Canvas { objectName: 'mark'; width: 20; height: 20; onPaint: getContext('2d').fillRect(0, 0, 20, 20) }")
            << QStringLiteral("a Canvas not painted yet: QQuickCanvasItem \"mark\"");
        // The 300 ms must outlast the wait for exposure, since the first reading is not repeated,
        // yet end well within the QTRY timeout.
        QTest::newRow("a running animation")
            << QByteArray("Rectangle { width: 20; height: 20; NumberAnimation on x { from: 0; to: 100; duration: 300 } }")
            << QStringLiteral("an animation running: QQuickNumberAnimation");
        QTest::newRow("a Behavior under way")
            << QByteArray("Rectangle { width: 20; height: 20; Behavior on x { NumberAnimation { duration: 300 } } Component.onCompleted: x = 100 }")
            << QStringLiteral("a Behavior on x");
        // The item starts at opacity 0, so a fade must be named even while its item can barely be
        // seen.
        QTest::newRow("a fade in from hidden")
            << QByteArray("Rectangle { width: 20; height: 20; opacity: 0; Behavior on opacity { NumberAnimation { duration: 300 } } Component.onCompleted: opacity = 1 }")
            << QStringLiteral("a Behavior on opacity");
    }
    void waitsUntilDone()
    {
        QFETCH(QByteArray, scene);
        QFETCH(QString, named);

        QQuickWindow *window = show(scene);
        QVERIFY(window);
        ScreenReadiness readiness(*window);
        const QStringList first = readiness.pending();
        QVERIFY2(mentions(first, named), qPrintable(first.join(QLatin1Char('\n'))));
        QTRY_COMPARE(readiness.pending(), QStringList());
    }

    void whatNeverEndsDoesNotHoldTheScreenUp()
    {
        QQuickWindow *window = show("Rectangle { width: 20; height: 20; RotationAnimator on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite } }");
        QVERIFY(window);
        ScreenReadiness readiness(*window);
        QTRY_COMPARE(readiness.pending(), QStringList());
    }

    void aScreenLoadingItsDataHoldsTheScreenUpUnlessMeantTo()
    {
        QQuickWindow *window = show("Item { objectName: 'page'; anchors.fill: parent }");
        QVERIFY(window);
        auto *page = window->findChild<QQuickItem *>(QStringLiteral("page"));
        QVERIFY(page);
        // Owned by the page, so it goes with the window.
        auto *screen = new ScreenOnCue(page);
        ScreenReadiness readiness(*window);
        QTRY_VERIFY(mentions(readiness.pending(), QStringLiteral("a screen still loading its data: ScreenOnCue")));

        // The allowance belongs to one ScreenReadiness: this one becomes ready while `readiness`,
        // on the same window, still waits for the screen.
        ScreenReadiness meantToLoad(*window);
        meantToLoad.allowLoading(screen);
        QTRY_COMPARE(meantToLoad.pending(), QStringList());

        screen->dataCame();
        // Read once, without waiting: the rest of the window had settled above, so the new status
        // must count at once.
        QCOMPARE(readiness.pending(), QStringList());
    }

    // A picture whose server never answers stays loading, and so does the screen.
    void aLoadingPictureHoldsTheScreenUp()
    {
        // It listens but never answers, so the request stays open; port 0 lets the system pick a
        // free one.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        const QString url = QStringLiteral("http://127.0.0.1:%1/picture.png").arg(silent.serverPort());
        QQuickWindow *window = show("Image { width: 50; height: 50; source: '" + url.toUtf8() + "' }");
        QVERIFY(window);
        ScreenReadiness readiness(*window);
        // Waits until the picture's connection has reached the server, so the single reading below
        // finds it loading. The 0 makes the call a poll, leaving the waiting to QTRY_VERIFY's
        // event loop.
        QTRY_VERIFY(silent.hasPendingConnections() || silent.waitForNewConnection(0));
        QVERIFY(mentions(readiness.pending(), QStringLiteral("a picture loading: ") + url));
    }
};

QTEST_MAIN(TestScreenReadiness)
#include "tst_screen_readiness.moc"
