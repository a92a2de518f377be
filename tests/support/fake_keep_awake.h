#pragma once

#include "keep_awake.h"

#include <QStringList>

namespace kinu::testing {

// Counts holds like the real service and records, in order, "acquire", "release" and what reached the screen:
// "screen awake", "screen may sleep".
class FakeKeepAwake final : public KeepAwake {
public:
    void acquire() override
    {
        events << QStringLiteral("acquire");
        KeepAwake::acquire();
    }
    void release() override
    {
        events << QStringLiteral("release");
        KeepAwake::release();
    }

    QStringList events;

protected:
    void setScreenAwake(bool awake) override { events << (awake ? QStringLiteral("screen awake") : QStringLiteral("screen may sleep")); }
};

inline Override overrideWith(const std::shared_ptr<FakeKeepAwake> &keepAwake)
{
    return Override::value<std::shared_ptr<KeepAwake>>(keepAwakeProvider, keepAwake);
}

} // namespace kinu::testing
