#include "assessment_confirm_view_model.h"

#include "answer_inputs.h"
#include "assessment_confirm_controller.h"
#include "assessment_preview_screen_controller.h"
#include "exit_sdk.h"
#include "list_text.h"
#include "module_keys_manager.h"
#include "assessments_routes.h"
#include "route_provider.h"
#include "styled_pieces.h"

namespace kinu {

namespace {

// The sub-assessment taken after this one: the one after it in its primary's order. One that is not found in
// its primary's list is followed by the primary's first.
std::optional<Assessment> nextSubAssessment(const InitialAssessmentsConfirm &input)
{
    if (!input.primaryAssessment)
        return std::nullopt;
    return AssessmentPreviewScreenController::nextInList(
        input.assessment, AssessmentPreviewScreenController::sortedSubAssessments(*input.primaryAssessment));
}

} // namespace

AssessmentConfirmViewModel::AssessmentConfirmViewModel(QObject *parent)
    : ScreenViewModel(parent),
      m_values({{"description", [](const ValueRow &r) { return QVariant(r.value.description); }},
                {"value", [](const ValueRow &r) { return QVariant(r.value.value); }},
                {"image", [](const ValueRow &r) { return QVariant(r.value.assessmentValueImage.value_or(QString())); }},
                {"chosen", [](const ValueRow &r) { return QVariant(r.chosen); }}})
{
    connect(this, &AssessmentConfirmViewModel::contentChanged, this, &AssessmentConfirmViewModel::questionMarkupChanged);
    connect(this, &AssessmentConfirmViewModel::choiceChanged, this, &AssessmentConfirmViewModel::questionMarkupChanged);
}

void AssessmentConfirmViewModel::onAttached()
{
    m_keysSubscription = container().listen(moduleKeysManagerProvider, [this](const ModuleKeys &previous, const ModuleKeys &next) {
        if (previous.startingPage != next.startingPage)
            emit dialogChanged(); // the completion dialog's second button follows the start page
    });
    if (pageKey() > 0)
        takeInput();
}

void AssessmentConfirmViewModel::takeInput()
{
    m_stateSubscription.reset();
    m_input.reset();
    m_nextSubAssessment.reset();
    m_dialog = NoDialog;

    const Page *ownPage = page();
    const auto *input = ownPage ? std::any_cast<InitialAssessmentsConfirm>(&ownPage->extra) : nullptr;
    if (!input) {
        updateValueRows();
        emit contentChanged();
        emit choiceChanged();
        emit dialogChanged();
        setStatus(Error, QStringLiteral("The confirm screen was opened without an assessment to take."));
        return;
    }
    m_input = *input;
    m_nextSubAssessment = nextSubAssessment(*m_input);

    // Only changes after this moment open dialogs: the state the holder already has opens none.
    const auto provider = assessmentConfirmControllerProvider(m_input->assessment);
    m_stateSubscription = container().listen(
        provider, [this](const AssessmentConfirmState &previous, const AssessmentConfirmState &next) { onStateChanged(previous, next); });
    m_state = container().read(provider);
    updateValueRows();
    emit contentChanged();
    emit choiceChanged();
    emit sliderChanged();
    emit dialogChanged();
    setStatus(Data);
}

void AssessmentConfirmViewModel::onStateChanged(const AssessmentConfirmState &previous, const AssessmentConfirmState &next)
{
    m_state = next;
    updateValueRows();
    emit choiceChanged();

    if (answer_inputs::slidersReset(next)) {
        if (m_playBackTime)
            m_playBackTime = 0;
        m_discretePosition = 0;
        emit sliderChanged();
    }

    // The left side of a bilateral assessment was just confirmed: time to switch sides.
    if (next.assessment.isBilateral && !next.currentAvailableAssessmentValue && next.leftAvailableAssessmentValue
        && !next.rightAvailableAssessmentValue)
        openDialog(SidesDialog);

    if (previous.value == next.value)
        return;
    if (!next.value.isRefreshing() && next.value.hasError()) {
        m_errorText = next.value.errorMessage();
        openDialog(ErrorDialog);
    } else if (next.isSubmitted()) {
        openDialog(CompletionDialog);
    }
}

void AssessmentConfirmViewModel::openDialog(Dialog dialog)
{
    m_dialog = dialog;
    emit dialogChanged();
}

AssessmentConfirmController *AssessmentConfirmViewModel::controller()
{
    if (!isAttached() || !m_input)
        return nullptr;
    return &container().notifier(assessmentConfirmControllerProvider(m_input->assessment));
}

bool AssessmentConfirmViewModel::startedOnOneAssessment() const
{
    return container().read(moduleKeysManagerProvider).startingPage == QLatin1String("assessment");
}

// ---- what the screen shows ------------------------------------------------------------------------------------

QString AssessmentConfirmViewModel::label() const
{
    return m_input ? m_input->assessment.label : QString();
}

QString AssessmentConfirmViewModel::video() const
{
    return m_input ? m_input->assessment.assessmentVideo : QString();
}

AnswerInput::Kind AssessmentConfirmViewModel::inputKind() const
{
    return m_input ? answer_inputs::inputKindFor(m_input->assessment.assessmentType) : AnswerInput::Undefined;
}

QString AssessmentConfirmViewModel::directions() const
{
    if (!m_input)
        return {};
    const Assessment &a = m_input->assessment;
    return a.answeringDirections.isEmpty() ? a.description : a.answeringDirections;
}

QString AssessmentConfirmViewModel::sideWord() const
{
    return m_state.leftAvailableAssessmentValue ? QStringLiteral("Right") : QStringLiteral("Left");
}

QString AssessmentConfirmViewModel::questionMarkup() const
{
    if (!m_input)
        return {};
    const Assessment &a = m_input->assessment;
    const QString question = a.assessmentQuestion.isEmpty() ? a.label : a.assessmentQuestion;
    return styledMarkup(generateListText(sideWord(), a.isBilateral, question), m_questionHighlight);
}

void AssessmentConfirmViewModel::setQuestionHighlight(const QColor &colour)
{
    if (m_questionHighlight == colour)
        return;
    m_questionHighlight = colour;
    emit questionMarkupChanged();
}

bool AssessmentConfirmViewModel::confirmEnabled() const
{
    return m_input && m_state.currentAvailableAssessmentValue.has_value() && !m_state.isSubmitting();
}

bool AssessmentConfirmViewModel::confirmBusy() const
{
    return m_input && m_state.isSubmitting();
}

void AssessmentConfirmViewModel::updateValueRows()
{
    QList<ValueRow> rows;
    if (m_input) {
        for (const AvailableAssessmentValue &v : m_input->assessment.availableAssessmentValues)
            rows.append(ValueRow{v, m_state.currentAvailableAssessmentValue == v});
    }
    m_values.setRows(std::move(rows));
}

int AssessmentConfirmViewModel::chosenIndex() const
{
    return m_input ? answer_inputs::chosenIndex(m_input->assessment.availableAssessmentValues, m_state.currentAvailableAssessmentValue)
                   : -1;
}

bool AssessmentConfirmViewModel::discreteEmpty() const
{
    return !m_input || m_input->assessment.availableAssessmentValues.isEmpty();
}

int AssessmentConfirmViewModel::discreteMaximum() const
{
    return discreteEmpty() ? 0 : int(m_input->assessment.availableAssessmentValues.size()) - 1;
}

QString AssessmentConfirmViewModel::discreteImage() const
{
    if (discreteEmpty())
        return {};
    const auto &values = m_input->assessment.availableAssessmentValues;
    return values.at(answer_inputs::discreteIndex(m_discretePosition, values.size())).assessmentValueImage.value_or(QString());
}

// ---- dialogs ----------------------------------------------------------------------------------------------------

QString AssessmentConfirmViewModel::dialogStatusLine() const
{
    switch (m_dialog) {
    case SidesDialog:
        return QStringLiteral("Switch sides");
    case CompletionDialog:
        return QStringLiteral("Complete");
    case ErrorDialog:
        return QStringLiteral("Error");
    case NoDialog:
        break;
    }
    return {};
}

bool AssessmentConfirmViewModel::dialogHasPrimary() const
{
    switch (m_dialog) {
    case SidesDialog:
        return true;
    case CompletionDialog:
        return m_nextSubAssessment.has_value() || (m_input && m_input->nextAssessment.has_value());
    case ErrorDialog:
    case NoDialog:
        break;
    }
    return false;
}

QString AssessmentConfirmViewModel::dialogPrimaryLabel() const
{
    switch (m_dialog) {
    case SidesDialog:
        return QStringLiteral("Go ahead");
    case CompletionDialog:
        return m_nextSubAssessment ? QStringLiteral("Next assessment") : QStringLiteral("Do another assessment");
    case ErrorDialog:
    case NoDialog:
        break;
    }
    return {};
}

QString AssessmentConfirmViewModel::dialogSecondaryLabel() const
{
    switch (m_dialog) {
    case SidesDialog:
        return QStringLiteral("Go back");
    case CompletionDialog:
        return startedOnOneAssessment() ? QStringLiteral("GO BACK") : QStringLiteral("SEE ALL");
    case ErrorDialog:
        return QStringLiteral("Close");
    case NoDialog:
        break;
    }
    return {};
}

void AssessmentConfirmViewModel::dialogPrimary()
{
    const Dialog shown = m_dialog;
    if (shown == SidesDialog || shown == ErrorDialog) {
        openDialog(NoDialog); // "Go ahead": the user stays to answer the right side
        return;
    }
    if (shown != CompletionDialog || !m_input)
        return;
    const auto router = container().read(routeProvider);
    if (m_nextSubAssessment) {
        // The next part opens directly, in place of this screen; the dialog goes with it.
        const InitialAssessmentsConfirm next{*m_nextSubAssessment, m_input->primaryAssessment, m_input->nextAssessment};
        openDialog(NoDialog);
        router->replace(AssessmentsRoutes::confirm(), std::any(next)); // this view model may be gone from here on
    } else if (m_input->nextAssessment) {
        const QString preview = AssessmentsRoutes::preview(m_input->nextAssessment->id);
        openDialog(NoDialog);
        router->replace(preview);
    }
}

void AssessmentConfirmViewModel::dialogSecondary()
{
    switch (m_dialog) {
    case SidesDialog:
        if (AssessmentConfirmController *c = controller())
            c->resetValues(); // "Go back": the left side is answered again
        openDialog(NoDialog);
        return;
    case CompletionDialog: {
        if (startedOnOneAssessment()) {
            openDialog(NoDialog);
            exitSDK(container());
            return;
        }
        const auto router = container().read(routeProvider);
        openDialog(NoDialog);
        routerPopUntil(*router, AssessmentsRoutes::list());
        return;
    }
    case ErrorDialog:
        closeErrorDialog();
        return;
    case NoDialog:
        return;
    }
}

void AssessmentConfirmViewModel::closeErrorDialog()
{
    if (m_dialog == ErrorDialog)
        openDialog(NoDialog);
}

// ---- inputs -------------------------------------------------------------------------------------------------------

void AssessmentConfirmViewModel::confirm()
{
    if (!confirmEnabled())
        return;
    if (AssessmentConfirmController *c = controller())
        c->confirm();
}

void AssessmentConfirmViewModel::choose(std::optional<AvailableAssessmentValue> value)
{
    if (AssessmentConfirmController *c = controller())
        c->setAssessmentValue(std::move(value));
}

void AssessmentConfirmViewModel::dropDownTapped(int index)
{
    if (!m_input || inputKind() != AnswerInput::DropDown)
        return;
    const auto &values = m_input->assessment.availableAssessmentValues;
    choose(answer_inputs::dropDownTap(values, index, index == chosenIndex()));
}

void AssessmentConfirmViewModel::multipleChoiceTapped(int index)
{
    if (!m_input || inputKind() != AnswerInput::MultipleChoice)
        return;
    const auto &values = m_input->assessment.availableAssessmentValues;
    if (index < 0 || index >= values.size())
        return;
    choose(values.at(index));
}

void AssessmentConfirmViewModel::videoInitialized(qint64 durationMs)
{
    m_videoFailed = false;
    m_videoMaximum = answer_inputs::videoSliderMaximum(durationMs);
    m_playBackTime = 0;
    emit sliderChanged();
}

void AssessmentConfirmViewModel::videoFailed()
{
    m_videoFailed = true;
    m_videoMaximum.reset();
    m_playBackTime.reset();
    emit sliderChanged();
}

void AssessmentConfirmViewModel::videoPositionChanged(qint64 positionMs)
{
    if (!m_videoMaximum)
        return;
    const int seconds = int(positionMs / 1000);
    if (m_playBackTime == seconds)
        return;
    m_playBackTime = seconds;
    emit sliderChanged();
}

void AssessmentConfirmViewModel::videoSliderMoved(qreal handleValue)
{
    if (!m_videoMaximum)
        return;
    m_playBackTime = std::min(answer_inputs::wholeSeconds(handleValue), *m_videoMaximum);
    emit sliderChanged();
    emit seekVideo(qint64(*m_playBackTime) * 1000);
}

void AssessmentConfirmViewModel::videoSliderReleased(qreal handleValue)
{
    if (!m_videoMaximum || inputKind() != AnswerInput::VideoSlider)
        return;
    videoSliderMoved(handleValue);
    if (const auto chosen = answer_inputs::videoSliderChoice(*m_playBackTime, *m_videoMaximum))
        choose(chosen);
}

void AssessmentConfirmViewModel::discreteSliderReleased(qreal handleValue)
{
    if (discreteEmpty() || inputKind() != AnswerInput::DiscreteSlider)
        return;
    m_discretePosition = std::clamp(handleValue, qreal(0), qreal(discreteMaximum()));
    emit sliderChanged();
    choose(answer_inputs::discreteSliderChoice(m_input->assessment.availableAssessmentValues, m_discretePosition));
}

} // namespace kinu
