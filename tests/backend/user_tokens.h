#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdlib>
#include <jwt.h>
#include <optional>

namespace kinu::backend::test {

// A user token as the host's backend makes it, through libjwt. `alg` JWT_ALG_NONE gives an unsigned token; `exp` nullopt
// leaves the claim out; `padding` adds a claim of that many characters.
inline QByteArray makeToken(const QByteArray &secret, const QString &sub, std::optional<qint64> exp, jwt_alg_t alg = JWT_ALG_HS256,
                            qsizetype padding = 0)
{
    jwt_t *jwt = nullptr;
    if (jwt_new(&jwt) != 0)
        return {};
    jwt_add_grant(jwt, "sub", sub.toUtf8().constData());
    if (exp)
        jwt_add_grant_int(jwt, "exp", long(*exp));
    if (padding > 0)
        jwt_add_grant(jwt, "padding", QByteArray(padding, 'x').constData());
    if (alg == JWT_ALG_NONE)
        jwt_set_alg(jwt, JWT_ALG_NONE, nullptr, 0);
    else
        jwt_set_alg(jwt, alg, reinterpret_cast<const unsigned char *>(secret.constData()), int(secret.size()));
    char *text = jwt_encode_str(jwt);
    const QByteArray token(text ? text : "");
    std::free(text);
    jwt_free(jwt);
    return token;
}

// An HS256 token whose payload is `claims`, a JSON object given as text, exactly as a signer could write it (claims
// of any JSON type, fractional times).
inline QByteArray makeTokenWithClaims(const QByteArray &secret, const QByteArray &claims)
{
    jwt_t *jwt = nullptr;
    if (jwt_new(&jwt) != 0)
        return {};
    QByteArray token;
    if (jwt_add_grants_json(jwt, claims.constData()) == 0
        && jwt_set_alg(jwt, JWT_ALG_HS256, reinterpret_cast<const unsigned char *>(secret.constData()), int(secret.size())) == 0) {
        char *text = jwt_encode_str(jwt);
        token = QByteArray(text ? text : "");
        std::free(text);
    }
    jwt_free(jwt);
    return token;
}

inline qint64 inAnHour() { return QDateTime::currentSecsSinceEpoch() + 3600; }

} // namespace kinu::backend::test
