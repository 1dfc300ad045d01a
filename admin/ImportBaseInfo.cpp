/*
 * Five stacked pages lead from the kind of source, through the file or database, to pairing
 * columns with fields and importing. nextClick checks the current page, then connectSource opens
 * the source and lists its tables without selecting one. Picking a table runs sourceTableChange,
 * which loads it into sheet_, whose first row is taken as the column titles, and builds one field
 * drop-down per column. Those drop-downs are filled from fields_ and captions_, so destKindChange
 * has to run before them. btnImportClick turns the chosen pairs and the remaining rows into a call
 * to ImportService::run. A database source keeps one named connection, sourceDb_, until the next
 * connect or the destructor, while files are read again by path.
 */
#include "ImportBaseInfo.h"

#include "AccessReader.h"
#include "CurrentSession.h"
#include "DbError.h"
#include "DmBrim.h"
#include "system/ImportService.h"
#include "Language.h"
#include "MessageBox.h"
#include "Rights.h"
#include "SqlUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// The literals are UTF-8 bytes and have to be decoded before the lookup in TranslateText.
QString tr8(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

// A click on the empty page area goes on as "下一步" does.
class ClickPage : public QWidget {
public:
    // An empty function is accepted; the release handler tests for it before calling.
    explicit ClickPage(std::function<void()> onClick) : onClick_(std::move(onClick)) {}

protected:
    // Buttons and edit fields consume their own mouse events, so only clicks on the bare page, or
    // on children that ignore the mouse such as plain labels, arrive here. The base handler is not
    // called, so the event stays accepted and goes no further up to the dialog.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && onClick_)
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

} // namespace

// The page blocks below must stay in the order of the Page enum. makePage appends to the stack and
// addButtons appends to the three button lists, while the rest of the class uses the enum value as
// the index into both; a swapped block would show the wrong page and return the wrong buttons.
TfrmImportBaseInfo::TfrmImportBaseInfo(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmImportBaseInfo"), parent)
{
    setWindowTitle(QStringLiteral("基础资料导入"));
    auto* all = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    all->addWidget(pages);

    auto makePage = [&](const QString& title, int index) {
        // index is captured by value because makePage's parameter is gone by the time of a click.
        // The fields page is left out: it is the last one, and its import starts only from its own
        // button.
        auto* page = new ClickPage([this, index] {
            if (pages->currentIndex() == index && index != pgFields)
                nextClick();
        });
        auto* v = new QVBoxLayout(page);
        auto* caption = new QLabel(title, page);
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
        v->addWidget(caption);
        pages->addWidget(page);
        return std::pair{page, v};
    };
    // A button the page lacks is stored as a null pointer rather than skipped, so each list keeps
    // one entry per page. backButton(pgSource) and nextButton(pgFields) therefore return null.
    auto addButtons = [&](QWidget* page, QVBoxLayout* v, bool back, bool next) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        auto* b = back ? new QPushButton(QStringLiteral("上一步"), page) : nullptr;
        auto* n = next ? new QPushButton(QStringLiteral("下一步"), page) : nullptr;
        auto* c = new QPushButton(QStringLiteral("取消"), page);
        if (b) {
            row->addWidget(b);
            connect(b, &QPushButton::clicked, this, &TfrmImportBaseInfo::backClick);
        }
        if (n) {
            row->addWidget(n);
            n->setDefault(true);
            connect(n, &QPushButton::clicked, this, &TfrmImportBaseInfo::nextClick);
        }
        row->addWidget(c);
        connect(c, &QPushButton::clicked, this, &QDialog::reject);
        v->addLayout(row);
        back_ << b;
        next_ << n;
        cancel_ << c;
    };

    {
        auto [page, v] = makePage(QStringLiteral("选择数据源"), pgSource);
        auto* box = new QGroupBox(QStringLiteral("选择数据源类型"), page);
        auto* bv = new QVBoxLayout(box);
        rbExcel = new QRadioButton(QStringLiteral("Excel 表格"), box);
        rbAccess = new QRadioButton(QStringLiteral("Access 数据库"), box);
        rbDatabase = new QRadioButton(QStringLiteral("PostgreSQL 数据库"), box);
        for (QRadioButton* r : {rbExcel, rbAccess, rbDatabase})
            bv->addWidget(r);
        // Agrees with the initial value of sourcePage_ and with the fallback in nextClick.
        rbExcel->setChecked(true);
        v->addWidget(box);
        v->addStretch();
        addButtons(page, v, false, true);
    }
    // edit and browse are references to the member pointers and are assigned here, so pathRow must
    // run before anything connects to the browse button.
    auto pathRow = [&](QWidget* page, QVBoxLayout* v, QLineEdit*& edit, QPushButton*& browse) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("路径"), page));
        edit = new QLineEdit(page);
        edit->setMinimumWidth(320);
        row->addWidget(edit, 1);
        browse = new QPushButton(QStringLiteral("......."), page);
        row->addWidget(browse);
        v->addLayout(row);
    };
    {
        auto [page, v] = makePage(QStringLiteral("从Excel导入"), pgExcel);
        pathRow(page, v, edtExcelPath, btnExcelBrowse);
        v->addStretch();
        addButtons(page, v, true, true);
        connect(btnExcelBrowse, &QPushButton::clicked, this, [this] {
            const QString name = QFileDialog::getOpenFileName(
                this, tr8("打开") + QLatin1Char(' ') + tr8("文件"), QString(),
                QStringLiteral("EXCEL ") + tr8("文件") + QStringLiteral(" (*.xls *.xlsx);;") + tr8("所有文件")
                    + QStringLiteral(" (*.*)"));
            // A cancelled file dialog returns an empty name; the path already typed then stays.
            if (!name.isEmpty())
                edtExcelPath->setText(name);
        });
    }
    {
        auto [page, v] = makePage(QStringLiteral("从Access导入"), pgAccess);
        pathRow(page, v, edtAccessPath, btnAccessBrowse);
        v->addStretch();
        addButtons(page, v, true, true);
        connect(btnAccessBrowse, &QPushButton::clicked, this, [this] {
            const QString name = QFileDialog::getOpenFileName(
                this, tr8("打开") + QLatin1Char(' ') + tr8("文件"), QString(),
                QStringLiteral("Access ") + tr8("文件") + QStringLiteral(" (*.mdb);;") + tr8("所有文件")
                    + QStringLiteral(" (*.*)"));
            if (!name.isEmpty())
                edtAccessPath->setText(name);
        });
    }
    {
        auto [page, v] = makePage(QStringLiteral("从PostgreSQL 数据库导入"), pgDatabase);
        auto* grid = new QGridLayout;
        // The main connection's user name is offered as a start; without a data module the field
        // begins empty.
        edtUser = new QLineEdit(DMFM ? DMFM->PADOConnetion1.userName() : QString(), page);
        edtPassword = new QLineEdit(page);
        edtPassword->setEchoMode(QLineEdit::Password);
        // With this preset left in place, connectSource clones the main connection instead of
        // building a new one.
        edtServer = new QLineEdit(QStringLiteral("."), page);
        edtDatabase = new QLineEdit(page);
        // Labels and edits are paired by position, so both arrays must change together.
        const char* labels[] = {"用户名", "密码", "服务器名", "数据库名："};
        QLineEdit* edits[] = {edtUser, edtPassword, edtServer, edtDatabase};
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), page), i, 0);
            grid->addWidget(edits[i], i, 1);
        }
        v->addLayout(grid);
        v->addStretch();
        addButtons(page, v, true, true);
    }
    {
        auto [page, v] = makePage(QStringLiteral("选择字段"), pgFields);
        auto* top = new QGridLayout;
        cmbSourceTable = new QComboBox(page);
        cmbDestKind = new QComboBox(page);
        // The title is stored both as shown text and as item data. Lookups read the data, so they
        // do not depend on what the list displays.
        for (const ImportKind& k : ImportKinds())
            cmbDestKind->addItem(QString::fromUtf8(k.title), QString::fromUtf8(k.title));
        top->addWidget(new QLabel(QStringLiteral("源数据表"), page), 0, 0);
        top->addWidget(cmbSourceTable, 0, 1);
        top->addWidget(new QLabel(QStringLiteral("目的数据表"), page), 0, 2);
        top->addWidget(cmbDestKind, 0, 3);
        top->setColumnStretch(1, 1);
        top->setColumnStretch(3, 1);
        v->addLayout(top);
        auto* middle = new QHBoxLayout;
        dbgFiedls = new QTableWidget(0, 2, page);
        dbgFiedls->setHorizontalHeaderLabels({tr8("源字段名"), tr8("目的字段名")});
        dbgFiedls->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        dbgFiedls->verticalHeader()->setDefaultSectionSize(26);
        middle->addWidget(dbgFiedls, 1);
        auto* logBox = new QGroupBox(QStringLiteral("导入结果"), page);
        auto* lv = new QVBoxLayout(logBox);
        memLog = new QPlainTextEdit(logBox);
        memLog->setReadOnly(true);
        lv->addWidget(memLog);
        middle->addWidget(logBox, 1);
        v->addLayout(middle, 1);
        pbProgress = new QProgressBar(page);
        pbProgress->hide();
        v->addWidget(pbProgress);
        btnImport = new QPushButton(QStringLiteral("开始导入"), page);
        auto* row = new QHBoxLayout;
        row->addWidget(btnImport);
        v->addLayout(row);
        addButtons(page, v, true, false);
        // The signals are connected only after the lists are filled. The first item added to an
        // empty combo box becomes current and emits a change, which would otherwise run
        // destKindChange, and its query, during construction.
        connect(btnImport, &QPushButton::clicked, this, &TfrmImportBaseInfo::btnImportClick);
        connect(cmbDestKind, &QComboBox::currentIndexChanged, this, &TfrmImportBaseInfo::destKindChange);
        connect(cmbSourceTable, &QComboBox::currentIndexChanged, this, &TfrmImportBaseInfo::sourceTableChange);
    }
    resize(760, 480);
    pages->setCurrentIndex(pgSource);
}

// Qt keeps connections in a program-wide registry, so the source connection would outlive the
// dialog if it were not removed here.
TfrmImportBaseInfo::~TfrmImportBaseInfo()
{
    closeSourceDb();
}

// value() gives null for a page number out of range, the same answer as for a page without this
// button.
QPushButton* TfrmImportBaseInfo::nextButton(int page) const
{
    return next_.value(page);
}

QPushButton* TfrmImportBaseInfo::backButton(int page) const
{
    return back_.value(page);
}

QPushButton* TfrmImportBaseInfo::cancelButton(int page) const
{
    return cancel_.value(page);
}

// Can be called at any time: an empty name means there is no database source, and the name is
// cleared at the end so that a second call does nothing.
void TfrmImportBaseInfo::closeSourceDb()
{
    if (sourceDb_.isEmpty())
        return;
    {
        // The inner block destroys this handle before removeDatabase, which requires that no
        // QSqlDatabase object for the connection is still alive. The false argument keeps the
        // lookup from opening a closed connection.
        QSqlDatabase db = QSqlDatabase::database(sourceDb_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(sourceDb_);
    sourceDb_.clear();
}

// Goes to the first page from wherever it is called, so from the fields page it skips the file or
// database page. What was typed there stays, and a source connection stays open until the next
// connectSource.
void TfrmImportBaseInfo::backClick()
{
    pages->setCurrentIndex(pgSource);
}

void TfrmImportBaseInfo::nextClick()
{
    const int page = pages->currentIndex();
    if (page == pgSource) {
        // The choice is remembered because the current page no longer tells the source once the
        // fields page is shown; loading and importing both branch on sourcePage_. With neither
        // Access nor PostgreSQL checked, the result is pgExcel.
        sourcePage_ = rbAccess->isChecked() ? pgAccess : rbDatabase->isChecked() ? pgDatabase : pgExcel;
        pages->setCurrentIndex(sourcePage_);
        return;
    }
    if (page == pgExcel) {
        const QString path = edtExcelPath->text().trimmed();
        if (path.isEmpty()) {
            ShowInfoBox(tr8("请选择") + QStringLiteral("【Excel ") + tr8("文件") + QStringLiteral("】"));
            return;
        }
        if (!QFileInfo::exists(path)) {
            ShowErrorBox(QStringLiteral("【") + path + QStringLiteral("】") + tr8("不存在") + QStringLiteral("！"));
            return;
        }
    } else if (page == pgAccess) {
        const QString path = edtAccessPath->text().trimmed();
        if (path.isEmpty()) {
            ShowInfoBox(tr8("请选择") + QStringLiteral("【Access ") + tr8("文件") + QStringLiteral("】"));
            return;
        }
        if (!QFileInfo::exists(path)) {
            ShowErrorBox(QStringLiteral("【") + path + QStringLiteral("】") + tr8("不存在") + QStringLiteral("！")
                         + tr8("请检查") + QStringLiteral("."));
            return;
        }
    } else if (page == pgDatabase) {
        // Server, user and database are required; an empty password passes and is handed on as it
        // is.
        if (edtServer->text().trimmed().isEmpty()) {
            ShowInfoBox(tr8("请选择") + QStringLiteral("【") + tr8("服务器名") + QStringLiteral("】"));
            return;
        }
        if (edtUser->text().trimmed().isEmpty()) {
            ShowInfoBox(QStringLiteral("【") + tr8("用户名") + QStringLiteral("】") + tr8("不能为空"));
            return;
        }
        if (edtDatabase->text().trimmed().isEmpty()) {
            ShowInfoBox(QStringLiteral("【") + tr8("数据库名") + QStringLiteral("】") + tr8("不能为空"));
            return;
        }
    } else {
        return;
    }
    // connectSource has already shown its own message on failure, so the user simply stays on the
    // page to correct the input.
    if (!connectSource())
        return;
    pages->setCurrentIndex(pgFields);
    // setCurrentIndex emits a change only when the index differs. With another kind selected, the
    // signal runs destKindChange; with index 0 already current, no signal comes and it must be
    // called directly, or fields_ would stay empty on the first visit.
    if (cmbDestKind->currentIndex() != 0)
        cmbDestKind->setCurrentIndex(0);
    else
        destKindChange();
    // No table is selected at this point, so this call takes the empty-name exit and only resets
    // the sheet and the map.
    sourceTableChange();
}

// Returns true with the source's table names in the drop-down and none selected. Each false return
// has shown a message and leaves the drop-down as it was, though the previous source connection is
// already closed.
bool TfrmImportBaseInfo::connectSource()
{
    // Each database connect registers a new name, so the earlier connection has to go first or it
    // would stay registered with nothing pointing to it.
    closeSourceDb();
    QStringList tables;
    try {
        if (sourcePage_ == pgExcel) {
            const QString path = edtExcelPath->text().trimmed();
            tables = report::ReadSheetNames(path);
            // A sheet listed without its part could be picked and mapped, and fail only
            // at "开始导入": the workbook is refused here, on its page.
            if (const QStringList missing = report::MissingSheets(path); !missing.isEmpty()) {
                ShowErrorBox(QStringLiteral("【") + path + QStringLiteral("】")
                             + tr8("工作表不存在: %1").arg(missing.join(QStringLiteral(", "))));
                return false;
            }
        } else if (sourcePage_ == pgAccess) {
            tables = report::AccessTableNames(edtAccessPath->text().trimmed());
        } else {
            // A random name cannot collide with another registered connection; addDatabase would
            // replace one that has the same name.
            const QString name = QStringLiteral("import_") + QUuid::createUuid().toString(QUuid::Id128);
            const QString server = edtServer->text().trimmed();
            QSqlDatabase db;
            if (server == QLatin1String(".")) {
                // This program's own server, reached as the main connection reaches it.
                db = QSqlDatabase::cloneDatabase(DMFM->PADOConnetion1, name);
            } else {
                db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
                // An optional port follows the last colon: "db1:5433" gives colon 3, host "db1"
                // and port 5433. Without a colon the driver's default port applies.
                const int colon = server.lastIndexOf(QLatin1Char(':'));
                if (colon > 0) {
                    db.setHostName(server.left(colon));
                    db.setPort(server.mid(colon + 1).toInt());
                } else {
                    db.setHostName(server);
                }
            }
            // Recorded before anything below can throw, so that the catch blocks can find the
            // connection and remove it.
            sourceDb_ = name;
            // For a clone, these settings replace the copied database, user, password and options;
            // what remains from the main connection is where the server is.
            db.setDatabaseName(edtDatabase->text().trimmed());
            db.setUserName(edtUser->text().trimmed());
            // The password serves this connection only; it is kept nowhere.
            db.setPassword(edtPassword->text());
            // open() blocks the window while it waits, and this limits the wait for an unreachable
            // server to about 10 seconds.
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
            if (!db.open())
                throw DbError(db.lastError());
            // Limited to the current schema, where a table name without a schema prefix resolves;
            // loadSourceTable later selects by that bare name. Tables of other schemas are not
            // listed.
            QSqlQuery q = ExecQuery(db, QStringLiteral("select table_name from information_schema.tables "
                                                       "where table_schema = current_schema() "
                                                       "and table_type in ('BASE TABLE', 'VIEW') order by table_name"));
            while (q.next())
                tables << q.value(0).toString();
        }
    } catch (const report::ExportError& e) {
        closeSourceDb();
        ShowErrorBox(e.text);
        return false;
    } catch (const DbError& e) {
        // Unwinding has already destroyed db and the query of the else branch, so no handle is
        // left when closeSourceDb removes the connection.
        closeSourceDb();
        ShowErrorBox(e.message());
        return false;
    }
    // A workbook without a sheet has nothing to map or import: said here, on its page.
    if (sourcePage_ == pgExcel && tables.isEmpty()) {
        // Only a workbook is stopped for this reason; a database whose schema holds no tables
        // still reaches the fields page, with an empty list.
        ShowErrorBox(QStringLiteral("【") + edtExcelPath->text().trimmed() + QStringLiteral("】")
                     + tr8("没有工作表，无法导入") + QStringLiteral("！"));
        return false;
    }
    // Clearing and refilling would emit index changes, and sourceTableChange would load a table
    // nobody picked. The block lasts until the function returns.
    const QSignalBlocker block(cmbSourceTable);
    cmbSourceTable->clear();
    cmbSourceTable->addItems(tables);
    // addItems makes the first entry current; -1 undoes that, so the user has to choose a table.
    cmbSourceTable->setCurrentIndex(-1);
    // With the signals blocked, nothing else drops the previous source's rows and map, so it is
    // done by hand.
    sheet_ = {};
    dbgFiedls->setRowCount(0);
    return true;
}

// Reloads the destination's fields, then refills the drop-downs of the rows already shown. If the
// query fails, the refill still runs with whatever was read, so choices missing from the new list
// fall back to blank.
void TfrmImportBaseInfo::destKindChange()
{
    captions_.clear();
    fields_.clear();
    const ImportKind* kind = ImportKindByTitle(cmbDestKind->currentData().toString());
    if (!kind)
        return;
    try {
        QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                                QStringLiteral("select SqFieldName, CClientName from XTSqlField "
                                               "where DataNo = ? and ClientVisibleFlag = 1 order by SerialNo"),
                                {QString::fromLatin1(kind->dataNo)});
        while (q.next()) {
            // Both lists grow in the same pass, which keeps a field and its caption at the same
            // index.
            fields_ << q.value(0).toString();
            captions_ << TranslateText(q.value(1).toString());
        }
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    // The map keeps what was chosen where the new list offers it.
    for (int r = 0; r < dbgFiedls->rowCount(); ++r) {
        auto* combo = qobject_cast<QComboBox*>(dbgFiedls->cellWidget(r, 1));
        if (!combo)
            continue;
        // Must be read before clear(). The field name is compared, not the caption, since captions
        // are translated text.
        const QString was = combo->currentData().toString();
        const QSignalBlocker block(combo);
        combo->clear();
        // The blank entry at index 0 means "not imported", which puts field i at index i + 1.
        combo->addItem(QString(), QString());
        for (int i = 0; i < fields_.size(); ++i)
            combo->addItem(captions_.at(i), fields_.at(i));
        // findData returns -1 when the new list lacks the field, and qMax turns that into 0, the
        // blank entry. The column titles are not matched again here; that happens only in
        // sourceTableChange.
        combo->setCurrentIndex(qMax(0, combo->findData(was)));
    }
}

// The map and the sheet are emptied before loading, so after a failed load the page shows no rows
// and btnImportClick has nothing to send.
void TfrmImportBaseInfo::sourceTableChange()
{
    const QString table = cmbSourceTable->currentText();
    dbgFiedls->setRowCount(0);
    sheet_ = {};
    if (table.isEmpty())
        return;
    loadSourceTable(table);
    // A failed load leaves no rows at all; the empty header then gives a map with no lines.
    const QVariantList header = sheet_.rows.isEmpty() ? QVariantList() : sheet_.rows.first();
    dbgFiedls->setRowCount(header.size());
    for (int r = 0; r < header.size(); ++r) {
        const QString source = header.at(r).toString();
        auto* item = new QTableWidgetItem(source);
        // The cell is read back as the source column's name in btnImportClick, so it must keep the
        // exact title.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        dbgFiedls->setItem(r, 0, item);
        auto* combo = new QComboBox(dbgFiedls);
        combo->addItem(QString(), QString());
        for (int i = 0; i < fields_.size(); ++i)
            combo->addItem(captions_.at(i), fields_.at(i));
        // A column titled like a caption (or its translation) maps itself.
        int at = captions_.indexOf(source);
        if (at < 0)
            at = captions_.indexOf(TranslateText(source));
        // The last attempt compares the title with the field names, ignoring case, so a column
        // "custno" would pair with a field "CustNo". The test of at in the loop condition stops at
        // the first match.
        if (at < 0)
            for (int i = 0; i < fields_.size() && at < 0; ++i)
                if (fields_.at(i).compare(source, Qt::CaseInsensitive) == 0)
                    at = i;
        // Shifted by one for the blank entry: a match at position 0 selects index 1, and no match
        // selects index 0.
        combo->setCurrentIndex(at < 0 ? 0 : at + 1);
        dbgFiedls->setCellWidget(r, 1, combo);
    }
}

// Fills sheet_ with the titles in the first row and the data after them. sheet_ is assigned only
// once reading has succeeded, so after an error it stays empty, as the caller left it.
void TfrmImportBaseInfo::loadSourceTable(const QString& table)
{
    try {
        if (sourcePage_ == pgExcel) {
            // The sheet is picked by position, not by name, so the drop-down must keep the order
            // in which ReadSheetNames returned the names.
            sheet_ = report::ReadWorkbook(edtExcelPath->text().trimmed(), cmbSourceTable->currentIndex());
        } else if (sourcePage_ == pgAccess) {
            sheet_ = report::ReadAccessTable(edtAccessPath->text().trimmed(), table);
        } else {
            QSqlDatabase db = QSqlDatabase::database(sourceDb_, false);
            // A table name cannot be a bound parameter, so it is quoted into the statement.
            QSqlQuery q = ExecQuery(db, QStringLiteral("select * from ") + QuotedTable(db, table));
            report::Sheet sheet;
            sheet.name = table;
            QVariantList header;
            // The record describes the result's columns even when no row follows, so an empty
            // table still offers its columns for mapping.
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                header << rec.fieldName(i);
            sheet.rows << header;
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < rec.count(); ++i)
                    row << q.value(i);
                sheet.rows << row;
            }
            sheet_ = sheet;
        }
    } catch (const report::ExportError& e) {
        ShowErrorBox(e.text);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

// A row without a drop-down and a row set to the blank entry both give an empty string, and both
// are left out of the import.
QString TfrmImportBaseInfo::mappedField(int row) const
{
    auto* combo = qobject_cast<QComboBox*>(dbgFiedls->cellWidget(row, 1));
    return combo ? combo->currentData().toString() : QString();
}

void TfrmImportBaseInfo::btnImportClick()
{
    const ImportKind* kind = ImportKindByTitle(cmbDestKind->currentData().toString());
    // Returns silently when no table is loaded; the same happens below when no column is mapped.
    if (!kind || sheet_.rows.isEmpty())
        return;
    QList<ImportPair> map;
    for (int r = 0; r < dbgFiedls->rowCount(); ++r) {
        const QString dest = mappedField(r);
        if (!dest.isEmpty() && dbgFiedls->item(r, 0))
            map << ImportPair{dbgFiedls->item(r, 0)->text(), dest};
    }
    if (map.isEmpty())
        return;
    ImportRows rows;
    for (const QVariant& v : sheet_.rows.first())
        rows.columns << v.toString();
    // The titles went into columns above, so the data starts at the second row.
    rows.rows = sheet_.rows.mid(1);
    // A sheet's first row holds the titles; a table's rows count from 1.
    rows.firstRowNumber = sourcePage_ == pgExcel ? 2 : 1;
    memLog->clear();
    // Blocks a second start from this button while the import runs; both ways out below enable it
    // again.
    btnImport->setEnabled(false);
    // A range of 0 to 0 would turn the bar into a busy indicator, so a table with titles but no
    // data gets a maximum of 1.
    pbProgress->setRange(0, qMax(1, int(rows.rows.size())));
    pbProgress->setValue(0);
    pbProgress->show();
    ImportResult result;
    try {
        // The callback ignores the total, because the range was already set from the same row
        // count.
        result = ImportService::run(CurrentSession(), *kind, rows, map, [this](int done, int) {
            pbProgress->setValue(done);
        });
    } catch (const DbError& e) {
        // Repeated here because this branch returns before the shared lines below.
        pbProgress->hide();
        btnImport->setEnabled(true);
        memLog->appendPlainText(e.message());
        // A refusal reads as every window's refusal: nothing was tried.
        if (IsNoRightError(e))
            ShowErrorBox(e.message());
        else
            ShowErrorBox(tr8("导入") + tr8("失败") + QStringLiteral("！") + tr8("出错原因") + QStringLiteral("：")
                         + e.message());
        return;
    }
    pbProgress->hide();
    btnImport->setEnabled(true);
    memLog->setPlainText(result.log.join(QLatin1Char('\n')));
    // A setup error is shown as information, and failed rows without a commit show the last log
    // line as an error; any other result appears only in the log. last() needs a non-empty list,
    // so a result with failed rows must carry at least one log line.
    if (!result.setupError.isEmpty())
        ShowInfoBox(result.setupError);
    else if (!result.committed && !result.failedRows.isEmpty())
        ShowErrorBox(result.log.last());
}
