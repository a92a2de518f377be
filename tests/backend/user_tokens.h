#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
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

// A token of exactly these claims (JSON text), signed with HS256 under `secret`: claims of any JSON type, fractional
// times and numbers libjwt would not write, byte for byte as a signer could.
inline QByteArray signedClaims(const QByteArray &secret, const QByteArray &claims)
{
    const auto encoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    const QByteArray signedPart = QByteArray(R"({"alg":"HS256","typ":"JWT"})").toBase64(encoding) + '.' + claims.toBase64(encoding);
    return signedPart + '.' + QMessageAuthenticationCode::hash(signedPart, secret, QCryptographicHash::Sha256).toBase64(encoding);
}

inline qint64 inAnHour() { return QDateTime::currentSecsSinceEpoch() + 3600; }

} // namespace kinu::backend::test
