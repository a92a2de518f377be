/*
 * Builds timed workouts by two routes: from a stored template's blocks, or from a user's answers
 * by choosing exercises and laying them out as warm-up, main and cool-down. Both routes first
 * settle which exercises run and how often, then derive one length per exercise from the time left
 * after titles and previews. Equipment labels are gathered last, from the finished blocks. Nothing
 * is kept between calls, so the same content and input give the same workout.
 */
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
    // The counts add up to 5 exercises for up to 10 minutes and 8 beyond that, which is also the
    // size the candidate list is topped up to below.
    const int mainCount = minutes <= 10 ? 3 : 4;
    const int edgeCount = minutes <= 10 ? 1 : 2;

    QList<const ExerciseEntry *> candidates, fullBody;
    for (const ExerciseEntry &e : content.exercises()) {
        // An exercise that lists no equipment stays eligible whatever the user has.
        bool equipped = true;
        for (const Equipment &q : e.data.exerciseEquipment)
            equipped = equipped && request.availableEquipment.contains(q.id);
        if (!equipped)
            continue;
        if (anyArea || e.areaOfBody == *request.areaOfBody)
            candidates.append(&e);
        else if (e.areaOfBody == QLatin1String("Full Body"))
            fullBody.append(&e);
    }
    // Vary the order between users, deterministically.
    if (!candidates.isEmpty()) {
        // The modulo needs a non-empty list, and taking it unsigned keeps the offset within 0 to
        // size - 1.
        const qsizetype offset = qsizetype(qHash(request.userId) % size_t(candidates.size()));
        // Rotating before the full-body additions keeps exercises of the asked area ahead of them.
        std::rotate(candidates.begin(), candidates.begin() + offset, candidates.end());
    }
    // An area with too few exercises for the equipment at hand is helped out by full-body ones.
    for (const ExerciseEntry *e : std::as_const(fullBody))
        if (candidates.size() < mainCount + 2 * edgeCount)
            candidates.append(e);
    if (candidates.isEmpty())
        throw notFound(QStringLiteral("no exercise fits the area of body and the available equipment"));

    QList<const ExerciseEntry *> used;
    const auto pick = [&](int count, const auto &preferred) {
        QList<const ExerciseEntry *> chosen;
        // Each pass loosens the rule: first unused and preferred, then any unused, then ones
        // already used by another block. None repeats within one pick, so with 2 candidates a
        // request for 3 returns 2.
        for (int pass = 0; pass < 3 && chosen.size() < count; ++pass) {
            for (const ExerciseEntry *e : std::as_const(candidates)) {
                if (chosen.size() >= count)
                    break;
                if (chosen.contains(e) || (pass < 2 && used.contains(e)) || (pass == 0 && !preferred(*e)))
                    continue;
                chosen.append(e);
            }
        }
        used += chosen;
        return chosen;
    };
    // The inner lambda copies the pointer because it outlives the call that made it.
    const auto hasModality = [](const char *m) { return [m](const ExerciseEntry &e) { return e.modalities.contains(QLatin1String(m)); }; };
    const auto focus = [&](const ExerciseEntry &e) { return !request.modality || e.modalities.contains(*request.modality); };

    // The main block picks first, so the requested modality gets first claim on the exercises;
    // warm-up and cool-down choose from what remains.
    const QList<const ExerciseEntry *> main = pick(mainCount, focus);
    const QList<const ExerciseEntry *> warmUp = pick(edgeCount, hasModality("Mobility"));
    const QList<const ExerciseEntry *> coolDown = pick(edgeCount, hasModality("Recovery"));

    // Warm-up and cool-down run once at 30 s; the main block repeats to fill the rest.
    const int edgeSeconds = 30;
    const int total = minutes * 60;
    // For 20 minutes: 4 edge exercises * 35 s + 3 titles * 5 s = 155 s, leaving 1045 s for the
    // main block.
    const int edges = int(warmUp.size() + coolDown.size()) * (edgeSeconds + previewSeconds) + 3 * phaseTitleSeconds;
    // The floor matters for very short requests: at 1 minute the edges alone take 85 s.
    const int mainTotal = std::max(total - edges, 60);
    // Aims at about 50 s per run, preview included: 1045 / (4 * 50) = 5.2 gives 5 rounds. The
    // candidates are not empty here, so main holds at least one exercise.
    const int rounds = std::max(1, int(std::lround(double(mainTotal) / (main.size() * 50.0))));
    // The main title is already in edges, so it is added back before fillSeconds subtracts it for
    // the one phase. Continuing the example: 1045 / 20 - 5 = 47.25, rounded to 45 s.
    const int mainSeconds = fillSeconds(mainTotal + phaseTitleSeconds, rounds * int(main.size()), 1, 15, 180);

    const QString area = request.areaOfBody.value_or(QStringLiteral("Full Body"));
    const QString modality = request.modality.value_or(QStringLiteral("Mixed"));
    // Passing both strings to one arg call stops a percent marker inside the first from being
    // replaced by the second.
    WorkoutTemplateBody body{QStringLiteral("%1 %2").arg(area, modality), {}, minutes, modality,
                             QStringLiteral("A %1-minute %2 session for the %3, built from your answers.")
                                 .arg(minutes).arg(modality.toLower(), area.toLower()),
                             area, {}};
    WorkoutBlock warm{{}, QStringLiteral("Warm-up"), 1, QStringLiteral("Ease into the movements")};
    for (const ExerciseEntry *e : warmUp)
        warm.workoutExercises.append(timed(*e, edgeSeconds));
    WorkoutBlock work{{}, QStringLiteral("Main"), rounds, QStringLiteral("%1 rounds").arg(rounds)};
    for (const ExerciseEntry *e : main)
        work.workoutExercises.append(timed(*e, mainSeconds));
    WorkoutBlock cool{{}, QStringLiteral("Cool-down"), 1, QStringLiteral("Slow down and breathe")};
    for (const ExerciseEntry *e : coolDown)
        cool.workoutExercises.append(timed(*e, edgeSeconds));
    for (const WorkoutBlock &b : {warm, work, cool})
        if (!b.workoutExercises.isEmpty())
            body.workoutBlocks.append(b);
    body.requiredEquipmentLabels = equipmentLabels(body.workoutBlocks);
    return body;
}

} // namespace kinu::backend
