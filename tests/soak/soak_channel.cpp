// Soak driver for the host channel: sends random lines (calls with random keys and themes, wrong shapes, text that
// is not JSON, very long lines) to `kinu_module --host-stdio`, pointed at a real kinu_backend, with a fixed seed and
// within a time bound. Every line that is not blank must get exactly one reply, within 30 s, in order; the module
// must not crash and must exit 0 at the end of its input. Prints what it saw and the module's peak memory.
//
// usage: soak_channel [LINES] [SEED] [SECONDS]  (default 2000 20240614 300); skipped (exit 77) unless KINU_SOAK=1
#include "backend_process.h"
#include "soak_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Works in lockstep, without an event loop: main writes one line from LineMaker to the module's
// input, then nextReply reads its output until a reply arrives, and the next line waits for that.
// So a reply needs no id to be matched to its line, and the first missing reply ends the run.
// Output read in pieces gathers in one buffer that lasts across the calls. The backend must be up
// before LineMaker is made, as its address goes into the keys. At the end the module's input is
// closed and its exit is judged, then the backend is killed.
constexpr int replyMs = 30'000;

// Lines must hold no line end and must not be blank, or the count of replies no longer matches the
// count of lines: compact JSON escapes line ends inside strings, and the byte makers leave out
// those codes.
class LineMaker {
public:
    LineMaker(quint32 seed, QString backendUrl) : m_random(seed), m_backendUrl(std::move(backendUrl)) {}

    QByteArray next()
    {
        // One draw from 0 to 99 picks the kind, and the bounds are running totals: below 30 is a
        // call with generated keys (30%), 30 to 39 one whose arguments are not a string (10%), and
        // 93 to 99 raw bytes (7%).
        const int kind = below(100);
        // The arguments are a string that itself holds JSON, so the keys are serialised twice.
        if (kind < 30)
            return call("getResult", QString::fromUtf8(QJsonDocument(keys()).toJson(QJsonDocument::Compact)));
        if (kind < 40)
            return call("getResult", pickValue());
        if (kind < 48)
            return call("getResult", pick({"not json", "[1,2]", "{\"apiKey\":", "42", "", "{\"apiKey\":\"k\",\"userId\":\"u\",\"assessmentId\":\"x\"}"}));
        if (kind < 56)
            return call(pick({"ping", "receiveResult", "close", "", "getresult", "exitSDK"}), pickValue());
        if (kind < 68)
            return printable(1 + below(400));
        if (kind < 78)
            return pick({"[]", "42", "\"text\"", "null", "{}", "{\"arguments\":1}", "{\"method\":7}", "{\"method\":null}", "{\"method\":[\"getResult\"]}"}).toUtf8();
        if (kind < 83)
            return below(2) ? call("getResult", QString(50000 + below(150000), QLatin1Char('k'))) : printable(50000 + below(150000));
        // Written out by hand, so the escapes for a zero character and for lone surrogates go out
        // as typed. They belong to the outer JSON, not to the JSON inside the arguments text.
        if (kind < 93)
            return "{\"method\":\"getResult\",\"arguments\":\"{\\\"apiKey\\\":\\\"k\\u0000\\\",\\\"userId\\\":\\\"\\ud800\\\",\\\"primaryColor\\\":\\\"\\udc00\\\"}\"}";
        return rawBytes(1 + below(300));
    }

private:
    int below(int n) { return int(m_random.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    QString pick(const QStringList &from) { return from.at(below(int(from.size()))); }

    QByteArray call(const QString &method, const QJsonValue &arguments)
    {
        return QJsonDocument(QJsonObject{{"method", method}, {"arguments", arguments}}).toJson(QJsonDocument::Compact);
    }
    QJsonValue pickValue()
    {
        switch (below(6)) {
        case 0: return 12;
        case 1: return QJsonValue();
        case 2: return QJsonArray{1, "a"};
        case 3: return QJsonObject{{"apiKey", "k"}};
        case 4: return true;
        // An undefined value drops its key from a QJsonObject, so call() then builds a line
        // without arguments; case 1 sends a null instead.
        default: return QJsonValue(QJsonValue::Undefined);
        }
    }
    QJsonValue colour()
    {
        switch (below(8)) {
        case 0: return QString(100 + below(100000), QLatin1Char('A'));
        case 1: return 12;
        case 2: return QJsonValue();
        case 3: return pick({"navy", "#zzzzzz", "#", "", "#FFFFFFFFFF", "0x112233", " #112233"});
        // Four draws of eight end here and give a well-formed colour, padded to six digits: 255
        // becomes #0000ff.
        default: return QStringLiteral("#%1").arg(m_random.bounded(0x1000000u), 6, 16, QLatin1Char('0'));
        }
    }
    QJsonValue number()
    {
        // One draw in seven gives an ordinary 8 to 47; the rest are edge values, such as
        // 2147483648, one more than a 32-bit int can hold.
        switch (below(7)) {
        case 0: return 2147483648.0;
        case 1: return -5;
        case 2: return 0;
        case 3: return 14.5;
        case 4: return 1e300;
        case 5: return "12";
        default: return 8 + below(40);
        }
    }
    // Leaves out or spoils keys independently. The right apiKey, the one main gives the backend,
    // comes in about 81 of 100 objects: 90% have the key and 90% of those the right value.
    QJsonObject keys()
    {
        QJsonObject k;
        if (chance(90))
            k["apiKey"] = chance(90) ? QStringLiteral("soak-key") : pick({"", "wrong", "a\r\nb"});
        if (chance(90))
            k["userId"] = pick({"soak-user", "soak-user", "Zoë", "", QString(300, QLatin1Char('u'))});
        k["apiBaseUrl"] = chance(80) ? m_backendUrl : pick({"", "ftp://x", "http://127.0.0.1:9", "not a url", "http://[::1"});
        if (chance(80))
            k["startingPage"] = pick({"directory", "assessments", "assessment", "prescriptions", "workout", "minis", "movement-health-dashboard", "nowhere", ""});
        if (chance(50))
            k["assessmentId"] = chance(70) ? QJsonValue(1 + below(14)) : number();
        if (chance(40))
            k["primaryColor"] = colour();
        if (chance(30))
            k["fontFamily"] = pick({"Montserrat", "Lato", "", QString(2000, QLatin1Char('f'))});
        if (chance(30))
            k["isAppBarTransparent"] = chance(80) ? QJsonValue(chance(50)) : QJsonValue("yes");
        // Both parts can be missing, in about 9 of 100 themes (30% of 30%), which leaves an empty
        // object.
        if (chance(50)) {
            QJsonObject theme;
            if (chance(70))
                theme["colors"] = QJsonObject{{"kinu_navy", colour()}, {"assessments", colour()}, {"hide_drop_shadow", chance(50)}};
            if (chance(70))
                theme["text_styles"] = QJsonObject{{"body_medium", QJsonObject{{"font", "Montserrat"}, {"weight", number()}, {"size", number()}}}};
            k["theme"] = theme;
        }
        if (chance(30))
            k["workout_categories"] = chance(70) ? QJsonValue(QJsonArray{QJsonObject{{"name", "Strength"}, {"tags", QJsonArray{"strength"}}}}) : QJsonValue("x");
        return k;
    }
    QByteArray printable(int n)
    {
        QByteArray out(n, Qt::Uninitialized);
        for (char &c : out)
            c = char(0x21 + m_random.bounded(0x5e));
        return out;
    }
    QByteArray rawBytes(int n)
    {
        QByteArray out(n, Qt::Uninitialized);
        for (char &c : out)
            c = char(0x80 + m_random.bounded(0x80)); // never a line end, never blank
        return out;
    }

    QRandomGenerator m_random;
    QString m_backendUrl;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<kinu::soak::SoakRun> run = kinu::soak::soakRun(app, "soak_channel", 2000);
    if (!run)
        return 77;
    const int total = run->total;
    const quint32 seed = run->seed;
    const int seconds = run->seconds;
    QTextStream out(stdout);

    QTemporaryDir dir;
    kinu::testing::BackendProcess backend;
    if (!backend.start({"--db", ":memory:", "--api-key", "soak-key", "--media", dir.path()})) {
        out << "soak_channel: " << backend.failure() << '\n';
        return 1;
    }

    QProcess module;
    module.setProgram(QStringLiteral(KINU_MODULE_BIN));
    module.setArguments({QStringLiteral("--host-stdio")});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A cache root inside the temporary directory, new for this run and deleted with it.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath("cache"));
    module.setProcessEnvironment(environment);
    module.setStandardErrorFile(dir.filePath("module.stderr"));
    module.start();
    if (!module.waitForStarted(10000)) {
        out << "soak_channel: the module did not start\n";
        return 1;
    }

    LineMaker maker(seed, backend.url().toString());
    QElapsedTimer clock;
    clock.start();
    QByteArray buffer;
    int sent = 0, ok = 0, errors = 0, hangs = 0, others = 0;
    QList<QByteArray> problems;
    // The next reply line on stdout; lines the module sends on its own (its calls) are counted and skipped.
    const auto nextReply = [&]() -> QJsonObject {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < replyMs) {
            // Takes whole lines; a part of a line stays in the buffer for the next read.
            while (buffer.contains('\n')) {
                const qsizetype nl = buffer.indexOf('\n');
                const QJsonObject reply = QJsonDocument::fromJson(buffer.left(nl)).object();
                buffer.remove(0, nl + 1);
                if (reply.contains("reply"))
                    return reply;
                ++others;
            }
            // Checked after the buffered lines are used up, so a reply already read still counts
            // when the module has exited.
            if (module.state() != QProcess::Running)
                return {};
            // Short waits, so that an exit or the deadline is noticed within about 100 ms. The
            // wait also sends the bytes that write() has queued, since no event loop does it.
            module.waitForReadyRead(100);
            buffer += module.readAllStandardOutput();
        }
        return {};
    };
    while (sent < total && clock.elapsed() < seconds * 1000 && module.state() == QProcess::Running) {
        const QByteArray input = maker.next();
        ++sent;
        module.write(input + '\n');
        const QJsonObject reply = nextReply();
        if (reply.value("reply") == QLatin1String("success")) {
            ++ok;
        } else if (reply.value("reply") == QLatin1String("error")) {
            ++errors;
        } else {
            // Also reached when the module has exited. The run stops here because a late reply
            // would be taken for the next line's.
            ++hangs;
            problems << "no reply to line " + QByteArray::number(sent) + ": " + input.left(160);
            break;
        }
    }
    // Peak and state are taken before the input is closed, because the module is meant to exit
    // after that.
    const QByteArray peak = kinu::soak::peakMemory(module.processId());
    const bool crashed = module.state() != QProcess::Running;
    module.closeWriteChannel();
    const bool exited = module.waitForFinished(30000) && module.exitStatus() == QProcess::NormalExit && module.exitCode() == 0;
    if (module.state() != QProcess::NotRunning) {
        module.kill();
        module.waitForFinished();
    }
    // The database was in memory, so a kill loses nothing that is still needed.
    backend.process().kill();
    backend.process().waitForFinished();

    out << "soak_channel: seed " << seed << ", " << sent << " of " << total << " lines in " << clock.elapsed() / 1000.0 << " s\n"
        << "  replies: success " << ok << ", error " << errors << "; calls from the module: " << others << "; lines without a reply: " << hangs
        << "\n  crashed: " << (crashed ? "yes" : "no") << ", exited 0 at the end of input: " << (exited ? "yes" : "no")
        << "\n  module peak memory (VmHWM): " << peak << '\n';
    for (const QByteArray &p : problems)
        out << "  " << p << '\n';
    // sent falls short of total when the time ran out; ok + errors falls short when a line got no
    // reply.
    const bool clean = sent == total && ok + errors == total && !crashed && exited;
    if (!clean) {
        QFile log(dir.filePath("module.stderr"));
        if (log.open(QIODevice::ReadOnly))
            out << "  module's stderr (end):\n" << log.readAll().right(3000) << '\n';
    }
    out << (clean ? "soak_channel: clean\n" : "soak_channel: FAILED\n");
    return clean ? 0 : 1;
}
