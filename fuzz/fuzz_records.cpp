// The records' decoding from JSON, fed whatever a backend's answer or a file on the device may hold: each input is
// decoded as one record type (picked by the first byte) or refused with a KinuException, nothing else. A record that
// decodes is written out and decoded again into the same record: what is stored is what is read back.
#include "assessment.h"
#include "audio_settings.h"
#include "body_segment_exercise.h"
#include "exercise_cue.h"
#include "health_score_state.h"
#include "kinu_exception.h"
#include "module_keys.h"
#include "playback_state.h"
#include "session_progress.h"
#include "usage_data.h"
#include "user_assessment_value.h"
#include "user_body_flag.h"
#include "workout.h"
#include "workout_pregenerated_state.h"
#include "workout_question.h"
#include "workout_template.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

using namespace kinu;

namespace {

template<class R>
void decode(const QJsonObject &object)
{
    R record;
    try {
        record = R::fromJson(object);
    } catch (const KinuException &) {
        return;
    }
    const QJsonObject written = record.toJson();
    R again;
    try {
        again = R::fromJson(written);
    } catch (const KinuException &) {
        std::abort(); // a record's own JSON was refused
    }
    if (!(again == record))
        std::abort();
    (void)record.toString();
}

template<class... R>
void decodeAs(uint8_t which, const QJsonObject &object)
{
    constexpr size_t count = sizeof...(R);
    size_t i = 0;
    ((which % count == i++ ? decode<R>(object) : void()), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    if (!document.isObject())
        return 0;
    decodeAs<Assessment, AvailableAssessmentValue, UserAssessmentValue, AudioSettings, ExerciseCue, PlaybackState,
             HealthScoreState, UserBodyFlag, PrescribedExercise, BodySegmentExercise, Equipment, ExerciseData,
             SessionProgress, WorkoutExercise, WorkoutBlock, WorkoutTemplateBody, Workout, WorkoutPregeneratedState,
             QuestionAnswer, WorkoutQuestion, WorkoutTemplate, WorkoutCategory, TemplateAttributes, ModuleKeys,
             UsageData>(data[0], document.object());
    return 0;
}
