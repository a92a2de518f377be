#include "backend_service.h"

#include "backend_metrics.h"
#include "backend_server.h"
#include "metrics_server.h"
#include "kinu_exception.h"
#include "storage.h"

#include <QMetaObject>
#include <QThread>

Q_LOGGING_CATEGORY(lcService, "kinu.backend.service", QtInfoMsg)

namespace kinu::backend {

namespace {

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
char handOverToken;
void handOver() { __tsan_release(&handOverToken); }
void takeOver() { __tsan_acquire(&handOverToken); }
#else
void handOver() {}
void takeOver() {}
#endif

// A call for a worker's thread, as Qt's queued call carries it there and back. Qt orders both ways under its own
// locks, which ThreadSanitizer cannot see in a Qt not built for it, so the call tells it: it hands over once it
// sits in Qt's slot object (its move into it is the last write there), the worker takes over before it runs it and
// hands back after, and the caller takes over before the slot object is freed.
template<class F>
struct HandedOverCall {
    F work;
    explicit HandedOverCall(F &&w) : work(std::move(w)) {}
    HandedOverCall(HandedOverCall &&other) noexcept : work(std::move(other.work)) { handOver(); }
    ~HandedOverCall() { takeOver(); }
    void operator()()
    {
        takeOver();
        work();
        handOver();
    }
};

} // namespace

struct BackendService::Worker {
    QThread thread;
    QObject context; // lives on `thread`: what runs there is invoked through it
    std::unique_ptr<BackendServer> server;

    // Runs `work` on the worker's thread and waits for it.
    template<class F>
    void run(F work)
    {
        QMetaObject::invokeMethod(&context, HandedOverCall<F>(std::move(work)), Qt::BlockingQueuedConnection);
    }
};

BackendService::BackendService(BackendConfig config, Content content)
    : m_config(std::move(config)), m_content(std::move(content)), m_metrics(std::make_unique<BackendMetrics>())
{
    m_threadCount = m_config.threads > 0 ? m_config.threads : qMax(1, QThread::idealThreadCount());
    if (m_config.database == QLatin1String(":memory:"))
        m_threadCount = 1;
}

BackendService::~BackendService() { stop(); }

QUrl BackendService::metricsUrl() const { return m_metricsServer ? m_metricsServer->url() : QUrl(); }

void BackendService::listen()
{
    if (!m_config.metricsAddress.isNull()) {
        m_metricsServer = std::make_unique<MetricsServer>(*m_metrics);
        m_metricsServer->listen(m_config.metricsAddress, m_config.metricsPort);
    }
    BackendConfig config = m_config;
    for (int i = 0; i < m_threadCount; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->thread.setObjectName(QStringLiteral("kinu-serve-%1").arg(i));
        worker->context.moveToThread(&worker->thread);
        worker->thread.start();
        QString failure;
        // The storage and the server are made on the thread that uses them: a QtSql connection belongs to the
        // thread that opened it. Opened one after the other, so only the first applies missing migrations.
        worker->run([&] {
            try {
                worker->server = std::make_unique<BackendServer>(config, m_content, openStorage(config.database));
                worker->server->setMetrics(m_metrics.get());
                worker->server->listen(m_threadCount > 1);
            } catch (const KinuException &e) {
                worker->server.reset();
                failure = e.message();
            }
        });
        const bool started = worker->server != nullptr;
        if (started) {
            config.port = worker->server->port(); // the others share the port the first one got
            m_url = worker->server->url();
        }
        m_workers.push_back(std::move(worker));
        if (!started) {
            stop();
            throw KinuException(failure);
        }
    }
}

void BackendService::drain(std::chrono::milliseconds bound, std::function<void()> finished)
{
    for (const auto &worker : m_workers)
        worker->run([&] { worker->server->drain(); });
    m_draining.start();
    m_drainCheck.setInterval(20);
    QObject::disconnect(&m_drainCheck, nullptr, nullptr, nullptr);
    QObject::connect(&m_drainCheck, &QTimer::timeout, [this, bound, finished = std::move(finished)] {
        int open = 0;
        bool storing = false;
        for (const auto &worker : m_workers)
            worker->run([&] {
                open += worker->server->openConnections();
                storing = storing || worker->server->storing();
            });
        if ((open > 0 || storing) && m_draining.elapsed() < bound.count())
            return;
        if (open > 0)
            qCWarning(lcService) << "stopping with" << open << "connections still open after" << bound.count() << "ms";
        m_drainCheck.stop();
        stop();
        finished();
    });
    m_drainCheck.start();
}

void BackendService::stop() noexcept
{
    for (const auto &worker : m_workers) {
        // The server, its connections and its storage end on their own thread.
        worker->run([&] { worker->server.reset(); });
        worker->thread.quit();
        worker->thread.wait();
    }
    m_workers.clear();
    m_metricsServer.reset();
}

} // namespace kinu::backend
