#pragma once

#include "sql_storage.h"

#include <QString>

namespace kinu::backend {

// SqlStorage on a SQLite file (or ":memory:"): WAL, synchronous=FULL, foreign keys on. Several processes may share
// the file: writes take the write lock when they begin, and wait for it up to 5 s.
class SqliteStorage final : public SqlStorage {
public:
    explicit SqliteStorage(const QString &path);

    // The value of a PRAGMA on this storage's connection ("journal_mode" -> "wal").
    QString pragma(const QString &name) const;
};

} // namespace kinu::backend
