// The backend's reader of per-user tokens (X-Kinu-User-Token), fed whatever a client may send.
//
// The first byte picks how the rest is used: as the token itself (forgeries of every shape), or as a header and a
// set of claims, split at the first NUL, that the fuzzer signs with the configured secret, so that libjwt's reading
// of the claims and the checks of "sub", "exp" and "nbf" behind the signature are reached too. A token is admitted
// only for its own user.
#include "user_token_verifier.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <cstdint>
#include <cstdlib>

using kinu::backend::UserTokenVerifier;

namespace {

const QByteArray secret = "a secret of the host's server, 32 bytes or more";
constexpr qint64 now = 1'700'000'000;

QByteArray signedToken(QByteArrayView header, QByteArrayView claims)
{
    const auto encoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    const QByteArray signedPart = header.toByteArray().toBase64(encoding) + '.' + claims.toByteArray().toBase64(encoding);
    return signedPart + '.' + QMessageAuthenticationCode::hash(signedPart, secret, QCryptographicHash::Sha256).toBase64(encoding);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QByteArray token;
    if (data[0] & 1) {
        const qsizetype split = rest.indexOf('\0');
        token = split < 0 ? signedToken(R"({"alg":"HS256","typ":"JWT"})", rest)
                          : signedToken(rest.first(split), rest.sliced(split + 1));
    } else {
        token = rest.toByteArray();
    }
    UserTokenVerifier verifier({secret}, [] { return now; });
    const QString user = QStringLiteral("fuzz-user");
    const QString first = verifier.refusal(token, user);
    // Asked again, a kept token gets the same answer.
    if (verifier.refusal(token, user) != first)
        std::abort();
    if (first.isEmpty() && verifier.refusal(token, QStringLiteral("another-user")).isEmpty())
        std::abort();
    return 0;
}
