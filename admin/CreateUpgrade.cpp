/*
 * Keeps the list of upgrade versions with their scripts and builds the upgrade package from the
 * current set. The maker works on rows_ in memory: IniForm loads them from XTUpgrade, the memos
 * show the row at current_, and keepMemos must bring edits back before current_ or the memos
 * change. Deletions wait in deleted_ until saveRows writes everything in one transaction.
 * btnMakeClick saves first, then exports, backs up and copies in that order, as the copies need
 * the two files made before them. The version dialog supplies new rows, and the about box shows
 * the set's version.
 */
#include "CreateUpgrade.h"

#include "AccountUpgrade.h"
#include "system/AdminServices.h"
#include "BaseData.h"
#include "DataRoutines.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "MessageBox.h"
#include "ServerOps.h"
#include "SqlUtil.h"
#include "system/UpgradeVersions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString tr8(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

// Guards both saving and making a package. A check that fails with a database error counts as a
// refusal.
bool operatorIsSystemUser()
{
    try {
        return IsSystemUser(GOperatorCode);
    } catch (const DbError&) {
        return false;
    }
}

// Replaces target with a copy of source.
bool copyOver(const QString& source, const QString& target)
{
    // QFile::copy neither creates folders nor overwrites an existing file, so the folder is made
    // and the old target removed first.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    return QFile::copy(source, target);
}

} // namespace

// ---------------------------------------------------------------- version dialog

TfrmVesionInput::TfrmVesionInput(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmVesionInput"), parent)
{
    setWindowTitle(QStringLiteral("版本号输入"));
    auto* all = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lblLatest = new QLabel(this);
    edtDate = new QLineEdit(this);
    edtDate->setReadOnly(true);
    edtVersion = new QLineEdit(this);
    form->addRow(QStringLiteral("最近版本："), lblLatest);
    form->addRow(QStringLiteral("日期："), edtDate);
    form->addRow(QStringLiteral("本次版本号："), edtVersion);
    all->addLayout(form);
    all->addWidget(new QLabel(QStringLiteral("(注意：版本号最多只能用2位小数表示)"), this));
    auto* row = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    all->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &TfrmVesionInput::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmVesionInput::IniForm()
{
    TfrmRootDialog::IniForm();
    try {
        latest = GetSchemaVersion(DMFM->PADOConnetion1);
    } catch (const DbError&) {
        // A failed query is treated like a set without versions, so the dialog still opens with a
        // proposal.
        latest.clear();
    }
    lblLatest->setText(latest);
    // The date is kept only as this text. date() reads it back with the same ISO format, so the
    // two must change together.
    edtDate->setText(QDate::currentDate().toString(Qt::ISODate));
    // Without any version row the first version is 0.01.
    edtVersion->setText(ProposedVersion(latest));
    edtVersion->selectAll();
    edtVersion->setFocus();
}

QString TfrmVesionInput::version() const
{
    return edtVersion->text().trimmed();
}

QDate TfrmVesionInput::date() const
{
    return QDate::fromString(edtDate->text(), Qt::ISODate);
}

void TfrmVesionInput::btnOKClick()
{
    // An empty text means the version is accepted. The dialog stays open on a refusal, with the
    // focus back on the number.
    const QString refusal = NewVersionRefusal(edtVersion->text(), latest);
    if (!refusal.isEmpty()) {
        ShowInfoBox(refusal);
        edtVersion->setFocus();
        return;
    }
    // btnNewClick looks at blnSave, not at the dialog's result, so it has to be set before the
    // dialog closes.
    blnSave = true;
    accept();
}

// ---------------------------------------------------------------- maker

TfrmCreateUpgrade::TfrmCreateUpgrade(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmCreateUpgrade"), parent)
{
    setWindowTitle(QStringLiteral("制作升级文件"));
    strPackageFolder = DataDir();
    auto* all = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    dbgVersions = new QTableWidget(0, 2, this);
    dbgVersions->setHorizontalHeaderLabels({QStringLiteral("升级日期"), QStringLiteral("版本号")});
    dbgVersions->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgVersions->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgVersions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgVersions->horizontalHeader()->setStretchLastSection(true);
    dbgVersions->setMaximumWidth(260);
    top->addWidget(dbgVersions);
    pgSql = new QTabWidget(this);
    memTableSQL = new QPlainTextEdit(pgSql);
    memProceViewSQL = new QPlainTextEdit(pgSql);
    memDescription = new QPlainTextEdit(pgSql);
    pgSql->addTab(memTableSQL, QStringLiteral("表、字段SQL"));
    pgSql->addTab(memProceViewSQL, QStringLiteral("存储过程、视图SQL"));
    pgSql->addTab(memDescription, QStringLiteral("升级说明"));
    top->addWidget(pgSql, 1);
    all->addLayout(top, 1);
    for (const char* note : {"制作说明：", "1、新升级将新建一个版本，并自动将Temp目录下的三个文件加载到以下",
                             "2、制作升级程序前可将SQL语句写好放入Temp目录下", "3、对已经升级的版本尽量不要修改与删除"})
        all->addWidget(new QLabel(QString::fromUtf8(note), this));
    lblStatus = new QLabel(this);
    all->addWidget(lblStatus);
    pbProgress = new QProgressBar(this);
    pbProgress->setRange(0, 4);
    pbProgress->hide();
    all->addWidget(pbProgress);
    auto* row = new QHBoxLayout;
    btnNew = new QPushButton(QStringLiteral("新升级"), this);
    btnEdit = new QPushButton(QStringLiteral("修改"), this);
    btnDelete = new QPushButton(QStringLiteral("删除"), this);
    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnMake = new QPushButton(QStringLiteral("开始制作升级程序"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton* b : {btnNew, btnEdit, btnDelete, btnSave, btnMake})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(btnExit);
    all->addLayout(row);
    resize(820, 520);
    // The memos start read-only. Besides blocking typing, this tells keepMemos that there is
    // nothing to bring back.
    setEditing(false);
    connect(btnNew, &QPushButton::clicked, this, &TfrmCreateUpgrade::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmCreateUpgrade::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmCreateUpgrade::btnDeleteClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmCreateUpgrade::btnSaveClick);
    connect(btnMake, &QPushButton::clicked, this, &TfrmCreateUpgrade::btnMakeClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgVersions, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The order matters: keepMemos writes to rows_[current_], so it must run while current_ is
        // still the row being left. Going from row 2 to row 0, the memos are stored in rows_[2],
        // then current_ becomes 0 and its texts are shown. The other way round, row 0 would
        // receive the texts of row 2.
        keepMemos();
        current_ = row;
        showCurrent();
    });
}

void TfrmCreateUpgrade::IniForm()
{
    TfrmRootDialog::IniForm();
    lblStatus->clear();
    loadRows();
    // Selects the last row loaded: index 2 of three rows. With no rows this is -1, which
    // showCurrent takes as no selection and answers with empty memos.
    showRows(int(rows_.size()) - 1);
}

void TfrmCreateUpgrade::loadRows()
{
    // Deletions not yet saved are forgotten together with the rows, so the list starts again from
    // what the server holds.
    rows_.clear();
    deleted_.clear();
    try {
        // The version is read as text and stays text in rows_, so its digits do not pass through a
        // floating-point number. saveRows casts it back to numeric.
        QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
                                QStringLiteral("select CurrVersion::text, UpgradeDate, Description, TableSQL, ProceViewSQL "
                                               "from XTUpgrade order by CurrVersion"));
        // The two flags at the end are stored and changed: a loaded row is on the server and has
        // nothing to save yet.
        while (q.next())
            rows_ << VersionRow{q.value(0).toString(), q.value(1).toDate(), q.value(2).toString(), q.value(3).toString(),
                                q.value(4).toString(), true, false};
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

void TfrmCreateUpgrade::showRows(int current)
{
    // Filling the table and setting the current cell would otherwise emit currentCellChanged,
    // whose handler calls keepMemos. After a deletion current_ may already stand for another row
    // while the memos still hold the deleted row's texts, which would then overwrite that row.
    // Callers that need the edits kept must therefore call keepMemos themselves beforehand.
    const QSignalBlocker block(dbgVersions);
    dbgVersions->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        dbgVersions->setItem(r, 0, new QTableWidgetItem(rows_[r].date.toString(Qt::ISODate)));
        auto* v = new QTableWidgetItem(rows_[r].version);
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbgVersions->setItem(r, 1, v);
    }
    // Set by hand because the handler that normally does it is blocked here.
    current_ = current;
    if (current >= 0)
        dbgVersions->setCurrentCell(current, 1);
    showCurrent();
}

void TfrmCreateUpgrade::showCurrent()
{
    const bool has = current_ >= 0 && current_ < rows_.size();
    memTableSQL->setPlainText(has ? rows_[current_].tableSql : QString());
    memProceViewSQL->setPlainText(has ? rows_[current_].proceViewSql : QString());
    memDescription->setPlainText(has ? rows_[current_].description : QString());
}

void TfrmCreateUpgrade::keepMemos()
{
    // Read-only memos are skipped because showing a text can alter it: a stored script with \r\n
    // line ends comes back from the memo with \n, and merely looking at it would mark the row as
    // changed.
    if (current_ < 0 || current_ >= rows_.size() || memTableSQL->isReadOnly())
        return;
    VersionRow& r = rows_[current_];
    if (r.tableSql != memTableSQL->toPlainText() || r.proceViewSql != memProceViewSQL->toPlainText()
        || r.description != memDescription->toPlainText()) {
        // The row is touched only when one of the three texts differs, so saveRows rewrites just
        // the rows that were edited.
        r.tableSql = memTableSQL->toPlainText();
        r.proceViewSql = memProceViewSQL->toPlainText();
        r.description = memDescription->toPlainText();
        r.changed = true;
    }
}

// Editing belongs to the whole window, not to one row: once on, it stays on while the operator
// moves between versions, until a save from the button succeeds.
void TfrmCreateUpgrade::setEditing(bool on)
{
    for (QPlainTextEdit* m : {memTableSQL, memProceViewSQL, memDescription})
        m->setReadOnly(!on);
}

void TfrmCreateUpgrade::btnNewClick()
{
    TfrmVesionInput dialog(this);
    ShowModal(&dialog);
    if (!dialog.blnSave)
        return;
    // Edits of the row being left are stored first, since showRows refills the memos with signals
    // blocked. current_ still points at the old row here.
    keepMemos();
    // The new row is not stored but already changed: it is written at the next save even if its
    // memos stay empty, and deleting it before then needs no statement on the server.
    rows_ << VersionRow{dialog.version(), dialog.date(), QString(), QString(), QString(), false, true};
    setEditing(true);
    showRows(int(rows_.size()) - 1);
    memTableSQL->setFocus();
}

void TfrmCreateUpgrade::btnEditClick()
{
    setEditing(true);
}

void TfrmCreateUpgrade::btnDeleteClick()
{
    if (current_ < 0 || current_ >= rows_.size())
        return;
    if (AskQuestionBox(tr8("确认要删除该次升级版本吗？")) == mrNo)
        return;
    // Only rows the server knows need a delete there. It is noted here and carried out by
    // saveRows, so leaving without saving keeps the version.
    if (rows_[current_].stored)
        deleted_ << rows_[current_].version;
    rows_.removeAt(current_);
    // The row after the deleted one moves up into its place and is shown. Deleting the last of
    // three rows gives min(2, 1) = 1, the new last row; deleting the only row gives min(0, -1) =
    // -1, no selection.
    showRows(qMin(current_, int(rows_.size()) - 1));
}

bool TfrmCreateUpgrade::saveRows(QString* error)
{
    // Brings in the texts still in the memos. This works only while they are editable, so editing
    // may be switched off only after saveRows.
    keepMemos();
    QSqlDatabase db = DMFM->PADOConnetion1;
    try {
        TransactionGuard tx(db);
        // Deletes go before the inserts, so a row in the list with the same version as a deleted
        // one is written afterwards and remains.
        for (const QString& v : deleted_)
            ExecStatement(db, QStringLiteral("delete from XTUpgrade where CurrVersion = cast(? as numeric)"), {v});
        for (const VersionRow& r : rows_) {
            if (!r.changed)
                continue;
            // One statement serves new and edited rows alike: a version the table already holds is
            // updated in place. PostgreSQL accepts the conflict clause only with a unique index or
            // key on CurrVersion.
            ExecStatement(db,
                          QStringLiteral("insert into XTUpgrade (CurrVersion, UpgradeDate, Description, TableSQL, ProceViewSQL) "
                                         "values (cast(? as numeric), ?, ?, ?, ?) on conflict (CurrVersion) do update set "
                                         "UpgradeDate = excluded.UpgradeDate, Description = excluded.Description, "
                                         "TableSQL = excluded.TableSQL, ProceViewSQL = excluded.ProceViewSQL"),
                          {r.version, r.date, r.description, r.tableSql, r.proceViewSql});
        }
        tx.commit();
    } catch (const DbError& e) {
        *error = e.message();
        return false;
    }
    // Reached only after the commit. A failed save keeps the waiting deletions and the changed
    // flags, so the next attempt sends the same work again.
    deleted_.clear();
    for (VersionRow& r : rows_) {
        r.stored = true;
        r.changed = false;
    }
    return true;
}

// The result tells a direct caller whether the rows were stored; the button's signal ignores it.
bool TfrmCreateUpgrade::btnSaveClick()
{
    if (!operatorIsSystemUser()) {
        ShowInfoBox(OnlySystemUserText());
        return false;
    }
    QString error;
    if (!saveRows(&error)) {
        ShowInfoBox(tr8("保存失败"), error);
        return false;
    }
    ShowInfoBoxTimed(tr8("保存成功"));
    // Only a successful save ends editing. After a failure the memos stay open with their texts
    // for another try.
    setEditing(false);
    return true;
}

void TfrmCreateUpgrade::btnMakeClick()
{
    // The package's scripts run on every set that takes it.
    if (!operatorIsSystemUser()) {
        ShowInfoBox(OnlySystemUserText());
        return;
    }
    QString error;
    if (!saveRows(&error))
        ShowInfoBox(tr8("保存") + tr8("失败") + QStringLiteral("！"), error);
    if (AskQuestionBox(tr8("制作前必须先将本帐套数据全部重建，是否已经全部清空？")) == mrNo)
        return;
    QDir().mkpath(strPackageFolder);
    const QDir folder(strPackageFolder);
    const QString upgradeFile = folder.filePath(QStringLiteral("Upgrade.dat"));
    const QString templateFile = folder.filePath(QStringLiteral("Data/Kavro.dat"));
    pbProgress->setValue(0);
    pbProgress->show();
    lblStatus->setText(tr8("正在导出系统数据到Upgrade文件中..............."));
    try {
        // The export comes first, and a failure ends the work before the backup is begun. The
        // handler takes any std::exception, not just database errors.
        WriteUpgradePackage(DMFM->PADOConnetion1, upgradeFile);
    } catch (const std::exception& e) {
        lblStatus->setText(tr8("导出系统数据失败！"));
        pbProgress->hide();
        ShowErrorBox(tr8("导出系统数据失败，制作失败！原因：") + QString::fromUtf8(e.what()));
        return;
    }
    pbProgress->setValue(1);
    lblStatus->setText(tr8("导出系统数据完毕！系统开始备份帐套数据到Data目录。。。。"));
    // The Data folder must exist before the backup is written into it.
    QDir().mkpath(QFileInfo(templateFile).absolutePath());
    // When GDBName is empty, the database of the open connection is backed up.
    if (!BackupDatabase(DMFM->PADOConnetion1, GDBName.isEmpty() ? DMFM->PADOConnetion1.databaseName() : GDBName,
                        templateFile)) {
        lblStatus->setText(tr8("备份帐套数据时失败，制作失败！"));
        pbProgress->hide();
        ShowInfoBox(tr8("备份数据") + tr8("失败") + QStringLiteral("！"));
        return;
    }
    pbProgress->setValue(2);
    lblStatus->setText(tr8("备份数据完毕！正在拷贝升级程序到Pack目录下。。。。。!"));
    const QString program = QCoreApplication::applicationFilePath();
    const QString pack = folder.filePath(QStringLiteral("Pack"));
    // With the package folder P, P/Upgrade.dat goes to P/Pack/Upgrade.dat and P/Data/Kavro.dat to
    // P/Pack/Data/Kavro.dat. The program copied is the executable now running, under its own file
    // name. copyOver makes the folders that are missing.
    const QPair<QString, QString> copies[] = {
        {upgradeFile, pack + QStringLiteral("/Upgrade.dat")},
        {program, pack + QLatin1Char('/') + QFileInfo(program).fileName()},
        {templateFile, pack + QStringLiteral("/Data/Kavro.dat")}};
    for (const auto& [from, to] : copies) {
        if (!copyOver(from, to)) {
            // A package without one of its files is no package.
            const QString failed = tr8("拷贝升级文件时失败，制作失败！");
            lblStatus->setText(failed);
            pbProgress->hide();
            ShowErrorBox(tr8("拷贝升级文件时失败，制作失败！原因：") + to);
            return;
        }
        pbProgress->setValue(pbProgress->value() + 1);
    }
    pbProgress->hide();
    const QString done = tr8("制作升级程序") + tr8("完成");
    lblStatus->setText(done);
    ShowInfoBox(done, QDir::toNativeSeparators(pack));
}

// ---------------------------------------------------------------- about box

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmAbout"), parent)
{
    setWindowTitle(QStringLiteral("关于"));
    auto* all = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    QFont f = lblTitle->font();
    // The title is larger than the dialog's own font by a fixed step: 9 points become 15.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblTitle->setFont(f);
    lblTitle->setAlignment(Qt::AlignCenter);
    all->addWidget(lblTitle);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("版本号:"), this));
    lblVersion = new QLabel(this);
    row->addWidget(lblVersion);
    row->addStretch();
    all->addLayout(row);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    all->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 160);
}

void TfrmAbout::IniForm()
{
    TfrmRootDialog::IniForm();
    lblTitle->setText(TranslateText(GAppTitle));
    QString version;
    try {
        version = GetSchemaVersion(DMFM->PADOConnetion1);
    } catch (const DbError&) {
        // When the version cannot be read the box still opens and shows just "V"; otherwise 1.05
        // is shown as "V1.05".
        version.clear();
    }
    lblVersion->setText(QStringLiteral("V") + version);
}
