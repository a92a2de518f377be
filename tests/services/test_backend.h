#pragma once

// A real HTTP server on 127.0.0.1 that answers every request from a script and records what arrived,
// plus helpers to drive the module's coroutines from a test.

#include "container.h"
#include "kinu_exception.h"
#include "module_keys_manager.h"

#include <QCoroTask>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMap>
#include <QSet>
#include <QUrlQuery>
#include <QtTest>

namespace kinu::testing {

class TestBackend {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray location; // set for a redirect
    };
    struct Arrival {
        QHttpServerRequest::Method method;
        QUrl url;
        QUrlQuery query;
        QByteArray authorization;
        QByteArray userToken;
        QByteArray contentType;
        QByteArray body;
    };

    TestBackend()
    {
        m_server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            arrivals.append(Arrival{request.method(), request.url(), request.query(), request.value("authorization"),
                                    request.value("x-kinu-user-token"), request.value("content-type"), request.body()});
            if (m_stalling.contains(request.url().path(QUrl::FullyEncoded))) {
                m_stalled.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
                return;
            }
            const Answer answer = m_answers.value(request.url().path(QUrl::FullyEncoded), defaultAnswer);
            const auto status = static_cast<QHttpServerResponder::StatusCode>(answer.status);
            if (answer.location.isEmpty())
                responder.write(answer.body, {{"Content-Type", "application/json"}}, status);
            else
                responder.write(answer.body, {{"Content-Type", "application/json"}, {"Location", answer.location}}, status);
        });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_port != 0; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // A different answer for one path (as it arrives, percent-encoded).
    void answerAt(const QString &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    // Requests for this path are taken and never answered, the connection left open.
    void stallAt(const QString &path) { m_stalling.insert(path); }

    Answer defaultAnswer{200, R"({"success": true, "result": []})", {}};
    QList<Arrival> arrivals;

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QMap<QString, Answer> m_answers;
    QSet<QString> m_stalling;
    std::vector<std::unique_ptr<QHttpServerResponder>> m_stalled;
};

// Gives the module the key and address, as the host's "getResult" does.
inline void setKeys(Container &container, const QString &apiBaseUrl, const QString &apiKey, const QString &userToken = {})
{
    container.notifier(moduleKeysManagerProvider)
        .updateModuleKeys(ModuleKeysUpdate{.apiKey = apiKey, .userId = QStringLiteral("user-1"), .userToken = userToken, .apiBaseUrl = apiBaseUrl});
}

// What a repository test stands on: a scripted server and a container on the virtual clock whose keys point at it
// with the key "key-1". The container goes first when it is dropped, so no call outlives the server.
struct LoopbackWorld {
    TestBackend backend;
    Container container{std::vector<Override>{}, std::make_unique<VirtualClock>()};
    LoopbackWorld() { setKeys(container, backend.baseUrl(), QStringLiteral("key-1")); }
};

// What a task gave: its value, or the message of its failure.
template<class T>
struct Outcome {
    T value{};
    bool failed = false;
    QString message;
};

template<class T>
QCoro::Task<Outcome<T>> captureOutcome(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (const KinuException &e) {
        outcome.failed = true;
        outcome.message = e.message();
    } catch (...) {
        // Only KinuException may leave the backend client; anything else is reported as such.
        outcome.failed = true;
        outcome.message = QStringLiteral("NOT A KinuException: ") + describeException(std::current_exception());
    }
    co_return outcome;
}

// Runs the event loop until the task is done. Failures are captured, since a failing task inside
// QCoro::waitFor would never stop its loop.
template<class T>
Outcome<T> outcomeOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(captureOutcome(std::move(task)));
}

} // namespace kinu::testing
