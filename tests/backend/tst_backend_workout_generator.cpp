// The session builder's workouts as a trainer would build them: each block from the exercises of its role (warm-up:
// mobility and activation, main: the focus, cool-down: stretches and breathing), the asked equipment and length,
// and no exercise twice unless the content is too small. Checked over every answer the builder can send.
#include "api_error.h"
#include "content.h"
#include "fixtures.h"
#include "workout_generator.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace kinu;
using namespace kinu::backend;

namespace {

const QString kWarmUp = QStringLiteral("Warm-up");
const QString kMain = QStringLiteral("Main");
const QString kCoolDown = QStringLiteral("Cool-down");

ExerciseRole roleOf(const QString &block)
{
    return block == kWarmUp ? ExerciseRole::WarmUp : block == kMain ? ExerciseRole::Main : ExerciseRole::CoolDown;
}

QString describe(const WorkoutRequest &r)
{
    QList<int> equipment(r.availableEquipment.cbegin(), r.availableEquipment.cend());
    std::sort(equipment.begin(), equipment.end());
    QStringList ids;
    for (int id : equipment)
        ids << QString::number(id);
    return QStringLiteral("%1 min, %2, %3, equipment [%4], %5: ")
        .arg(r.durationMinutes)
        .arg(r.areaOfBody.value_or(QStringLiteral("no area")), r.modality.value_or(QStringLiteral("no focus")), ids.join(QLatin1Char(',')), r.userId);
}

// What the rules allow a block of this request: every exercise of the block's role that the equipment allows, with
// how near it comes to what was asked (lower: nearer). Main: the focus in the area 0, in full body 1, in other areas
// 2, other work in the area 3, in full body 4; warm-up and cool-down: the area 0, full body 1, any other area 2.
QHash<int, int> candidates(const Content &c, const WorkoutRequest &r, const QString &block)
{
    const bool anyArea = !r.areaOfBody || *r.areaOfBody == QLatin1String("Full Body");
    QHash<int, int> out;
    for (const ExerciseEntry &e : c.exercises()) {
        if (!e.hasRole(roleOf(block)))
            continue;
        bool equipped = true;
        for (const Equipment &q : e.data.exerciseEquipment)
            equipped = equipped && r.availableEquipment.contains(q.id);
        if (!equipped)
            continue;
        const int reach = anyArea || e.areaOfBody == *r.areaOfBody ? 0 : e.areaOfBody == QLatin1String("Full Body") ? 1 : 2;
        if (block != kMain || !r.modality || e.modalities.contains(*r.modality))
            out.insert(e.data.id, reach);
        else if (reach < 2)
            out.insert(e.data.id, 3 + reach);
    }
    return out;
}

// The first rule the workout breaks, or nothing.
QString fault(const Content &c, const WorkoutRequest &r, const WorkoutTemplateBody &body)
{
    const int minutes = r.durationMinutes;
    const qsizetype mainSize = minutes <= 10 ? 3 : 4; // as many distinct exercises as a block is planned with
    const qsizetype edgeSize = minutes <= 10 ? 1 : 2;

    if (body.workoutDuration != minutes || body.workoutAreaOfBody != r.areaOfBody.value_or(QStringLiteral("Full Body"))
        || body.workoutModality != r.modality.value_or(QStringLiteral("Mixed")))
        return QStringLiteral("the workout's duration, area or focus is not the one asked");
    const int asked = minutes * 60;
    if (std::abs(playingSeconds(body) - asked) > asked / 10)
        return QStringLiteral("plays %1 s for %2 s asked").arg(playingSeconds(body)).arg(asked);

    QHash<QString, QList<int>> blocks; // block name → exercise ids
    QStringList order;
    for (const WorkoutBlock &b : body.workoutBlocks) {
        order << b.blockName;
        QList<int> &ids = blocks[b.blockName];
        int seconds = 0;
        for (const WorkoutExercise &e : b.workoutExercises) {
            if (ids.contains(e.exerciseId))
                return QStringLiteral("%1 twice in %2").arg(e.exerciseData.name, b.blockName);
            ids << e.exerciseId;
            if (e.exerciseData.id != e.exerciseId || e.duration < 15 || e.duration > 180)
                return QStringLiteral("%1 in %2 lasts %3 s").arg(e.exerciseData.name, b.blockName).arg(e.duration);
            for (const Equipment &q : e.exerciseData.exerciseEquipment)
                if (!r.availableEquipment.contains(q.id))
                    return QStringLiteral("%1 needs %2, not available").arg(e.exerciseData.name, q.label);
            seconds += e.duration;
        }
        // Warm-up and cool-down run once and keep their planned time, however many exercises they hold.
        if (b.blockName != kMain && (b.numberOfRepetitions != 1 || std::abs(seconds - int(edgeSize) * 30) > 5 * int(ids.size())))
            return QStringLiteral("%1 lasts %2 s, %3 times").arg(b.blockName).arg(seconds).arg(b.numberOfRepetitions);
    }
    QStringList expectedOrder{kWarmUp, kMain, kCoolDown};
    for (const QString &name : expectedOrder)
        if (!order.contains(name))
            expectedOrder.removeAll(name);
    if (order != expectedOrder || !order.contains(kMain))
        return QStringLiteral("blocks %1").arg(order.join(QStringLiteral(", ")));

    const auto inWorkout = [&](int id, const QString &except = {}) {
        for (auto it = blocks.cbegin(); it != blocks.cend(); ++it)
            if (it.key() != except && it.value().contains(id))
                return true;
        return false;
    };
    const auto nameOf = [&](int id) { return c.exercise(id)->data.name; };
    for (const QString &block : {kWarmUp, kMain, kCoolDown}) {
        const QHash<int, int> allowed = candidates(c, r, block);
        const QList<int> ids = blocks.value(block);
        if (ids.isEmpty() && !allowed.isEmpty())
            return QStringLiteral("no %1, though %2 could be").arg(block, nameOf(allowed.keys().first()));
        const qsizetype planned = block == kMain ? mainSize : edgeSize;
        if (ids.size() > planned)
            return QStringLiteral("%1 holds %2 exercises").arg(block).arg(ids.size());
        for (int id : ids) {
            if (!allowed.contains(id))
                return QStringLiteral("%1 in %2: not of its role, area or equipment").arg(nameOf(id), block);
            // Nearer exercises come first: one further from the asking only when every nearer one is in use. Among
            // equally near ones, main and cool-down leave those the blocks filled after them could use to them.
            const auto laterUse = [&](int of) {
                const ExerciseEntry *e = c.exercise(of);
                if (block == kMain && allowed.value(id) < 2)
                    return int(e->hasRole(ExerciseRole::WarmUp)) + int(e->hasRole(ExerciseRole::CoolDown));
                return block == kCoolDown ? int(e->hasRole(ExerciseRole::WarmUp)) : 0;
            };
            for (auto it = allowed.cbegin(); it != allowed.cend(); ++it) {
                if (inWorkout(it.key()))
                    continue;
                if (it.value() < allowed.value(id))
                    return QStringLiteral("%1 in %2 while %3 is unused").arg(nameOf(id), block, nameOf(it.key()));
                if (it.value() == allowed.value(id) && laterUse(it.key()) < laterUse(id))
                    return QStringLiteral("%1 in %2 while %3, which no later block could use, is unused").arg(nameOf(id), block, nameOf(it.key()));
            }
        }
        if (block == kMain) {
            // The main block is the area's focus: shorter than planned only when all of it is there, and beyond it
            // (another area's focus, other work) only to reach two exercises.
            const auto ofTheArea = [&](int id) { return allowed.value(id) < 2; };
            const qsizetype own = std::count_if(ids.cbegin(), ids.cend(), ofTheArea);
            for (auto it = allowed.cbegin(); it != allowed.cend(); ++it) {
                if (ids.size() < planned && ofTheArea(it.key()) && !ids.contains(it.key()))
                    return QStringLiteral("Main holds %1 of %2 while %3 is not in it").arg(ids.size()).arg(planned).arg(nameOf(it.key()));
                if (ids.size() < 2 && !inWorkout(it.key()))
                    return QStringLiteral("Main holds %1 while %2 is unused").arg(ids.size()).arg(nameOf(it.key()));
            }
            if (own < ids.size() && (own >= 2 || ids.size() > 2))
                return QStringLiteral("Main goes beyond the area's focus with %1 of its own").arg(own);
        } else if (ids.size() < planned) {
            // A warm-up or cool-down is shorter than planned only when the content has nothing more for it.
            for (auto it = allowed.cbegin(); it != allowed.cend(); ++it)
                if (!inWorkout(it.key()))
                    return QStringLiteral("%1 holds %2 of %3 while %4 is unused").arg(block).arg(ids.size()).arg(planned).arg(nameOf(it.key()));
        }
    }
    // An exercise in two blocks: one of them holds it alone, everything else that block could hold being in use.
    for (const QString &block : {kWarmUp, kMain, kCoolDown}) {
        for (int id : blocks.value(block)) {
            if (!inWorkout(id, block))
                continue;
            bool excused = false;
            for (const QString &other : {kWarmUp, kMain, kCoolDown}) {
                if (blocks.value(other) != QList<int>{id})
                    continue;
                const QList<int> allowed = candidates(c, r, other).keys();
                excused = excused || std::all_of(allowed.cbegin(), allowed.cend(), [&](int a) { return inWorkout(a, other); });
            }
            if (!excused)
                return QStringLiteral("%1 repeats in %2 though the content has others").arg(nameOf(id), block);
        }
    }
    return {};
}

// Every request the builder can send for this content: each length of the attributes or none (then 20), each area
// or none, each focus or none, each subset of the equipment, for several users (who get the exercises in different
// orders), until `check` gives false.
template<class F>
void forEveryRequest(const Content &c, F &&check)
{
    QList<std::optional<int>> durations{std::nullopt};
    for (int d : c.attributes().duration)
        durations << d;
    QList<std::optional<QString>> areas{std::nullopt}, modalities{std::nullopt};
    for (const QString &a : c.attributes().areaOfBody)
        areas << a;
    for (const QString &m : c.attributes().modality)
        modalities << m;
    const QList<Equipment> &equipment = c.equipment();
    for (const auto &duration : durations)
        for (const auto &area : areas)
            for (const auto &modality : modalities)
                for (quint32 subset = 0; subset < (1u << equipment.size()); ++subset)
                    for (int user = 0; user < 6; ++user) {
                        WorkoutRequest r;
                        r.durationMinutes = duration.value_or(20);
                        r.areaOfBody = area;
                        r.modality = modality;
                        for (qsizetype i = 0; i < equipment.size(); ++i)
                            if (subset & (1u << i))
                                r.availableEquipment.insert(equipment.at(i).id);
                        r.userId = QStringLiteral("user-%1").arg(user);
                        if (!check(r))
                            return;
                    }
}

// The seed with the exercises of a fixture (and no templates, which would name the seed's exercises).
Content contentWith(const QTemporaryDir &dir, const QString &exercisesFixture)
{
    for (const QString &name : QDir(QStringLiteral(":/seed")).entryList())
        QFile::copy(QStringLiteral(":/seed/") + name, dir.filePath(name));
    for (const auto &[name, bytes] : {std::pair(QStringLiteral("exercises.json"), testing::fixture(exercisesFixture)),
                                      std::pair(QStringLiteral("workout_templates.json"), QByteArray("[]"))}) {
        QFile f(dir.filePath(name));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(f.fileName()));
    }
    return Content::load(dir.path());
}

QSet<QString> namesIn(const WorkoutTemplateBody &body, const QString &block)
{
    QSet<QString> names;
    for (const WorkoutBlock &b : body.workoutBlocks)
        if (b.blockName == block)
            for (const WorkoutExercise &e : b.workoutExercises)
                names.insert(e.exerciseData.name);
    return names;
}

} // namespace

class TestBackendWorkoutGenerator : public QObject {
    Q_OBJECT
private slots:
    // The seed's content and a small one in which blocks run short and repeat: the rules hold for every answer.
    void everyRequestFollowsTheRules_data()
    {
        QTest::addColumn<QString>("exercises");
        QTest::newRow("seed") << QString();
        QTest::newRow("small content") << QStringLiteral("backend/small_exercises.json");
    }
    void everyRequestFollowsTheRules()
    {
        QFETCH(QString, exercises);
        QTemporaryDir dir;
        const Content c = exercises.isEmpty() ? Content::load(QStringLiteral(":/seed")) : contentWith(dir, exercises);
        forEveryRequest(c, [&](const WorkoutRequest &r) {
            QString broken;
            try {
                broken = fault(c, r, workoutFromAttributes(c, r));
            } catch (const ApiError &e) {
                // Refused only when the area (with full-body ones) has no main exercise the equipment allows.
                const QList<int> ranks = candidates(c, r, kMain).values();
                if (e.status != 404 || std::any_of(ranks.cbegin(), ranks.cend(), [](int rank) { return rank != 2; }))
                    broken = QStringLiteral("refused: %1 %2").arg(e.status).arg(e.message);
            }
            if (!broken.isEmpty())
                QTest::qFail(qPrintable(describe(r) + broken), __FILE__, __LINE__);
            return broken.isEmpty();
        });
    }

    // How a content too small for the plan falls back, on the small content (no equipment, 20 minutes).
    void smallContentFallsBack_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("modality");
        QTest::addColumn<QList<int>>("equipment");
        QTest::addColumn<QStringList>("warmUp");
        QTest::addColumn<QStringList>("main");
        QTest::addColumn<QStringList>("coolDown");
        // Two exercises of the focus: a shorter main block, not the only warm-up and cool-down ones under its name.
        QTest::newRow("a short main block of the focus")
            << "Lower Body" << "Strength" << QList<int>{} << QStringList{"Hip Circles"} << QStringList{"Squat", "Lunge"}
            << QStringList{"Hamstring Stretch"};
        // The focus's only exercises are the only warm-up and cool-down ones: those blocks repeat one each.
        QTest::newRow("warm-up and cool-down repeat the focus")
            << "Lower Body" << "Mobility" << QList<int>{} << QStringList{"Hip Circles"}
            << QStringList{"Hip Circles", "Hamstring Stretch"} << QStringList{"Hamstring Stretch"};
        // One exercise of the focus is no circuit: another area's focus joins it. Nothing to warm up or cool down
        // the upper body with: another area's.
        QTest::newRow("a lone focus exercise and warm-up and cool-down from another area")
            << "Upper Body" << "Strength" << QList<int>{} << QStringList{"Hip Circles"} << QStringList{"Push-Ups", "Squat|Lunge"}
            << QStringList{"Hamstring Stretch"};
        QTest::newRow("the area's own stretch first when its equipment is there")
            << "Upper Body" << "Strength" << QList<int>{3} << QStringList{"Hip Circles"} << QStringList{"Push-Ups", "Squat|Lunge"}
            << QStringList{"Band Chest Stretch", "Hamstring Stretch"};
    }
    void smallContentFallsBack()
    {
        QFETCH(QString, area);
        QFETCH(QString, modality);
        QFETCH(QList<int>, equipment);
        QFETCH(QStringList, warmUp);
        QFETCH(QStringList, main);
        QFETCH(QStringList, coolDown);
        QTemporaryDir dir;
        const Content c = contentWith(dir, QStringLiteral("backend/small_exercises.json"));
        for (const QString &user : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            const WorkoutTemplateBody body
                = workoutFromAttributes(c, WorkoutRequest{20, area, modality, QSet<int>(equipment.cbegin(), equipment.cend()), user});
            for (const auto &[block, expected] : {std::pair(kWarmUp, warmUp), std::pair(kMain, main), std::pair(kCoolDown, coolDown)}) {
                // "A|B": one of the two, whichever the user's order brings first.
                const QSet<QString> names = namesIn(body, block);
                QCOMPARE(names.size(), expected.size());
                for (const QString &choice : expected) {
                    const QStringList either = choice.split(QLatin1Char('|'));
                    QVERIFY2(std::count_if(either.cbegin(), either.cend(), [&](const QString &n) { return names.contains(n); }) == 1,
                             qPrintable(block + ": " + QStringList(names.cbegin(), names.cend()).join(", ")));
                }
            }
            // The lone warm-up exercise takes the whole warm-up's time.
            QCOMPARE(body.workoutBlocks.first().workoutExercises.first().duration, 60);
        }
    }

    void anAreaWithoutMainExercisesIsNotFound()
    {
        QTemporaryDir dir;
        const Content c = contentWith(dir, QStringLiteral("backend/small_exercises.json"));
        try {
            workoutFromAttributes(c, WorkoutRequest{20, QStringLiteral("Core"), std::nullopt, {}, QStringLiteral("a")});
            QFAIL("built");
        } catch (const ApiError &e) {
            QCOMPARE(e.status, 404);
        }
    }

    void anExerciseWithoutAKnownRoleIsRefused_data()
    {
        QTest::addColumn<QByteArray>("roles");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << R"(seed exercises.json[0]: ExerciseData: "roles" is missing)";
        QTest::newRow("empty") << QByteArray("[]") << R"(seed exercises.json[0]: ExerciseData: "roles" must name at least one of warm_up, main, cool_down)";
        QTest::newRow("unknown") << QByteArray(R"(["stretch"])") << R"(seed exercises.json[0]: ExerciseData: "roles" holds stretch, not one of warm_up, main, cool_down)";
        QTest::newRow("twice") << QByteArray(R"(["main","main"])") << R"(seed exercises.json[0]: ExerciseData: "roles" names main twice)";
    }
    void anExerciseWithoutAKnownRoleIsRefused()
    {
        QFETCH(QByteArray, roles);
        QFETCH(QString, message);
        QTemporaryDir dir;
        contentWith(dir, QStringLiteral("backend/small_exercises.json"));
        QFile f(dir.filePath("exercises.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonArray exercises = QJsonDocument::fromJson(f.readAll()).array();
        f.close();
        QJsonObject first = exercises.first().toObject();
        if (roles.isEmpty())
            first.remove("roles");
        else
            first.insert("roles", QJsonDocument::fromJson("{\"r\":" + roles + "}").object().value("r"));
        exercises.replace(0, first);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(exercises).toJson());
        f.close();
        try {
            Content::load(dir.path());
            QFAIL("loaded");
        } catch (const KinuException &e) {
            QCOMPARE(e.message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestBackendWorkoutGenerator)
#include "tst_backend_workout_generator.moc"
