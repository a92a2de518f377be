// Every screen and state of the screenshot tour laid out in a window of KINU_LAYOUT_SIZE (WIDTHxHEIGHT), with the
// host's text styles at KINU_LAYOUT_TEXT_SCALE times their size (1 when unset): nothing a user would trip over
// (layout_faults.h), every text readable against what lies under it. The tour runs against the reference backend in this process (in-memory database, seed
// content, no media files, so videos and pictures show their placeholders). CTest runs it once for each phone.

#include "in_process_backend.h"
#include "layout_faults.h"
#include "tour_stop_check.h"
#include "window_size.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kinu;
using namespace kinu::testing;

namespace {
const QString kApiKey = QStringLiteral("layout-key");
}

class TestTourLayout : public QObject {
    Q_OBJECT

    InProcessBackend m_backend;
    QSize m_size;
    double m_textScale = 1.0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_backend.start(kApiKey));
        m_size = windowSizeFrom(qEnvironmentVariable("KINU_LAYOUT_SIZE", QStringLiteral("390x844")));
        if (qEnvironmentVariableIsSet("KINU_LAYOUT_TEXT_SCALE"))
            m_textScale = qEnvironmentVariable("KINU_LAYOUT_TEXT_SCALE").toDouble();
        QVERIFY(m_textScale > 0);
        qInfo("window %dx%d, text at %.2fx", m_size.width(), m_size.height(), m_textScale);
    }

    void everyStopFits_data() { addTourStopRows(); }
    void everyStopFits()
    {
        QFETCH(QString, stop);

        Tour::Options options{QDir(), m_backend.server->url().toString(), kApiKey, {}};
        options.windowSize = m_size;
        options.textScale = m_textScale;
        checkTourStop(std::move(options), stop, [&](QQuickWindow &window) {
            QStringList faults;
            if (window.size() != m_size)
                faults << QStringLiteral("the window is %1x%2").arg(window.width()).arg(window.height());
            return faults + layoutFaults(window.contentItem()) + textContrastFaults(window);
        });
    }
};

QTEST_MAIN(TestTourLayout)
#include "tst_tour_layout.moc"
