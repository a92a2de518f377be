#include "heap_trim.h"


#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kinu {

namespace {
std::atomic<int> g_trims{0};
} // namespace

void HeapTrim::afterRelease()
{
#if defined(__GLIBC__)
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // One timer for the process, restarted by every release: a screen swap that releases two pipelines trims once.
    static QTimer *timer = [app] {
        auto *t = new QTimer(app);
        t->setSingleShot(true);
        t->setInterval(kDelayMs);
        QObject::connect(t, &QTimer::timeout, t, [] {
            QThreadPool::globalInstance()->start([] {
                malloc_trim(0);
                ++g_trims;
            });
        });
        return t;
    }();
    timer->start();
#endif
}

int HeapTrim::trimsRun()
{
    return g_trims.load();
}

} // namespace kinu
