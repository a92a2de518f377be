#include "register_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>

namespace kinu {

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
            id = QFontDatabase::addApplicationFont(path);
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
