/*
 * Creates, rebuilds and destroys the holders behind providers, one for each provider identity and
 * family argument. Invalidation rebuilds an observed holder in place and destroys an unobserved
 * one, which a later read creates anew. Auto-dispose holders without observers are checked on a
 * later turn of the event loop. Destroyed holders leave the map at once but stay in the graveyard
 * until such a pass.
 */
#include "container.h"

#include "logging.h"

#include <QMetaObject>

namespace kinu {

void detail::noteDroppedLateResult()
{
    qCDebug(lcContainer) << "dropping a late result";
}

HolderBase::HolderBase(Container &container, const ProviderBase &definition)
    : m_container(container), m_name(definition.name()), m_lifetime(definition.lifetime()), m_identity(definition.identity()),
      m_arg(definition.familyArg())
{
}

HolderBase::~HolderBase() = default;

void HolderBase::ensureBuilt()
{
    if (m_built)
        return;
    if (m_building)
        throw KinuException(QStringLiteral("%1 depends on itself").arg(m_name));
    m_building = true;
    m_built = true;
    ++m_generation;
    m_ref = std::make_unique<Ref>(m_container, *this);
    qCDebug(lcContainer) << "build" << m_name;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_building};
    build();
}

void HolderBase::tearDownBuild()
{
    if (!m_built)
        return;
    m_built = false;
    ++m_generation; // a build still awaiting now writes nowhere
    if (m_ref) {
        // m_ref is emptied before the dispose actions run, so an action that tears this holder
        // down again cannot run them twice.
        std::unique_ptr<Ref> ref = std::move(m_ref);
        ref->runDisposeActions();
    }
}

void HolderBase::addObserverCount(int delta)
{
    m_observerCount += delta;
    if (delta >= 0 || m_observerCount > 0)
        return;
    if (m_ref) {
        // Copied because a callback may invalidate this holder, which clears the original list
        // during the loop.
        const auto onCancel = m_ref->m_onCancel;
        for (const auto &fn : onCancel)
            fn();
    }
    if (m_lifetime == Lifetime::AutoDispose)
        m_container.scheduleDisposeCheck(*this);
}

void Ref::invalidateSelf()
{
    m_container.invalidateHolder(m_owner);
}

Clock &Ref::clock() { return m_container.clock(); }

void Ref::runDisposeActions()
{
    // Each list is emptied before its entries run, so entries may add to it without disturbing the
    // loop. Subscriptions end before the dispose actions start.
    for (auto &unsubscribe : std::exchange(m_unsubscribe, {}))
        unsubscribe();
    for (auto &fn : std::exchange(m_onDispose, {}))
        fn();
    m_onCancel.clear();
}

Container::Container(std::vector<Override> overrides, std::unique_ptr<Clock> clock)
    : m_clock(clock ? std::move(clock) : std::make_unique<RealClock>()), m_overrides(std::move(overrides))
{
}

Container::~Container()
{
    // Set first, so that during teardown no dispose check is queued and reading a provider that
    // has no holder throws.
    m_destroying = true;
    m_alive.reset();
    for (auto &[key, holder] : m_holders) {
        holder->tearDownBuild();
        holder->m_alive.reset();
    }
    // Freed only after every build is torn down, so a dispose action that reaches another holder
    // still finds the object.
    m_holders.clear();
    m_graveyard.clear();
}

const std::any *Container::overrideFor(const void *identity) const
{
    for (const Override &o : m_overrides)
        if (o.identity == identity)
            return &o.build;
    return nullptr;
}

HolderBase *Container::find(const ProviderBase &p)
{
    const auto it = m_holders.find(Key{p.identity(), p.familyArg()});
    return it == m_holders.end() ? nullptr : it->second.get();
}

HolderBase &Container::findOrCreate(const ProviderBase &p)
{
    if (HolderBase *existing = find(p))
        return *existing;
    if (m_destroying)
        throw KinuException(QStringLiteral("%1 read while the container is being destroyed").arg(p.name()));
    auto holder = p.createHolder(*this);
    // Taken before the move; the map then owns the holder, whose address does not change.
    HolderBase &ref = *holder;
    m_holders.emplace(Key{p.identity(), p.familyArg()}, std::move(holder));
    // Read once and never observed: an auto-dispose holder goes at the end of this turn.
    if (ref.m_lifetime == Lifetime::AutoDispose)
        scheduleDisposeCheck(ref);
    return ref;
}

void Container::invalidateHolder(HolderBase &holder)
{
    qCDebug(lcContainer) << "invalidate" << holder.m_name;
    holder.tearDownBuild();
    if (holder.observerCount() > 0)
        holder.ensureBuilt();
    else
        destroyHolder(holder);
}

void Container::scheduleDisposeCheck(HolderBase &holder)
{
    if (m_destroying)
        return;
    // The raw pointer may outlive its holder, so it travels with a weak token that is tested
    // before the pointer is used.
    m_pendingDisposeChecks.emplace_back(holder.m_alive, &holder);
    if (m_disposeCheckQueued)
        return;
    m_disposeCheckQueued = true;
    std::weak_ptr<bool> alive = m_alive;
    QMetaObject::invokeMethod(&m_eventContext, [this, alive] {
        if (!alive.expired())
            disposeUnobserved();
    }, Qt::QueuedConnection);
}

void Container::disposeUnobserved()
{
    m_disposeCheckQueued = false;
    // Disposing a holder releases its dependencies, which may queue more checks; they run in this pass.
    while (!m_pendingDisposeChecks.empty()) {
        // The batch is taken out first because destroyHolder can append to the list while it is
        // walked.
        auto pending = std::exchange(m_pendingDisposeChecks, {});
        for (auto &[alive, holder] : pending) {
            // A holder may be queued twice or gain an observer in the meantime. Its first
            // destruction expires the token, so the second entry is skipped without touching the
            // pointer.
            if (alive.expired() || holder->observerCount() > 0 || holder->m_lifetime != Lifetime::AutoDispose)
                continue;
            qCDebug(lcContainer) << "dispose" << holder->m_name;
            destroyHolder(*holder);
        }
    }
    m_graveyard.clear();
}

void Container::destroyHolder(HolderBase &holder)
{
    const auto it = m_holders.find(Key{holder.m_identity, holder.m_arg});
    // The address is compared too, because the key may by now belong to a newer holder that must
    // stay.
    if (it == m_holders.end() || it->second.get() != &holder)
        return;
    // The object may be on the call stack (a listener of its own notification); free it later.
    std::unique_ptr<HolderBase> owned = std::move(it->second);
    // Erased before the teardown, so a dispose action that reads the same provider does not get
    // the dying holder.
    m_holders.erase(it);
    owned->tearDownBuild();
    owned->m_alive.reset();
    m_graveyard.push_back(std::move(owned));
    // Holders of any lifetime can arrive here, so a pass is queued to empty the graveyard even
    // when no dispose check is pending.
    if (!m_disposeCheckQueued) {
        m_disposeCheckQueued = true;
        std::weak_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(&m_eventContext, [this, alive] {
            if (!alive.expired())
                disposeUnobserved();
        }, Qt::QueuedConnection);
    }
}

} // namespace kinu
