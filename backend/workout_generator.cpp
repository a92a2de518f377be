#include "workout_generator.h"

#include "api_error.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace kinu::backend {

namespace {

WorkoutExercise timed(const ExerciseEntry &e, int seconds)
{
    return WorkoutExercise{0, 0, 1, seconds, false, true, e.data.id, e.exerciseType, e.data, std::nullopt};
}

// Exercise seconds, in steps of 5, so that `runs` exercise runs (each with its preview) and `phases` titles fill
// `totalSeconds`.
int fillSeconds(int totalSeconds, int runs, int phases, int minimum, int maximum)
{
    // Guards the division below when a plan holds no exercise runs.
    if (runs <= 0)
        return minimum;
    // With 1200 s, 3 phases and 24 runs: (1200 - 15) / 24 - 5 = 44.4, which rounds to 45 s.
    const double perRun = double(totalSeconds - phases * phaseTitleSeconds) / runs - previewSeconds;
    const int rounded = int(std::lround(perRun / 5.0)) * 5;
    // The clamp wins over the total, so a workout at either limit can play longer or shorter than
    // asked.
    return std::clamp(rounded, minimum, maximum);
}

// Each label appears once, in the order the exercises first need it.
QStringList equipmentLabels(const QList<WorkoutBlock> &blocks)
{
    QStringList labels;
    for (const WorkoutBlock &b : blocks)
        for (const WorkoutExercise &e : b.workoutExercises)
            for (const Equipment &q : e.exerciseData.exerciseEquipment)
                if (!labels.contains(q.label))
                    labels.append(q.label);
    return labels;
}

} // namespace

int playingSeconds(const WorkoutTemplateBody &body)
{
    int total = 0;
    for (const WorkoutBlock &b : body.workoutBlocks) {
        // The title counts once per block, while previews recur with each repetition: 4 exercises
        // of 45 s repeated 3 times give 5 + 4 * 50 * 3 = 605 s.
        total += phaseTitleSeconds;
        int once = 0;
        for (const WorkoutExercise &e : b.workoutExercises)
            once += previewSeconds + e.duration;
        total += once * b.numberOfRepetitions;
    }
    return total;
}

WorkoutTemplateBody workoutFromTemplate(const Content &content, const TemplateEntry &entry)
{
    const WorkoutTemplate &t = entry.workoutTemplate;
    int runs = 0;
    // An exercise in a block that repeats 3 times counts as 3 runs, since each repetition costs
    // its time and preview again.
    for (const BlockPlan &b : entry.blocks)
        runs += b.numberOfRepetitions * int(b.exerciseIds.size());
    const int seconds = fillSeconds(t.duration * 60, runs, int(entry.blocks.size()), 15, 180);

    WorkoutTemplateBody body{t.name, {}, t.duration, t.modality, t.description, t.areaOfBody, {}};
    for (const BlockPlan &plan : entry.blocks) {
        WorkoutBlock block{{}, plan.blockName, plan.numberOfRepetitions, plan.blockDescription};
        for (int id : plan.exerciseIds)
            block.workoutExercises.append(timed(*content.exercise(id), seconds));
        body.workoutBlocks.append(block);
    }
    body.requiredEquipmentLabels = equipmentLabels(body.workoutBlocks);
    return body;
}

WorkoutTemplateBody workoutFromAttributes(const Content &content, const WorkoutRequest &request)
{
    const bool anyArea = !request.areaOfBody || *request.areaOfBody == QLatin1String("Full Body");
    const int minutes = request.durationMinutes;
    const int mainCount = minutes <= 10 ? 3 : 4;
    const int edgeCount = minutes <= 10 ? 1 : 2;

    // The exercises the equipment at hand allows, in an order that varies between users, deterministically.
    QList<const ExerciseEntry *> equipped;
    for (const ExerciseEntry &e : content.exercises()) {
        const auto &needs = e.data.exerciseEquipment;
        if (std::all_of(needs.cbegin(), needs.cend(), [&](const Equipment &q) { return request.availableEquipment.contains(q.id); }))
            equipped.append(&e);
    }
    if (!equipped.isEmpty()) {
        const qsizetype offset = qsizetype(qHash(request.userId) % size_t(equipped.size()));
        std::rotate(equipped.begin(), equipped.begin() + offset, equipped.end());
    }

    const auto inArea = [&](const ExerciseEntry &e) { return anyArea || e.areaOfBody == *request.areaOfBody; };
    const auto fullBody = [](const ExerciseEntry &e) { return e.areaOfBody == QLatin1String("Full Body"); };
    const auto focused = [&](const ExerciseEntry &e) { return !request.modality || e.modalities.contains(*request.modality); };

    // Picks up to `count` exercises of a role for one block, trying them by `rank` (lower first; below 0: never),
    // among equals first those no block still to fill could use. An exercise already in the workout is taken only
    // when the block would otherwise stay empty, and never twice in one block: too small a content makes a block
    // shorter before it repeats anything.
    QList<const ExerciseEntry *> used;
    QList<ExerciseRole> toFill{ExerciseRole::CoolDown, ExerciseRole::WarmUp};
    const auto pick = [&](ExerciseRole role, qsizetype count, bool mayRepeat, const auto &rank) {
        toFill.removeAll(role);
        const auto laterUse = [&](const ExerciseEntry *e) {
            return std::count_if(toFill.cbegin(), toFill.cend(), [e](ExerciseRole r) { return e->hasRole(r); });
        };
        QList<const ExerciseEntry *> candidates;
        for (const ExerciseEntry *e : std::as_const(equipped))
            if (e->hasRole(role) && rank(*e) >= 0)
                candidates.append(e);
        std::stable_sort(candidates.begin(), candidates.end(), [&](const ExerciseEntry *a, const ExerciseEntry *b) {
            return std::pair(rank(*a), laterUse(a)) < std::pair(rank(*b), laterUse(b));
        });
        QList<const ExerciseEntry *> chosen;
        for (const ExerciseEntry *e : std::as_const(candidates))
            if (chosen.size() < count && !used.contains(e))
                chosen.append(e);
        if (chosen.isEmpty() && mayRepeat && count > 0 && !candidates.isEmpty())
            chosen.append(candidates.first());
        used += chosen;
        return chosen;
    };
    const auto reach = [&](const ExerciseEntry &e) { return inArea(e) ? 0 : fullBody(e) ? 1 : 2; };
    // Main: the asked focus in the area, full-body ones helping out; short of those, a shorter block repeated more
    // often rather than other work under the focus's name. Only a block of fewer than two (no circuit at all) is
    // completed, once warm-up and cool-down have theirs: with the focus's exercises of other areas, then with the
    // area's other work. An area without any main exercise the equipment allows gets no workout.
    if (std::none_of(equipped.cbegin(), equipped.cend(), [&](const ExerciseEntry *e) { return e->hasRole(ExerciseRole::Main) && reach(*e) < 2; }))
        throw notFound(QStringLiteral("no exercise fits the area of body and the available equipment"));
    const qsizetype fewestMain = 2;
    QList<const ExerciseEntry *> main = pick(ExerciseRole::Main, mainCount, false, [&](const ExerciseEntry &e) {
        return focused(e) && reach(e) < 2 ? reach(e) : -1;
    });
    // Warm-up and cool-down: the area's, then full-body ones, then those of other areas (any stretch winds down).
    const QList<const ExerciseEntry *> coolDown = pick(ExerciseRole::CoolDown, edgeCount, true, reach);
    const QList<const ExerciseEntry *> warmUp = pick(ExerciseRole::WarmUp, edgeCount, true, reach);
    if (main.size() < fewestMain) {
        main += pick(ExerciseRole::Main, fewestMain - main.size(), main.isEmpty(), [&](const ExerciseEntry &e) {
            return focused(e) ? (reach(e) == 2 ? 0 : -1) : (reach(e) < 2 ? 1 + reach(e) : -1);
        });
    }

    // Warm-up and cool-down run once, 30 s an exercise as planned (a shorter block spreads that time over the
    // exercises it has); the main block repeats to fill the rest.
    const int edgeSeconds = 30;
    const auto edgeExerciseSeconds = [&](const QList<const ExerciseEntry *> &block) {
        return block.isEmpty() ? 0 : int(std::lround(double(edgeCount * edgeSeconds) / block.size() / 5.0)) * 5;
    };
    const int total = minutes * 60;
    int edges = phaseTitleSeconds; // the main block's title
    for (const auto *block : {&warmUp, &coolDown})
        if (!block->isEmpty())
            edges += phaseTitleSeconds + int(block->size()) * (edgeExerciseSeconds(*block) + previewSeconds);
    const int mainTotal = std::max(total - edges, 60);
    const int rounds = std::max(1, int(std::lround(double(mainTotal) / (main.size() * 50.0))));
    const int mainSeconds = fillSeconds(mainTotal + phaseTitleSeconds, rounds * int(main.size()), 1, 15, 180);

    const QString area = request.areaOfBody.value_or(QStringLiteral("Full Body"));
    const QString modality = request.modality.value_or(QStringLiteral("Mixed"));
    WorkoutTemplateBody body{QStringLiteral("%1 %2").arg(area, modality), {}, minutes, modality,
                             QStringLiteral("A %1-minute %2 session for the %3, built from your answers.")
                                 .arg(minutes).arg(modality.toLower(), area.toLower()),
                             area, {}};
    WorkoutBlock warm{{}, QStringLiteral("Warm-up"), 1, QStringLiteral("Ease into the movements")};
    for (const ExerciseEntry *e : warmUp)
        warm.workoutExercises.append(timed(*e, edgeExerciseSeconds(warmUp)));
    WorkoutBlock work{{}, QStringLiteral("Main"), rounds, QStringLiteral("%1 rounds").arg(rounds)};
    for (const ExerciseEntry *e : main)
        work.workoutExercises.append(timed(*e, mainSeconds));
    WorkoutBlock cool{{}, QStringLiteral("Cool-down"), 1, QStringLiteral("Slow down and breathe")};
    for (const ExerciseEntry *e : coolDown)
        cool.workoutExercises.append(timed(*e, edgeExerciseSeconds(coolDown)));
    for (const WorkoutBlock &b : {warm, work, cool})
        if (!b.workoutExercises.isEmpty())
            body.workoutBlocks.append(b);
    body.requiredEquipmentLabels = equipmentLabels(body.workoutBlocks);
    return body;
}

} // namespace kinu::backend
