/*
 * Finds a request header by scanning the list in order, ignoring case.
 */
#include "request_headers.h"

#include <QHttpServerRequest>

namespace kinu::backend {

QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name)
{
    // A repeated header gives its first value; later ones are ignored.
    for (const auto &[key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace kinu::backend
