/*
 * Turns the seed directory's JSON files into one in-memory catalogue of assessments, exercises,
 * equipment and workout templates, and answers lookups by id from it. load() decodes file by file,
 * then validate() checks the references between files and builds the index that exercise() depends
 * on; the first bad item ends loading with a KinuException naming its file. Media paths stay as
 * written in the seed until resolveMedia() rewrites the relative ones in place. mediaManifest()
 * lists only paths that are still relative, so it has to run before resolveMedia() to report
 * anything that call would rewrite.
 */
#include "content.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace kinu::backend {

namespace {

// QFile opens Qt resource paths as well as directories on disk, so dir may be the built-in
// ":/seed". The text before each message names the file, because most callers run this outside
// inSeed().
QJsonDocument readJson(const QString &dir, const QString &name)
{
    QFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        throw KinuException(QStringLiteral("seed %1: cannot be read (%2)").arg(name, file.errorString()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw KinuException(QStringLiteral("seed %1: not JSON: %2 at %3").arg(name, error.errorString()).arg(error.offset));
    return doc;
}

QJsonArray readArray(const QString &dir, const QString &name)
{
    const QJsonDocument doc = readJson(dir, name);
    if (!doc.isArray())
        throw KinuException(QStringLiteral("seed %1: must hold a JSON array").arg(name));
    return doc.array();
}

// Runs fn, prefixing a decoding failure with the seed file and item.
template<class F>
auto inSeed(const QString &name, qsizetype index, F &&fn)
{
    // The index is the item's zero-based position in the file, not its id: a failure in the fourth
    // exercise reads "seed exercises.json[3]: ...". Only KinuException is rewrapped; anything else
    // passes through unchanged.
    try {
        return fn();
    } catch (const KinuException &e) {
        throw KinuException(QStringLiteral("seed %1[%2]: %3").arg(name).arg(index).arg(e.message()));
    }
}

// Reads a list straight from the raw JSON object, for keys such as "body_segment_ids" that are
// kept in the entry beside the decoded record. The record name serves only the error message.
QList<int> intList(const QJsonObject &object, const char *key, const char *record)
{
    return JsonCodec<QList<int>>::read(object.value(QLatin1String(key)), DecodeContext{record, QLatin1String(key)});
}

QString text(const QJsonObject &object, const char *key, const char *record)
{
    return JsonCodec<QString>::read(object.value(QLatin1String(key)), DecodeContext{record, QLatin1String(key)});
}

// An exercise's "roles": a non-empty list of "warm_up", "main" and "cool_down", each at most once.
QList<ExerciseRole> roles(const QJsonObject &object)
{
    static const QHash<QString, ExerciseRole> names{{QStringLiteral("warm_up"), ExerciseRole::WarmUp},
                                                    {QStringLiteral("main"), ExerciseRole::Main},
                                                    {QStringLiteral("cool_down"), ExerciseRole::CoolDown}};
    const DecodeContext ctx{"ExerciseData", QStringLiteral("roles")};
    // Tested before decoding, so a missing key gets its own message instead of depending on how
    // the codec treats an undefined value. The code after each check relies on fail() not
    // returning: past the lookup below, the end iterator would otherwise be dereferenced.
    if (!object.contains(QLatin1String("roles")))
        ctx.fail(QStringLiteral("is missing"));
    const QStringList listed = JsonCodec<QStringList>::read(object.value(QLatin1String("roles")), ctx);
    if (listed.isEmpty())
        ctx.fail(QStringLiteral("must name at least one of warm_up, main, cool_down"));
    QList<ExerciseRole> out;
    // The result keeps the order of the seed file. A linear search for repeats is enough, as the
    // list can never grow beyond the three known roles.
    for (const QString &name : listed) {
        const auto it = names.constFind(name);
        if (it == names.constEnd())
            ctx.fail(QStringLiteral("holds %1, not one of warm_up, main, cool_down").arg(name));
        if (out.contains(it.value()))
            ctx.fail(QStringLiteral("names %1 twice").arg(name));
        out.append(it.value());
    }
    return out;
}

// An empty path means there is no media, so it counts as not relative and is neither rewritten nor
// listed in the manifest. Anything holding "://" is taken as a complete URL.
bool isRelative(const QString &path) { return !path.isEmpty() && !path.contains(QStringLiteral("://")); }

// Plain concatenation, so base must end with a slash. Once a base with a scheme has been put in
// front, the path is no longer relative, and resolving it a second time changes nothing.
QString resolved(const QString &path, const QString &base)
{
    return isRelative(path) ? base + path : path;
}

void resolveAssessment(Assessment &a, const QString &base)
{
    a.assessmentThumbnail = resolved(a.assessmentThumbnail, base);
    a.assessmentVideo = resolved(a.assessmentVideo, base);
    // The image of a value is optional: an absent one stays absent rather than becoming an empty
    // string.
    for (AvailableAssessmentValue &v : a.availableAssessmentValues)
        if (v.assessmentValueImage)
            v.assessmentValueImage = resolved(*v.assessmentValueImage, base);
    for (Assessment &sub : a.subAssessments)
        resolveAssessment(sub, base);
}

// Lists an assessment's own media first, then its values' images, then its sub-assessments by
// recursion. Nothing is merged: a path used by two records appears twice, each time with its own
// description.
void manifestOf(const Assessment &a, QList<MediaItem> &out)
{
    if (isRelative(a.assessmentVideo))
        out.append({QStringLiteral("video"), a.assessmentVideo, a.label});
    if (isRelative(a.assessmentThumbnail))
        out.append({QStringLiteral("image"), a.assessmentThumbnail, a.label});
    for (const AvailableAssessmentValue &v : a.availableAssessmentValues)
        if (v.assessmentValueImage && isRelative(*v.assessmentValueImage))
            out.append({QStringLiteral("image"), *v.assessmentValueImage, v.description});
    for (const Assessment &sub : a.subAssessments)
        manifestOf(sub, out);
}

} // namespace

Content Content::load(const QString &dir)
{
    Content c;

    const QJsonArray segments = readArray(dir, QStringLiteral("body_segments.json"));
    // Each element is wrapped in an array of its own and decoded alone, so that a failure can be
    // pinned to its index; decoding the whole list in one go would lose that.
    for (qsizetype i = 0; i < segments.size(); ++i)
        c.m_segments.append(inSeed("body_segments.json", i, [&] { return listFromJson<BodySegment>(QJsonArray{segments.at(i)}).first(); }));

    const QJsonArray assessments = readArray(dir, QStringLiteral("assessments.json"));
    for (qsizetype i = 0; i < assessments.size(); ++i) {
        inSeed("assessments.json", i, [&] {
            const QJsonObject object = JsonCodec<QJsonObject>::read(assessments.at(i), DecodeContext{"Assessment", QStringLiteral("item")});
            AssessmentEntry entry{Assessment::fromJson(object), intList(object, "body_segment_ids", "Assessment")};
            // toArray() gives an empty array when the key is absent, so an assessment without
            // sub-assessments skips the loop. The raw array and the decoded subAssessments are
            // walked with the same index and must match in order and length.
            const QJsonArray subs = object.value(QLatin1String("sub_assessments")).toArray();
            for (qsizetype s = 0; s < subs.size(); ++s) {
                const Assessment &sub = entry.assessment.subAssessments.at(s);
                if (sub.primaryAssessmentId != entry.assessment.id)
                    throw KinuException(QStringLiteral("sub-assessment %1 must name %2 as its primary").arg(sub.id).arg(entry.assessment.id));
                // Only one level is entered into the id map below, so anything nested deeper could
                // not be found by assessment().
                if (!sub.subAssessments.isEmpty())
                    throw KinuException(QStringLiteral("sub-assessment %1 has sub-assessments of its own").arg(sub.id));
                AssessmentEntry subEntry{sub, intList(subs.at(s).toObject(), "body_segment_ids", "Assessment")};
                if (c.m_assessmentById.contains(sub.id))
                    throw KinuException(QStringLiteral("assessment id %1 is used twice").arg(sub.id));
                // Sub-assessments go into the id map only, not into m_assessments: they can be
                // looked up by id but are not listed at the top level.
                c.m_assessmentById.insert(sub.id, subEntry);
            }
            // Checked after the sub-assessments are in, so a primary sharing its id with one of
            // its own is caught too: with primary 10 and a sub-assessment 10, the loop inserts 10
            // and this test then throws.
            if (c.m_assessmentById.contains(entry.assessment.id))
                throw KinuException(QStringLiteral("assessment id %1 is used twice").arg(entry.assessment.id));
            // The entry is stored twice, as independent values. Whatever changes one copy later
            // must change the other as well, as resolveMedia() does.
            c.m_assessmentById.insert(entry.assessment.id, entry);
            c.m_assessments.append(entry);
            return 0;
        });
    }

    const QJsonArray equipment = readArray(dir, QStringLiteral("equipment.json"));
    for (qsizetype i = 0; i < equipment.size(); ++i)
        c.m_equipment.append(inSeed("equipment.json", i, [&] { return listFromJson<Equipment>(QJsonArray{equipment.at(i)}).first(); }));

    const QJsonArray exercises = readArray(dir, QStringLiteral("exercises.json"));
    for (qsizetype i = 0; i < exercises.size(); ++i) {
        c.m_exercises.append(inSeed("exercises.json", i, [&] {
            const QJsonObject object = JsonCodec<QJsonObject>::read(exercises.at(i), DecodeContext{"ExerciseData", QStringLiteral("item")});
            return ExerciseEntry{ExerciseData::fromJson(object), intList(object, "body_segment_ids", "ExerciseData"),
                                 text(object, "area_of_body", "ExerciseData"),
                                 JsonCodec<QStringList>::read(object.value(QLatin1String("modalities")), DecodeContext{"ExerciseData", QStringLiteral("modalities")}),
                                 text(object, "exercise_type", "ExerciseData"), roles(object)};
        }));
    }

    const QJsonArray templates = readArray(dir, QStringLiteral("workout_templates.json"));
    for (qsizetype i = 0; i < templates.size(); ++i) {
        c.m_templates.append(inSeed("workout_templates.json", i, [&] {
            const QJsonObject object = JsonCodec<QJsonObject>::read(templates.at(i), DecodeContext{"WorkoutTemplate", QStringLiteral("item")});
            TemplateEntry entry{WorkoutTemplate::fromJson(object), {}};
            // Tested explicitly because toArray() would turn a missing or mistyped value into an
            // empty list and hide the real mistake.
            const QJsonValue blocksValue = object.value(QLatin1String("blocks"));
            if (!blocksValue.isArray())
                DecodeContext{"WorkoutTemplate", QStringLiteral("blocks")}.wrongType("a list", blocksValue);
            const QJsonArray blocks = blocksValue.toArray();
            for (const QJsonValue &b : blocks) {
                const QJsonObject block = JsonCodec<QJsonObject>::read(b, DecodeContext{"BlockPlan", QStringLiteral("blocks[]")});
                const DecodeContext ctx{"BlockPlan", QStringLiteral("number_of_repetitions")};
                // The description is the lenient field here: toString() yields an empty string
                // when it is missing or not a string, while the other three go through the codecs
                // with a context for their errors.
                entry.blocks.append(BlockPlan{text(block, "block_name", "BlockPlan"),
                                              JsonCodec<int>::read(block.value(QLatin1String("number_of_repetitions")), ctx),
                                              block.value(QLatin1String("block_description")).toString(),
                                              intList(block, "exercise_ids", "BlockPlan")});
            }
            return entry;
        }));
    }

    // The file holds one object, not a list, so it is reported as item 0.
    c.m_attributes = inSeed("template_attributes.json", 0, [&] {
        const QJsonDocument doc = readJson(dir, QStringLiteral("template_attributes.json"));
        if (!doc.isObject())
            throw KinuException(QStringLiteral("must hold a JSON object"));
        return TemplateAttributes::fromJson(doc.object());
    });

    // first() must not be called on an empty list; without assessments the partner id keeps its
    // initial value.
    if (!c.m_assessments.isEmpty())
        c.m_partnerId = c.m_assessments.first().assessment.partnerId;
    // Comes last because the checks cross files: templates refer to exercises and equipment,
    // exercises to segments, equipment and attributes.
    c.validate();
    return c;
}

// Stops at the first problem by throwing. The order matters, as each part uses the id sets
// gathered before it. It also fills m_exerciseIndex, which must be empty on entry: a second run
// over the same exercises would report the first id as used twice.
void Content::validate()
{
    QSet<int> segmentIds;
    for (const BodySegment &s : m_segments) {
        if (segmentIds.contains(s.id))
            throw KinuException(QStringLiteral("seed body_segments.json: id %1 is used twice").arg(s.id));
        segmentIds.insert(s.id);
    }
    // Walks the id map rather than m_assessments so that sub-assessments are checked too. as_const
    // keeps the loop from detaching the implicitly shared container.
    for (const AssessmentEntry &a : std::as_const(m_assessmentById))
        for (int id : a.bodySegmentIds)
            if (!segmentIds.contains(id))
                throw KinuException(QStringLiteral("seed assessments.json: assessment %1 names the unknown body segment %2").arg(a.assessment.id).arg(id));

    QSet<int> equipmentIds;
    for (const Equipment &e : m_equipment)
        equipmentIds.insert(e.id);
    for (qsizetype i = 0; i < m_exercises.size(); ++i) {
        const ExerciseEntry &e = m_exercises.at(i);
        if (m_exerciseIndex.contains(e.data.id))
            throw KinuException(QStringLiteral("seed exercises.json: id %1 is used twice").arg(e.data.id));
        // Maps the id to a position in m_exercises: an exercise with id 205 in fourth place is
        // stored as 205 → 3. Reordering or removing exercises afterwards would make exercise()
        // return the wrong entry.
        m_exerciseIndex.insert(e.data.id, i);
        for (int id : e.bodySegmentIds)
            if (!segmentIds.contains(id))
                throw KinuException(QStringLiteral("seed exercises.json: exercise %1 names the unknown body segment %2").arg(e.data.id).arg(id));
        // Compares whole Equipment values through their operator==, unlike the templates below,
        // which carry bare ids and are checked against equipmentIds.
        for (const Equipment &q : e.data.exerciseEquipment)
            if (!m_equipment.contains(q))
                throw KinuException(QStringLiteral("seed exercises.json: exercise %1 uses equipment %2 that equipment.json lacks").arg(e.data.id).arg(q.id));
        if (!m_attributes.areaOfBody.contains(e.areaOfBody))
            throw KinuException(QStringLiteral("seed exercises.json: exercise %1 has an area of body not among the attributes: %2").arg(e.data.id).arg(e.areaOfBody));
        for (const QString &m : e.modalities)
            if (!m_attributes.modality.contains(m))
                throw KinuException(QStringLiteral("seed exercises.json: exercise %1 has a modality not among the attributes: %2").arg(e.data.id).arg(m));
    }
    QSet<qint64> templateIds;
    for (const TemplateEntry &t : m_templates) {
        if (templateIds.contains(t.workoutTemplate.id))
            throw KinuException(QStringLiteral("seed workout_templates.json: id %1 is used twice").arg(t.workoutTemplate.id));
        templateIds.insert(t.workoutTemplate.id);
        if (t.blocks.isEmpty())
            throw KinuException(QStringLiteral("seed workout_templates.json: template %1 has no blocks").arg(t.workoutTemplate.id));
        // Relies on the exercise loop above having finished, since the index then knows every
        // exercise. A block with an empty exercise list passes.
        for (const BlockPlan &b : t.blocks)
            for (int id : b.exerciseIds)
                if (!m_exerciseIndex.contains(id))
                    throw KinuException(QStringLiteral("seed workout_templates.json: template %1 names the unknown exercise %2").arg(t.workoutTemplate.id).arg(id));
        for (int id : t.workoutTemplate.equipmentNeeded)
            if (!equipmentIds.contains(id))
                throw KinuException(QStringLiteral("seed workout_templates.json: template %1 needs the unknown equipment %2").arg(t.workoutTemplate.id).arg(id));
    }
}

void Content::resolveMedia(const QUrl &publicUrl)
{
    // Stripping the slash first makes a public URL with path "/kinu" and one with "/kinu/" both
    // give a base ending in "/kinu/media/". A seed path "img/a.png" then becomes that base
    // followed by "img/a.png".
    QString base = publicUrl.toString(QUrl::StripTrailingSlash) + QStringLiteral("/media/");
    for (AssessmentEntry &a : m_assessments)
        resolveAssessment(a.assessment, base);
    // The map holds its own copies, sub-assessments included; without this pass assessment() would
    // still hand out relative paths.
    for (AssessmentEntry &a : m_assessmentById)
        resolveAssessment(a.assessment, base);
    for (ExerciseEntry &e : m_exercises) {
        e.data.exerciseVideoUrl = resolved(e.data.exerciseVideoUrl, base);
        e.data.exerciseImageUrl = resolved(e.data.exerciseImageUrl, base);
        e.data.exerciseAudioCueUrl = resolved(e.data.exerciseAudioCueUrl, base);
        e.data.exerciseAudioNameUrl = resolved(e.data.exerciseAudioNameUrl, base);
    }
    for (TemplateEntry &t : m_templates)
        t.workoutTemplate.linkToImage = resolved(t.workoutTemplate.linkToImage, base);
}

QList<MediaItem> Content::mediaManifest() const
{
    QList<MediaItem> out;
    // Starts from the top-level list only, because manifestOf() descends into sub-assessments;
    // walking the id map would list their media twice.
    for (const AssessmentEntry &a : m_assessments)
        manifestOf(a.assessment, out);
    for (const ExerciseEntry &e : m_exercises) {
        const ExerciseData &d = e.data;
        if (isRelative(d.exerciseVideoUrl))
            out.append({QStringLiteral("video"), d.exerciseVideoUrl, d.name});
        if (isRelative(d.exerciseImageUrl))
            out.append({QStringLiteral("image"), d.exerciseImageUrl, d.name});
        if (isRelative(d.exerciseAudioNameUrl))
            out.append({QStringLiteral("speech"), d.exerciseAudioNameUrl, d.name});
        // For speech the third field is the text of the recording: the name for the name clip, the
        // joined cues here. Cues "Back flat" and "Breathe out" become "Back flat. Breathe out".
        if (isRelative(d.exerciseAudioCueUrl))
            out.append({QStringLiteral("speech"), d.exerciseAudioCueUrl, d.getExerciseCues().join(QStringLiteral(". "))});
    }
    for (const TemplateEntry &t : m_templates)
        if (isRelative(t.workoutTemplate.linkToImage))
            out.append({QStringLiteral("image"), t.workoutTemplate.linkToImage, t.workoutTemplate.name});
    return out;
}

// Finds primaries and sub-assessments alike, and returns null for an unknown id. The pointer
// refers into the container, so take it after resolveMedia() and do not keep it beyond the life of
// this Content.
const AssessmentEntry *Content::assessment(qint64 id) const
{
    const auto it = m_assessmentById.constFind(id);
    return it == m_assessmentById.constEnd() ? nullptr : &it.value();
}

const BodySegment *Content::bodySegment(int id) const
{
    for (const BodySegment &s : m_segments)
        if (s.id == id)
            return &s;
    return nullptr;
}

// Depends on the index built by validate(); an id absent from it gives null.
const ExerciseEntry *Content::exercise(int id) const
{
    const auto it = m_exerciseIndex.constFind(id);
    return it == m_exerciseIndex.constEnd() ? nullptr : &m_exercises.at(it.value());
}

// A linear scan in seed order; validate() has made sure that at most one template can match.
const TemplateEntry *Content::workoutTemplate(qint64 id) const
{
    for (const TemplateEntry &t : m_templates)
        if (t.workoutTemplate.id == id)
            return &t;
    return nullptr;
}

} // namespace kinu::backend
