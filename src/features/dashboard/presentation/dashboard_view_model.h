#pragma once

#include "list_tile_data.h"
#include "typed_list_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// The dashboard's entries for the view, and where a tap on one leads.
class DashboardViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // One row per entry, with the roles title, description and icon.
    Q_PROPERTY(kinu::ListModelBase *entries READ entries CONSTANT)
public:
    explicit DashboardViewModel(QObject *parent = nullptr);
    ListModelBase *entries() { return &m_entries; }
    // Pushes the route of entry `index`.
    Q_INVOKABLE void open(int index);

private:
    TypedListModel<ListTileData> m_entries;
};

} // namespace kinu
