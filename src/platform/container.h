#pragma once

// The state container: every state holder of the module lives in one Container.
//
// A holder definition (a "provider") is a named, immutable description: how to build the state and whether the
// holder is kept alive or disposed when nothing observes it. Definitions are plain constants; the state lives in
// the container, so every test gets fresh state by making a new container.
//
//   Provider<T>                 a plain value built by a function of Ref
//   AsyncProvider<T>            a value built by a coroutine; the state is AsyncValue<T>
//   NotifierProvider<N>         N : Notifier<S>, with build(Ref&) and its own operations
//   AsyncNotifierProvider<N>    N : AsyncNotifier<T>, whose build(Ref&) is a QCoro::Task<T>
//   ...Family<.., Arg>          one holder per argument value (compared with ==, hashed with qHash)

#include "async_value.h"
#include "clock.h"
#include "logging.h"
#include "record.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kinu {

class Container;
class Ref;
class HolderBase;

enum class Lifetime { KeepAlive, AutoDispose };

// ---- family arguments ------------------------------------------------------------------------------------------

class FamilyArgBase {
public:
    virtual ~FamilyArgBase() = default;
    virtual size_t hash() const = 0;
    virtual bool equals(const FamilyArgBase &other) const = 0;
};

template<class Arg>
class FamilyArg final : public FamilyArgBase {
public:
    explicit FamilyArg(Arg a) : value(std::move(a)) {}
    size_t hash() const override
    {
        // Records hash through their field table; other keys through Qt's overloads (or their own, found by ADL).
        if constexpr (RecordType<Arg>) {
            return kinu::qHash(value, 0);
        } else {
            using ::qHash;
            return qHash(value, 0);
        }
    }
    bool equals(const FamilyArgBase &other) const override
    {
        auto *o = dynamic_cast<const FamilyArg *>(&other);
        return o && o->value == value;
    }
    Arg value;
};

// ---- definitions -----------------------------------------------------------------------------------------------

class ProviderBase {
public:
    ProviderBase(QString name, Lifetime lifetime) : m_name(std::move(name)), m_lifetime(lifetime) {}
    virtual ~ProviderBase() = default;

    const QString &name() const { return m_name; }
    Lifetime lifetime() const { return m_lifetime; }

    // What makes two definitions name the same holder: the definition (or family) and the argument.
    const void *identity() const { return m_identity ? m_identity : this; }
    const std::shared_ptr<const FamilyArgBase> &familyArg() const { return m_arg; }

    virtual std::unique_ptr<HolderBase> createHolder(Container &container) const = 0;

protected:
    void setFamilyMember(const void *family, std::shared_ptr<const FamilyArgBase> arg)
    {
        m_identity = family;
        m_arg = std::move(arg);
    }

private:
    QString m_name;
    Lifetime m_lifetime;
    const void *m_identity = nullptr;
    std::shared_ptr<const FamilyArgBase> m_arg;
};

template<class S>
class ProviderOf : public ProviderBase {
public:
    using State = S;
    using ProviderBase::ProviderBase;
};

// ---- holders ---------------------------------------------------------------------------------------------------

class HolderBase {
public:
    HolderBase(Container &container, const ProviderBase &definition);
    virtual ~HolderBase();

    const QString &name() const { return m_name; }
    Lifetime lifetime() const { return m_lifetime; }
    int observerCount() const { return int(m_observerCount); }

protected:
    friend class Container;
    friend class Ref;

    // Makes the state (again). Dependencies recorded through m_ref.
    virtual void build() = 0;
    // Drops the state and the resources of the current build (onDispose actions, dependencies).
    void tearDownBuild();
    void ensureBuilt();
    virtual void addObserverCount(int delta);

    Container &m_container;
    std::unique_ptr<Ref> m_ref;
    QString m_name;
    Lifetime m_lifetime;
    const void *m_identity;
    std::shared_ptr<const FamilyArgBase> m_arg;
    bool m_built = false;
    bool m_building = false;
    quint64 m_generation = 0; // increases with every build; late async results compare against it
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    qsizetype m_observerCount = 0;
};

template<class S>
class Holder : public HolderBase {
public:
    using Listener = std::function<void(const S &previous, const S &next)>;
    using HolderBase::HolderBase;

    const S &state()
    {
        ensureBuilt();
        if (m_failure)
            std::rethrow_exception(m_failure);
        return *m_state;
    }

    // Replaces the state and tells the observers when it differs.
    void setState(S next)
    {
        if (m_state && *m_state == next)
            return;
        std::optional<S> previous = std::move(m_state);
        m_state = std::move(next);
        m_failure = nullptr;
        // The first state is not a change: observers read it when they subscribe.
        if (previous)
            notify(*previous, *m_state);
    }

    quint64 addListener(Listener fn)
    {
        const quint64 id = m_nextListenerId++;
        m_listeners.emplace(id, std::move(fn));
        addObserverCount(1);
        return id;
    }
    void removeListener(quint64 id)
    {
        if (m_listeners.erase(id))
            addObserverCount(-1);
    }

protected:
    friend class Container;
    friend class Ref;
    template<class>
    friend class Notifier;

    void notify(const S &previous, const S &next)
    {
        // Listeners may add or remove listeners, or dispose holders; call only those still registered.
        std::vector<quint64> ids;
        ids.reserve(m_listeners.size());
        for (const auto &[id, fn] : m_listeners)
            ids.push_back(id);
        const S prevCopy = previous;
        const S nextCopy = next;
        std::weak_ptr<bool> alive = m_alive;
        for (quint64 id : ids) {
            if (alive.expired())
                return;
            auto it = m_listeners.find(id);
            if (it == m_listeners.end())
                continue;
            auto fn = it->second;
            fn(prevCopy, nextCopy);
        }
    }

    std::optional<S> m_state;
    std::exception_ptr m_failure; // a synchronous build that threw; rethrown to readers
    std::map<quint64, Listener> m_listeners;
    quint64 m_nextListenerId = 1;
};

// ---- Ref -------------------------------------------------------------------------------------------------------

// What a build sees: the container, seen from one holder. Everything registered through it belongs to the
// current build and ends when the holder is rebuilt or disposed.
class Ref {
public:
    Ref(Container &container, HolderBase &owner) : m_container(container), m_owner(owner) {}

    Container &container() { return m_container; }

    // Observe: a change of p rebuilds this holder.
    template<class P>
    typename P::State watch(const P &p);
    // Observe one field: rebuild only when that field changes.
    template<class P, class F>
    F watch(const P &p, F P::State::*field);
    // Once, not observed.
    template<class P>
    typename P::State read(const P &p);
    template<class P>
    auto &notifier(const P &p);
    template<class P>
    void listen(const P &p, std::function<void(const typename P::State &, const typename P::State &)> fn);
    template<class P>
    void invalidate(const P &p);
    // Invalidate the holder this Ref belongs to.
    void invalidateSelf();

    void onDispose(std::function<void()> fn) { m_onDispose.push_back(std::move(fn)); }
    // The last observer went away (the holder may still be kept alive).
    void onCancel(std::function<void()> fn) { m_onCancel.push_back(std::move(fn)); }

    Clock &clock();

private:
    friend class HolderBase;
    friend class Container;
    template<class P>
    void dependOn(const P &p, std::function<bool(const typename P::State &, const typename P::State &)> changed);
    void runDisposeActions();

    Container &m_container;
    HolderBase &m_owner;
    std::vector<std::function<void()>> m_onDispose;
    std::vector<std::function<void()>> m_onCancel;
    std::vector<std::function<void()>> m_unsubscribe;
};

// ---- Subscription ----------------------------------------------------------------------------------------------

// An observation from outside the holders (a view model, a test). Ends when destroyed.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel, std::weak_ptr<bool> containerAlive)
        : m_cancel(std::move(cancel)), m_containerAlive(std::move(containerAlive))
    {
    }
    Subscription(Subscription &&o) noexcept { *this = std::move(o); }
    Subscription &operator=(Subscription &&o) noexcept
    {
        if (this != &o) {
            reset();
            m_cancel = std::exchange(o.m_cancel, nullptr);
            m_containerAlive = std::move(o.m_containerAlive);
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { reset(); }

    void reset()
    {
        if (m_cancel && !m_containerAlive.expired())
            m_cancel();
        m_cancel = nullptr;
    }

private:
    std::function<void()> m_cancel;
    std::weak_ptr<bool> m_containerAlive;
};

// ---- overrides -------------------------------------------------------------------------------------------------

// Replaces the build of a plain Provider<T> (the video player service; fakes in tests).
struct Override {
    const void *identity;
    std::any build; // std::function<T(Ref&)>

    template<class T>
    static Override with(const ProviderOf<T> &p, std::function<T(Ref &)> fn)
    {
        return Override{p.identity(), std::any(std::move(fn))};
    }
    template<class T>
    static Override value(const ProviderOf<T> &p, T v)
    {
        return with<T>(p, [v](Ref &) { return v; });
    }
};

// ---- Container -------------------------------------------------------------------------------------------------

class Container {
public:
    explicit Container(std::vector<Override> overrides = {}, std::unique_ptr<Clock> clock = nullptr);
    ~Container();
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;

    Clock &clock() { return *m_clock; }

    template<class P>
    typename P::State read(const P &p)
    {
        return holderFor(p).state();
    }

    template<class P>
    auto &notifier(const P &p)
    {
        auto &holder = holderFor(p);
        holder.state();
        return holder.notifier();
    }

    // Observes p until the Subscription ends. fireImmediately calls fn(state, state) at once.
    template<class P>
    [[nodiscard]] Subscription listen(const P &p,
                                      std::function<void(const typename P::State &, const typename P::State &)> fn,
                                      bool fireImmediately = false)
    {
        auto &holder = holderFor(p);
        const quint64 id = holder.addListener(std::move(fn));
        std::weak_ptr<bool> holderAlive = holder.m_alive;
        auto *raw = &holder;
        try {
            if (fireImmediately) {
                const auto state = holder.state();
                raw->m_listeners.at(id)(state, state);
            } else {
                holder.state();
            }
        } catch (...) {
            // A build that failed (or a first call that threw) leaves no observer behind: the caller gets no
            // Subscription to end it with, and a holder that stayed observed would keep its failure for good.
            if (!holderAlive.expired())
                raw->removeListener(id);
            throw;
        }
        return Subscription([raw, id, holderAlive] {
            if (!holderAlive.expired())
                raw->removeListener(id);
        }, m_alive);
    }

    // Disposes the state now; it is built again at once when observed, else on the next read.
    template<class P>
    void invalidate(const P &p)
    {
        if (HolderBase *holder = find(p))
            invalidateHolder(*holder);
    }

    // Whether a holder for p currently exists (for tests of disposal).
    bool exists(const ProviderBase &p) const { return const_cast<Container *>(this)->find(p) != nullptr; }

    // The override registered for a definition, if any.
    const std::any *overrideFor(const void *identity) const;

private:
    friend class HolderBase;
    friend class Ref;
    template<class S>
    friend class Holder;

    struct Key {
        const void *identity;
        std::shared_ptr<const FamilyArgBase> arg;
        bool operator==(const Key &o) const
        {
            return identity == o.identity && (arg == o.arg || (arg && o.arg && arg->equals(*o.arg)));
        }
    };
    struct KeyHash {
        size_t operator()(const Key &k) const
        {
            return std::hash<const void *>()(k.identity) ^ (k.arg ? k.arg->hash() * 31 : 0);
        }
    };

    HolderBase *find(const ProviderBase &p);
    HolderBase &findOrCreate(const ProviderBase &p);

    template<class P>
    auto &holderFor(const P &p)
    {
        using HolderType = typename P::HolderType;
        return static_cast<HolderType &>(findOrCreate(p));
    }

    void invalidateHolder(HolderBase &holder);
    void scheduleDisposeCheck(HolderBase &holder);
    void disposeUnobserved();
    void destroyHolder(HolderBase &holder);

    std::unique_ptr<Clock> m_clock;
    std::vector<Override> m_overrides;
    std::unordered_map<Key, std::unique_ptr<HolderBase>, KeyHash> m_holders;
    std::vector<std::pair<std::weak_ptr<bool>, HolderBase *>> m_pendingDisposeChecks;
    std::vector<std::unique_ptr<HolderBase>> m_graveyard;
    bool m_disposeCheckQueued = false;
    bool m_destroying = false;
    QObject m_eventContext;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// ---- plain value holders ---------------------------------------------------------------------------------------

template<class T>
class ValueHolder final : public Holder<T> {
public:
    ValueHolder(Container &c, const ProviderBase &def, std::function<T(Ref &)> fn) : Holder<T>(c, def), m_build(std::move(fn)) {}

protected:
    void build() override
    {
        try {
            this->setState(m_build(*this->m_ref));
        } catch (...) {
            this->m_failure = std::current_exception();
        }
    }

private:
    std::function<T(Ref &)> m_build;
};

template<class T>
class Provider : public ProviderOf<T> {
public:
    using HolderType = Holder<T>;
    using BuildFn = std::function<T(Ref &)>;
    Provider(QString name, Lifetime lifetime, BuildFn fn) : ProviderOf<T>(std::move(name), lifetime), m_build(std::move(fn)) {}

    std::unique_ptr<HolderBase> createHolder(Container &c) const override
    {
        BuildFn fn = m_build;
        if (const std::any *o = c.overrideFor(this->identity()))
            fn = std::any_cast<BuildFn>(*o);
        return std::make_unique<ValueHolder<T>>(c, *this, std::move(fn));
    }

    template<class Arg>
    Provider asMemberOf(const void *family, const Arg &arg) const
    {
        Provider copy = *this;
        copy.setFamilyMember(family, std::make_shared<FamilyArg<Arg>>(arg));
        return copy;
    }

private:
    BuildFn m_build;
};

template<class T, class Arg>
class ProviderFamily {
public:
    ProviderFamily(QString name, Lifetime lifetime, std::function<T(Ref &, const Arg &)> fn)
        : m_name(std::move(name)), m_lifetime(lifetime), m_build(std::move(fn))
    {
    }
    Provider<T> operator()(const Arg &arg) const
    {
        auto fn = m_build;
        return Provider<T>(m_name, m_lifetime, [fn, arg](Ref &ref) { return fn(ref, arg); }).asMemberOf(this, arg);
    }

private:
    QString m_name;
    Lifetime m_lifetime;
    std::function<T(Ref &, const Arg &)> m_build;
};

// ---- async holders ---------------------------------------------------------------------------------------------

namespace detail {
// Logged outside the coroutine below: a logging macro's local would become a field of the coroutine frame, of a
// type from Qt's anonymous namespace, which every translation unit warns about.
void noteDroppedLateResult();

// Awaits a build and writes its result only if the holder still exists and was not rebuilt meanwhile.
template<class T, class Sink>
QCoro::Task<> driveBuild(QCoro::Task<T> task, std::weak_ptr<bool> alive, quint64 generation, const quint64 *currentGeneration,
                         Sink sink)
{
    std::optional<AsyncValue<T>> result;
    try {
        result = AsyncValue<T>::data(co_await std::move(task));
    } catch (...) {
        result = AsyncValue<T>::error(std::current_exception());
    }
    if (alive.expired() || *currentGeneration != generation) {
        noteDroppedLateResult();
        co_return;
    }
    sink(std::move(*result));
}
} // namespace detail

template<class T>
class AsyncHolder : public Holder<AsyncValue<T>> {
public:
    using Holder<AsyncValue<T>>::Holder;

protected:
    void startBuild(QCoro::Task<T> task)
    {
        // Keep the previous data or error while refreshing.
        if (this->m_state)
            this->setState(AsyncValue<T>::loading().refreshingFrom(*this->m_state));
        else
            this->setState(AsyncValue<T>::loading());
        auto *self = this;
        detail::driveBuild<T>(std::move(task), this->m_alive, this->m_generation, &this->m_generation,
                              [self](AsyncValue<T> v) { self->setState(std::move(v)); });
    }
};

template<class T>
class AsyncValueHolder final : public AsyncHolder<T> {
public:
    AsyncValueHolder(Container &c, const ProviderBase &def, std::function<QCoro::Task<T>(Ref &)> fn)
        : AsyncHolder<T>(c, def), m_build(std::move(fn))
    {
    }

protected:
    void build() override { this->startBuild(m_build(*this->m_ref)); }

private:
    std::function<QCoro::Task<T>(Ref &)> m_build;
};

template<class T>
class AsyncProvider : public ProviderOf<AsyncValue<T>> {
public:
    using HolderType = Holder<AsyncValue<T>>;
    using BuildFn = std::function<QCoro::Task<T>(Ref &)>;
    AsyncProvider(QString name, Lifetime lifetime, BuildFn fn)
        : ProviderOf<AsyncValue<T>>(std::move(name), lifetime), m_build(std::move(fn))
    {
    }
    std::unique_ptr<HolderBase> createHolder(Container &c) const override
    {
        return std::make_unique<AsyncValueHolder<T>>(c, *this, m_build);
    }
    template<class Arg>
    AsyncProvider asMemberOf(const void *family, const Arg &arg) const
    {
        AsyncProvider copy = *this;
        copy.setFamilyMember(family, std::make_shared<FamilyArg<Arg>>(arg));
        return copy;
    }

private:
    BuildFn m_build;
};

template<class T, class Arg>
class AsyncProviderFamily {
public:
    AsyncProviderFamily(QString name, Lifetime lifetime, std::function<QCoro::Task<T>(Ref &, Arg)> fn)
        : m_name(std::move(name)), m_lifetime(lifetime), m_build(std::move(fn))
    {
    }
    AsyncProvider<T> operator()(const Arg &arg) const
    {
        auto fn = m_build;
        return AsyncProvider<T>(m_name, m_lifetime, [fn, arg](Ref &ref) { return fn(ref, arg); }).asMemberOf(this, arg);
    }

private:
    QString m_name;
    Lifetime m_lifetime;
    std::function<QCoro::Task<T>(Ref &, Arg)> m_build;
};

// ---- notifiers -------------------------------------------------------------------------------------------------

// A holder with operations. Subclasses define `S build(Ref &)` (or `S build(Ref &, const Arg &)` in a family);
// the same instance is kept across rebuilds, as the state is what changes.
template<class S>
class Notifier {
public:
    using State = S;
    virtual ~Notifier() = default;

    // The current state; during the very first build there is none yet (see hasState()).
    const S &state() const { return *m_holder->m_state; }
    bool hasState() const { return m_holder->m_state.has_value(); }
    void setState(S next) { m_holder->setState(std::move(next)); }

protected:
    Ref &ref() { return *m_holder->m_ref; }

private:
    template<class N, class Arg>
    friend class NotifierHolder;
    template<class N, class Arg>
    friend class AsyncNotifierHolder;
    Holder<S> *m_holder = nullptr;
};

// A notifier whose build is a coroutine returning T; its state is an AsyncValue<T>.
template<class T>
class AsyncNotifier : public Notifier<AsyncValue<T>> {
public:
    using Value = T;
};

struct NoArg {
    bool operator==(const NoArg &) const = default;
};
inline size_t qHash(NoArg, size_t seed = 0) { return seed; }

namespace detail {
template<class N, class Arg>
auto callBuild(N &n, Ref &ref, const Arg &arg)
{
    if constexpr (std::is_same_v<Arg, NoArg>)
        return n.build(ref);
    else
        return n.build(ref, arg);
}
} // namespace detail

template<class N, class Arg>
class NotifierHolder final : public Holder<typename N::State> {
public:
    NotifierHolder(Container &c, const ProviderBase &def, Arg arg) : Holder<typename N::State>(c, def), m_arg(std::move(arg))
    {
        m_notifier.m_holder = this;
    }
    N &notifier() { return m_notifier; }

protected:
    void build() override
    {
        try {
            this->setState(detail::callBuild(m_notifier, *this->m_ref, m_arg));
        } catch (...) {
            this->m_failure = std::current_exception();
        }
    }

private:
    N m_notifier;
    Arg m_arg;
};

template<class N, class Arg>
class AsyncNotifierHolder final : public AsyncHolder<typename N::Value> {
public:
    AsyncNotifierHolder(Container &c, const ProviderBase &def, Arg arg) : AsyncHolder<typename N::Value>(c, def), m_arg(std::move(arg))
    {
        m_notifier.m_holder = this;
    }
    N &notifier() { return m_notifier; }

protected:
    void build() override { this->startBuild(detail::callBuild(m_notifier, *this->m_ref, m_arg)); }

private:
    N m_notifier;
    Arg m_arg;
};

template<class N>
concept IsAsyncNotifier = requires { typename N::Value; };

template<class N, class Arg = NoArg>
class NotifierProvider : public ProviderOf<typename N::State> {
public:
    using HolderType = std::conditional_t<IsAsyncNotifier<N>, AsyncNotifierHolder<N, Arg>, NotifierHolder<N, Arg>>;
    NotifierProvider(QString name, Lifetime lifetime, Arg arg = {})
        : ProviderOf<typename N::State>(std::move(name), lifetime), m_arg(std::move(arg))
    {
    }
    std::unique_ptr<HolderBase> createHolder(Container &c) const override { return std::make_unique<HolderType>(c, *this, m_arg); }

    NotifierProvider asMemberOf(const void *family) const
    {
        NotifierProvider copy = *this;
        copy.setFamilyMember(family, std::make_shared<FamilyArg<Arg>>(m_arg));
        return copy;
    }

private:
    Arg m_arg;
};

// One notifier per argument value: N::build(Ref &, const Arg &).
template<class N, class Arg>
class NotifierProviderFamily {
public:
    NotifierProviderFamily(QString name, Lifetime lifetime) : m_name(std::move(name)), m_lifetime(lifetime) {}
    NotifierProvider<N, Arg> operator()(const Arg &arg) const
    {
        return NotifierProvider<N, Arg>(m_name, m_lifetime, arg).asMemberOf(this);
    }

private:
    QString m_name;
    Lifetime m_lifetime;
};

// ---- Ref templates ---------------------------------------------------------------------------------------------

template<class P>
void Ref::dependOn(const P &p, std::function<bool(const typename P::State &, const typename P::State &)> changed)
{
    auto &holder = m_container.holderFor(p);
    HolderBase *self = &m_owner;
    Container *container = &m_container;
    std::weak_ptr<bool> selfAlive = m_owner.m_alive;
    const quint64 generation = m_owner.m_generation;
    const quint64 id = holder.addListener([=](const typename P::State &prev, const typename P::State &next) {
        if (selfAlive.expired() || self->m_generation != generation || !changed(prev, next))
            return;
        container->invalidateHolder(*self);
    });
    std::weak_ptr<bool> depAlive = holder.m_alive;
    auto *raw = &holder;
    m_unsubscribe.push_back([raw, id, depAlive] {
        if (!depAlive.expired())
            raw->removeListener(id);
    });
}

template<class P>
typename P::State Ref::watch(const P &p)
{
    dependOn(p, [](const auto &, const auto &) { return true; });
    return m_container.holderFor(p).state();
}

template<class P, class F>
F Ref::watch(const P &p, F P::State::*field)
{
    dependOn(p, [field](const typename P::State &a, const typename P::State &b) { return !(a.*field == b.*field); });
    return m_container.holderFor(p).state().*field;
}

template<class P>
typename P::State Ref::read(const P &p)
{
    return m_container.read(p);
}

template<class P>
auto &Ref::notifier(const P &p)
{
    return m_container.notifier(p);
}

template<class P>
void Ref::listen(const P &p, std::function<void(const typename P::State &, const typename P::State &)> fn)
{
    auto sub = std::make_shared<Subscription>(m_container.listen(p, std::move(fn)));
    m_unsubscribe.push_back([sub] { sub->reset(); });
}

template<class P>
void Ref::invalidate(const P &p)
{
    m_container.invalidate(p);
}

} // namespace kinu
