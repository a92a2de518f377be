/*
 * Joins the confirm screen to the taking of its assessment. The page's record selects a
 * controller, whose state is mirrored in m_state; each change is stored first, then signalled to
 * QML and passed to the inputs and the dialogs. Choices travel the other way, from an input
 * through choose() to the controller, and return as a state change.
 */
#include "assessment_confirm_view_model.h"

#include "answer_inputs.h"
#include "assessment_confirm_controller.h"
#include "list_text.h"
#include "route_provider.h"
#include "styled_pieces.h"

namespace kinu {

AssessmentConfirmViewModel::AssessmentConfirmViewModel(QObject *parent)
    : ScreenViewModel(parent),
      m_dropDown(*this, this),
      m_multipleChoice(*this, this),
      m_videoSlider(*this, this),
      m_discreteSlider(*this, this),
      m_dialogs(this)
{
    // The question line depends on the assessment and on the side word, so a change of either must
    // refresh it.
    connect(this, &AssessmentConfirmViewModel::contentChanged, this, &AssessmentConfirmViewModel::questionMarkupChanged);
    connect(this, &AssessmentConfirmViewModel::choiceChanged, this, &AssessmentConfirmViewModel::questionMarkupChanged);
    // Confirm waits for the video slider's video to be scorable.
    connect(&m_videoSlider, &VideoSliderInputViewModel::sliderChanged, this, &AssessmentConfirmViewModel::choiceChanged);
}

QList<AnswerInputViewModel *> AssessmentConfirmViewModel::inputs()
{
    // All inputs are told of changes, whatever the assessment's kind; an input left out of this
    // list would hear of none.
    return {&m_dropDown, &m_multipleChoice, &m_videoSlider, &m_discreteSlider};
}

void AssessmentConfirmViewModel::onAttached()
{
    m_dialogs.attach(container());
    // A page key set before attaching is handled here; later changes arrive through
    // onPageKeyChanged().
    if (pageKey() > 0)
        takeInput();
}

void AssessmentConfirmViewModel::takeInput()
{
    // Dropped first, so the previous assessment's holder can no longer call back while the input
    // is replaced.
    m_stateSubscription.reset();
    m_input.reset();

    const Page *ownPage = page();
    // The pointer form of any_cast gives null for an empty or differently typed extra instead of
    // throwing.
    const auto *input = ownPage ? std::any_cast<InitialAssessmentsConfirm>(&ownPage->extra) : nullptr;
    if (!input) {
        // Inputs and dialogs are told as well, so they do not keep showing the previous
        // assessment.
        m_dialogs.setInput(std::nullopt);
        for (AnswerInputViewModel *input : inputs())
            input->onAssessmentChanged();
        emit contentChanged();
        emit choiceChanged();
        setStatus(Error, QStringLiteral("The confirm screen was opened without an assessment to take."));
        return;
    }
    m_input = *input;

    // Only changes after this moment open dialogs: the state the holder already has opens none.
    const auto provider = assessmentConfirmControllerProvider(m_input->assessment);
    m_stateSubscription = container().listen(
        provider, [this](const AssessmentConfirmState &previous, const AssessmentConfirmState &next) { onStateChanged(previous, next); });
    // Read before anyone is notified, because the inputs look at this state through
    // confirmState().
    m_state = container().read(provider);
    m_dialogs.setInput(m_input);
    for (AnswerInputViewModel *input : inputs())
        input->onAssessmentChanged();
    emit contentChanged();
    emit choiceChanged();
    setStatus(Data);
}

void AssessmentConfirmViewModel::onStateChanged(const AssessmentConfirmState &previous, const AssessmentConfirmState &next)
{
    // Stored before the signal, since the property getters that QML then calls read m_state.
    m_state = next;
    emit choiceChanged();
    for (AnswerInputViewModel *input : inputs())
        input->onConfirmStateChanged();
    m_dialogs.onConfirmStateChanged(previous, next);
}

AssessmentConfirmController *AssessmentConfirmViewModel::controller()
{
    if (!isAttached() || !m_input)
        return nullptr;
    // The assessment is the key, so this is the same holder that takeInput() subscribed to.
    return &container().notifier(assessmentConfirmControllerProvider(m_input->assessment));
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
    // Directions for answering take precedence; the general description stands in when they are
    // empty.
    return a.answeringDirections.isEmpty() ? a.description : a.answeringDirections;
}

QString AssessmentConfirmViewModel::sideWord() const
{
    // Looks at the left answer only; the end of a submission clears it, which brings back "Left".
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
    // Setting the same colour again stays silent, which spares QML a needless rebuild of the
    // markup.
    if (m_questionHighlight == colour)
        return;
    m_questionHighlight = colour;
    emit questionMarkupChanged();
}

bool AssessmentConfirmViewModel::confirmEnabled() const
{
    // A video slider's choice (one held from an earlier visit too) counts only while its video can be scored.
    const bool inputCanAnswer = inputKind() != AnswerInput::VideoSlider || m_videoSlider.canChoose();
    // After a confirmation the current value is empty, so the button stays disabled until the next
    // side has a choice.
    return m_input && m_state.currentAvailableAssessmentValue.has_value() && !m_state.isSubmitting() && inputCanAnswer;
}

bool AssessmentConfirmViewModel::confirmBusy() const
{
    // m_state can still hold the last assessment's state when there is no input, so m_input is
    // tested first.
    return m_input && m_state.isSubmitting();
}

// ---- choices ----------------------------------------------------------------------------------------------------

void AssessmentConfirmViewModel::confirm()
{
    // The controller checks for a value and a running submission too, but it knows nothing of the
    // video slider's condition, which is enforced only here.
    if (!confirmEnabled())
        return;
    if (AssessmentConfirmController *c = controller())
        c->confirm();
}

void AssessmentConfirmViewModel::choose(std::optional<AvailableAssessmentValue> value)
{
    // Without a controller the choice is dropped. m_state is not touched here: it follows when the
    // controller reports its new state to onStateChanged().
    if (AssessmentConfirmController *c = controller())
        c->setAssessmentValue(std::move(value));
}

} // namespace kinu
