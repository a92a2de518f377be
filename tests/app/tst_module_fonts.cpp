// The bundled font's weights: those of the default text styles are there for the first page; another weight only
// once the host's text styles name it.

#include "module_driver.h"

#include <QFontDatabase>
#include <QJsonObject>
#include <QQuickWindow>
#include <QtTest>

using namespace kinu::testing;

class TestModuleFonts : public QObject {
    Q_OBJECT

    ModuleDriver driver;

    static QJsonObject keysWith(const QJsonObject &textStyles)
    {
        QJsonObject keys{{"apiKey", "k"}, {"userId", "u"}, {"apiBaseUrl", "http://127.0.0.1:9"}, {"startingPage", "directory"}};
        if (!textStyles.isEmpty())
            keys.insert("theme", QJsonObject{{"text_styles", textStyles}});
        return keys;
    }
    static bool hasStyle(const QString &style) { return QFontDatabase::styles(QStringLiteral("Montserrat")).contains(style); }

private slots:
    void cleanup() { driver.stop(); }

    // One function, in this order: the font database belongs to the process, and a weight once loaded stays.
    void otherWeightsOnlyWhenTheHostNamesOne()
    {
        driver.start(keysWith({}));
        QVERIFY(QTest::qWaitForWindowExposed(driver.module().window()));
        for (const char *style : {"Regular", "SemiBold", "Bold", "ExtraBold"})
            QVERIFY2(hasStyle(QLatin1String(style)), style);
        for (const char *style : {"Thin", "Light", "Medium", "Black"})
            QVERIFY2(!hasStyle(QLatin1String(style)), style);

        driver.start(keysWith({{"body_medium", QJsonObject{{"font", "Montserrat"}, {"weight", 500}, {"size", 12}}}}));
        QVERIFY(QTest::qWaitForWindowExposed(driver.module().window()));
        QVERIFY(hasStyle(QStringLiteral("Medium")));
    }
};

QTEST_MAIN(TestModuleFonts)
#include "tst_module_fonts.moc"
