#include "StartUp.h"

#include "LocalServer.h"

#include "AccountRegistry.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "LoginService.h"
#include "MessageBox.h"
#include "DataRoutines.h"
#include "ServerOps.h"
#include "SharedRoutines.h"
#include "ShowMessage.h"
#include "Splash.h"
#include "SqlUtil.h"
#include "UseAccount.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSqlDatabase>
#include <QThread>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>
#include <memory>

namespace {

bool haveScreen()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Qt's file model writes a file's date in the machine's locale (QLocale::system())
// whatever the program's language, and names a folder's type in English ("Folder": Qt's
// Chinese translations lack that text): the file dialogs write both as the program's
// default locale does.
class ProgramLocaleDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && (index.column() == kDateColumn || index.column() == kTypeColumn))
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                if (index.column() == kDateColumn)
                    return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
                if (files->isDir(source))
                    return TranslateTo(QStringLiteral("文件夹"), QLocale().language() == QLocale::Chinese ? 0 : 1);
            }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kTypeColumn = 2;   // name, size, type, date
    static constexpr int kDateColumn = 3;
};

// Gives every file dialog of Qt's own (not the desktop's) the dates above before it
// shows, unless it has a proxy of its own. Its size, type and date columns take the room
// their texts need whenever a folder is read, and the dialog grows until they show whole
// beside the names: Qt sizes them for short English texts in a dialog too narrow for them.
class FileDialogDates : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
                auto* files = dialog->findChild<QFileSystemModel*>();
                if (files && !dialog->proxyModel())
                    dialog->setProxyModel(new ProgramLocaleDates(dialog));
                if (files && event->type() == QEvent::Show)
                    fitColumns(dialog, files);
            }
        return false;
    }

private:
    static void fitColumns(QFileDialog* dialog, QFileSystemModel* files)
    {
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!view)
            return;
        const auto fit = [view, dialog] {
            for (int column : {1, 2, 3})
                view->resizeColumnToContents(column);
            const int missing = view->header()->length() - view->viewport()->width();
            if (missing > 0)
                dialog->resize(dialog->width() + missing, dialog->height());
        };
        if (!dialog->property(kFitted).toBool()) {
            dialog->setProperty(kFitted, true);
            connect(files, &QFileSystemModel::directoryLoaded, view, fit);
        }
        fit();
    }

    static constexpr const char* kFitted = "brimtekColumnsFitted";
};

bool runAccountDialog(QWidget* owner, int page)
{
    TfrmUseAccount dlg(owner);
    dlg.setPage(page);
    dlg.exec();
    return dlg.Loginflag;
}

} // namespace

bool LoadQtTranslations(int languageFlag)
{
    // Qt's own widgets take month and day names and the first day of the week from the
    // default locale: the program's language, not the machine's. Numbers keep their
    // plain form (no group separators) whatever the language.
    QLocale locale = languageFlag == 0 ? QLocale(QLocale::Chinese, QLocale::China)
                                       : QLocale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    if (haveScreen()) {
        static QPointer<FileDialogDates> dates;
        if (!dates) {
            dates = new FileDialogDates(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(dates);
        }
    }
    // Windows made before (the main window is, before the login) took the old default,
    // and their children take theirs: they take the new one.
    if (haveScreen())
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->testAttribute(Qt::WA_SetLocale))
                w->unsetLocale();
    // One translator for Qt's own texts, replaced when the language changes.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed.data();
    }
    if (languageFlag != 0 || !QCoreApplication::instance())
        return true;   // Qt's own texts are English
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

QString ServerDownloadUrl()
{
    return QStringLiteral("https://www.postgresql.org/download/");
}

void CreateDemoAccount(QWidget* owner)
{
    QSqlDatabase& main = DMFM->PADOConnetion1;
    EnsureAccountRegistry();
    try {
        RegistryLink reg;
        if (ScalarQuery(reg.db(), QStringLiteral("Select AccountNo From AccountInfo Where VersionFlag = ?"),
                        {kAccountVersionFlag}).isValid())
            return;
        const QString dbName = DefaultAccountDBName();
        const QString accountName = DefaultAccountName();
        if (ScalarQuery(reg.db(), QStringLiteral("Select AccountNo From AccountInfo Where DBName = ?"), {dbName}).isValid())
            return;
        if (ScalarQuery(reg.db(), QStringLiteral("Select AccountNo From AccountInfo Where AccountName = ?"), {accountName})
                .isValid())
            return;
        // A database of that name without a registry row is somebody's data: left alone.
        if (DatabaseExists(main, dbName))
            return;
    } catch (const DbError&) {
        return;   // no registry: the account page shows an empty list
    }
    const QString backup = AccountTemplateFile(false);
    if (!QFileInfo::exists(backup))
        return;
    const QString dataFolder = GetSQLDataFolder();

    std::unique_ptr<TfrmShowMessage> msg;
    if (haveScreen()) {
        msg = std::make_unique<TfrmShowMessage>(owner);
        msg->lblMsg->setText(TranslateText(QStringLiteral("创建默认帐套")) + QStringLiteral("......")
                             + TranslateText(QStringLiteral("请稍候")) + QStringLiteral("......"));
        msg->start();
        msg->show();
        msg->repaint();
    }
    try {
        if (!RestoreDatabase(backup, DefaultAccountDBName(), dataFolder))
            return;
        try {
            RegistryLink reg;
            TransactionGuard tx(reg.db());
            if (!UpdateAccountInp(DefaultAccountName(), DefaultAccountDBName(), dataFolder))
                throw DbError(QStringLiteral("AccountInfo"));
            tx.commit();
        } catch (...) {
            // Never a database without its row: the new one goes again.
            ScopedConnection maint(main, MaintenanceDBName());
            if (maint.open())
                ExecPlain(maint.db(), QStringLiteral("drop database if exists ") + QuoteIdent(DefaultAccountDBName()));
            throw;
        }
    } catch (const DbError& e) {
        ShowErrorBox(TranslateText(QStringLiteral("创建默认帐套")) + QStringLiteral(" ") + TranslateText(QStringLiteral("失败"))
                     + QStringLiteral("! ") + TranslateText(QStringLiteral("出错原因")) + QStringLiteral("：") + e.message());
    }
}

bool IniMain(QWidget* owner, const StartUpHooks& hooks)
{
    if (GIniFileName.isEmpty())
        GIniFileName = DefaultIniFileName();
    const ServerSettings s = ReadServerSettings();
    GLanguageFlag = ReadLanguageFlag(GIniFileName);
    LoadQtTranslations(GLanguageFlag);
    GIsWindowsXP = GetWindowsName() == QLatin1String("Windows Xp");
    GServerName = s.server;

    std::unique_ptr<TfrmSplash> splash;
    if (haveScreen()) {
        splash = std::make_unique<TfrmSplash>(owner);
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents();
    }
    auto dialog = [&](int page) {
        return hooks.accountDialog ? hooks.accountDialog(page) : runAccountDialog(owner, page);
    };

    if (ConnectDatabase(DMFM->PADOConnetion1, s.server, s.user, GRegistryDBName, s.password)) {
        if (hooks.splashPauseMs > 0)
            QThread::msleep(hooks.splashPauseMs);
        splash.reset();
        CreateDemoAccount(owner);
        if (!dialog(kAccountPage))
            return false;
    } else {
        if (AskQuestionBox(TranslateText(QStringLiteral(
                "无法连接到数据库服务器。请在下一页确认服务器名、管理员名和密码；服务器名为“.”时使用本机自带的数据库服务器。是否打开 PostgreSQL 的下载页面？")))
            == mrYes)
            QDesktopServices::openUrl(QUrl(ServerDownloadUrl()));
        splash.reset();
        if (!dialog(kServerPage))
            return false;
    }
    int upgraded = kUpgradeNothing;
    try {
        upgraded = hooks.updateOldAccount ? hooks.updateOldAccount(owner) : UpdateOldAccount(owner, hooks.upgrade);
    } catch (const UpgradeStopped& e) {
        ShowErrorBox(e.reason());
        return false;
    }
    if (upgraded == kUpgradeFailed) {
        ShowInfoBox(TranslateText(QStringLiteral("系统升级")) + TranslateText(QStringLiteral("失败")) + QStringLiteral("！")
                    + TranslateText(QStringLiteral("请重新登陆")) + QStringLiteral("！"));
        return false;
    }
    if (upgraded == kUpgradeDone) {
        // After the upgrade the operator logs in again, on the new schema or the new set.
        ShowInfoBox(TranslateText(QStringLiteral("系统升级")) + TranslateText(QStringLiteral("完毕")) + QStringLiteral("！")
                    + TranslateText(QStringLiteral("系统将退出")) + QStringLiteral("！") + TranslateText(QStringLiteral("请重新登陆"))
                    + QStringLiteral("！"));
        return false;
    }
    return true;
}

void LeaveServer()
{
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::database(name, false).close();
    if (IsLocalServerName(GServerName))
        LocalServer::instance().stopIfUnused();
}

void EnsureLayByGoods()
{
    QSqlDatabase& db = DMFM->PADOConnetion1;
    // The goods row the counter's lay-bys are sold under: written at the login of a set
    // of any version, older than the program or not.
    OlderSetWritesAllowed allowed(db);
    if (ScalarQuery(db, QStringLiteral("Select 1 From JBGoods Where GoodsName = 'LayBy'")).isValid())
        return;
    QString goodsNo;
    NextSerialCode(db, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"), 6, goodsNo);
    if (goodsNo.isEmpty())
        return;   // NextSerialCode has said why
    const QVariant downLogNo = ScalarQuery(db, QStringLiteral("Select coalesce(Max(DownLogNo), 0) + 1 From JBGoods"));
    ExecQuery(db,
              QStringLiteral("Insert Into JBGoods(GoodsNo,GoodsCode,GoodsName,BarCode,SalesType,StopFlag,DiscountFlag,"
                             "CombineFlag,StoreFlag,NewFlag,DownLogNo) "
                             "values(?,'LayBy001','LayBy','LayBy001',0,0,0,0,1,0,?)"),
              {goodsNo, downLogNo});
}

bool ConnectServer(const QString& server, const QString& user, const QString& password)
{
    if (!TestConnection(server, user, password, {})) {
        ShowErrorBox(TranslateText(QStringLiteral("连接")) + QStringLiteral(" ") + TranslateText(QStringLiteral("失败"))
                     + QStringLiteral("！") + TranslateText(QStringLiteral("请确认输入是否正确")));
        return false;
    }
    const QString sec = QStringLiteral("SysSet");
    WriteIniString(GIniFileName, sec, QStringLiteral("servername"), server);
    WriteIniString(GIniFileName, sec, QStringLiteral("adm"), user);
    // An older file may hold a scrambled password; it gives way to the password file.
    WriteIniString(GIniFileName, sec, QStringLiteral("admpsw"), QString());
    ServerEndpoint ep;
    if (!password.trimmed().isEmpty() && ResolveEndpoint(server, &ep)) {
        const QString pgUser = ep.local ? LocalServer::programRole() : user;
        StoreServerPassword(ep.host, ep.port, pgUser, password.trimmed());
    }
    if (!ConnectDatabase(DMFM->PADOConnetion1, server, user, GRegistryDBName, password.trimmed())) {
        ShowErrorBox(TranslateText(QStringLiteral("连接服务器")) + QStringLiteral(" ") + TranslateText(QStringLiteral("失败"))
                     + QStringLiteral(". ") + TranslateText(QStringLiteral("请重试")));
        return false;
    }
    GServerName = server;
    CreateDemoAccount();
    return true;
}
