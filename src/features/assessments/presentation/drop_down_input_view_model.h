#pragma once

#include "value_choice_input_view_model.h"

namespace kinu {

// "Drop-down": one panel per value; the chosen value's panel is open and shows the value's picture.
class DropDownInputViewModel : public ValueChoiceInputViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the confirm screen's view model")
    // The panels: the rows of ValueChoiceInputViewModel; a panel is open while its row is chosen.
    Q_PROPERTY(kinu::ListModelBase *panels READ rows CONSTANT)
public:
    explicit DropDownInputViewModel(AnswerInputHost &host, QObject *parent = nullptr);

    // A tap on a panel's header: on the open panel it withdraws the choice, on any other it chooses that value.
    void tap(int index) override;
};

} // namespace kinu
