#pragma once

#include <QString>
#include <stdexcept>

namespace kinu::backend {

// A request that cannot be served: the HTTP status and the "error_message" of the envelope.
struct ApiError {
    int status;
    QString message;
};

inline ApiError badRequest(const QString &message) { return ApiError{400, message}; }
inline ApiError notFound(const QString &message) { return ApiError{404, message}; }

} // namespace kinu::backend
