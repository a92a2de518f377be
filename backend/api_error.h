#pragma once

#include <QString>
#include <stdexcept>

namespace kinu::backend {

// A request that cannot be served: the HTTP status and the "error_message" of the envelope.
struct ApiError {
    int status;
    QString message;
};

// The request is malformed: a client's fault that no user can mend (wrong types, missing fields).
inline ApiError badRequest(const QString &message) { return ApiError{400, message}; }
// The request may not touch this user's data: no user token, or one that does not admit the request's user.
inline ApiError unauthorized(const QString &message) { return ApiError{401, message}; }
inline ApiError notFound(const QString &message) { return ApiError{404, message}; }
// The request is well formed but its content is refused: answered with 200 and success false, the message being a
// sentence the module shows its user as it stands.
inline ApiError refused(const QString &sentence) { return ApiError{200, sentence}; }

} // namespace kinu::backend
