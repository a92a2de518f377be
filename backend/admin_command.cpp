/*
 * Runs one operator command against the database and reports through the two streams and the exit
 * code. runAdminCommand() parses the arguments, opens the storage and then either erases the user
 * or gathers the stored rows, which exportOf() turns into one JSON document. The export builds its
 * values, score and flags with the same functions the server uses, so both follow the same rules.
 * Nothing is opened before the arguments have been accepted.
 */
#include "admin_command.h"

#include "backend_server.h"
#include "content.h"
#include "kinu_exception.h"
#include "scoring.h"
#include "storage.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kinu::backend {

namespace {

// ISO 8601 with milliseconds, so that rows written within the same second can still be told apart
// in the export.
QString timeText(const QDateTime &t) { return t.toString(Qt::ISODateWithMs); }

// What the API answers for the user (stored values, score, flags), then everything kept behind it: every value
// ever submitted and every generated workout.
QJsonObject exportOf(const QString &userId, const UserData &data, const QList<StoredValue> &latest, const Content &content)
{
    // The history takes in all of data.values, superseded ones too, and names the side, which the
    // API's records leave out. A row without a value is exported as JSON null, so the key is
    // present either way.
    QJsonArray history;
    for (const StoredValue &v : data.values)
        history.append(QJsonObject{{QStringLiteral("id"), v.id},
                                   {QStringLiteral("submission_id"), v.submissionId},
                                   {QStringLiteral("partner_id"), v.partnerId},
                                   {QStringLiteral("assessment_id"), v.assessmentId},
                                   {QStringLiteral("side"), v.side},
                                   {QStringLiteral("value"), v.value ? QJsonValue(*v.value) : QJsonValue(QJsonValue::Null)},
                                   {QStringLiteral("created_at"), timeText(v.createdAt)},
                                   {QStringLiteral("updated_at"), timeText(v.updatedAt)}});
    // The stored body is parsed and nested as an object, so the export reads as one document and
    // not as JSON inside a string. A body that does not parse to an object shows up as {}. The
    // template id is null for a workout stored without a template.
    QJsonArray workouts;
    for (const StoredWorkout &w : data.workouts)
        workouts.append(QJsonObject{{QStringLiteral("id"), w.id},
                                    {QStringLiteral("template_id"), w.templateId ? QJsonValue(*w.templateId) : QJsonValue(QJsonValue::Null)},
                                    {QStringLiteral("created_at"), timeText(w.createdAt)},
                                    {QStringLiteral("workout"), QJsonDocument::fromJson(w.body).object()}});
    // Score and flags come from the latest values alone; feeding in the history would let
    // superseded answers count.
    const HealthReport report = healthReport(content, latest);
    QJsonArray flags;
    for (const UserBodyFlag &flag : report.flags)
        flags.append(flag.toJson());
    // A user the storage does not know still gets a full document, with "known" false and
    // "created_at" null, and the command succeeds. Whoever reads the export has to look at "known"
    // to tell this from a user without answers.
    return QJsonObject{{QStringLiteral("user_id"), userId},
                       {QStringLiteral("known"), data.known},
                       {QStringLiteral("created_at"), data.known ? QJsonValue(timeText(data.createdAt)) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("assessment_values"), storedValuesJson(content, latest)},
                       {QStringLiteral("movement_health_score"), report.score},
                       {QStringLiteral("user_body_flags"), flags},
                       {QStringLiteral("value_history"), history},
                       {QStringLiteral("workouts"), workouts}};
}

} // namespace

// Gives 0 on success, 1 when a KinuException stops the work and 2 for arguments that cannot be
// used. Results go to `out` and complaints to `err`, so the JSON can be redirected to a file
// without messages mixed in.
int runAdminCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("kinu_backend admin export-user|erase-user USER_ID"));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("The database, as the server's --db (default build/kinu_backend.sqlite)."),
                                QStringLiteral("PATH"), QStringLiteral("build/kinu_backend.sqlite"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed directory, as the server's --seed."), QStringLiteral("DIR"), QStringLiteral(":/seed"));
    parser.addOptions({db, seed});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("export-user or erase-user"));
    parser.addPositionalArgument(QStringLiteral("user"), QStringLiteral("the user id, as clients send it"));
    // The parser skips the first argument as the program's name but would count "admin" as a
    // positional one. [program, admin, export-user, u1] becomes [program, export-user, u1], which
    // leaves the two positionals expected below.
    QStringList rest = arguments;
    if (rest.size() >= 2)
        rest.removeAt(1); // "admin"
    // parse() reports failure to the caller, where process() would print a message and end the
    // program itself.
    if (!parser.parse(rest)) {
        err << parser.errorText() << "\n";
        return 2;
    }
    const QStringList positional = parser.positionalArguments();
    // value(0) gives an empty string when no positional was passed, so the check below can reject
    // that case without an index out of range.
    const QString command = positional.value(0);
    if (positional.size() != 2 || (command != QLatin1String("export-user") && command != QLatin1String("erase-user"))) {
        err << "usage: kinu_backend admin export-user|erase-user USER_ID [--db DB] [--seed DIR]\n";
        return 2;
    }
    const QString userId = positional.at(1);
    try {
        const std::unique_ptr<IStorage> storage = openStorage(parser.value(db));
        if (command == QLatin1String("export-user")) {
            // Only the export needs the seed content, for labels of scoring and derived values; an
            // erasure works even when the seed directory cannot be loaded.
            const Content content = Content::load(parser.value(seed));
            const UserData data = storage->userData(userId);
            out << QJsonDocument(exportOf(userId, data, storage->latestValues(userId), content)).toJson(QJsonDocument::Indented);
            return 0;
        }
        const ErasedRows erased = storage->eraseUser(userId);
        out << QJsonDocument(QJsonObject{{QStringLiteral("user_id"), userId},
                                         {QStringLiteral("erased"), QJsonObject{{QStringLiteral("users"), erased.users},
                                                                                {QStringLiteral("submissions"), erased.submissions},
                                                                                {QStringLiteral("assessment_values"), erased.values},
                                                                                {QStringLiteral("latest_submissions"), erased.latestSubmissions},
                                                                                {QStringLiteral("workouts"), erased.workouts}}}})
                   .toJson(QJsonDocument::Compact)
            << "\n";
        return 0;
    } catch (const KinuException &e) {
        err << "kinu_backend admin: " << e.message() << "\n";
        return 1;
    }
}

} // namespace kinu::backend
