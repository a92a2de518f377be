/*
 * Counts and times the server's work in a Prometheus registry and writes the registry out as text.
 * The constructor registers the metric families once and keeps references to them, the small
 * methods update them, and exposition() collects whatever the registry holds at that moment. The
 * registry owns the metrics, so those references are good for as long as m_registry lives.
 */
#include "backend_metrics.h"

#include <prometheus/counter.h>
#include <prometheus/family.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <sstream>

namespace kinu::backend {

namespace {

// Seconds: kept answers take tens of microseconds, a submission waits for its commit's fsync (milliseconds), and
// anything past a second is an outage rather than a slow answer.
const prometheus::Histogram::BucketBoundaries durationBuckets{0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1.0};

} // namespace

// m_registry has to be initialised first, since the other members register with it; it is
// therefore declared first in the class. The metrics without labels are created here by Add({}),
// so they are exposed as 0 before anything has happened. The request families get a series when a
// label combination is first seen.
BackendMetrics::BackendMetrics()
    : m_registry(std::make_shared<prometheus::Registry>()),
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

// Add() gives back the existing series when the labels are known and creates it otherwise, so no
// table of routes is needed here. Durations carry the endpoint alone: a histogram has a line per
// bucket, and splitting it by method and status too would multiply those lines. A request of
// 0.0004 s counts in the bucket up to 0.0005 and, as the exposed buckets are cumulative, in the
// larger ones.
void BackendMetrics::requestAnswered(const QByteArray &method, const QString &endpoint, int status, double seconds)
{
    const std::string route = endpoint.toStdString();
    m_requests.Add({{"method", method.toStdString()}, {"endpoint", route}, {"status", std::to_string(status)}}).Increment();
    m_durations.Add({{"endpoint", route}}, durationBuckets).Observe(seconds);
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
