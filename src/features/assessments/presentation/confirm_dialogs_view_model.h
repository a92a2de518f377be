#pragma once

#include "assessment_confirm_state.h"
#include "container.h"
#include "initial_assessments_confirm.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kinu {

// The dialogs over the confirm screen: which one shows after a change of the taking's state, what it shows, and
// where its buttons lead.
//
// - Switch sides, once the left side of a bilateral assessment is confirmed: "Go ahead" stays for the right side,
//   "Go back" answers the left side again.
// - Complete, once the answers are submitted: "Next assessment" opens the primary's next part in place of the
//   screen, "Do another assessment" the preview of the next assessment; "SEE ALL" returns to the list, or
//   "GO BACK" leaves the module when it was started on one assessment.
// - Error, when the submission failed: its message and "Close".
class ConfirmDialogsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the confirm screen's view model")
    Q_PROPERTY(Dialog shown READ shown NOTIFY changed)
    // The assessment's label (drawn in capitals).
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(bool hasPrimary READ hasPrimary NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    Q_PROPERTY(QString secondaryLabel READ secondaryLabel NOTIFY changed)
    Q_PROPERTY(QString video READ video NOTIFY changed)
    // The error dialog's text: the failed submission's message.
    Q_PROPERTY(QString message READ message NOTIFY changed)
public:
    enum Dialog { NoDialog, SidesDialog, CompletionDialog, ErrorDialog };
    Q_ENUM(Dialog)

    explicit ConfirmDialogsViewModel(QObject *parent = nullptr);

    // Follows the module's keys from now on: the completion dialog's second button depends on the start page.
    void attach(Container &container);
    // The screen's assessment and what follows it, or none; any dialog shown closes.
    void setInput(const std::optional<InitialAssessmentsConfirm> &input);
    // Opens the dialog this change of the taking's state calls for, if any.
    void onConfirmStateChanged(const AssessmentConfirmState &previous, const AssessmentConfirmState &next);

    Dialog shown() const { return m_shown; }
    QString title() const;
    QString statusLine() const;
    bool hasPrimary() const;
    QString primaryLabel() const;
    QString secondaryLabel() const;
    QString video() const;
    QString message() const { return m_shown == ErrorDialog ? m_errorText : QString(); }

    // The dialog's buttons. The error dialog's "Close" (and a tap outside it) is closeError(). Either may replace
    // or pop the screen this view model belongs to: nothing of it may be used after them.
    Q_INVOKABLE void primary();
    Q_INVOKABLE void secondary();
    Q_INVOKABLE void closeError();

signals:
    void changed();

private:
    void show(Dialog dialog);
    bool startedOnOneAssessment() const;

    Container *m_container = nullptr;
    Subscription m_keysSubscription;
    std::optional<InitialAssessmentsConfirm> m_input;
    std::optional<Assessment> m_nextSubAssessment;
    Dialog m_shown = NoDialog;
    QString m_errorText;
};

} // namespace kinu
