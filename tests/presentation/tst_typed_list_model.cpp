// The typed list model: rows change one by one (inserted, removed, changed) so views keep the delegates of rows
// that stayed; every change is checked by QAbstractItemModelTester.

#include "typed_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace kinu;

namespace {

struct Item {
    int id = 0;
    QString label;
    // Compares both members, so "2b" and "2x" share a key but are different rows.
    bool operator==(const Item &) const = default;
};

QList<Item> items(const QString &text)
{
    // "1a 2b 3c": ids with their labels.
    QList<Item> list;
    // Skipping empty parts makes "" an empty list. An id is one digit: "10a" would be read as id 1
    // with the label "0a".
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append({word.left(1).toInt(), word.mid(1)});
    return list;
}

std::unique_ptr<TypedListModel<Item>> makeModel(bool byIdentity)
{
    // Left empty, the identity makes the model match rows by position instead of by key.
    TypedListModel<Item>::Identity identity;
    if (byIdentity)
        identity = [](const Item &i) { return QVariant(i.id); };
    return std::make_unique<TypedListModel<Item>>(
        QList<TypedListModel<Item>::Role>{{"itemId", [](const Item &i) { return QVariant(i.id); }},
                                          {"label", [](const Item &i) { return QVariant(i.label); }}},
        identity);
}

QStringList shown(const QAbstractItemModel &model)
{
    QStringList rows;
    // Role numbers are the model's own choice, so they are looked up by name. The rows are then
    // glued together in the form that items() reads.
    const int labelRole = model.roleNames().key("label");
    const int idRole = model.roleNames().key("itemId");
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.index(r, 0).data(idRole).toString() + model.index(r, 0).data(labelRole).toString();
    return rows;
}

// How many rows the signals caught name (each carries a first and a last row, or two indexes).
int rowsIn(const QSignalSpy &spy)
{
    int rows = 0;
    for (const QList<QVariant> &args : spy) {
        // dataChanged carries two valid indexes. The insert and remove signals also start with an
        // index, the parent, but it is invalid in a flat list, which tells the two forms apart.
        // Ranges are inclusive: rows 1 to 2 count as 2 - 1 + 1 = 2, so the totals don't depend on
        // how rows are grouped into signals.
        const bool byIndex = args.at(0).canConvert<QModelIndex>() && args.at(0).value<QModelIndex>().isValid();
        rows += byIndex ? args.at(1).value<QModelIndex>().row() - args.at(0).value<QModelIndex>().row() + 1
                        : args.at(2).toInt() - args.at(1).toInt() + 1;
    }
    return rows;
}

} // namespace

class TestTypedListModel : public QObject {
    Q_OBJECT

private slots:
    void updatesRowByRow_data()
    {
        QTest::addColumn<bool>("byIdentity");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("resets");

        QTest::newRow("first fill") << true << "" << "1a 2b" << 2 << 0 << 0 << 0;
        QTest::newRow("one label changes") << true << "1a 2b 3c" << "1a 2x 3c" << 0 << 0 << 1 << 0;
        QTest::newRow("nothing changes") << true << "1a 2b" << "1a 2b" << 0 << 0 << 0 << 0;
        QTest::newRow("insert in the middle") << true << "1a 3c" << "1a 2b 3c" << 1 << 0 << 0 << 0;
        QTest::newRow("remove in the middle") << true << "1a 2b 3c" << "1a 3c" << 0 << 1 << 0 << 0;
        // 2b goes, 0z and 4d come, and 3c keeps its row but changes its label: two inserted, one
        // removed, one changed.
        QTest::newRow("remove, insert and change at once") << true << "1a 2b 3c" << "0z 1a 3x 4d" << 2 << 1 << 1 << 0;
        QTest::newRow("emptied") << true << "1a 2b" << "" << 0 << 2 << 0 << 0;
        // Kept rows in a new order are not moved one by one; the model resets once.
        QTest::newRow("kept rows reordered") << true << "1a 2b 3c" << "3c 1a 2b" << 0 << 0 << 0 << 1;
        // A key held twice means two rows, matched to the new list's rows of that key in order.
        QTest::newRow("duplicate key: one goes") << true << "3a 3b" << "3a 5c" << 1 << 1 << 0 << 0;
        QTest::newRow("duplicate key: both go") << true << "3a 3b" << "5c" << 1 << 2 << 0 << 0;
        QTest::newRow("duplicate key: a second comes") << true << "3a 5c" << "3a 3b 5c" << 1 << 0 << 0 << 0;
        QTest::newRow("duplicate key: the second changes") << true << "3a 3b 5c" << "3a 3x 5c" << 0 << 0 << 1 << 0;
        // The first row of key 3 is matched to 3x and changes from a to x; the two left over are
        // removed.
        QTest::newRow("duplicate key: one of three stays") << true << "3a 3b 3c" << "3x" << 0 << 2 << 1 << 0;
        // One of the two rows of key 3 is removed, then the remaining 3 and 5 stand in the wrong
        // order, which takes a reset.
        QTest::newRow("duplicate key: around another") << true << "3a 5c 3b" << "5c 3a" << 0 << 1 << 0 << 1;
        QTest::newRow("by position: grows") << false << "1a" << "1a 2b 3c" << 2 << 0 << 0 << 0;
        // Only positions count: row 0 changes from 1a to 1x and the two rows at the end are
        // removed.
        QTest::newRow("by position: shrinks and changes") << false << "1a 2b 3c" << "1x" << 0 << 2 << 1 << 0;
    }
    void updatesRowByRow()
    {
        QFETCH(bool, byIdentity);
        QFETCH(QString, before);
        QFETCH(QString, after);
        auto model = makeModel(byIdentity);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Filled before the spies exist, so that they count only the second update, while the
        // tester watches both.
        model->setRows(items(before));

        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy count(model.get(), &ListModelBase::countChanged);
        model->setRows(items(after));

        // Splitting an empty string would give one empty entry, not an empty list, so that case is
        // handled apart.
        QCOMPARE(shown(*model), items(after).isEmpty() ? QStringList() : after.split(QLatin1Char(' ')));
        QTEST(rowsIn(inserted), "inserted");
        QTEST(rowsIn(removed), "removed");
        QTEST(rowsIn(changed), "changed");
        QTEST(int(resets.size()), "resets");
        QCOMPARE(model->count(), int(items(after).size()));
        // A change of size is announced once, however many rows came and went: going from 3 to 4
        // rows by one removal and two insertions gives one signal, and swapping one row for
        // another gives none.
        QCOMPARE(count.size(), items(before).size() == items(after).size() ? 0 : 1);
    }

    void rolesAreNamedAsDeclared()
    {
        auto model = makeModel(true);
        const QHash<int, QByteArray> names = model->roleNames();
        // Compared as sets, since neither the role numbers nor the order of a hash is fixed.
        QCOMPARE(QSet<QByteArray>(names.cbegin(), names.cend()), (QSet<QByteArray>{"itemId", "label"}));
        model->setRows(items("7q"));
        // Only the declared roles hold data; the standard display role gives an invalid QVariant.
        QCOMPARE(model->index(0, 0).data(Qt::DisplayRole), QVariant());
        QCOMPARE(model->index(0, 0).data(names.key("label")).toString(), QStringLiteral("q"));
    }
};

QTEST_GUILESS_MAIN(TestTypedListModel)
#include "tst_typed_list_model.moc"
