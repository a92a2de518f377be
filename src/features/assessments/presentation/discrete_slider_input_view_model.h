#pragma once

#include "answer_input_view_model.h"

namespace kinu {

// "Discrete slider": a slider over the assessment's values and the picture of the value under the handle. The
// picture changes when a drag ends, which is also when the value is chosen.
class DiscreteSliderInputViewModel : public AnswerInputViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the confirm screen's view model")
    // No values: nothing to slide over.
    Q_PROPERTY(bool empty READ empty NOTIFY contentChanged)
    // The last value's index; 0 without values.
    Q_PROPERTY(int maximum READ maximum NOTIFY contentChanged)
    Q_PROPERTY(qreal position READ position NOTIFY positionChanged)
    // The picture of the value under the handle; "" without one.
    Q_PROPERTY(QString image READ image NOTIFY positionChanged)
public:
    explicit DiscreteSliderInputViewModel(AnswerInputHost &host, QObject *parent = nullptr);

    bool empty() const;
    int maximum() const;
    qreal position() const { return m_position; }
    QString image() const;

    // The drag ended at `handleValue`: the handle stays there (kept within the values) and the value under it
    // is chosen.
    Q_INVOKABLE void released(qreal handleValue);

    void onAssessmentChanged() override;
    // The handle returns to the start whenever the sliders reset (answer_inputs::slidersReset).
    void onConfirmStateChanged() override;

signals:
    void contentChanged();
    void positionChanged();

private:
    qreal m_position = 0;
};

} // namespace kinu
