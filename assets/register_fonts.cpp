#include "register_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QResource>

namespace kinu {

namespace {

// The fonts are stored uncompressed in the resources (assets/CMakeLists.txt), so the font database can use the
// bytes where they lie: a font file added by its resource path is read into memory once when it is added and once
// more for each face FreeType opens, while bytes handed over as data are only ever read where they are.
int addFont(const QString &resourcePath)
{
    const QResource resource(resourcePath);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
    return QFontDatabase::addApplicationFont(resourcePath);
}

} // namespace

QStringList registerFonts(const QStringList &nameFilters)
{
    // Resource path -> application font id, so that a second call reuses what the first loaded.
    static QHash<QString, int> loaded;

    QStringList families;
    const QDir dir(QStringLiteral(":/fonts"));
    const QStringList filters = nameFilters.isEmpty() ? QStringList{QStringLiteral("*.ttf"), QStringLiteral("*.otf")} : nameFilters;
    const QStringList files = dir.entryList(filters, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString path = dir.filePath(file);
        int id = loaded.value(path, -1);
        // An id no longer known to the database (a new QGuiApplication) is loaded afresh.
        if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty()) {
            id = addFont(path);
            if (id < 0) {
                loaded.remove(path);
                continue;
            }
            loaded.insert(path, id);
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families.append(family);
        }
    }
    families.sort();
    return families;
}

} // namespace kinu
