#pragma once

#include "record.h"

namespace kinu {

// One entry of the dashboard: what it says, its icon and where it leads.
struct ListTileData {
    QString title;
    QString description;
    QString icon;  // asset path
    QString route;

    static const auto &fields()
    {
        static const auto f = std::make_tuple(required("title", "title", &ListTileData::title),
                                              required("description", "description", &ListTileData::description),
                                              required("icon", "icon", &ListTileData::icon),
                                              required("route", "route", &ListTileData::route));
        return f;
    }
    KINU_RECORD(ListTileData)
};

// The five entries, always all shown, in this order.
const QList<ListTileData> &dashboardEntries();

} // namespace kinu
