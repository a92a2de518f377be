#include "prescription_overview_view_model.h"

#include "kinu_exception.h"
#include "prescription_overview_controller.h"
#include "route_provider.h"

namespace kinu {

PrescriptionOverviewViewModel::PrescriptionOverviewViewModel(QObject *parent) : ScreenViewModel(parent) {}

PrescriptionOverviewViewModel::~PrescriptionOverviewViewModel() = default;

PrescriptionOverviewController &PrescriptionOverviewViewModel::player()
{
    return container().notifier(prescriptionOverviewControllerProvider);
}

void PrescriptionOverviewViewModel::onAttached()
{
    m_run.attach(container());
    try {
        m_playerSubscription = container().listen(
            prescriptionOverviewControllerProvider, [this](const auto &, const PrescriptionOverviewState &next) { show(next); }, true);
    } catch (const KinuException &failure) {
        setStatus(Error, failure.message());
    }
}

void PrescriptionOverviewViewModel::show(const PrescriptionOverviewState &state)
{
    m_state = state;
    m_step = Step(state.index());
    // An exercise screen built anew (after a preview) starts without its instructions.
    if (m_step != Exercise)
        setInstructionsShown(false);
    if (m_step == Exercise)
        m_run.follow(duration());
    else
        m_run.stop();
    emit stepChanged();
    setStatus(Data);
}

void PrescriptionOverviewViewModel::setAudioDialogShown(bool shown)
{
    if (shown == m_audioDialogShown)
        return;
    m_audioDialogShown = shown;
    emit audioDialogShownChanged();
}

void PrescriptionOverviewViewModel::setInstructionsShown(bool shown)
{
    if (shown == m_instructionsShown)
        return;
    m_instructionsShown = shown;
    emit instructionsShownChanged();
}

const PrescribedExercise *PrescriptionOverviewViewModel::shownExercise() const
{
    if (status() != Data)
        return nullptr;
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
    m_run.letSleep();
    container().read(routeProvider)->pop();
}

void PrescriptionOverviewViewModel::openAudioSettings()
{
    if (m_step != Exercise || status() != Data)
        return;
    m_audioOpenedWhileRunning = m_run.running();
    if (m_run.running())
        player().pausePlayPrescribedExercise();
    setAudioDialogShown(true);
}

void PrescriptionOverviewViewModel::toggleInstructions()
{
    if (m_step != Exercise || status() != Data)
        return;
    setInstructionsShown(!m_instructionsShown);
    player().playPauseTimer();
}

void PrescriptionOverviewViewModel::playPause()
{
    if (m_step == Exercise && status() == Data)
        player().pausePlayPrescribedExercise();
}

void PrescriptionOverviewViewModel::previous()
{
    if (m_step == Exercise && status() == Data)
        player().restartPrescribedExercise();
}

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

void PrescriptionOverviewViewModel::previewBack()
{
    if (m_step == Preview && status() == Data)
        player().setPreviousPrescribedExercise();
}

void PrescriptionOverviewViewModel::previewNext()
{
    if (m_step == Preview && status() == Data)
        player().showPrescribedExerciseInfo();
}

void PrescriptionOverviewViewModel::closeAudioSettings()
{
    if (!m_audioDialogShown)
        return;
    if (m_audioOpenedWhileRunning)
        player().pausePlayPrescribedExercise();
    setAudioDialogShown(false);
}

void PrescriptionOverviewViewModel::confirmAudioSettings()
{
    if (!m_audioDialogShown)
        return;
    player().pausePlayPrescribedExercise();
    setAudioDialogShown(false);
}

void PrescriptionOverviewViewModel::dismissAudioSettings()
{
    setAudioDialogShown(false);
}

void PrescriptionOverviewViewModel::focusLost()
{
    if (m_step == Exercise && m_run.running())
        player().pausePlayPrescribedExercise();
}

} // namespace kinu
