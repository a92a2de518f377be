#pragma once

#include "sql_storage.h"

#include <QString>

namespace kinu::backend {

// SqlStorage on PostgreSQL through QtSql's QPSQL driver (Debian: libqt6sql6-psql), named by a URL:
//   postgresql://[USER[:PASSWORD]@][HOST][:PORT]/DATABASE[?host=SOCKET_DIR&OPTION=VALUE...]
// "host" in the query names a folder holding the server's Unix socket; the other query items are libpq connection
// options (sslmode, connect_timeout...). Without a password libpq's own sources apply (PGPASSWORD, ~/.pgpass).
class PostgresStorage final : public SqlStorage {
public:
    explicit PostgresStorage(const QString &url);
};

} // namespace kinu::backend
