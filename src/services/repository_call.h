#pragma once

// How every repository operation talks to the backend. Each call:
//   1. takes a client from httpClientProvider (afresh at every call, so it carries the keys current now),
//   2. sends the request,
//   3. reads the body as JSON, whose top level must be an object (the envelope),
//   4. reads "success", which must be a boolean,
//   5. when true, decodes "result" (a list of records, one record, or whatever the decoder takes from it),
//   6. when false, fails with "error_message" or, without one, with the operation's fallback message,
//   7. catches every failure of 1-6 and throws one new KinuException carrying the caught failure's text.
// Nothing is retried. A call without a complete answer within the client's timeout (requestTimeoutProvider, 60 s
// by default, on the container's clock) fails like any other, so a stalled backend ends on the error screen. A
// repository operation then reads:
//
//   QCoro::Task<QList<Assessment>> AssessmentsRepository::getAssessments()
//   {
//       co_return co_await api::getList<Assessment>(m_container, "/api/v1/assessments", {}, "Error getAssessments");
//   }
//
// Repositories live in the container and hold a Container& (their holders pass ref.container()); the container
// must outlive the call, which it does since the container outlives every holder.

#include "api_request.h"
#include "container.h"
#include "kinu_exception.h"
#include "record.h"

#include <QCoroTask>
#include <QJsonValue>

#include <functional>

namespace kinu::api {

namespace detail {

// The envelope after steps 1-4: a boolean "success", with the rest still to be read.
struct Envelope {
    bool success = false;
    QJsonValue result;
    QJsonValue errorMessage;
};

// Steps 1-4. Failures are thrown as they come; callers rethrow them through rethrowAsModuleFailure.
QCoro::Task<Envelope> fetchEnvelope(Container &container, ApiRequest request);

// Step 6: the message of a refusal.
QString refusalMessage(const Envelope &envelope, const QString &fallbackMessage);

// Step 7: one new KinuException whose message is the text of the caught failure.
[[noreturn]] void rethrowAsModuleFailure(std::exception_ptr failure);

} // namespace detail

// Steps 1-7 with the decoding of "result" left to `decode`, which fails by throwing (a KinuException from the
// record decoders). Use it for a single value inside the result:
//   api::fetch<int>(m_container, ApiRequest::get(path, {{"user_id", userId}}), "Error getUserHealthScore",
//                   [](const QJsonValue &result) { return ...; });
template<class T>
QCoro::Task<T> fetch(Container &container, ApiRequest request, QString fallbackMessage,
                     std::function<T(const QJsonValue &result)> decode)
{
    std::exception_ptr failure;
    try {
        const detail::Envelope envelope = co_await detail::fetchEnvelope(container, std::move(request));
        if (!envelope.success)
            throw KinuException(detail::refusalMessage(envelope, fallbackMessage));
        co_return decode(envelope.result);
    } catch (...) {
        failure = std::current_exception();
    }
    detail::rethrowAsModuleFailure(failure);
}

// Steps 1-7, giving "result" undecoded (JSON null when absent).
QCoro::Task<QJsonValue> fetchResult(Container &container, ApiRequest request, QString fallbackMessage);

// GET whose "result" is a list of records, in the backend's order; every item must be an object.
template<RecordType R>
QCoro::Task<QList<R>> getList(Container &container, QString path, QueryParams query, QString fallbackMessage)
{
    return fetch<QList<R>>(container, ApiRequest::get(std::move(path), std::move(query)), std::move(fallbackMessage),
                           [](const QJsonValue &result) { return listFromJson<R>(result); });
}

// GET whose "result" is one record.
template<RecordType R>
QCoro::Task<R> getOne(Container &container, QString path, QueryParams query, QString fallbackMessage)
{
    return fetch<R>(container, ApiRequest::get(std::move(path), std::move(query)), std::move(fallbackMessage),
                    [](const QJsonValue &result) {
                        return JsonCodec<R>::read(result, DecodeContext{R::recordName, QStringLiteral("result")});
                    });
}

// GET of a list where a refusal ("success" false) is an answer, not a failure: it gives an empty list.
// Every other failure still fails the call.
template<RecordType R>
QCoro::Task<QList<R>> getListOrEmptyWhenRefused(Container &container, QString path, QueryParams query)
{
    std::exception_ptr failure;
    try {
        const detail::Envelope envelope =
            co_await detail::fetchEnvelope(container, ApiRequest::get(std::move(path), std::move(query)));
        if (!envelope.success)
            co_return QList<R>{};
        co_return listFromJson<R>(envelope.result);
    } catch (...) {
        failure = std::current_exception();
    }
    detail::rethrowAsModuleFailure(failure);
}

// POST of a JSON body; completes with "result" undecoded (most callers do not read it).
QCoro::Task<QJsonValue> post(Container &container, QString path, JsonBody body, QString fallbackMessage);

} // namespace kinu::api
