/*
 * Mirrors a router's stack as rows by holding only page keys and comparing them with the router's
 * pages after each stackChanged. The other page fields are looked up by key when a view asks for
 * them.
 */
#include "page_stack_model.h"

namespace kinu {

void PageStackModel::setRouter(Router *router)
{
    // Each router numbers its pages from 1, so the old keys must go before sync() compares;
    // otherwise page 1 of both routers would pass for the same row.
    disconnect(m_connection);
    if (!m_keys.isEmpty()) {
        beginRemoveRows({}, 0, count() - 1);
        m_keys.clear();
        endRemoveRows();
    }
    m_router = router;
    if (router)
        m_connection = connect(router, &Router::stackChanged, this, &PageStackModel::sync);
    sync();
}

void PageStackModel::sync()
{
    const int before = count();
    const QList<Page> pages = m_router ? m_router->pages() : QList<Page>{};
    // Rows before the first differing key stay. Held keys 1, 2, 3 against pages 1, 2, 4, as after
    // a replace, give common = 2: row 2 is removed and a new row 2 inserted.
    int common = 0;
    while (common < m_keys.size() && common < pages.size() && m_keys[common] == pages[common].key)
        ++common;
    const int oldTop = count() - 1;
    if (common < m_keys.size()) {
        beginRemoveRows({}, common, count() - 1);
        m_keys.resize(common);
        endRemoveRows();
    }
    if (common < pages.size()) {
        beginInsertRows({}, common, int(pages.size()) - 1);
        for (int i = common; i < pages.size(); ++i)
            m_keys.append(pages[i].key);
        endInsertRows();
    }
    // The page below a push, or the one uncovered by a pop, changes whether it is on top.
    if (oldTop >= 0 && oldTop < count())
        emit dataChanged(index(oldTop), index(oldTop), {IsTopRole});
    if (count() > 0)
        emit dataChanged(index(count() - 1), index(count() - 1), {IsTopRole});
    if (count() != before)
        emit countChanged();
}

QVariant PageStackModel::data(const QModelIndex &index, int role) const
{
    if (!m_router || !index.isValid() || index.row() >= count())
        return {};
    // The router drops a page before sync() removes its row, so a held key may find no page here.
    const Page *page = m_router->pageByKey(m_keys[index.row()]);
    if (!page)
        return {};
    switch (role) {
    case KeyRole: return page->key;
    case LocationRole: return page->location;
    case UrlRole: return page->pageUrl;
    case RouteNameRole: return page->routeName;
    case ParamsRole: {
        QVariantMap params;
        for (auto it = page->params.cbegin(); it != page->params.cend(); ++it)
            params.insert(it.key(), it.value());
        return params;
    }
    case IsTopRole: return index.row() == count() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> PageStackModel::roleNames() const
{
    return {{KeyRole, "pageKey"}, {LocationRole, "location"}, {UrlRole, "url"},
            {RouteNameRole, "routeName"}, {ParamsRole, "params"}, {IsTopRole, "isTop"}};
}

} // namespace kinu
