#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kinu {

// The answer input an assessment is answered with, chosen by its type (see answer_inputs::inputKindFor). C++ and
// QML share this one enum: `AnswerInput.DropDown` in QML, `AnswerInput::DropDown` in C++.
namespace AnswerInput {
Q_NAMESPACE
QML_ELEMENT

enum Kind { Undefined, DropDown, VideoSlider, MultipleChoice, DiscreteSlider };
Q_ENUM_NS(Kind)

} // namespace AnswerInput

} // namespace kinu
