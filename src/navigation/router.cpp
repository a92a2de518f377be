/*
 * Keeps the navigation stack as a list of pages that never becomes empty: the constructor adds the
 * first page, and both ways of popping stop at one. New pages come from makePage, which looks the
 * location up in the route table once and gives the page a fresh key. The list is changed before
 * stackChanged goes out, so listeners read the finished stack.
 */
#include "router.h"

#include "logging.h"
#include "routes.h"

namespace kinu {

Router::Router(std::shared_ptr<const RouteTable> routes, const QString &initialLocation, QObject *parent)
    : QObject(parent), m_routes(std::move(routes))
{
    m_pages.append(makePage(initialLocation, {}));
}

Page Router::makePage(const QString &location, std::any extra)
{
    Page page;
    page.key = m_nextKey++;
    page.location = location;
    page.extra = std::move(extra);
    if (const auto match = m_routes->match(location)) {
        page.routeName = match->route.name;
        page.params = match->params;
        page.pageUrl = match->route.pageUrl;
    }
    // Reached by a location without a route, and by a matched route that names no page.
    if (page.pageUrl.isEmpty())
        page.pageUrl = kNotFoundPageUrl;
    return page;
}

void Router::push(const QString &location, std::any extra)
{
    qCDebug(lcRouter) << "push" << location;
    m_pages.append(makePage(location, std::move(extra)));
    emit stackChanged();
}

void Router::replace(const QString &location, std::any extra)
{
    qCDebug(lcRouter) << "replace" << m_pages.last().location << "with" << location;
    // The key is new even for an equal location, so reportScreens counts this as another screen.
    m_pages.last() = makePage(location, std::move(extra));
    emit stackChanged();
}

bool Router::pop()
{
    if (!canPop())
        return false;
    qCDebug(lcRouter) << "pop" << m_pages.last().location;
    m_pages.removeLast();
    emit stackChanged();
    return true;
}

const Page *Router::pageByKey(quint64 key) const
{
    for (const Page &page : m_pages)
        if (page.key == key)
            return &page;
    return nullptr;
}

void Router::popUntil(const QString &location)
{
    const qsizetype before = m_pages.size();
    // From /, /a, /b, a target of / removes two pages; an unknown target also ends at the bottom
    // page.
    while (m_pages.size() > 1 && m_pages.last().location != location) {
        qCDebug(lcRouter) << "pop" << m_pages.last().location;
        m_pages.removeLast();
    }
    if (m_pages.size() != before)
        emit stackChanged();
}

void routerPopUntil(Router &router, const QString &location)
{
    router.popUntil(location);
}

} // namespace kinu
