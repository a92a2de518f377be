#pragma once

#include <QStringList>
#include <QTextStream>

namespace kinu::backend {

// The operator's commands on a user's stored data, run against the database without a server:
//   kinu_backend admin export-user USER_ID [--db DB] [--seed DIR]   everything stored for the user, as JSON
//   kinu_backend admin erase-user USER_ID [--db DB]                 removes it in one transaction, printing the counts
// Running servers on the same database show an erasure in their next answers, as they show another process's
// submission. `arguments` start with the program and "admin". Gives the process's exit code.
int runAdminCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace kinu::backend
