// The yardstick for the module's start: the smallest Qt Quick window of the same size, with one text.
// Prints "first-frame MS" and "peak-rss KB" to stderr after its first frame, then quits.

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

static QElapsedTimer processTimer = [] {
    QElapsedTimer t;
    t.start();
    return t;
}();

static long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 390; height: 844; visible: true; color: \"white\"\n"
                    "  Text { anchors.centerIn: parent; text: \"hello\" } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        std::fprintf(stderr, "first-frame %lld\npeak-rss %ld\n", static_cast<long long>(processTimer.elapsed()), peakRssKb());
        QCoreApplication::exit(0);
    }, Qt::SingleShotConnection);
    return app.exec();
}
