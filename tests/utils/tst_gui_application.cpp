#include "gui_application.h"

#include <QTest>

using namespace kinu;

// A program without a GUI: only a QCoreApplication.
class TestGuiApplication : public QObject {
    Q_OBJECT
private slots:
    void isNullWithoutAGuiApplication()
    {
        QVERIFY(QCoreApplication::instance());
        QCOMPARE(guiApplication(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestGuiApplication)
#include "tst_gui_application.moc"
