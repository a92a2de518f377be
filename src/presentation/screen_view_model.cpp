#include "screen_view_model.h"

#include "kinu_exception.h"
#include "module_events.h"
#include "qml_container.h"
#include "route_provider.h"
#include "screen_events.h"

namespace kinu {

ScreenViewModel::ScreenViewModel(QObject *parent) : QObject(parent) {}

void ScreenViewModel::attach(Container &container)
{
    if (m_container)
        return;
    // Set before the hook runs, because container() and page() need it inside onAttached().
    m_container = &container;
    onAttached();
}

void ScreenViewModel::componentComplete()
{
    if (m_container)
        return;
    try {
        attach(containerOf(this));
    } catch (const KinuException &failure) {
        // A screen outside the module's engine has nothing to show; say why instead of showing nothing.
        setStatus(Error, failure.message());
    }
}

void ScreenViewModel::setPageKey(int key)
{
    if (m_pageKey == key)
        return;
    m_pageKey = key;
    emit pageKeyChanged();
    // A key given before attaching is only stored; onAttached() can already read it through
    // page().
    if (isAttached())
        onPageKeyChanged();
}

const Page *ScreenViewModel::page() const
{
    if (!m_container || m_pageKey <= 0)
        return nullptr;
    return m_container->read(routeProvider)->pageByKey(quint64(m_pageKey));
}

void ScreenViewModel::setStatus(Status status, const QString &errorMessage)
{
    if (m_status == status && m_errorMessage == errorMessage)
        return;
    m_status = status;
    m_errorMessage = errorMessage;
    if (status == Error && m_container)
        reportLoadFailure();
    emit statusChanged();
}

void ScreenViewModel::reportLoadFailure()
{
    // The screen by its page when it knows it, else the page on top, which is where screens load.
    const auto router = m_container->read(routeProvider);
    const Page *shown = page();
    QJsonObject fields = screenFields(*m_container->read(routeTableProvider), shown ? shown->location : router->currentLocation());
    const auto events = m_container->read(moduleEventsProvider);
    fields.insert(QStringLiteral("error"), events->withoutSecrets(m_errorMessage));
    events->send(QStringLiteral("loadFailed"), fields);
}

} // namespace kinu
