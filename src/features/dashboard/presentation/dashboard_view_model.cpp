/*
 * Fills the list model once, at construction, from the fixed dashboard entries and opens an
 * entry's route by its row.
 */
#include "dashboard_view_model.h"

#include "list_tile_data.h"
#include "qml_container.h"
#include "route_provider.h"

namespace kinu {

DashboardViewModel::DashboardViewModel(QObject *parent)
    : QObject(parent),
      m_entries({{"title", [](const ListTileData &e) { return QVariant(e.title); }},
                 {"description", [](const ListTileData &e) { return QVariant(e.description); }},
                 {"icon", [](const ListTileData &e) { return QVariant(e.icon); }}})
{
    m_entries.setRows(dashboardEntries());
}

void DashboardViewModel::open(int index)
{
    // The model was filled from this same list, so a row's index is valid here too; -1 is ignored.
    const auto &entries = dashboardEntries();
    if (index < 0 || index >= entries.size())
        return;
    containerOf(this).read(routeProvider)->push(entries[index].route);
}

} // namespace kinu
