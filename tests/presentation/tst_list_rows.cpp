// The pieces that lists of lists and index-made components use: ChildListModels keeps one inner model per key
// and lets the models of keys that went go later; ListRow follows one row of a model through its changes.

#include "child_list_models.h"
#include "list_row.h"
#include "typed_list_model.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace kinu;

namespace {

struct Item {
    int id = 0;
    QString label;
    bool operator==(const Item &) const = default;
};

using Items = TypedListModel<Item>;

Items *makeItems(QObject *parent)
{
    return new Items({{"itemId", [](const Item &i) { return QVariant(i.id); }}, {"label", [](const Item &i) { return QVariant(i.label); }}},
                     [](const Item &i) { return QVariant(i.id); }, parent);
}

} // namespace

class TestListRows : public QObject {
    Q_OBJECT

private slots:
    void childModelsAreKeptByKey()
    {
        QObject owner;
        ChildListModels<Items, int> children(&owner, makeItems);
        Items *first = children.modelFor(1);
        Items *second = children.modelFor(2);
        QVERIFY(first != second);
        QCOMPARE(children.modelFor(1), first);
        QCOMPARE(first->parent(), &owner);

        QPointer<Items> gone = second;
        children.keepOnly({1, 3});
        QVERIFY(!gone.isNull()); // still shown until the view has dropped its row
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
        QCOMPARE(children.modelFor(1), first);
        QVERIFY(children.modelFor(2) != nullptr);
    }

    void listRowFollowsItsRow()
    {
        Items items({{"itemId", [](const Item &i) { return QVariant(i.id); }}, {"label", [](const Item &i) { return QVariant(i.label); }}},
                    [](const Item &i) { return QVariant(i.id); });
        items.setRows({{1, "a"}, {2, "b"}});
        ListRow row;
        QSignalSpy changed(&row, &ListRow::valuesChanged);
        row.setModel(&items);
        row.setIndex(1);
        QCOMPARE(row.values().value("label").toString(), QStringLiteral("b"));
        QCOMPARE(row.values().value("itemId").toInt(), 2);

        const qsizetype before = changed.size();
        items.setRows({{1, "a2"}, {2, "b"}}); // another row changed: nothing heard here
        QCOMPARE(changed.size(), before);
        items.setRows({{1, "a2"}, {2, "b2"}});
        QCOMPARE(row.values().value("label").toString(), QStringLiteral("b2"));
        items.setRows({{2, "b2"}}); // the row moved up: index 1 is past the end
        QVERIFY(row.values().isEmpty());
        items.setRows({{2, "b2"}, {4, "d"}});
        QCOMPARE(row.values().value("label").toString(), QStringLiteral("d"));
        row.setModel(nullptr);
        QVERIFY(row.values().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestListRows)
#include "tst_list_rows.moc"
