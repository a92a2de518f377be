#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrl>

namespace kinu::backend::test {

// One request to a running backend with the API key: a GET, or a POST of `body` when it is given. Waits for the
// answer and gives its decoded envelope ({} when none arrives or it is not JSON).
inline QJsonObject exchange(QNetworkAccessManager &nam, const QUrl &url, const QByteArray &apiKey, const QByteArray &body = {})
{
    QNetworkRequest request(url);
    request.setRawHeader("authorization", "Apikey " + apiKey);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = body.isNull() ? nam.get(request) : nam.post(request, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(15000);
    const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return envelope;
}

} // namespace kinu::backend::test
