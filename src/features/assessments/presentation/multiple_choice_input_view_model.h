#pragma once

#include "value_choice_input_view_model.h"

namespace kinu {

// "Multiple Choice": one button per value; the chosen one is marked.
class MultipleChoiceInputViewModel : public ValueChoiceInputViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the confirm screen's view model")
    // The buttons: the rows of ValueChoiceInputViewModel.
    Q_PROPERTY(kinu::ListModelBase *choices READ rows CONSTANT)
public:
    explicit MultipleChoiceInputViewModel(AnswerInputHost &host, QObject *parent = nullptr);

    // A tap on a button chooses its value; a tap on the chosen one keeps it. An index outside the values does nothing.
    void tap(int index) override;
};

} // namespace kinu
