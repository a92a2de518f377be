#pragma once

#include <QByteArray>

class QHttpServerRequest;

namespace kinu::backend {

// The value of the request's header NAME (matched regardless of case, as HTTP names are); empty when absent.
QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name);

} // namespace kinu::backend
