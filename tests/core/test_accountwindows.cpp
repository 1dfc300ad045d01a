// The start-up windows driven offscreen, with the message boxes answered.
#include "AccountRegistry.h"
#include "CreateAccount.h"
#include "AccountBranches.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "MessageBox.h"
#include "Organ.h"
#include "Rights.h"
#include "ServerOps.h"
#include "ShowMessage.h"
#include "Splash.h"
#include "SqlUtil.h"
#include "StartUp.h"
#include "FileDialogs.h"
#include "TestServer.h"
#include "UseAccount.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>
#include "TestHelpers.h"

using testsupport::AccountSetTest;

namespace {

// Fixture shared by the window tests. It points GIniFileName at a file in its own temporary
// directory and registers two sets: Alpha on accountDb and Beta on a database that SetUp does not
// create. The tests count on this layout: Alpha is number 1 and stands in row 0 of the list, Beta
// is number 2 and stands in row 1, so index(1, 1) picks Beta.
class Windows : public AccountSetTest {
protected:
    // Holds the ini file. The directory goes when the fixture object is destroyed, which is after
    // TearDown.
    QTemporaryDir tmp;
    // Databases for TearDown to drop. A test adds the name before it creates the database, so a
    // failed assertion halfway still leaves nothing behind on the server.
    QStringList madeDatabases;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        // The path is set before the writes that use it. The same file later takes the UserHistory
        // and Language entries of single tests.
        GIniFileName = tmp.filePath(QStringLiteral("ConfigServer.ini"));
        WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("servername"), testsupport::ServerName());
        WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("adm"), testsupport::ServerUser());
        addRow(1, QStringLiteral("Alpha"), accountDb);
        // Nothing creates beta_gone, so this row stands for a set whose database cannot be opened.
        addRow(2, QStringLiteral("Beta"), QStringLiteral("beta_gone"));
    }
    void TearDown() override
    {
        // A test can end with the main connection closed. It is opened again before the clean-up
        // below hands db() on.
        if (!db().isOpen())
            testsupport::Connect(db(), accountDb);
        {
            // PostgreSQL refuses to drop the database a session is connected to, so the drops run
            // from the maintenance database. The inner block ends this connection before the base
            // class is torn down.
            ScopedConnection maint(db(), MaintenanceDBName());
            // Names whose database was never made, or was already deleted by the test, are
            // skipped. The database name is quoted into the text because an identifier cannot be
            // bound as a parameter, and "with (force)" ends sessions still connected to it, which
            // would otherwise make the drop fail.
            if (maint.open())
                for (const QString& name : madeDatabases)
                    if (DatabaseExists(maint.db(), name))
                        QSqlQuery(maint.db()).exec(QStringLiteral("drop database ") + QuoteIdent(name)
                                                   + QStringLiteral(" with (force)"));
        }
        // These globals outlive the fixture, so the path into the vanishing directory and a
        // language chosen by a test must not reach the next one.
        GIniFileName.clear();
        GLanguageFlag = 0;
        AccountSetTest::TearDown();
    }
    // Writes a registry row directly, without the program's own creation and without making a
    // database. Columns not named here take the table's defaults.
    void addRow(int no, const QString& name, const QString& dbName)
    {
        RegistryLink reg;
        ExecQuery(reg.db(), QStringLiteral("insert into AccountInfo(AccountNo, AccountName, DBName) values (?,?,?)"),
                  {no, name, dbName});
    }
    // Counts the stored rows over a fresh link, so a test can tell a change in the registry from a
    // change in the dialog's list.
    int rowCount()
    {
        RegistryLink reg;
        return ScalarQuery(reg.db(), QStringLiteral("select count(*) from AccountInfo")).toInt();
    }
};

TEST_F(Windows, AccountPageListsTheSetsAndStandsOnTheLastChoice)
{
    // The last choice is kept by database name, not by number: beta_gone belongs to the second
    // row, so the page must stand on account 2.
    WriteIniString(GIniFileName, QStringLiteral("UserHistory"), QStringLiteral("DBName"), QStringLiteral("beta_gone"));
    TfrmUseAccount dlg;
    dlg.setPage(kAccountPage);
    EXPECT_EQ(dlg.dtsAccount->rowCount(), 2);
    EXPECT_EQ(dlg.currentAccountNo(), 2);
    EXPECT_TRUE(dlg.dbgAccount->isColumnHidden(3));

    // This name matches no row. Setting the page again reads the entry afresh and falls back to
    // the first set, number 1.
    WriteIniString(GIniFileName, QStringLiteral("UserHistory"), QStringLiteral("DBName"), QStringLiteral("hidden_or_gone"));
    dlg.setPage(kAccountPage);
    EXPECT_EQ(dlg.currentAccountNo(), 1);
}

TEST_F(Windows, ChoosingASetOpensTheLoginPageAndTheLoginClosesTheDialog)
{
    TfrmUseAccount dlg;
    dlg.setPage(kAccountPage);
    // No row is picked by hand: setPage has already placed the list on Alpha. Next opens that
    // set's database on the main connection and turns to the login page, which reads its users
    // from there.
    dlg.suibtNextClick();
    ASSERT_TRUE(dlg.SelectAccountFlag);
    EXPECT_EQ(dlg.page(), kLoginPage);
    EXPECT_EQ(db().databaseName(), accountDb);
    ASSERT_GT(dlg.suicmbName->count(), 0);
    EXPECT_EQ(dlg.suicmbName->currentData().toString(), QStringLiteral("系统管理员"));

    // A refused password leaves the dialog usable, so the second attempt below runs on the same
    // object.
    dlg.suidbPassWord->setText(QStringLiteral("wrong"));
    dlg.suibtLoginClick();
    EXPECT_FALSE(dlg.Loginflag);
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("您输入的密码不正确")});

    // The first user of the test set has an empty password.
    dlg.suidbPassWord->setText(QString());
    dlg.suibtLoginClick();
    EXPECT_TRUE(dlg.Loginflag);
    EXPECT_EQ(dlg.strUseNo, QStringLiteral("001"));
    EXPECT_EQ(GOperatorNo, QStringLiteral("001"));
    // One refused and one accepted attempt give a count of 1, so the refused one must not write
    // this log line.
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) from XTUserLog where ActionContent = '登陆系统'")).toInt(), 1);
}

TEST_F(Windows, ASetWhoseDatabaseIsGoneStaysOnTheAccountPageSilently)
{
    TfrmUseAccount dlg;
    dlg.setPage(kAccountPage);
    // Row 1 is Beta. The assertion after it makes sure that the right row is tested should the
    // order of the list change.
    dlg.dbgAccount->setCurrentIndex(dlg.dtsAccount->index(1, 1));
    ASSERT_EQ(dlg.currentDBName(), QStringLiteral("beta_gone"));
    dlg.suibtNextClick();
    EXPECT_FALSE(dlg.SelectAccountFlag);
    EXPECT_EQ(dlg.page(), kAccountPage);
    // The refusal shows no box at all; the recorded messages are printed if one appears.
    EXPECT_TRUE(boxes->asked.isEmpty()) << s(boxes->messages().join('\n'));
    EXPECT_EQ(GDBName, QStringLiteral("beta_gone"));   // the login state already names it
    // The failed opening must not spoil the dialog: choosing Alpha afterwards connects as usual.
    dlg.dbgAccount->setCurrentIndex(dlg.dtsAccount->index(0, 1));
    dlg.suibtNextClick();
    EXPECT_TRUE(dlg.SelectAccountFlag);
    EXPECT_EQ(db().databaseName(), accountDb);
}

TEST_F(Windows, HideKeysNeedAllThreeModifiers)
{
    TfrmUseAccount dlg;
    dlg.setPage(kAccountPage);
    dlg.dbgAccount->setCurrentIndex(dlg.dtsAccount->index(1, 1));
    // Shift is missing here, so the key must do nothing. A question would show up in boxes->asked.
    QTest::keyClick(&dlg, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(boxes->asked.isEmpty());
    // The answer is queued before the key is pressed, because the question is asked and answered
    // inside keyClick.
    boxes->answerNext(mrYes);
    QTest::keyClick(&dlg, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("〖Beta〗：您真的要设置它为隐藏状态吗？")});
    // The hidden set leaves the list, from 2 rows to 1, and the X key below brings it back.
    EXPECT_EQ(dlg.dtsAccount->rowCount(), 1);
    boxes->answerNext(mrYes);
    QTest::keyClick(&dlg, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(dlg.dtsAccount->rowCount(), 2);
}

TEST_F(Windows, LanguageChoiceOnTheLoginPageIsStored)
{
    TfrmUseAccount dlg;
    dlg.setPage(kLoginPage);
    // click() is used rather than setChecked() because it also raises the clicked signal, as the
    // operator's mouse does. The choice must reach both the running program and the ini file.
    dlg.rbEnglish->click();
    EXPECT_EQ(GLanguageFlag, 1);
    EXPECT_EQ(ReadLanguageFlag(GIniFileName), 1);
}

// The server page fits this program's servers: the local one needs no user at all,
// another one is proposed the program's own role "brimtek"; a user typed for another
// server is kept.
struct ServerPageCase {
    const char* server;
    // Typed while the server is "db.example", before the server of the case is entered.
    const char* typedUser;   // nullptr: nothing typed
    // Expected text of the user edit at the end. It is empty for a local server even when a user
    // had been typed.
    const char* user;
    // Expected for the user edit and the password edit alike.
    bool userEnabled;
};

class ServerPage : public Windows, public ::testing::WithParamInterface<ServerPageCase> {};

TEST_P(ServerPage, UserFollowsTheServer)
{
    const ServerPageCase c = GetParam();
    TfrmUseAccount dlg;
    dlg.setPage(kServerPage);
    // The page opens on the local server, written as a dot, with the user empty and locked.
    EXPECT_EQ(dlg.suiSerName->text(), QStringLiteral("."));
    EXPECT_TRUE(dlg.suiSaName->text().isEmpty());
    EXPECT_FALSE(dlg.suiSaName->isEnabled());
    // Going through another server first unlocks the user edit, so a user can be typed there. With
    // "(local)" and "admin" the final server then clears the typed name; with "db.example" the
    // server stays the same and "admin" is kept.
    dlg.suiSerName->setText(QStringLiteral("db.example"));
    if (c.typedUser)
        dlg.suiSaName->setText(QString::fromUtf8(c.typedUser));
    dlg.suiSerName->setText(QString::fromUtf8(c.server));
    EXPECT_EQ(s(dlg.suiSaName->text()), c.user);
    EXPECT_EQ(dlg.suiSaName->isEnabled(), c.userEnabled);
    EXPECT_EQ(dlg.suiSAPasssword->isEnabled(), c.userEnabled);
}

// A dot, an empty text and "(local)" count as the local server. A host with a port and a socket
// directory, with or without a port, count as another server.
INSTANTIATE_TEST_SUITE_P(Cases, ServerPage,
                         ::testing::Values(ServerPageCase{".", nullptr, "", false}, ServerPageCase{"", nullptr, "", false},
                                           ServerPageCase{"(local)", "admin", "", false},
                                           ServerPageCase{"db.example:5433", nullptr, "brimtek", true},
                                           ServerPageCase{"/run/postgresql", nullptr, "brimtek", true},
                                           ServerPageCase{"/run/postgresql:5433", nullptr, "brimtek", true},
                                           ServerPageCase{"db.example", "admin", "admin", true}));

TEST_F(Windows, ServerPageSpeaksOfThisProgramsServers)
{
    TfrmUseAccount dlg;
    dlg.setPage(kServerPage);
    // The labels are joined into one text, so the checks do not depend on which label carries
    // which sentence.
    QStringList texts;
    for (QLabel* l : dlg.tbsConnect->findChildren<QLabel*>())
        texts << l->text();
    const QString all = texts.join(QLatin1Char('\n'));
    // The pattern ignores case and allows no space or several. It also matches inside "PostgreSQL
    // server", so a label must not put those two words side by side.
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("SQL\\s*SERVER"), QRegularExpression::CaseInsensitiveOption)))
        << s(all);
    EXPECT_TRUE(all.contains(QStringLiteral("PostgreSQL"))) << s(all);
    EXPECT_TRUE(all.contains(QStringLiteral("postgres"))) << s(all);
    // How the server's administrator makes the program's role, without superuser power.
    EXPECT_TRUE(all.contains(QStringLiteral("create role brimtek login createdb password"))) << s(all);
}

TEST_F(Windows, AnotherServerIsProposedItsUsualUserAndConnects)
{
    // The test server stands in for another server.
    TfrmUseAccount dlg;
    dlg.setPage(kServerPage);
    // The server goes in before the user: entering it is what proposes the role name, which the
    // test then replaces with the user its own server knows.
    dlg.suiSerName->setText(testsupport::ServerName());
    EXPECT_EQ(dlg.suiSaName->text(), QStringLiteral("brimtek"));
    dlg.suiSaName->setText(testsupport::ServerUser());
    // This click makes a real connection to the test server.
    dlg.suibtCheckSave->click();
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("连接成功，你可以进行下一步操作")});
}

TEST_F(Windows, EnterInThePasswordLogsIn)
{
    TfrmUseAccount dlg;
    dlg.setPage(kAccountPage);
    dlg.suibtNextClick();
    ASSERT_EQ(dlg.page(), kLoginPage);
    // The dialog has to be shown and active, because QApplication::focusWidget() reports a widget
    // only in the active window.
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.suidbPassWord->setFocus();
    dlg.suidbPassWord->setText(QStringLiteral("wrong"));
    QTest::keyClick(dlg.suidbPassWord, Qt::Key_Return);
    EXPECT_FALSE(dlg.Loginflag);
    EXPECT_EQ(boxes->messagesOfKind(mbkError), QStringList{QStringLiteral("您输入的密码不正确")});
    EXPECT_EQ(QApplication::focusWidget(), dlg.suibtLogin);   // Enter went to "确定"
    dlg.suidbPassWord->setFocus();
    dlg.suidbPassWord->clear();
    // Return and the keypad's Enter are different key codes in Qt, so the test presses one of
    // each.
    QTest::keyClick(dlg.suidbPassWord, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(dlg.Loginflag);
    EXPECT_FALSE(dlg.isVisible());
}

// Qt's own texts (standard buttons, file and date dialogs) follow the language chosen.
TEST_F(Windows, QtsOwnTextsFollowTheLanguage)
{
    TfrmUseAccount dlg;
    dlg.setPage(kLoginPage);
    dlg.rbChinese->click();
    // The lookup uses Qt's own context and source text. Without a matching translator it gives
    // back the English source, which is what the English check below expects.
    EXPECT_EQ(s(QCoreApplication::translate("QPlatformTheme", "Cancel")), "取消");
    EXPECT_EQ(s(QCoreApplication::translate("QFileDialog", "Look in:")), "查找范围：");
    dlg.rbEnglish->click();
    EXPECT_EQ(s(QCoreApplication::translate("QPlatformTheme", "Cancel")), "Cancel");
    dlg.rbChinese->click();
    EXPECT_EQ(s(QCoreApplication::translate("QPlatformTheme", "Cancel")), "取消");
    // Translators belong to the application and not to the dialog, so Qt's texts are put back into
    // English for the tests that follow.
    LoadQtTranslations(1);
}

TEST_F(Windows, StartInChineseLoadsQtsTranslations)
{
    // English is loaded first, so the Chinese text found at the end can only come from IniMain.
    LoadQtTranslations(1);
    WriteIniString(GIniFileName, QStringLiteral("Language"), QStringLiteral("LanguageFlag"), QStringLiteral("0"));
    StartUpHooks h;
    h.splashPauseMs = 0;
    // The hook answers in place of the account dialog and declines, so the start ends with false
    // and no window waits for an operator. The translations must be loaded even then.
    h.accountDialog = [](int) { return false; };
    EXPECT_FALSE(IniMain(nullptr, h));
    EXPECT_EQ(s(QCoreApplication::translate("QPlatformTheme", "Cancel")), "取消");
    LoadQtTranslations(1);
}

// Qt's own file dialogs (the program's open and save dialogs) write a file's date and a
// folder's type as the program's language does, not as the machine's locale or in English.
TEST_F(Windows, QtFileDialogsWriteDatesInTheProgramsLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("dated.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("inner")));
    // The time is read after the file is closed, when nothing changes it any more.
    const QDateTime modified = QFileInfo(file.fileName()).lastModified();
    // The expected locales are named outright, so the result does not depend on the machine's own
    // settings.
    const struct {
        int language;
        QLocale locale;
        const char* folderType;
    } cases[] = {{0, QLocale(QLocale::Chinese, QLocale::China), "文件夹"},
                 {1, QLocale(QLocale::English, QLocale::UnitedStates), "Folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LoadQtTranslations(c.language);
        // These placeholders remain if the timer finds no dialog, and the three checks at the end
        // then fail with a text that says so.
        QString shown = QStringLiteral("<no dialog>");
        QString folderType = QStringLiteral("<no dialog>");
        QStringList cutTexts{QStringLiteral("<no dialog>")};
        // getOpenFileName runs its own event loop and does not return until the dialog is closed.
        // The timer is queued before the call, so this code runs inside that loop, with the dialog
        // as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* files = dialog->findChild<QFileSystemModel*>();
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            if (files && view) {
                // QFileSystemModel reads a folder in the background, so the rows have to be waited
                // for before their data is asked.
                WaitForFolderListed(files, dir.path());
                // In QFileSystemModel, column 1 is the size, column 2 the type and column 3 the
                // date of change.
                const QModelIndex source = files->index(file.fileName()).siblingAtColumn(3);
                const QModelIndex folder = files->index(dir.filePath(QStringLiteral("inner"))).siblingAtColumn(2);
                const auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model());
                // The view may show the files through a proxy model. Its data and rectangles are
                // then found only with indexes of that proxy, so the file model's indexes are
                // mapped first.
                const auto shownIndex = [proxy](const QModelIndex& index) {
                    return proxy ? proxy->mapFromSource(index) : index;
                };
                shown = shownIndex(source).data().toString();
                folderType = shownIndex(folder).data().toString();
                // Size, type and date show whole, inside the part of the view the dialog shows.
                cutTexts.clear();
                for (const QModelIndex& row : {source, folder})
                    for (int column : {1, 2, 3}) {
                        const QModelIndex cell = shownIndex(row.siblingAtColumn(column));
                        const QRect rect = view->visualRect(cell);
                        // A text counts as cut when its cell is narrower than the text needs, say
                        // 80 pixels against a hint of 95, or when the cell runs past the right
                        // edge of the visible part.
                        if (rect.width() < view->sizeHintForIndex(cell).width() || rect.right() > view->viewport()->width())
                            cutTexts << cell.data().toString();
                    }
            }
            // Ends the dialog's event loop. Without it the call below would wait for ever.
            dialog->reject();
        });
        // Qt's own dialog is asked for because a platform dialog has no tree view or file model to
        // look into.
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("dates"), dir.path(), QString(), nullptr,
                                     QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(shown, c.locale.toString(modified, QLocale::ShortFormat));
        EXPECT_EQ(s(folderType), c.folderType);
        EXPECT_TRUE(cutTexts.isEmpty()) << s(cutTexts.join(QLatin1Char('|')));
    }
    LoadQtTranslations(1);
}

// A set is always made from its template: the page offers no choice about database files.
TEST_F(Windows, TheCreationPageOffersNoAttachingOfDatabaseFiles)
{
    TfrmCreateAccount dlg;
    dlg.setPage(0);
    // The box is looked for by its object name, and the loop below also looks at the texts, so one
    // brought back under another name is found too.
    EXPECT_EQ(dlg.findChild<QWidget*>(QStringLiteral("suichkVista")), nullptr);
    for (const QAbstractButton* b : dlg.findChildren<QAbstractButton*>())
        EXPECT_FALSE(b->text().contains(QStringLiteral("Vista"))) << s(b->text());
    EXPECT_TRUE(dlg.suichkEmpty->isChecked());
    // isVisibleTo() tells whether the box would show once the dialog does; isVisible() is false
    // for a dialog that was never shown.
    EXPECT_TRUE(dlg.suichkDemo->isVisibleTo(&dlg));
}

// The choice between 正式数据 and 演示数据 follows the arrow keys, in both languages: the
// two stand side by side, and Down and Right choose the next as Up and Left the one before.
TEST_F(Windows, TheKindOfNewSetFollowsTheArrowKeys)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // Both language settings are in place before the dialog is built, so its texts and layout
        // are made in the language under test.
        GLanguageFlag = language;
        TranslationLanguage() = language;
        TfrmCreateAccount dlg;
        dlg.setPage(0);
        dlg.show();
        dlg.activateWindow();
        // Keys and focus need an active window, and activation can take a moment, so the test
        // waits instead of assuming it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        dlg.suichkEmpty->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dlg.suichkEmpty; }));
        // Each press starts where the one before it ended, so the order matters. The last Up is
        // pressed on the first choice and must stay there: the keys do not wrap round, which with
        // two choices would select the demonstration data.
        const struct {
            Qt::Key key;
            bool demo;
        } presses[] = {{Qt::Key_Down, true}, {Qt::Key_Up, false}, {Qt::Key_Right, true}, {Qt::Key_Left, false},
                       {Qt::Key_Up, false}};
        for (const auto& p : presses) {
            SCOPED_TRACE(int(p.key));
            // The key goes to whichever widget holds the focus, so the sequence works only if the
            // focus moves together with the tick.
            QTest::keyClick(QApplication::focusWidget(), p.key);
            EXPECT_EQ(dlg.suichkDemo->isChecked(), p.demo);
            EXPECT_EQ(dlg.suichkEmpty->isChecked(), !p.demo);
            EXPECT_EQ(QApplication::focusWidget(), p.demo ? static_cast<QWidget*>(dlg.suichkDemo) : dlg.suichkEmpty);
        }
        dlg.reject();
    }
    GLanguageFlag = 0;
    // The fixture's TearDown resets GLanguageFlag but not this setting, so the test puts it back
    // itself.
    TranslationLanguage() = 0;
}

TEST_F(Windows, DeletionNeedsTheAdministratorAndThenRemovesTheSet)
{
    const QString dbName = scratch.uniqueName(QStringLiteral("wdel"));
    madeDatabases << dbName;
    ASSERT_TRUE(CreateAccountSet(QStringLiteral("Gamma"), dbName, false));
    TfrmUseAccount dlg;
    dlg.setPage(kAccountPage);
    // Gamma was registered after Alpha and Beta and stands in the third row.
    dlg.dbgAccount->setCurrentIndex(dlg.dtsAccount->index(2, 1));
    ASSERT_EQ(dlg.currentDBName(), dbName);
    int asked = 0;
    bool confirm = false;
    // Stands in for the administrator's login. It holds confirm by reference, so changing the
    // variable later changes the answer without a new hook.
    dlg.confirmByAdministrator = [&](QWidget*) {
        ++asked;
        return confirm;
    };

    // Answering No to the question ends the deletion before the administrator is asked.
    boxes->answerNext(mrNo);
    dlg.suibtDeleteAccountClick();
    EXPECT_EQ(asked, 0);

    // Yes to the question but no administrator: the hook is called once and the three rows stay.
    boxes->answerNext(mrYes);
    dlg.suibtDeleteAccountClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rowCount(), 3);

    // With both consents the registry row, the database and the line in the list must go.
    confirm = true;
    boxes->answerNext(mrYes);
    dlg.suibtDeleteAccountClick();
    EXPECT_EQ(rowCount(), 2);
    EXPECT_FALSE(DatabaseExists(db(), dbName));
    EXPECT_EQ(dlg.dtsAccount->rowCount(), 2);
}

TEST_F(Windows, AdministratorLoginOffersOnlySystemUsers)
{
    // A second user without the system flag. It is inserted before the dialog is built, so a count
    // of 1 shows that the list leaves it out. The password is stored as a hash made by pgcrypto.
    ExecPlain(db(), QStringLiteral("insert into JBUser(UserNo, UserCode, UserName, PassWord, SystemFlag, StopFlag) "
                                   "values ('101','101','clerk',crypt('pw1',gen_salt('bf')),0,0)"));
    TfrmOpertorLogin dlg;
    ASSERT_EQ(dlg.suicmbName->count(), 1);
    dlg.suicmbPassword->setText(QStringLiteral("x"));
    dlg.suibtLoginClick();
    EXPECT_FALSE(dlg.Loginflag);
    dlg.suicmbPassword->setText(QString());
    dlg.suibtLoginClick();
    EXPECT_TRUE(dlg.Loginflag);
}

TEST_F(Windows, CreationRefusesAndFocusesTheFaultyEdit)
{
    TfrmCreateAccount dlg;
    dlg.setPage(0);
    dlg.show();
    // SetUp has already registered Alpha, so the account name is at fault here while the database
    // name is acceptable.
    dlg.suiedtAccountName->setText(QStringLiteral("Alpha"));
    dlg.suiedtDBName->setText(QStringLiteral("newone"));
    dlg.suibtNextClick();
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("【帐套名】已存在")});
    // The dialog's own focusWidget() names the child that has or would get the focus, so it needs
    // no active window.
    EXPECT_EQ(dlg.focusWidget(), dlg.suiedtAccountName);
    // The record is emptied so that the next comparison sees the second refusal alone.
    boxes->clear();
    dlg.suiedtAccountName->setText(QStringLiteral("New"));
    dlg.suiedtDBName->setText(QStringLiteral("9lives"));
    dlg.suibtNextClick();
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("【数据库名】不能以数字开头")});
    EXPECT_EQ(dlg.focusWidget(), dlg.suiedtDBName);
    // The public name stays empty as long as no set has been created; callers can tell a refusal
    // by it.
    EXPECT_TRUE(dlg.AccountName.isEmpty());
}

TEST_F(Windows, CreationFromTheDemonstrationTemplateThenOptions)
{
    const QString dbName = scratch.uniqueName(QStringLiteral("wdemo"));
    madeDatabases << dbName;
    TfrmCreateAccount dlg;
    dlg.setPage(0);
    // The blanks around the name are there to be trimmed: the set is expected to be called by the
    // two characters alone.
    dlg.suiedtAccountName->setText(QStringLiteral(" 演示 "));
    dlg.suiedtDBName->setText(dbName);
    dlg.suichkDemo->setChecked(true);
    // Answers the question asked after the creation. Yes turns the dialog to the options page,
    // index 1.
    boxes->answerNext(mrYes);
    dlg.suibtNextClick();
    ASSERT_EQ(dlg.DBName, dbName) << s(boxes->messages().join('\n'));
    EXPECT_EQ(dlg.AccountName, QStringLiteral("演示"));
    EXPECT_EQ(boxes->messages().last(), QStringLiteral("创建帐套成功！\n\r是否设置该帐套参数选项目？"));
    EXPECT_EQ(dlg.pages->currentIndex(), 1);
    EXPECT_FALSE(dlg.lblOrderNoLength->isVisibleTo(&dlg));
    // The label for the length of order numbers belongs to this choice: it is hidden for index 0
    // and appears with index 1.
    dlg.suicmbGetBillType->setCurrentIndex(1);
    EXPECT_TRUE(dlg.lblOrderNoLength->isVisibleTo(&dlg));
    // The position in the list is stored as it stands, so index 3 becomes a StorageCountType of 3
    // in the row.
    dlg.suicmbStoreType->setCurrentIndex(3);
    dlg.suibtOkClick();
    const QSqlRecord row = ReadAccountRowByDB(dbName);
    EXPECT_EQ(row.value(QStringLiteral("StorageCountType")).toInt(), 3);
    EXPECT_EQ(row.value(QStringLiteral("GetBillType")).toInt(), 1);
    EXPECT_EQ(GDBName, dbName);   // the options are copied into the login state
    EXPECT_EQ(GStorageCountType, 3);
}

// The options page switches the menu's branches: a click on the box, "确定", and the row
// holds it; the login state takes it only at the next login, when the menu is built.
struct BranchBox {
    // Becomes the last part of the test's name. GoogleTest accepts only letters, digits and
    // underscores there, and each name must be unique.
    const char* name;
    // Object name by which the check box is found in the dialog.
    const char* box;
    // Column of the registry row that the box must switch.
    const char* column;
    // Points to the flag in the login state that the menu is built from.
    bool* global;
};

class BranchOption : public Windows, public ::testing::WithParamInterface<BranchBox> {};

TEST_P(BranchOption, ClickedOnTheOptionsPageAndTakenAtTheNextLogin)
{
    const BranchBox& c = GetParam();
    const QStringList columns{QStringLiteral("PosFlag"), QStringLiteral("UseProduce"), QStringLiteral("UseCRM"),
                              QStringLiteral("UseReturnOrder")};
    // Selects the set whose options the page shows: number 1, Alpha, whose branch columns are
    // still off.
    GAccountNo = 1;
    {
        TfrmCreateAccount dlg;
        dlg.setPage(1);
        dlg.show();
        auto* box = dlg.findChild<QCheckBox*>(QLatin1String(c.box));
        ASSERT_TRUE(box);
        ASSERT_TRUE(box->isVisible());
        EXPECT_FALSE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));   // on the tick box
        EXPECT_TRUE(box->isChecked());
        auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("suibtOk"));
        ASSERT_TRUE(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    const QSqlRecord row = ReadAccountRow(1);
    // The four columns are compared, not just the one clicked, so a box wired to a neighbour's
    // column is noticed.
    for (const QString& col : columns)
        EXPECT_EQ(row.value(col).toInt(), col == QLatin1String(c.column) ? 1 : 0) << s(col);
    EXPECT_FALSE(*c.global);   // the menu in use stays as it was built
    // Copying the row into the login state is the step that a login performs, and the flag turns
    // true only here.
    GetAccountSet(row);
    EXPECT_TRUE(*c.global);
    // Opened again, the page shows the box ticked; untied and saved, the row is off again.
    TfrmCreateAccount again;
    again.setPage(1);
    again.show();
    auto* box = again.findChild<QCheckBox*>(QLatin1String(c.box));
    EXPECT_TRUE(box->isChecked());
    // The box is ticked now, so the same click takes the tick away and the saved column goes from
    // 1 back to 0.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));   // on the tick box
    QTest::mouseClick(again.findChild<QPushButton*>(QStringLiteral("suibtOk")), Qt::LeftButton);
    EXPECT_EQ(ReadAccountRow(1).value(QLatin1String(c.column)).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BranchOption, ::testing::Values(
    BranchBox{"counter", "chkPosFlag", "PosFlag", &GPosAccount},
    BranchBox{"production", "chkUseProduce", "UseProduce", &GUseProduce},
    BranchBox{"customer_relations", "chkUseCRM", "UseCRM", &GUseCRM},
    BranchBox{"return_orders", "chkUseReturnOrder", "UseReturnOrder", &GUseReturnOrder}),
    [](const auto& info) { return std::string(info.param.name); });

// Before a login the main connection stands on the registry, which keeps no operation
// log: creating a set there says nothing about log lines, and the creation is the
// first line of the new set's own log.
TEST_F(Windows, CreationBeforeALoginShowsNoLogFailureAndLogsIntoTheNewSet)
{
    const QString dbName = scratch.uniqueName(QStringLiteral("wlog"));
    madeDatabases << dbName;
    // Puts the main connection where it stands before a login. This must come before the dialog is
    // built and used.
    ASSERT_TRUE(UseDatabase(db(), GRegistryDBName));
    {
        TfrmCreateAccount dlg;
        dlg.setPage(0);
        dlg.show();
        dlg.suiedtAccountName->setText(QStringLiteral("日志"));
        dlg.suiedtDBName->setText(dbName);
        // Declining the options ends the work after the creation itself, so the messages contain
        // nothing from the options page.
        boxes->answerNext(mrNo);
        dlg.suibtNextClick();
        ASSERT_EQ(dlg.DBName, dbName) << s(boxes->messages().join('\n'));
    }
    // The whole list is compared: a warning about the log would be a second entry and fail the
    // test.
    EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("创建帐套成功！\n\r是否设置该帐套参数选项目？")});
    ASSERT_TRUE(UseDatabase(db(), accountDb));
    // The log is read over a separate connection to the new set, while the main one is back on
    // accountDb. The name is expected inside the log text.
    ScopedConnection set(db(), dbName);
    ASSERT_TRUE(set.open());
    EXPECT_EQ(ScalarQuery(set.db(), QStringLiteral("select count(*) from XTUserLog where ActionContent = ?"),
                          {QStringLiteral("创建帐套 日志")})
                  .toInt(),
              1);
}

TEST_F(Windows, OrganDialogSavesAndLocksAUsedCode)
{
    GAccountNo = 1;
    {
        TfrmOrgan dlg;
        EXPECT_FALSE(dlg.suidbOrganCode->isReadOnly());
        dlg.suidbOrganName->setText(QStringLiteral("本公司"));
        // Four digits, but with a leading zero. The dialog refuses it with a message and stays
        // usable for the second try.
        dlg.suidbOrganCode->setText(QStringLiteral("0999"));
        dlg.suibtOkClick();
        EXPECT_EQ(boxes->messages(), QStringList{QStringLiteral("【机构标志】不能以0开头！")});
        // Typed as keys because setText() bypasses an edit's validator, so it could not show that
        // letters are dropped.
        QTest::keyClicks(dlg.suidbOrganCode, QStringLiteral("x"));
        EXPECT_EQ(dlg.suidbOrganCode->text(), QStringLiteral("0999"));   // letters are dropped
        dlg.suidbOrganCode->setText(QStringLiteral("1888"));
        dlg.suibtOkClick();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(GOrgDptNo, QStringLiteral("1888"));
    }
    // The number of this record begins with 1888, the firm's code. With such a record present, the
    // dialog opened next must lock the code but leave the name open.
    ExecPlain(db(), QStringLiteral("insert into JBClientType(TypeNo, TypeCode, TypeName) values ('18880001', '001', 'x')"));
    TfrmOrgan dlg;
    EXPECT_EQ(dlg.suidbOrganCode->text(), QStringLiteral("1888"));
    EXPECT_TRUE(dlg.suidbOrganCode->isReadOnly());
    EXPECT_FALSE(dlg.suidbOrganName->isReadOnly());
    int toggled = 0;
    TfrmOrgan::toggleDesignMenu = [&] { ++toggled; };
    QTest::keyClick(&dlg, Qt::Key_F2);
    EXPECT_EQ(toggled, 1);
    // The hook is static and its lambda refers to a local counter, so it must not outlive the
    // test.
    TfrmOrgan::toggleDesignMenu = nullptr;
}

// In a set marked older than the program the firm's details are refused in that one
// text, and neither the set nor the registry changes.
TEST_F(Windows, OrganDialogRefusedInASetMarkedOlder)
{
    GAccountNo = 1;
    GSetOlderThanProgram = true;
    // Clears the global mark on leaving the test by whatever path, including a failed assertion,
    // so later tests are not refused as well.
    const auto unmark = qScopeGuard([] { GSetOlderThanProgram = false; });
    const QString orgBefore = GOrgDptNo;
    // Number of rows and highest code in one text, for example "0/-" for an empty table. The
    // coalesce is needed because joining a null would make the whole text null.
    const QString before = ScalarQuery(db(), QStringLiteral("select count(*) || '/' || coalesce(max(OrganCode), '-') "
                                                            "from JBOrgan")).toString();
    TfrmOrgan dlg;
    dlg.show();
    // Entries typed as an operator would. The code 1888 is one the dialog accepts in an unmarked
    // set, so the refusal comes from the mark.
    QTest::keyClicks(dlg.suidbOrganNO, QStringLiteral("001"));
    QTest::keyClicks(dlg.suidbOrganCode, QStringLiteral("1888"));
    QTest::keyClicks(dlg.suidbOrganName, QStringLiteral("Firm"));
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("suibtOk")), Qt::LeftButton);
    EXPECT_EQ(boxes->messages(), QStringList{OlderSetText()});
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(ScalarQuery(db(), QStringLiteral("select count(*) || '/' || coalesce(max(OrganCode), '-') from JBOrgan"))
                  .toString(),
              before);
    // The firm's code in the login state must not take the refused value either.
    EXPECT_EQ(GOrgDptNo, orgBefore);
}

// A module window that refuses to close, as one with unsaved changes does when its
// operator answers No.
class StubbornWindow : public QWidget {
public:
    // Refuses from the start; the test clears it when the window is to let go.
    bool refuse = true;
protected:
    // An ignored close event keeps the widget open, and the QMdiSubWindow around it then stays
    // open too.
    void closeEvent(QCloseEvent* e) override
    {
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

TEST_F(Windows, LanguageSwitchStoresAndRestartsOnlyWhenWindowsLetGo)
{
    int restarts = 0;
    // The restart hook is static. It is kept here and put back at the end, and in between a
    // counter takes the place of a real restart.
    const auto previous = TfrmSwitchLanguage::restartProgram;
    TfrmSwitchLanguage::restartProgram = [&] { ++restarts; };
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* child = new StubbornWindow;
    // Once closed, the sub window deletes itself together with the child, so the child pointer
    // must not be used after the last save.
    area->addSubWindow(child)->setAttribute(Qt::WA_DeleteOnClose);
    main.show();
    child->show();

    TfrmSwitchLanguage dlg;
    dlg.rbEnglish->setChecked(true);
    // The operator agrees to the restart but the open window refuses to close. The language is
    // stored all the same, and only the restart is dropped.
    boxes->answerNext(mrYes);
    dlg.suibtSaveClick();
    EXPECT_EQ(ReadLanguageFlag(GIniFileName), 1);
    EXPECT_EQ(GLanguageFlag, 0);   // the run keeps its language
    EXPECT_EQ(boxes->messages(),
              QStringList{QStringLiteral("切换语言成功。重新启动系统后才生效。\r\n是否需要立即重新启动系统？")});
    EXPECT_EQ(restarts, 0);

    // Declining the restart is tried while the window still refuses; it must not restart either.
    boxes->answerNext(mrNo);
    dlg.suibtSaveClick();
    EXPECT_EQ(restarts, 0);

    // Now the window lets go and the answer is Yes, the one combination in this test that
    // restarts.
    child->refuse = false;
    boxes->answerNext(mrYes);
    dlg.suibtSaveClick();
    EXPECT_EQ(restarts, 1);
    TfrmSwitchLanguage::restartProgram = previous;
}

TEST_F(Windows, SplashAndMessageWindowTexts)
{
    TfrmSplash splash;
    EXPECT_EQ(splash.lblMsg->text(), QStringLiteral("连接服务器. 请稍候..................."));
    // The dialog is not shown, so the label's own setting is asked, relative to the splash window.
    EXPECT_FALSE(splash.lblTime->isVisibleTo(&splash));
    TfrmShowMessage msg;
    msg.start();
    // A QProgressBar whose minimum and maximum are both 0 shows a moving busy bar instead of a
    // percentage.
    EXPECT_EQ(msg.Animate1->maximum(), 0);
}

} // namespace
