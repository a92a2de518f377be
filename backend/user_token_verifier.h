#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace kinu::backend {

// Checks the per-user tokens of X-Kinu-User-Token: JWTs signed with HMAC-SHA256 ("HS256") under one of the
// configured secrets (two while they are rotated), whose "sub" is the user the request is for and whose "exp" has
// not passed. Any other algorithm, "none" above all, is refused. Tokens and secrets never reach a message.
class UserTokenVerifier {
public:
    // Larger tokens are refused unread: a real one is a few hundred bytes.
    static constexpr qsizetype maxTokenBytes = 4096;
    // How far the issuer's clock may be ahead of this one, for "exp" and "nbf".
    static constexpr qint64 clockSkewSeconds = 5;

    using Clock = std::function<qint64()>; // seconds since the epoch

    explicit UserTokenVerifier(QList<QByteArray> secrets, Clock now = {});

    bool enabled() const { return !m_secrets.isEmpty(); }
    // Empty when `token` admits a request for `userId`; otherwise the plain reason, fit for the 401 answer.
    QString refusal(const QByteArray &token, const QString &userId) const;

private:
    // The secret whose HMAC-SHA256 of the token's signed part is its signature, compared in constant time; null
    // when none is.
    const QByteArray *signingSecret(const QByteArray &token) const;

    QList<QByteArray> m_secrets;
    Clock m_now;
};

} // namespace kinu::backend
