/*
 * Lists the operation log in a table, narrowed by the inputs above it and sorted by clicks on the
 * headings. The inputs take effect only through the query button, which copies them into shown_;
 * openList() builds its statement from shown_ alone. Clearing passes the same shown_ to
 * UserLogService, so text typed after the last query changes neither the listing nor what is
 * cleared. The first show lists the log with shown_ as it was constructed. Database errors caught
 * here or signalled by the model are shown in a message box.
 */
#include "SystemLog.h"

#include "CurrentSession.h"
#include "DataSet.h"
#include "DbError.h"
#include "FindOrPick.h"
#include "Language.h"
#include "MessageBox.h"
#include "PagedQueryModel.h"
#include "UserLog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The columns left visible, in their order from left to right. kCaptions is paired with this array
// by index, and openList() counts to 4 and gives widths to the first three, so a new column means
// changing all of these.
const char* const kShownFields[] = {"ActionDate", "Computer", "UserName", "ActionContent"};
const char* const kCaptions[] = {"发生时间", "计算机名", "用户名", "操作描述"};

// The seeded administrator's name shows in the operator's language.
class AdminNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return TranslateAdminText(QStyledItemDelegate::displayText(value, locale));
    }
};

// A line keeps the language it was written in; the program's own actions show in the
// operator's language (the stored text is what the filter searches).
class LogLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return LogLineForDisplay(QStyledItemDelegate::displayText(value, locale));
    }
};

// Empty text, a wrong format or an impossible day such as 2024-02-30 gives an invalid QDate rather
// than an error.
QDate dateOf(const QLineEdit* e)
{
    return QDate::fromString(e->text().trimmed(), Qt::ISODate);
}

} // namespace

TfrmSystemLog::TfrmSystemLog(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmSystemLog"), parent)
{
    setWindowTitle(QStringLiteral("系统日志"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    edtBeginDate = edit("edtBeginDate");
    edtEndDate = edit("edtEndDate");
    edtComputer = edit("edtComputer");
    edtContent = edit("edtContent");
    edtUserCode = edit("edtUserCode");
    edtUserName = edit("edtUserName");
    edtUserName->setReadOnly(true);
    btnPickUser = new QPushButton(QStringLiteral("......."), this);
    btnQuery = new QPushButton(QStringLiteral("查 询"), this);
    btnClear = new QPushButton(QStringLiteral("清除日志"), this);
    btnQuit = new QPushButton(QStringLiteral("退 出"), this);
    dtsLog = new PagedQueryModel(this);
    dtsLog->setKeyField(QStringLiteral("LogNo"));
    dbgLog = new QTableView(this);
    dbgLog->setObjectName(QStringLiteral("dbgLog"));
    dbgLog->setModel(dtsLog);
    dbgLog->setWordWrap(false);
    // A view does not take ownership of a column delegate, so the table is made their parent. They
    // are kept in members because openList() assigns them anew after each query.
    adminNames_ = new AdminNameDelegate(dbgLog);
    logLines_ = new LogLineDelegate(dbgLog);
    dbgLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLog->horizontalHeader()->setSectionsClickable(true);
    // The built-in arrow marks a single section, while titleClick() can build an order of several
    // fields.
    dbgLog->horizontalHeader()->setSortIndicatorShown(false);

    auto* grid = new QGridLayout;
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    grid->addWidget(label("开始日期"), 0, 0);
    grid->addWidget(edtBeginDate, 0, 1);
    grid->addWidget(label("结束日期"), 0, 2);
    grid->addWidget(edtEndDate, 0, 3);
    grid->addWidget(label("计算机名"), 0, 4);
    grid->addWidget(edtComputer, 0, 5);
    grid->addWidget(label("操作描述"), 1, 0);
    grid->addWidget(edtContent, 1, 1);
    grid->addWidget(label("用户编号"), 1, 2);
    auto* code = new QHBoxLayout;
    code->addWidget(edtUserCode);
    code->addWidget(btnPickUser);
    grid->addLayout(code, 1, 3);
    grid->addWidget(label("用 户 名"), 1, 4);
    grid->addWidget(edtUserName, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnQuery);
    buttons->addWidget(btnClear);
    buttons->addWidget(btnQuit);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addWidget(dbgLog, 1);
    all->addLayout(buttons);
    resize(900, 600);

    connect(btnQuery, &QPushButton::clicked, this, &TfrmSystemLog::btnQueryClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmSystemLog::btnClearClick);
    connect(btnPickUser, &QPushButton::clicked, this, &TfrmSystemLog::btnPickUserClick);
    connect(btnQuit, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgLog->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmSystemLog::titleClick);
    // Reads the model makes outside the try block of openList() cannot be caught there; their
    // failure arrives by this signal.
    connect(dtsLog, &PagedQueryModel::readFailed, this, [](const DbError& e) { ShowErrorBox(e.message()); });
}

// Show events come again whenever the window is hidden and shown, so opened_ limits the automatic
// load to the first one. A first load that fails is not repeated by a later show; the query button
// does that.
void TfrmSystemLog::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    if (!opened_) {
        opened_ = true;
        openList();
    }
}

// Only the dates are trimmed; the other texts go in as typed. The operator is filtered by code,
// and edtUserName is there for display only.
LogFilter TfrmSystemLog::filter() const
{
    LogFilter f;
    f.begin = dateOf(edtBeginDate);
    f.end = dateOf(edtEndDate);
    f.computer = edtComputer->text();
    f.content = edtContent->text();
    f.userCode = edtUserCode->text();
    return f;
}

void TfrmSystemLog::openList()
{
    const LogStatement s = UserLogService::statement(shown_);
    try {
        dtsLog->setQuery(CurrentSession().db, s.sql, s.values);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        // Leaves before the column work below, which needs the field names of a query that
        // succeeded.
        return;
    }
    const QStringList names = dtsLog->fieldNames();
    for (int c = 0; c < names.size(); ++c)
        dbgLog->setColumnHidden(c, true);
    for (int i = 0; i < 4; ++i) {
        const QString field = QLatin1String(kShownFields[i]);
        dtsLog->setHeaderCaption(field, TranslateText(QString::fromUtf8(kCaptions[i])));
        dbgLog->setColumnHidden(dtsLog->fieldIndex(field), false);
        // moveSection() takes visual positions, and each move shifts other columns, so the
        // position is looked up anew. With ActionContent at 1 and ActionDate at 3, moving
        // ActionDate to 0 pushes ActionContent to 2. Working from left to right leaves the columns
        // already placed untouched.
        dbgLog->horizontalHeader()->moveSection(dbgLog->horizontalHeader()->visualIndex(dtsLog->fieldIndex(field)), i);
    }
    // ActionContent gets no width, because as the last visible column it stretches over the
    // remaining space.
    const int widths[] = {150, 120, 120};
    for (int i = 0; i < 3; ++i)
        dbgLog->setColumnWidth(dtsLog->fieldIndex(QLatin1String(kShownFields[i])), widths[i]);
    dbgLog->horizontalHeader()->setStretchLastSection(true);
    dbgLog->setItemDelegateForColumn(dtsLog->fieldIndex(QStringLiteral("UserName")), adminNames_);
    dbgLog->setItemDelegateForColumn(dtsLog->fieldIndex(QStringLiteral("ActionContent")), logLines_);
}

void TfrmSystemLog::btnQueryClick()
{
    shown_ = filter();
    openList();
}

void TfrmSystemLog::btnClearClick()
{
    try {
        UserLogService::clear(CurrentSession(), shown_);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    // Runs after a failure too, so the table is read again whatever became of the clearing.
    openList();
}

// Starts the search from the typed code. A cancelled pick, an empty result or a database error
// empties both fields, so the next query then has no operator code. Translating the name is
// harmless, since the filter never reads it.
void TfrmSystemLog::btnPickUserClick()
{
    DataSet ds;
    bool picked = false;
    try {
        picked = FindOrPickUser(QStringLiteral("UserCode"), edtUserCode->text(), {}, ds);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    if (picked && ds.recordCount() > 0) {
        edtUserCode->setText(ds.fieldByName(QStringLiteral("UserCode")).value().toString());
        edtUserName->setText(TranslateAdminText(ds.fieldByName(QStringLiteral("UserName")).value().toString()));
    } else {
        edtUserCode->clear();
        edtUserName->clear();
    }
}

void TfrmSystemLog::titleClick(int section)
{
    // The header reports the logical index, which still matches the field list although openList()
    // moved the columns on screen. An index out of range gives an empty name and is ignored.
    const QString field = dtsLog->fieldNames().value(section);
    if (field.isEmpty())
        return;
    // This is a copy; the model learns of the change only through setSortOrder() below.
    QList<PagedQueryModel::SortField> order = dtsLog->sortOrder();
    bool found = false;
    for (auto& f : order)
        if (f.field == field) {
            f.order = f.order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
            found = true;
        }
    // A newly clicked title becomes the last sort key. Starting from no order, clicks on UserName
    // and ActionDate sort by user and then by date; a second click on UserName turns it to
    // descending but leaves it first.
    if (!found)
        order.append({field, Qt::AscendingOrder});
    dtsLog->setSortOrder(order);
}
