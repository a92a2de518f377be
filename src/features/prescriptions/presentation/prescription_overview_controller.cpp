#include "prescription_overview_controller.h"

#include "exercise_playback.h"
#include "kinu_exception.h"
#include "prescription_audio_player_controller.h"
#include "prescription_categories_controller.h"
#include "selected_prescribed_exercise_index.h"

namespace kinu {

namespace {
PrescriptionAudioPlayerController &audio(Container &container)
{
    return container.notifier(prescriptionAudioPlayerControllerProvider);
}
} // namespace

PrescriptionOverviewState PrescriptionOverviewController::build(Ref &ref)
{
    m_container = &ref.container();
    ref.onDispose([this] { m_subscription.reset(); });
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
    startPreviewDelay();
}

void PrescriptionOverviewController::startPreviewDelay()
{
    resetDisplayTimer(kPreviewSeconds);
    m_subscription = m_ticker.tick(m_container->clock(), kPreviewSeconds, {}, [this] {
        resetDisplayTimer(kPreviewSeconds);
        showPrescribedExerciseInfo();
    });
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
    m_subscription.reset();
    const int duration = currentPrescribedExercise().recommendedDuration;
    // The countdown on screen starts with the exercise's own ticks, also after a restart's wait.
    resetDisplayTimer(duration);
    m_subscription = m_ticker.tick(
        m_container->clock(), duration + 1, [this](int secondsLeft) { exerciseTick(secondsLeft); },
        [this] { setNextPrescribedExercise(); });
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
    startPreviewDelay();
    withVideo([](VideoPlayerNotifier &video) { video.reset(); });
    resetDisplayTimer(currentPrescribedExercise().recommendedDuration);
}

void PrescriptionOverviewController::pausePlayPrescribedExercise()
{
    togglePause(true);
}

void PrescriptionOverviewController::playPauseTimer()
{
    togglePause(false);
}

void PrescriptionOverviewController::togglePause(bool withVideoToo)
{
    audio(*m_container).playPauseFormTips();
    const bool resume = m_subscription && m_subscription->isPaused();
    if (m_subscription)
        resume ? m_subscription->resume() : m_subscription->pause();
    exercise_playback::holdOrResume(*m_container, currentPrescribedExercise().recommendedDuration, currentPrescribedExercise().exerciseVideo,
                                    resume, withVideoToo);
}

void PrescriptionOverviewController::stop()
{
    m_subscription.reset();
    m_container->invalidate(prescriptionAudioPlayerControllerProvider);
}

void PrescriptionOverviewController::resetDisplayTimer(int seconds)
{
    exercise_playback::resetDisplayCountdown(*m_container, seconds);
}

template<class F>
void PrescriptionOverviewController::withVideo(F action)
{
    exercise_playback::withShownVideo(*m_container, currentPrescribedExercise().exerciseVideo, action);
}

} // namespace kinu
