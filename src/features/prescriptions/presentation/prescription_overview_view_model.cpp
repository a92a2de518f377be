/*
 * Presents the player's state to the screen and passes the step controls on to the player.
 * Attaching observes the overview controller; show() stores each state, derives the step from it
 * and signals the change, and the getters read from that stored state. The controls for an
 * exercise and those for a preview check the step and the status first, so a tap that arrives in
 * the other step does nothing.
 */
#include "prescription_overview_view_model.h"

#include "exercise_playback.h"
#include "kinu_exception.h"
#include "prescription_audio_player_controller.h"
#include "prescription_overview_controller.h"
#include "route_provider.h"

namespace kinu {

PrescriptionOverviewViewModel::PrescriptionOverviewViewModel(QObject *parent)
    : ScreenViewModel(parent),
      m_controls(new PlayerControls(prescriptionPlaybackProvider, prescriptionAudioSettingsControllerProvider, this))
{
}

PrescriptionOverviewViewModel::~PrescriptionOverviewViewModel() = default;

PrescriptionOverviewController &PrescriptionOverviewViewModel::player()
{
    return container().notifier(prescriptionOverviewControllerProvider);
}

void PrescriptionOverviewViewModel::onAttached()
{
    // The player's build() throws when the pick is not in its sequence; the exception ends here as
    // the Error status with its message.
    try {
        m_playerSubscription = container().listen(
            prescriptionOverviewControllerProvider, [this](const auto &, const PrescriptionOverviewState &next) { show(next); }, true);
    } catch (const KinuException &failure) {
        setStatus(Error, failure.message());
    }
    // Handed over as a function, so the playback is looked up when needed and only in the Data
    // status; after a failed start it gives null instead of reaching for the player.
    m_controls->attach(container(), [this]() -> ExercisePlayback * { return status() == Data ? &player().playback() : nullptr; });
}

void PrescriptionOverviewViewModel::show(const PrescriptionOverviewState &state)
{
    m_state = state;
    // The variant's index is cast directly, so Step must keep the order of the state's
    // alternatives: 0 is Exercise, 1 is Preview.
    m_step = Step(state.index());
    // Every state is a screen built anew: an exercise screen starts without its instructions.
    m_controls->showStep(m_step == Exercise);
    emit stepChanged();
    setStatus(Data);
}

const PrescribedExercise *PrescriptionOverviewViewModel::shownExercise() const
{
    if (status() != Data)
        return nullptr;
    // Works for both alternatives because each has a prescribedExercise. The pointer leads into
    // m_state, so it must not be kept beyond the next show().
    return std::visit([](const auto &shown) { return &shown.prescribedExercise; }, m_state);
}

QString PrescriptionOverviewViewModel::exerciseName() const
{
    const PrescribedExercise *exercise = shownExercise();
    return exercise ? exercise->name : QString();
}

QString PrescriptionOverviewViewModel::videoUrl() const
{
    const PrescribedExercise *exercise = shownExercise();
    return exercise ? exercise->exerciseVideo : QString();
}

int PrescriptionOverviewViewModel::duration() const
{
    const auto *info = std::get_if<PrescribedExerciseInfo>(&m_state);
    return info ? info->prescribedExercise.recommendedDuration : 0;
}

QStringList PrescriptionOverviewViewModel::cues() const
{
    const auto *info = std::get_if<PrescribedExerciseInfo>(&m_state);
    return info ? cueLabels(info->prescribedExercise.exerciseCues) : QStringList();
}

int PrescriptionOverviewViewModel::seconds() const
{
    const auto *preview = std::get_if<PrescribedExercisePreview>(&m_state);
    return preview ? preview->seconds : 0;
}

void PrescriptionOverviewViewModel::back()
{
    if (!isAttached())
        return;
    m_controls->letSleep();
    container().read(routeProvider)->pop();
}

void PrescriptionOverviewViewModel::previous()
{
    if (m_step == Exercise && status() == Data)
        player().restartPrescribedExercise();
}

// Unlike next(), which wraps from the last exercise to the first, this does not wrap: at index 0
// the player stays on its exercise.
void PrescriptionOverviewViewModel::previousDoubleTapped()
{
    if (m_step == Exercise && status() == Data)
        player().setPreviousPrescribedExercise();
}

void PrescriptionOverviewViewModel::next()
{
    if (m_step == Exercise && status() == Data)
        player().setNextPrescribedExercise();
}

// The index has already moved on when a preview shows: after exercise 2 it is 3, so stepping back
// returns to 2, which starts without a preview.
void PrescriptionOverviewViewModel::previewBack()
{
    if (m_step == Preview && status() == Data)
        player().setPreviousPrescribedExercise();
}

// Cuts the preview short and starts the exercise it announces; the index stays as it is.
void PrescriptionOverviewViewModel::previewNext()
{
    if (m_step == Preview && status() == Data)
        player().showPrescribedExerciseInfo();
}

} // namespace kinu
