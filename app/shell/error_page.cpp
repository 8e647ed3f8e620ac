#include "app/shell/error_page.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <array>
#include <utility>

namespace zar::zel {
namespace {

enum column { type_column = 0, action_column = 1, message_column = 2 };

QTableWidgetItem* header_item(const QString& text, bool left_aligned)
{
    auto* item = new QTableWidgetItem(text);
    if (left_aligned)
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font;
    font.setWeight(QFont::Bold);
    item->setFont(font);
    return item;
}

void set_up_table(QTableWidget* table)
{
    table->setColumnCount(3);
    table->setRowCount(0);
    table->setHorizontalHeaderItem(type_column, header_item("Type", true));
    table->setHorizontalHeaderItem(action_column, header_item("Action", false));
    table->setHorizontalHeaderItem(message_column, header_item("Message", true));
    QFont font;
    font.setWeight(QFont::Normal);
    table->setFont(font);
    table->setEnabled(true);
    table->setAcceptDrops(false);
    table->setStyleSheet(QString());
    table->setFrameShape(QFrame::NoFrame);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table->setAutoScroll(true);
    table->setAutoScrollMargin(16);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(false);
    table->setGridStyle(Qt::NoPen);
    table->setSortingEnabled(true);
    table->setWordWrap(true);
    table->setCornerButtonEnabled(false);

    QHeaderView* across = table->horizontalHeader();
    across->setVisible(true);
    across->setCascadingSectionResizes(true);
    across->setMinimumSectionSize(4);
    across->setDefaultSectionSize(100);
    across->setHighlightSections(true);
    across->setSortIndicatorShown(true);
    across->setStretchLastSection(true);
    QHeaderView* down = table->verticalHeader();
    down->setVisible(false);
    down->setMinimumSectionSize(25);
    down->setSortIndicatorShown(false);
    down->setStretchLastSection(false);
    // Each row as tall as its message wraps at the message column's width, so no line is cut and a
    // short message does not float in a tall row. A new row is sized alone (sizing them all to their
    // contents at each layout makes every row added cost as much as the rows held), and all of them
    // again only when a column's width changes: queued, as the header tells of a new width before it
    // takes it.
    QObject::connect(across, &QHeaderView::sectionResized, table, &QTableView::resizeRowsToContents,
                     Qt::QueuedConnection);
}

// With sorting on, the table moves a row to its place as the item of the sorted column is set: that
// one goes in last, once the row is whole.
void fill_row(QTableWidget* table, int row, QTableWidgetItem* type, QTableWidgetItem* text)
{
    std::array<std::pair<int, QTableWidgetItem*>, 2> cells{{{type_column, type}, {message_column, text}}};
    const int sorted = table->horizontalHeader()->sortIndicatorSection();
    std::stable_partition(cells.begin(), cells.end(), [sorted](const auto& cell) { return cell.first != sorted; });
    for (const auto& [column, item] : cells)
        table->setItem(row, column, item);
}

QPushButton* tray_button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// Whether the user looks at the newest entries: new ones are then scrolled into view, otherwise the
// view stays where the user scrolled to.
bool at_bottom(const QScrollBar& bar)
{
    return bar.value() == bar.maximum();
}

// QTextEdit::append guesses whether a line is markup; a device's or a file's text must stay text.
void append_plain_line(QTextEdit* edit, const QString& line)
{
    QScrollBar* bar = edit->verticalScrollBar();
    const bool follow = at_bottom(*bar);
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    if (!edit->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    if (follow)
        bar->setValue(bar->maximum());
}

} // namespace

struct error_page::form {
    QGridLayout* grid_layout;
    QSplitter* splitter;
    QTableWidget* error_table;
    QTextEdit* text_edit;
    QFrame* frame;
    QHBoxLayout* horizontal_layout;
    QPushButton* clear_errors;
    QPushButton* clear_logs;
    QPushButton* copy_logs;

    explicit form(QWidget* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName("ErrorPage");
        page->resize(626, 559);
        page->setWindowTitle("Form");
        grid_layout = new QGridLayout(page);
        grid_layout->setObjectName("gridLayout");

        frame = new QFrame(page);
        frame->setObjectName("frame");
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        horizontal_layout = new QHBoxLayout(frame);
        horizontal_layout->setObjectName("horizontalLayout");
        clear_errors = tray_button(frame, "clearErrors", "Clear Errors");
        horizontal_layout->addWidget(clear_errors);
        horizontal_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        clear_logs = tray_button(frame, "clearLogs", "Clear logs");
        horizontal_layout->addWidget(clear_logs);
        copy_logs = tray_button(frame, "copyLogs", "Copy Logs");
        horizontal_layout->addWidget(copy_logs);
        grid_layout->addWidget(frame, 0, 0);

        splitter = new QSplitter(Qt::Vertical, page);
        splitter->setObjectName("splitter");
        error_table = new QTableWidget(splitter);
        error_table->setObjectName("errorTable");
        set_up_table(error_table);
        splitter->addWidget(error_table);
        text_edit = new QTextEdit(splitter);
        text_edit->setObjectName("textEdit");
        text_edit->setReadOnly(true);
        splitter->addWidget(text_edit);
        grid_layout->addWidget(splitter, 1, 0);
    }
};

error_page::error_page(QWidget* parent)
    : QWidget(parent), form_(std::make_unique<form>(this)), now_([] { return QDateTime::currentDateTime(); })
{
    connect(form_->clear_errors, &QPushButton::clicked, this, &error_page::clear_error_table);
    connect(form_->clear_logs, &QPushButton::clicked, this, &error_page::clear_log);
    connect(form_->copy_logs, &QPushButton::clicked, this, &error_page::copy_log);
}

error_page::~error_page() = default;

void error_page::add_row(const QString& message, bool warning, action row_action)
{
    QTableWidget* table = form_->error_table;
    // The view lays out its rows lazily; the scroll bar tells where the user is only once it has.
    table->doItemsLayout();
    const bool follow = at_bottom(*table->verticalScrollBar());
    const int row = table->rowCount();
    table->insertRow(row);
    if (!row_action.label.empty()) {
        auto* button = new QPushButton(QString::fromStdString(row_action.label), table);
        connect(button, &QPushButton::clicked, button, [callback = row_action.callback] { callback(); });
        table->setCellWidget(row, action_column, button);
    }
    auto* text = new QTableWidgetItem(message);
    fill_row(table, row, new QTableWidgetItem(warning ? "Warning" : "Error"), text);
    table->resizeRowToContents(text->row());
    if (follow) {
        table->doItemsLayout();
        table->scrollToItem(text, QAbstractItemView::PositionAtBottom);
    }
}

void error_page::log(const QString& text)
{
    const QString time = now_().toString("yyyy-MM-dd HH:mm:ss");
    append_plain_line(form_->text_edit, QString("[%1] %2").arg(time, text));
}

void error_page::set_clock(clock now)
{
    now_ = std::move(now);
}

QTableWidget* error_page::table() const
{
    return form_->error_table;
}

QTextEdit* error_page::log_view() const
{
    return form_->text_edit;
}

void error_page::clear_error_table()
{
    form_->error_table->setRowCount(0);
}

void error_page::clear_log()
{
    form_->text_edit->clear();
}

void error_page::copy_log()
{
    QApplication::clipboard()->setText(form_->text_edit->toPlainText(), QClipboard::Clipboard);
}

} // namespace zar::zel
