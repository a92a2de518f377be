#pragma once

#include "answer_input_view_model.h"
#include "typed_list_model.h"

namespace kinu {

// The base of the inputs that choose one of the assessment's values by a tap on its row (the drop-down's panels,
// the multiple choice's buttons). Its rows, one per value in the assessment's order, have the roles description,
// value, image (the value's picture, "" without one) and chosen (the value is the current choice). A row's place
// is its identity: an assessment's values keep their order, so a new choice changes rows in place and a view keeps
// its delegates.
class ValueChoiceInputViewModel : public AnswerInputViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    // The row of the current choice; -1 for none.
    Q_PROPERTY(int chosenIndex READ chosenIndex NOTIFY chosenIndexChanged)
public:
    struct Row {
        AvailableAssessmentValue value;
        bool chosen = false;
        bool operator==(const Row &) const = default;
    };

    ListModelBase *rows() { return &m_rows; }
    const QList<Row> &rowList() const { return m_rows.rows(); }
    int chosenIndex() const { return m_chosenIndex; }

    // A tap on the row at `index`; what it chooses is the input's own rule.
    Q_INVOKABLE virtual void tap(int index) = 0;

    void onAssessmentChanged() override { refresh(); }
    void onConfirmStateChanged() override { refresh(); }

signals:
    void chosenIndexChanged();

protected:
    ValueChoiceInputViewModel(AnswerInputHost &host, AnswerInput::Kind kind, QObject *parent);

private:
    void refresh();

    TypedListModel<Row> m_rows;
    int m_chosenIndex = -1;
};

} // namespace kinu
