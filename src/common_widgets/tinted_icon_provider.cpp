#include "tinted_icon_provider.h"

#include "kinu_exception.h"
#include "logging.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrlQuery>

namespace kinu {

TintedIconRequest TintedIconRequest::parse(const QString &id)
{
    // The engine hands the id over with its percent-encoding either kept or removed, depending on how the
    // address was written; "#" may therefore arrive as "%23" or, after a manual decode, literally.
    const qsizetype queryStart = id.indexOf(QLatin1Char('?'));
    QString path = QUrl::fromPercentEncoding((queryStart < 0 ? id : id.left(queryStart)).toUtf8());
    const QString query = queryStart < 0 ? QString() : id.mid(queryStart + 1);

    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.startsWith(QLatin1String("assets/")))
        path.remove(0, int(qstrlen("assets/")));
    if (path.isEmpty())
        throw KinuException(QStringLiteral("tinted icon: no asset named in \"%1\"").arg(id));

    TintedIconRequest request;
    request.resourcePath = QStringLiteral(":/assets/") + path;
    if (!QFile::exists(request.resourcePath))
        throw KinuException(QStringLiteral("tinted icon: no asset \"assets/%1\"").arg(path));

    const QUrlQuery params(query);
    if (!params.hasQueryItem(QStringLiteral("color")))
        throw KinuException(QStringLiteral("tinted icon: \"%1\" names no color").arg(id));
    const QString colorText = params.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded);
    request.color = QColor::fromString(colorText);
    if (!request.color.isValid())
        throw KinuException(QStringLiteral("tinted icon: \"%1\" is not a color (expected #RRGGBB or #AARRGGBB)").arg(colorText));
    return request;
}

TintedIconProvider::TintedIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage TintedIconProvider::render(const TintedIconRequest &request, const QSize &requestedSize)
{
    QSvgRenderer svg(request.resourcePath);
    if (!svg.isValid())
        throw KinuException(QStringLiteral("tinted icon: %1 is not a readable SVG").arg(request.resourcePath.mid(2)));

    // An Image without a source size gets the drawing's own size; one given dimension keeps the aspect ratio.
    const QSize natural = svg.defaultSize().isValid() ? svg.defaultSize() : QSize(24, 24);
    QSize target = natural;
    if (requestedSize.width() > 0 && requestedSize.height() > 0)
        target = requestedSize;
    else if (requestedSize.width() > 0)
        target = QSize(requestedSize.width(), qMax(1, requestedSize.width() * natural.height() / natural.width()));
    else if (requestedSize.height() > 0)
        target = QSize(qMax(1, requestedSize.height() * natural.width() / natural.height()), requestedSize.height());

    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), target));
    // Keep the coverage, replace the colour: every pixel becomes the tint scaled by how much of it the icon covers.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), request.color);
    painter.end();
    return image;
}

QImage TintedIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    try {
        QImage image = render(TintedIconRequest::parse(id), requestedSize);
        if (size)
            *size = image.size();
        return image;
    } catch (const KinuException &failure) {
        // The Image shows its error status; the reason goes to the log.
        qCWarning(lcTheme).noquote() << failure.message();
        if (size)
            *size = QSize();
        return {};
    }
}

} // namespace kinu
