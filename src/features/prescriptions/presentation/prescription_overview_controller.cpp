#include "prescription_overview_controller.h"

#include "kinu_exception.h"
#include "media_address.h"
#include "media_cache_provider.h"
#include "module_events.h"
#include "prescription_audio_player_controller.h"
#include "prescription_categories_controller.h"
#include "selected_prescribed_exercise_index.h"

namespace kinu {

namespace {
PrescriptionAudioPlayerController &audio(Container &container)
{
    return container.notifier(prescriptionAudioPlayerControllerProvider);
}

// Tells the host that an exercise starts, or has played to its end.
void tell(Container &container, const QString &type, const PrescribedExercise &exercise)
{
    container.read(moduleEventsProvider)
        ->send(type, {{QStringLiteral("exerciseId"), exercise.id}, {QStringLiteral("exerciseName"), exercise.name},
                      {QStringLiteral("seconds"), exercise.recommendedDuration}});
}
} // namespace

PrescriptionOverviewState PrescriptionOverviewController::build(Ref &ref)
{
    m_container = &ref.container();
    // The status lives as long as the player, whether or not a screen looks at it.
    ref.listen(prescriptionPlaybackProvider, [](const PlaybackState &, const PlaybackState &) {});
    m_playback.attach(*m_container, prescriptionPlaybackProvider, prescriptionAudioPlayerControllerProvider);
    ref.onDispose([this] {
        m_playback.detach();
        m_stopped = true;
    });
    ref.onCancel([this] { stop(); });

    // The list the pick was made on; only read when it is there, so a player opened without it does not load it.
    QList<BodySegmentExercise> segments;
    if (m_container->exists(prescriptionCategoriesControllerProvider)) {
        const auto loaded = ref.read(prescriptionCategoriesControllerProvider);
        if (loaded.hasValue())
            segments = *loaded.value();
    }
    m_sequence = prescriptionSequence(segments);

    const PrescribedExerciseSelection selection = ref.watch(selectedPrescribedExerciseIndexProvider);
    const std::optional<int> index =
        selection.isMade() ? indexInSequence(m_sequence, *selection.bodySegmentId, *selection.exerciseId) : std::nullopt;
    if (!index)
        throw KinuException(QStringLiteral("This exercise is not among your prescriptions any more."));
    m_index = *index;
    m_stopped = false;
    // Fetched in the background, the picked exercise's clips and video first, so the exercises play on a train too;
    // the clips and the video share any transfer the player starts itself.
    const auto cache = ref.read(mediaCacheProvider);
    for (const QString &url : mediaUrlsFrom(m_sequence, m_index))
        if (const auto address = mediaAddress(url))
            cache->prefetch(*address);
    // The picked exercise starts at once, without a preview.
    announceCurrent();
    startExerciseTimer();
    return PrescribedExerciseInfo{currentPrescribedExercise()};
}

QStringList PrescriptionOverviewController::cuesAt(int duration, int secondsLeft)
{
    QStringList cues;
    if (secondsLeft == duration / 2)
        cues << QStringLiteral("halfway");
    if (secondsLeft == 3)
        cues << QStringLiteral("countdown");
    return cues;
}

void PrescriptionOverviewController::showPrescribedExercisePreview()
{
    setState(PrescribedExercisePreview{kPreviewSeconds, currentPrescribedExercise()});
    startPreviewDelay(kPreviewSeconds);
}

// The 5 seconds before an exercise: a preview with its own countdown, or the wait of a restart, during which the
// exercise's countdown shows its full duration, still, until the exercise starts again.
void PrescriptionOverviewController::startPreviewDelay(int displaySeconds, bool holdDisplay)
{
    m_playback.start({.seconds = kPreviewSeconds,
                      .onDone = [this] { showPrescribedExerciseInfo(); },
                      .displaySeconds = displaySeconds,
                      .videoUrl = currentPrescribedExercise().exerciseVideo,
                      .displayHeld = holdDisplay});
}

void PrescriptionOverviewController::showPrescribedExerciseInfo()
{
    setState(PrescribedExerciseInfo{currentPrescribedExercise()});
    announceCurrent();
    startExerciseTimer();
}

void PrescriptionOverviewController::announceCurrent()
{
    const PrescribedExercise &exercise = currentPrescribedExercise();
    audio(*m_container).playExerciseName(exercise.exerciseAudioName, exercise.exerciseAudioCue);
}

void PrescriptionOverviewController::startExerciseTimer()
{
    const int duration = currentPrescribedExercise().recommendedDuration;
    tell(*m_container, QStringLiteral("prescriptionStarted"), currentPrescribedExercise());
    m_playback.start({duration + 1, [this](int secondsLeft) { exerciseTick(secondsLeft); },
                      [this] {
                          tell(*m_container, QStringLiteral("prescriptionCompleted"), currentPrescribedExercise());
                          setNextPrescribedExercise();
                      },
                      duration, currentPrescribedExercise().exerciseVideo});
}

void PrescriptionOverviewController::exerciseTick(int secondsLeft)
{
    auto &cues = audio(*m_container);
    for (const QString &cue : cuesAt(currentPrescribedExercise().recommendedDuration, secondsLeft)) {
        if (cue == QLatin1String("halfway"))
            cues.playHalfWaySound();
        else
            cues.playCountdownSound();
    }
}

void PrescriptionOverviewController::setNextPrescribedExercise()
{
    audio(*m_container).stopAll();
    m_index = m_index + 1 < m_sequence.size() ? m_index + 1 : 0;
    showPrescribedExercisePreview();
}

void PrescriptionOverviewController::setPreviousPrescribedExercise()
{
    audio(*m_container).stopAll();
    if (m_index == 0)
        return;
    --m_index;
    showPrescribedExerciseInfo();
}

void PrescriptionOverviewController::restartPrescribedExercise()
{
    audio(*m_container).stopAll();
    startPreviewDelay(currentPrescribedExercise().recommendedDuration, true);
    m_playback.restartVideo();
}

void PrescriptionOverviewController::pausePlayPrescribedExercise()
{
    m_playback.toggle();
}

void PrescriptionOverviewController::playPauseTimer()
{
    m_playback.toggleHold(PauseCause::Instructions);
}

void PrescriptionOverviewController::stop()
{
    m_playback.detach();
    m_stopped = true;
    m_container->invalidate(prescriptionAudioPlayerControllerProvider);
}

} // namespace kinu
