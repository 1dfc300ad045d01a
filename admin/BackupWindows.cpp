#include "BackupWindows.h"

#include "system/AdminServices.h"
#include "BackupService.h"
#include "CurrentSession.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "Rights.h"
#include "ServerOps.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

namespace {

QString tr8(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

// The main window's message poll, paused while the set is being replaced.
QTimer* messagePoll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TfrmMain*>(w))
            return main->Timer1;
    return nullptr;
}

// Where the last backup was saved, kept in the workstation's settings.
const char* const kBackupSection = "BackUp";
const char* const kLastFolderKey = "LastFolder";

// Qt names the type of a folder and of a file in English whatever its language: the
// file dialogs of the backup name them in the operator's.
class BackupFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return tr8("文件夹");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? tr8("文件") : suffix + QLatin1Char(' ') + tr8("文件");
    }
};

// "保存文件", "Save File": the verb and "文件" run together in Chinese, apart in English.
QString FileDialogTitle(const char* verb)
{
    return tr8(verb) + (TranslationLanguage() == 1 ? QStringLiteral(" ") : QString()) + tr8("文件");
}

} // namespace

QString TfrmBackUpBase::startFolder()
{
    const QString kept = GIniFileName.isEmpty()
                             ? QString()
                             : ReadIniString(GIniFileName, QLatin1String(kBackupSection), QLatin1String(kLastFolderKey));
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void TfrmBackUpBase::keepFolderOf(const QString& file)
{
    if (!GIniFileName.isEmpty())
        WriteIniString(GIniFileName, QLatin1String(kBackupSection), QLatin1String(kLastFolderKey),
                       QFileInfo(file).absolutePath());
}

QString TfrmBackUpBase::askFile(bool save, const QString& title, const QString& filter)
{
    // Qt's own dialog, not the desktop's: its texts follow the program's language.
    QFileDialog dialog(this, title, QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    // The types named before the folder is read: the model keeps what it read first.
    BackupFileTypes types;
    dialog.setIconProvider(&types);
    // Size, type and date take the room their texts need, once the folder is read, and
    // the dialog grows until they show whole beside the names: Qt sizes them for short
    // English texts in a dialog too narrow to show them all.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    const auto fit = [view, &dialog] {
        for (int column : {1, 2, 3})
            view->resizeColumnToContents(column);
        const int missing = view->header()->length() - view->viewport()->width();
        if (missing > 0)
            dialog.resize(dialog.width() + missing, dialog.height());
    };
    if (view && model)
        connect(model, &QFileSystemModel::directoryLoaded, view, fit);
    dialog.setDirectory(startFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

TfrmBackUpBase::TfrmBackUpBase(const QString& name, const char* caption, const char* startCaption, QWidget* parent)
    : TfrmRootDialog(name, parent)
{
    setWindowTitle(QString::fromUtf8(caption));
    lblAccount = new QLabel(this);
    edtPath = new QLineEdit(this);
    edtPath->setObjectName(QStringLiteral("edtPath"));
    btnBrowse = new QPushButton(QStringLiteral("......."), this);
    pbProgress = new QProgressBar(this);
    pbProgress->setRange(0, 100);
    pbProgress->hide();
    btnStart = new QPushButton(QString::fromUtf8(startCaption), this);
    btnCancel = new QPushButton(QStringLiteral("取    消"), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("当前帐套"), this), 0, 0);
    grid->addWidget(lblAccount, 0, 1, 1, 2);
    lblPath = new QLabel(QStringLiteral("备份路径"), this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    grid->addWidget(lblPath, 1, 0);
    grid->addWidget(edtPath, 1, 1);
    grid->addWidget(btnBrowse, 1, 2);
    grid->addWidget(pbProgress, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStart);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    resize(480, 160);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmBackUpBase::showEvent(QShowEvent* event)
{
    TfrmRootDialog::showEvent(event);
    lblAccount->setText(GAccountName);
}

bool TfrmBackUpBase::checkPath(const char* emptyCaption)
{
    const QString path = edtPath->text().trimmed();
    if (path.isEmpty()) {
        ShowInfoBox(QStringLiteral("【") + tr8(emptyCaption) + QStringLiteral("】") + tr8("不能为空"));
        edtPath->setFocus();
        return false;
    }
    if (BackupService::resolvePath(path) != path) {
        return AskQuestionBox(tr8("你没有选择路径，系统将保存到默认的数据库备份目录。") + tr8("是否需要继续？")) == mrYes;
    }
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        ShowErrorBox(tr8("您输入的文件路径不存在"));
        edtPath->setFocus();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- backup

TfrmBackUp::TfrmBackUp(QWidget* parent) : TfrmBackUpBase(QStringLiteral("frmBackUp"), "备份数据", "开始备份", parent)
{
    connect(btnStart, &QPushButton::clicked, this, &TfrmBackUp::btnStartClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmBackUp::btnBrowseClick);
}

void TfrmBackUp::btnBrowseClick()
{
    const QString name = askFile(true, FileDialogTitle("保存"), tr8("数据备份文件 (*.dat)"));
    if (name.isEmpty())
        return;
    // A name typed with its extension keeps it once.
    edtPath->setText(name.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".dat"));
}

void TfrmBackUp::btnStartClick()
{
    if (!checkPath("备份路径"))
        return;
    pbProgress->show();
    pbProgress->setValue(20);
    const QString path = edtPath->text().trimmed();
    BackupService::Result r = BackupService::Result::Failed;
    try {
        r = BackupService::backup(CurrentSession(), GDBName, path);
    } catch (const DbError& e) {
        // Asking the right failed (the connection lost): said, and the bar taken away.
        pbProgress->hide();
        ShowErrorBox(tr8("备份数据") + tr8("失败！") + tr8("出错原因") + QStringLiteral("：") + e.message());
        return;
    }
    pbProgress->setValue(100);
    if (r == BackupService::Result::Done)
        keepFolderOf(BackupService::resolvePath(path));
    if (r == BackupService::Result::Done)
        ShowInfoBox(tr8("备份数据") + tr8("成功") + QStringLiteral("！"));
    else if (r == BackupService::Result::NoRight)
        ShowErrorBox(NoRightText());
    else if (r == BackupService::Result::SystemUserOnly)
        ShowErrorBox(OlderSetSystemUserOnlyText());
    else
        ShowErrorBox(tr8("备份数据") + tr8("失败！"));
    pbProgress->hide();
}

// ---------------------------------------------------------------- restore

TfrmDataBaseRestore::TfrmDataBaseRestore(QWidget* parent)
    : TfrmBackUpBase(QStringLiteral("frmDataBaseRestore"), "恢复数据", "开始恢复", parent)
{
    // A restore reads one backup file, not a folder.
    lblPath->setText(QStringLiteral("备份文件"));
    connect(btnStart, &QPushButton::clicked, this, &TfrmDataBaseRestore::btnStartClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmDataBaseRestore::btnBrowseClick);
}

std::function<void()>& TfrmDataBaseRestore::endProgram()
{
    static std::function<void()> end = [] { QApplication::exit(0); };
    return end;
}

void TfrmDataBaseRestore::btnBrowseClick()
{
    const QString name = askFile(false, FileDialogTitle("打开"), tr8("备份文件 (*.dat)"));
    if (!name.isEmpty())
        edtPath->setText(name);
}

void TfrmDataBaseRestore::btnStartClick()
{
    if (AskQuestionBox(tr8("警告") + QStringLiteral("：") + tr8("恢复以前的数据将覆盖现有帐套的数据。") + QLatin1Char('\n')
                       + tr8("是否需要继续？"))
        != mrYes)
        return;
    if (!checkPath("备份文件"))
        return;
    const QString failed = tr8("恢复数据") + tr8("失败") + QStringLiteral("！") + tr8("可能有其他用户正在使用该帐套");
    // Without the right nobody else's work is ended: the refusal comes first.
    if (const BackupService::Result refused = BackupService::restoreRefusal(CurrentSession());
        refused != BackupService::Result::Done) {
        ShowErrorBox(refused == BackupService::Result::SystemUserOnly ? OlderSetSystemUserOnlyText() : NoRightText());
        return;
    }
    pbProgress->show();
    pbProgress->setValue(20);
    QSqlDatabase& main = DMFM->PADOConnetion1;
    bool ended = false;
    QString why = failed;
    try {
        ended = KillDatabaseSessions(main, GDBName);
    } catch (const DbError& e) {
        // Sessions the program may not end (another role's), or the server lost: said,
        // and nothing is read.
        why = tr8("恢复数据") + tr8("失败") + QStringLiteral("！") + tr8("出错原因") + QStringLiteral("：") + e.message();
    }
    if (!ended) {
        pbProgress->setValue(100);
        ShowErrorBox(why);
        pbProgress->hide();
        UseDatabase(main, GDBName);
        return;
    }
    pbProgress->setValue(60);
    QTimer* poll = messagePoll();
    const bool polling = poll && poll->isActive();
    if (poll)
        poll->stop();
    BackupService::Result r = BackupService::Result::Failed;
    try {
        r = BackupService::restore(CurrentSession(), GDBName, BackupService::resolvePath(edtPath->text()));
    } catch (const DbError& e) {
        ShowErrorBox(tr8("恢复数据") + tr8("失败") + QStringLiteral("！") + tr8("出错原因") + QStringLiteral("：") + e.message());
        r = BackupService::Result::Failed;
    }
    pbProgress->setValue(100);
    if (r == BackupService::Result::Done) {
        ShowInfoBox(tr8("恢复数据") + QLatin1Char(' ') + tr8("已完成") + QLatin1Char('.') + tr8("系统将退出")
                    + QLatin1Char('.') + tr8("请重新登陆") + QStringLiteral("！"));
        endProgram()();
        return;
    }
    if (r == BackupService::Result::NoRight)
        ShowErrorBox(NoRightText());
    else if (r == BackupService::Result::SystemUserOnly)
        ShowErrorBox(OlderSetSystemUserOnlyText());
    else if (r == BackupService::Result::NotABackup)
        ShowErrorBox(tr8("恢复数据") + tr8("失败") + QStringLiteral("！") + tr8("该文件不是备份文件"));
    else if (r == BackupService::Result::Damaged)
        ShowErrorBox(tr8("恢复数据") + tr8("失败") + QStringLiteral("！") + DamagedBackupText());
    else if (r == BackupService::Result::SafetyBackupFailed)
        ShowErrorBox(tr8("恢复数据") + tr8("失败") + QStringLiteral("！") + tr8("无法先备份当前帐套"));
    // Failed: the restore itself told why; the sessions were ended, so nobody else is in the set.
    pbProgress->hide();
    if (main.databaseName() != GDBName)
        UseDatabase(main, GDBName);
    if (poll && polling)
        poll->start();
}
