#include "dashboard_view_model.h"

#include "list_tile_data.h"
#include "qml_container.h"
#include "route_provider.h"

namespace kinu {

QVariantList DashboardViewModel::entries() const
{
    QVariantList list;
    for (const ListTileData &entry : dashboardEntries())
        list.append(entry.toJson().toVariantMap());
    return list;
}

void DashboardViewModel::open(int index)
{
    const auto &entries = dashboardEntries();
    if (index < 0 || index >= entries.size())
        return;
    containerOf(this).read(routeProvider)->push(entries[index].route);
}

} // namespace kinu
