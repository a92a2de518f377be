#pragma once

#include "access_log.h"
#include "config.h"
#include "content.h"
#include "content_answers.h"
#include "storage.h"
#include "user_answer_cache.h"
#include "user_token_verifier.h"
#include "user_assessment_value.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHttpServer>
#include <QJsonArray>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace kinu::backend {

// The rows the stored-values answer adds for primary assessments: one per primary whose every sub-assessment has a
// stored value, derived here and never written by a client. Such a row has id 0, no value, and the times of the
// newest value among the parts.
QList<UserAssessmentValue> completedPrimaries(const Content &content, const QList<StoredValue> &values);
// The stored-values answer: the latest values, then the derived rows.
QJsonArray storedValuesJson(const Content &content, const QList<StoredValue> &latest);

class BackendMetrics;
class GuardedTcpServer;

// The service: the routes under /api/v1/ (envelope {"success","result","error_message"}) and /media/.
class BackendServer : public QObject {
    Q_OBJECT
public:
    BackendServer(BackendConfig config, Content content, std::unique_ptr<IStorage> storage, QObject *parent = nullptr);
    ~BackendServer() override;

    // Listens on the configured address and port and resolves the content's media URLs against the public URL.
    // Fails with a KinuException when the port cannot be bound. `sharingPort`: other servers of this process, on
    // threads of their own, listen on the same port (GuardedTcpServer::listenSharingPort).
    void listen(bool sharingPort = false);
    quint16 port() const { return m_port; }
    QUrl url() const; // where this server listens
    QUrl publicUrl() const { return m_publicUrl; }
    const Content &content() const { return m_content; }
    // Counts every request, connection, database failure and stored submission in `metrics` from now on; set before
    // listen(). Without it nothing is counted (the access log is written either way).
    void setMetrics(BackendMetrics *metrics) { m_metrics = metrics; }

    // Stops taking connections (the listening socket closes) and lets every open one close once the requests that
    // arrived on it are answered, each answer saying "Connection: close"; idle ones stay until their clients
    // close them (ConnectionGuard::drain()).
    void drain();
    // Client connections still open, and whether submissions wait for their commit.
    int openConnections() const;
    bool storing() const { return m_storeScheduled || !m_pendingSubmissions.empty(); }

private:
    // What is known of a request when it arrives, for its access log line and its metrics once it is answered.
    struct Arrival {
        QByteArray method;
        QString path;
        QString endpoint; // the route
        QString userId;
        QElapsedTimer timer;
    };
    Arrival arrived(const QHttpServerRequest &request, const QString &endpoint) const;
    void answered(const Arrival &arrival, int status, qint64 bytes);

    void addRoutes();
    // Every handler gives the compact JSON of its answer's "result". `endpoint`: the route, for the metrics.
    QHttpServerResponse api(const QHttpServerRequest &request, const QString &endpoint, const std::function<QByteArray()> &handler);
    bool authorised(const QHttpServerRequest &request) const;
    // The query's user_id, once the request's user token admits it (when tokens are required): 400 or 401 otherwise.
    QString userOf(const QHttpServerRequest &request) const;
    // Throws the 401 when tokens are required and the request's X-Kinu-User-Token does not admit `userId`.
    void requireToken(const QHttpServerRequest &request, const QString &userId) const;
    void health(const QHttpServerRequest &request, QHttpServerResponder &&responder); // GET and HEAD
    // An answer of JSON `body` (its head alone for HEAD), closing the connection while draining.
    void writeJson(QHttpServerResponder &responder, int status, const QByteArray &body, bool headOnly = false) const;
    // The user's answers (the query's user_id), kept while the user's values stay the same.
    UserAnswers &userAnswers(const QString &userId) { return m_users.of(*m_storage, userId); }
    const HealthReport &reportOf(UserAnswers &user);

    QByteArray assessments(const QHttpServerRequest &request);
    QByteArray assessment(const QString &id);
    QByteArray storedValues(const QHttpServerRequest &request);
    // A submission is checked at once and answered when refused; otherwise it waits for the end of this turn of
    // the event loop, and all that arrived together are stored in one transaction (storeSubmissions()), each
    // answered once that is committed.
    void submitValues(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    QList<Submission> readSubmissions(const QHttpServerRequest &request) const;
    void storeSubmissions();
    QByteArray score(const QHttpServerRequest &request);
    QByteArray flags(const QHttpServerRequest &request);
    QByteArray bodySegmentExercises(const QHttpServerRequest &request);
    QByteArray templates(const QHttpServerRequest &request);
    QByteArray generateWorkout(const QString &id, const QHttpServerRequest &request);
    QByteArray generateFromAttributes(const QHttpServerRequest &request);

    BackendConfig m_config;
    QList<QByteArray> m_keyHashes; // SHA-256 of each accepted key
    UserTokenVerifier m_tokens;
    AccessLog m_accessLog;
    BackendMetrics *m_metrics = nullptr;
    Content m_content;
    ContentAnswers m_answers; // remade whenever the content changes (its media URLs at listen())
    std::unique_ptr<IStorage> m_storage;
    UserAnswerCache m_users; // per-user answers on m_storage's connection
    struct PendingSubmission;
    std::vector<PendingSubmission> m_pendingSubmissions;
    bool m_storeScheduled = false;
    QHttpServer m_server{this}; // a child, so that its listening socket and connections are children too
    GuardedTcpServer *m_tcpServer = nullptr; // owned by m_server
    bool m_draining = false;
    quint16 m_port = 0;
    QUrl m_publicUrl;
};

} // namespace kinu::backend
