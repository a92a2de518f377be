// The backend's framing of the HTTP/1.x requests on one connection, fed whatever a client may send.
//
// The first byte picks where the input is cut into the pieces that arrive one by one; whatever the cuts, the framing
// must come to the same verdict (the same refusal, or none) after the same number of complete requests, as the
// bytes of one connection arrive in any split the network makes.
#include "request_framing.h"

#include <cstdint>
#include <cstdlib>

using kinu::backend::RequestFraming;

namespace {

struct Verdict {
    std::optional<RequestFraming::Refusal> refusal;
    qint64 completed = 0;
    bool inRequest = false;
};

Verdict frame(QByteArrayView bytes, qsizetype piece)
{
    // Small limits, so the fuzzer reaches them without inputs of kilobytes.
    RequestFraming framing(RequestFraming::Limits{.maxHeadBytes = 512, .maxBodyBytes = 256});
    Verdict verdict;
    while (!bytes.isEmpty() && !verdict.refusal) {
        const qsizetype n = std::min(piece, bytes.size());
        verdict.refusal = framing.feed(bytes.first(n));
        bytes = bytes.sliced(n);
    }
    verdict.completed = framing.completed();
    verdict.inRequest = framing.inRequest();
    return verdict;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 7;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const Verdict whole = frame(bytes, bytes.size() + 1);
    const Verdict pieces = frame(bytes, piece);
    if (whole.refusal.has_value() != pieces.refusal.has_value() || whole.completed != pieces.completed
        || (whole.refusal && (whole.refusal->status != pieces.refusal->status || whole.refusal->reason != pieces.refusal->reason))
        || (!whole.refusal && whole.inRequest != pieces.inRequest))
        std::abort();
    if (whole.refusal && (whole.refusal->status < 400 || whole.refusal->status > 599 || whole.refusal->reason.isEmpty()))
        std::abort();
    return 0;
}
