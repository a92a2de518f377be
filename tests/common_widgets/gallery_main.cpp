// Renders the shared components (or the error screen) offscreen at device pixel ratio 2 and saves the picture.
//   common_widgets_gallery OUT.png [hide-shadows] [error-screen]
#include "qml_harness.h"
#include "register_fonts.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtTest>

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        qCritical("usage: common_widgets_gallery OUT.png [hide-shadows] [error-screen]");
        return 2;
    }
    kinu::registerFonts();
    kinu::test::QmlHarness harness;
    harness.deliverKeys(args.contains(QStringLiteral("hide-shadows")));

    QByteArray qml;
    if (args.contains(QStringLiteral("error-screen"))) {
        qml = "ErrorScreen { width: 390; height: 844; error: \"boom\" }";
    } else {
        QFile file(QStringLiteral(KINU_GALLERY_QML));
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical("cannot read %s", KINU_GALLERY_QML);
            return 1;
        }
        qml = file.readAll();
    }
    QQuickItem *root = harness.load(qml);
    if (!root)
        return 1;
    harness.window().resize(int(root->width()), int(root->height()));
    if (!harness.show())
        return 1;
    // Let images load and a frame or two settle.
    QTest::qWait(300);
    const QImage frame = harness.window().grabWindow();
    qInfo("device pixel ratio %.1f, %dx%d", frame.devicePixelRatio(), frame.width(), frame.height());
    return frame.save(args.at(1)) ? 0 : 1;
}
