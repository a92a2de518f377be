#pragma once

#include "answer_input_host.h"
#include "answer_input_kind.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// The base of the view models of the answer inputs. An input's controls choose only while the screen's assessment
// is answered with this input's kind; what it shows follows the screen's assessment whatever its kind.
class AnswerInputViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    // The screen has another assessment, or none.
    virtual void onAssessmentChanged() = 0;
    // The state of the taking changed (see AnswerInputHost::confirmState()).
    virtual void onConfirmStateChanged() = 0;

protected:
    AnswerInputViewModel(AnswerInputHost &host, AnswerInput::Kind kind, QObject *parent);

    AnswerInputHost &host() const { return m_host; }
    // The screen's assessment when it is answered with this input, else null.
    const Assessment *answered() const;

private:
    AnswerInputHost &m_host;
    AnswerInput::Kind m_kind;
};

} // namespace kinu
