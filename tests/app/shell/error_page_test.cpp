/*
 * Tests the tray page that shows errors and warnings in a table and time-stamped lines in a log.
 * Each test builds its own page, feeds it through add_row and log, then reads the result back from
 * the table, the log view, the scroll bars or the clipboard. Tests of scrolling, sizing and row
 * height first show the page and wait until it is exposed, then let the event loop turn, because
 * the views lay out their rows late. Tests that compare a whole log line first set a fixed clock.
 */
#include "app/shell/error_page.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <algorithm>

using zar::zel::error_page;

class error_page_test : public QObject {
    Q_OBJECT

private:
    // Counts the rows' cells the view measures, each a layout of its text.
    struct sizing_counter : QStyledItemDelegate {
        // Counts the call and hands it to the base class, so rows get the same size as without the
        // counter.
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
        {
            ++asked;
            return QStyledItemDelegate::sizeHint(option, index);
        }

        // Mutable because sizeHint is const and still has to count.
        mutable int asked = 0;
    };

    // Looks a button up by its object name, not its label. The result is null when no child has
    // that name, and callers use it unchecked, so the names here must match those the page sets.
    static QPushButton* button(const error_page& page, const char* name) { return page.findChild<QPushButton*>(name); }

    // Builds an action whose callback adds one to *runs. The pointer is only followed when the
    // callback runs, so it must still be valid then, and may be null if the button is never
    // pressed.
    static error_page::action action_labelled(std::string label, int* runs)
    {
        return {[runs] { ++*runs; }, std::move(label)};
    }

private slots:
    void log_line_is_the_bracketed_local_time_and_the_text()
    {
        error_page page;
        page.log("Found 2 devices.");
        // The page uses its own clock here, so only the shape of the stamp is checked. The anchors
        // rule out anything before or after the single line.
        const QRegularExpression line(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\] Found 2 devices\.$)");
        QVERIFY2(line.match(page.log_view()->toPlainText()).hasMatch(), qPrintable(page.log_view()->toPlainText()));
    }

    void log_lines_use_the_given_clock_and_an_empty_text_leaves_one_blank()
    {
        error_page page;
        // Single-digit, mostly different values show both zero padding and field order: March 4
        // must come out as 03-04, and the time as 05:06:07.
        page.set_clock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
        page.log("first");
        // An empty text still gets its stamp and the blank after it; the line break stands only
        // between entries, not after the last one.
        page.log(QString());
        QCOMPARE(page.log_view()->toPlainText(), QString("[2026-03-04 05:06:07] first\n[2026-03-04 05:06:07] "));
    }

    // Qt Test calls this slot first, then runs the slot of the same name without _data once per
    // row.
    void markup_in_a_log_text_is_shown_literally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("bold") << "<b>x</b>";
        QTest::newRow("image") << "<img src=\"file:///etc/passwd\">";
        QTest::newRow("entity") << "a &amp; b";
        QTest::newRow("html document") << "<html><body><h1>big</h1></body></html>";
    }

    void markup_in_a_log_text_is_shown_literally()
    {
        QFETCH(QString, text);
        error_page page;
        page.set_clock([] { return QDateTime(QDate(2026, 1, 1), QTime(0, 0)); });
        page.log(text);
        QCOMPARE(page.log_view()->toPlainText(), "[2026-01-01 00:00:00] " + text);
        // In the HTML export a literal angle bracket is escaped as &lt;, so "<img" could only
        // appear if the text had been taken as a real image.
        QVERIFY(!page.log_view()->toHtml().contains("<img"));
    }

    // Rows and log lines that arrive while the user looks at the newest keep it in view; once the
    // user has scrolled up, the view stays there.
    void the_newest_entry_stays_in_view_unless_the_user_scrolled_up()
    {
        error_page page;
        page.resize(700, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTableWidget* table = page.table();
        QScrollBar* table_bar = table->verticalScrollBar();
        QScrollBar* log_bar = page.log_view()->verticalScrollBar();
        // Enough entries to overflow both views at this window size; the checks that each maximum
        // is above zero confirm it, since a view that cannot scroll would prove nothing.
        for (int i = 0; i < 200; ++i) {
            page.add_row(QString("Reading lin_%1: Invalid option: 99").arg(i), true, {});
            page.log(QString("line %1").arg(i));
        }
        // The views lay out their new rows when the event loop turns, as it does between entries.
        QCoreApplication::processEvents();
        // Found by its text, so the test does not assume at which row the page puts a new entry.
        QTableWidgetItem* newest = table->findItems("Reading lin_199: Invalid option: 99", Qt::MatchExactly).first();
        QVERIFY(table_bar->maximum() > 0);
        QVERIFY(table->viewport()->rect().contains(table->visualItemRect(newest)));
        // The top row starts right under the header, never half hidden by it.
        QCOMPARE(table->rowViewportPosition(table->rowAt(0)), 0);
        QVERIFY(log_bar->maximum() > 0);
        QCOMPARE(log_bar->value(), log_bar->maximum());

        // Moves both views off the newest entry, to different positions, so that any later jump
        // shows up in the values.
        table_bar->setValue(3);
        log_bar->setValue(5);
        for (int i = 200; i < 220; ++i) {
            page.add_row(QString("Reading lin_%1: Invalid option: 99").arg(i), true, {});
            page.log(QString("line %1").arg(i));
        }
        // Lets delayed layout and scrolling happen before the positions are compared; otherwise a
        // late jump would go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(table_bar->value(), 3);
        QCOMPARE(log_bar->value(), 5);
    }

    // The tray may hold thousands of rows after a long run: a new one is sized alone, so adding it
    // costs as much with many rows held as with a few.
    void adding_a_row_sizes_no_row_but_the_new_one()
    {
        sizing_counter counter; // outlives the page, which uses it to the end
        error_page page;
        page.resize(700, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.table()->setItemDelegate(&counter);
        // Adds one warning and one error and returns the number of measurements they caused. The
        // count restarts first, and events are processed before it is read so that delayed layout
        // is included.
        const auto sizings_of_one_more = [&] {
            counter.asked = 0;
            page.add_row("Unable to find recovery firmware for the following device: a device", true, {});
            page.add_row("no answer", false, {});
            QCoreApplication::processEvents();
            return counter.asked;
        };
        const auto add_rows = [&](int count) {
            for (int i = 0; i < count; ++i)
                page.add_row(QString("Reading lin_%1: Invalid option: 99").arg(i), true, {});
            QCoreApplication::processEvents();
        };
        add_rows(20);
        // Taken with 20 rows held; the second reading comes after 300 more, so a cost that grows
        // with the row count would make the two differ.
        const int with_few = sizings_of_one_more();
        add_rows(300);
        QCOMPARE(sizings_of_one_more(), with_few);
        // Equal counts alone are not enough: measuring even one cell of each of the 20 earlier
        // rows would already reach this limit.
        QVERIFY(with_few < 20);
    }

    // A message of several lines gets a row tall enough for all of them.
    void a_row_is_as_tall_as_its_message()
    {
        error_page page;
        page.resize(700, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.add_row("first\nsecond\nthird", false, {});
        const int lines = 3 * QFontMetrics(page.table()->font()).lineSpacing();
        QVERIFY(page.table()->rowHeight(0) >= lines);
    }

    // While the tray is hidden its message column is narrow; shown wide, a row is as tall as its
    // message wraps there.
    void a_row_added_while_hidden_fits_the_width_it_is_shown_at()
    {
        error_page page;
        // Added before resize and show on purpose, so the row first exists at the hidden width.
        page.add_row("Settings of Brelo 4-2 Y80001 were read slowly", true, {});
        page.resize(700, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        // Under two line heights means the message fits on one line. A height kept from the narrow
        // column, where the text wraps, would exceed this.
        QVERIFY(page.table()->rowHeight(0) < 2 * QFontMetrics(page.table()->font()).lineSpacing());
    }

    // With the rows sorted by a column, a new row goes to its place whole, as tall as its message.
    void rows_added_to_a_sorted_table_keep_their_cells_and_heights_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::newRow("type, ascending") << 0 << Qt::AscendingOrder;
        QTest::newRow("type, descending") << 0 << Qt::DescendingOrder;
        QTest::newRow("message, ascending") << 2 << Qt::AscendingOrder;
        QTest::newRow("message, descending") << 2 << Qt::DescendingOrder;
    }

    void rows_added_to_a_sorted_table_keep_their_cells_and_heights()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        error_page page;
        page.resize(700, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTableWidget* table = page.table();
        // Set while the table is still empty, so every row below is added to a table that is
        // already sorted.
        table->sortByColumn(column, order);
        for (int i = 0; i < 12; ++i) {
            // Every third row is an error and the others are warnings, while the line count cycles
            // from one to four. Row 7, for example, is "warning 7" followed by three lines of
            // "more".
            const bool warning = i % 3 != 0;
            page.add_row(QString(warning ? "warning %1" : "error %1").arg(i) + QString("\nmore").repeated(i % 4),
                         warning, {});
        }
        QCoreApplication::processEvents();
        const int line = QFontMetrics(table->font()).lineSpacing();
        for (int row = 0; row < table->rowCount(); ++row) {
            // A failed check leaves the slot, so the cells can be read below without another null
            // test.
            QVERIFY(table->item(row, 0) != nullptr && table->item(row, 2) != nullptr);
            const QString message = table->item(row, 2)->text();
            // The message begins with the word for its type, so a mismatch reveals cells of
            // different entries mixed in one row.
            QCOMPARE(table->item(row, 0)->text().toLower(), message.section(' ', 0, 0));
            QVERIFY(table->rowHeight(row) >= (message.count('\n') + 1) * line);
            // The upper bound catches a row that took the height of a longer message. For four
            // lines, the height must be at least 4 and less than 5 line heights plus 10 pixels for
            // padding.
            QVERIFY(table->rowHeight(row) < (message.count('\n') + 2) * line + 10);
        }
        QStringList sorted;
        for (int row = 0; row < table->rowCount(); ++row)
            sorted << table->item(row, column)->text();
        QStringList expected = sorted;
        // Plain text order, not numeric: "warning 10" comes before "warning 2". Equal texts in the
        // type column are interchangeable, so reversing the list is valid for descending order.
        std::sort(expected.begin(), expected.end());
        if (order == Qt::DescendingOrder)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(sorted, expected);
    }

    void rows_show_their_type_and_message()
    {
        error_page page;
        page.add_row("link lost\nsecond line", false, {});
        page.add_row("slow reply", true, {});
        QTableWidget* table = page.table();
        QCOMPARE(table->rowCount(), 2);
        QStringList rows;
        for (int row = 0; row < 2; ++row)
            rows << table->item(row, 0)->text() + "|" + table->item(row, 2)->text();
        // Sorting the collected texts keeps the test independent of the order in which the page
        // places its rows.
        rows.sort();
        QCOMPARE(rows, QStringList({"Error|link lost\nsecond line", "Warning|slow reply"}));
    }

    void table_has_its_columns_and_cannot_be_edited_or_selected()
    {
        const error_page page;
        QTableWidget* table = page.table();
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Type"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Action"));
        QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("Message"));
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
        QVERIFY(table->wordWrap());
    }

    void action_button_appears_only_with_a_label()
    {
        error_page page;
        int runs = 0;
        page.add_row("needs a refresh", false, action_labelled("Refresh", &runs));
        // Has a working callback too, so the empty label alone must keep the button away.
        page.add_row("no label", false, action_labelled("", &runs));
        QTableWidget* table = page.table();

        int buttons = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            // A cell without a widget gives null, and the cast passes that on, so such rows are
            // skipped.
            if (auto* button = qobject_cast<QPushButton*>(table->cellWidget(row, 1))) {
                ++buttons;
                QCOMPARE(button->text(), QString("Refresh"));
                QCOMPARE(table->item(row, 2)->text(), QString("needs a refresh"));
                // click() runs the connected code before it returns, so the run count is ready to
                // compare after the loop.
                button->click();
            }
        }
        QCOMPARE(buttons, 1);
        QCOMPARE(runs, 1);
    }

    void clear_errors_empties_only_the_table()
    {
        error_page page;
        // The null counter is fine because this button is never pressed.
        page.add_row("bad", false, action_labelled("Retry", nullptr));
        page.log("kept");
        button(page, "clearErrors")->click();
        QCOMPARE(page.table()->rowCount(), 0);
        // Only the end is compared, since the stamp comes from the page's own clock.
        QVERIFY(page.log_view()->toPlainText().endsWith("] kept"));
    }

    void clear_logs_empties_only_the_log()
    {
        error_page page;
        page.add_row("kept", true, {});
        page.log("gone");
        button(page, "clearLogs")->click();
        QCOMPARE(page.log_view()->toPlainText(), QString());
        QCOMPARE(page.table()->rowCount(), 1);
    }

    void copy_logs_puts_the_plain_log_on_the_clipboard()
    {
        error_page page;
        page.set_clock([] { return QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)); });
        // Known text put there first shows that copying an empty log replaces the clipboard's
        // content instead of leaving it alone.
        QApplication::clipboard()->setText("old");
        button(page, "copyLogs")->click();
        QCOMPARE(QApplication::clipboard()->text(), QString());

        page.log("<i>one</i>");
        page.log("two");
        button(page, "copyLogs")->click();
        // The tags arrive as typed, and the two entries are separated by one line break.
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("[2026-02-03 04:05:06] <i>one</i>\n[2026-02-03 04:05:06] two"));
    }

    void tray_buttons_have_their_labels()
    {
        const error_page page;
        QCOMPARE(button(page, "clearErrors")->text(), QString("Clear Errors"));
        QCOMPARE(button(page, "clearLogs")->text(), QString("Clear logs"));
        QCOMPARE(button(page, "copyLogs")->text(), QString("Copy Logs"));
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output has to be included here, after
// its definition.
ZAR_QTEST(error_page_test)
#include "error_page_test.moc"
