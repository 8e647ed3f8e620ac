/*
 * Exercises the two table cell delegates, one for bounded unsigned numbers and one for a fixed
 * list of choices. Most tests call the delegate directly in the order a view would: create the
 * editor, load or change it, then write it back to a one-cell model. The Return key test for
 * numbers uses a real table view, because committing and closing need the view's side of the
 * exchange.
 */
#include "app/editor/combo_box_delegate.hpp"
#include "app/editor/uint_validator_delegate.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <memory>

class table_delegates_test : public QObject {
    Q_OBJECT

private slots:
    void unsigned_delegate_refuses_text_above_its_maximum()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), "12");
        const zar::zel::uint_validator_delegate delegate(300);
        QWidget parent;
        // The editor is declared after its parent widget and so is destroyed first. In the other
        // order the parent would delete its child and the unique_ptr would delete it again.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        auto* edit = qobject_cast<QLineEdit*>(editor.get());
        QVERIFY(edit != nullptr);
        // The cell text is already present after createEditor, with no call to setEditorData.
        QCOMPARE(edit->text(), "12");

        edit->clear();
        // Keys are judged one at a time: 3, 30 and 300 fit the maximum of 300, then the final 1
        // would make 3001 and is dropped.
        QTest::keyClicks(edit, "3001");
        QCOMPARE(edit->text(), "300");
        QTest::keyClicks(edit, "-");
        QCOMPARE(edit->text(), "300");

        delegate.setModelData(edit, &model, model.index(0, 0));
        QCOMPARE(model.data(model.index(0, 0)), QVariant(QString("300")));
    }

    void unsigned_delegate_commits_and_closes_on_return()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), "5");
        QTableView view;
        view.setModel(&model);
        // setItemDelegate does not take ownership, so the view is passed as parent to delete the
        // delegate.
        auto* delegate = new zar::zel::uint_validator_delegate(1000, &view);
        view.setItemDelegate(delegate);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy commits(delegate, &QAbstractItemDelegate::commitData);
        QSignalSpy closes(delegate, &QAbstractItemDelegate::closeEditor);

        view.edit(model.index(0, 0));
        auto* edit = view.findChild<QLineEdit*>();
        QVERIFY(edit != nullptr);
        // With the old text selected, typing 42 replaces the 5 instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, "42");
        QTest::keyClick(edit, Qt::Key_Return);

        // Exactly one signal of each kind is expected, so a Return handled twice would fail here.
        QCOMPARE(commits.count(), 1);
        QCOMPARE(closes.count(), 1);
        QCOMPARE(model.data(model.index(0, 0)), QVariant(QString("42")));
    }

    // Matching is case-sensitive. Text with no exact match, such as "fast" or "Medium", leaves the
    // first item, "Slow", selected.
    void combo_delegate_selects_the_cell_text_exactly_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("listed") << "Fast"
                                << "Fast";
        QTest::newRow("other case") << "fast"
                                    << "Slow";
        QTest::newRow("not listed") << "Medium"
                                    << "Slow";
    }

    void combo_delegate_selects_the_cell_text_exactly()
    {
        QFETCH(QString, cell);
        QFETCH(QString, chosen);
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), cell);
        const zar::zel::combo_box_delegate delegate({"Slow", "Fast"});
        QWidget parent;
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        auto* box = qobject_cast<zar::zel::combo_box*>(editor.get());
        QVERIFY(box != nullptr);
        // createEditor fills in the items; choosing one from the cell is left to setEditorData.
        QCOMPARE(box->count(), 2);

        delegate.setEditorData(box, model.index(0, 0));
        QCOMPARE(box->currentText(), chosen);
    }

    void combo_delegate_writes_the_chosen_text()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), "Slow");
        const zar::zel::combo_box_delegate delegate({"Slow", "Fast"});
        QWidget parent;
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        auto* box = static_cast<zar::zel::combo_box*>(editor.get());
        // Index 1 is "Fast", and the model must receive that text, not the index.
        box->setCurrentIndex(1);
        delegate.setModelData(box, &model, model.index(0, 0));
        QCOMPARE(model.data(model.index(0, 0)), QVariant(QString("Fast")));
    }

    // Unlike the number editor, Return here neither commits nor closes. The spies watch the
    // delegate's own signals, so no view is needed.
    void combo_delegate_keeps_its_editor_open_on_return()
    {
        const zar::zel::combo_box_delegate delegate({"Slow", "Fast"});
        QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
        QSignalSpy closes(&delegate, &QAbstractItemDelegate::closeEditor);
        QWidget parent;
        QStandardItemModel model(1, 1);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        QTest::keyClick(editor.get(), Qt::Key_Return);
        QCOMPARE(commits.count(), 0);
        QCOMPARE(closes.count(), 0);
    }

    void editor_takes_the_cell_rectangle()
    {
        const zar::zel::combo_box_delegate delegate({"Slow"});
        QWidget parent;
        QStyleOptionViewItem option;
        // The editor must fill the whole cell, with no margin or size hint applied, so the
        // geometry has to equal this rectangle exactly.
        option.rect = QRect(10, 20, 130, 24);
        QStandardItemModel model(1, 1);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, option, model.index(0, 0)));
        delegate.updateEditorGeometry(editor.get(), option, model.index(0, 0));
        QCOMPARE(editor->geometry(), option.rect);
    }
};

ZAR_QTEST(table_delegates_test)
#include "table_delegates_test.moc"
