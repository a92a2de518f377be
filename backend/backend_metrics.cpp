#include "backend_metrics.h"

#include <prometheus/counter.h>
#include <prometheus/family.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <QAtomicInteger>
#include <QHash>

#include <sstream>

namespace kinu::backend {

namespace {

// Seconds: kept answers take tens of microseconds, a submission waits for its commit's fsync (milliseconds), and
// anything past a second is an outage rather than a slow answer.
QAtomicInteger<quint64> lastId;

// Seconds: kept answers take tens of microseconds, a submission waits for its commit's fsync (milliseconds), and
// anything past a second is an outage rather than a slow answer.
const prometheus::Histogram::BucketBoundaries durationBuckets{0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1.0};

} // namespace

BackendMetrics::BackendMetrics()
    : m_id(lastId.fetchAndAddRelaxed(1) + 1), m_registry(std::make_shared<prometheus::Registry>()),
      m_requests(prometheus::BuildCounter()
                     .Name("kinu_http_requests_total")
                     .Help("Requests answered, by method, endpoint (route) and HTTP status.")
                     .Register(*m_registry)),
      m_durations(prometheus::BuildHistogram()
                      .Name("kinu_http_request_duration_seconds")
                      .Help("Time from a request's arrival at its handler to its answer, by endpoint (route).")
                      .Register(*m_registry)),
      m_databaseErrors(prometheus::BuildCounter()
                           .Name("kinu_database_errors_total")
                           .Help("Database operations that failed (a request answered 500 or 503 for it).")
                           .Register(*m_registry)
                           .Add({})),
      m_openConnections(prometheus::BuildGauge()
                            .Name("kinu_open_connections")
                            .Help("Client connections open on the public port.")
                            .Register(*m_registry)
                            .Add({})),
      m_submissionsStored(prometheus::BuildCounter()
                              .Name("kinu_submissions_stored_total")
                              .Help("Submissions (objects of POST /api/v1/assessment_values) committed.")
                              .Register(*m_registry)
                              .Add({}))
{
}

BackendMetrics::~BackendMetrics() = default;

namespace {

// The series one request counts into, by what names them.
struct SeriesKey {
    quint64 metrics; // BackendMetrics::m_id: an instance made later at the same address is another
    QByteArray method;
    QString endpoint;
    int status;
    bool operator==(const SeriesKey &o) const
    {
        return metrics == o.metrics && status == o.status && method == o.method && endpoint == o.endpoint;
    }
};
size_t qHash(const SeriesKey &k, size_t seed = 0) { return qHashMulti(seed, k.metrics, k.method, k.endpoint, k.status); }
struct Series {
    prometheus::Counter *requests;
    prometheus::Histogram *duration;
};

} // namespace

void BackendMetrics::requestAnswered(const QByteArray &method, const QString &endpoint, int status, double seconds)
{
    // Finding a series by its labels builds them as strings and takes the family's lock, which every serving
    // thread shares: each thread remembers the series it counted into instead (they live as long as the family).
    thread_local QHash<SeriesKey, Series> known;
    SeriesKey key{m_id, method, endpoint, status};
    auto it = known.find(key);
    if (it == known.end()) {
        if (known.size() > 4096) // a bound: routes, methods and statuses are few, but stay safe
            known.clear();
        const std::string route = endpoint.toStdString();
        it = known.insert(std::move(key),
                          Series{&m_requests.Add({{"method", method.toStdString()}, {"endpoint", route}, {"status", std::to_string(status)}}),
                                 &m_durations.Add({{"endpoint", route}}, durationBuckets)});
    }
    it->requests->Increment();
    it->duration->Observe(seconds);
}

void BackendMetrics::databaseFailed() { m_databaseErrors.Increment(); }
// The gauge shows the difference between the two calls, so an opened connection needs exactly one
// matching connectionClosed(); a missed one would shift the figure until the process ends.
void BackendMetrics::connectionOpened() { m_openConnections.Increment(); }
void BackendMetrics::connectionClosed() { m_openConnections.Decrement(); }
// Adds the number of submission objects, not of requests: one request with three objects raises
// the counter by 3.
void BackendMetrics::submissionsStored(qsizetype count) { m_submissionsStored.Increment(double(count)); }

QByteArray BackendMetrics::exposition() const
{
    std::ostringstream out;
    prometheus::TextSerializer().Serialize(out, m_registry->Collect());
    const std::string text = out.str();
    // The bytes are copied with their explicit length, as `text` ends with this function.
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace kinu::backend
