/*
 * Leads the user through three pages of one dialog: connecting to a database server, choosing an
 * account set there, and logging in as one of its operators. Each page depends on what the one
 * before it set up, so the server must be connected before the account sets are listed, and a set
 * selected before its operators are. The handlers pass the fields to the server and login
 * routines, report a DbError in a box and stay where they are on failure. Loginflag and
 * SelectAccountFlag tell the caller how far the user got. A second, smaller dialog asks for an
 * administrator's password before an account set is deleted.
 */
#include "UseAccount.h"

#include "Buttons.h"
#include "DataRoutines.h"
#include "SharedRoutines.h"
#include "CreateAccount.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "LocalServer.h"
#include "Language.h"
#include "LoginService.h"
#include "MessageBox.h"
#include "ServerOps.h"
#include "Splash.h"
#include "StartUp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Source literals are taken as UTF-8, so the file must stay in that encoding. The translation is
// made at the moment of the call, in the language then in force.
QString T(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

// The caption goes through T here, so callers pass the untranslated text.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    return NewButton(parent, name, T(caption));
}

// The stretch comes first and takes up the spare width, which pushes the buttons to the right edge
// in the order given.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace

// The order of the three build calls fixes the page numbers: QStackedWidget counts from 0 as pages
// are added, and setPage, page and IniForm rely on those numbers agreeing with the kServerPage,
// kAccountPage and kLoginPage constants. The stack itself must exist before the first build call,
// since each page is made as its child.
TfrmUseAccount::TfrmUseAccount(QWidget* parent) : TfrmRootSui(QStringLiteral("frmUseAccount"), parent)
{
    setWindowTitle(T("系统配置"));
    auto* lay = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    lay->addWidget(pages);
    buildServerPage();
    buildAccountPage();
    buildLoginPage();
    resize(520, 380);

    // Kept as a replaceable function, so the deletion handler does not depend on this particular
    // dialog. The answer is the dialog's Loginflag, which its login handler sets just before
    // accept().
    confirmByAdministrator = [](QWidget* owner) {
        TfrmOpertorLogin dlg(owner);
        dlg.exec();
        return dlg.Loginflag;
    };
}

void TfrmUseAccount::buildServerPage()
{
    tbsConnect = new QWidget(pages);
    tbsConnect->setObjectName(QStringLiteral("tbsConnect"));
    auto* v = new QVBoxLayout(tbsConnect);
    auto* form = new QFormLayout;
    suiSerName = new QLineEdit(QStringLiteral("."), tbsConnect);
    suiSerName->setObjectName(QStringLiteral("suiSerName"));
    // The program's own server needs no user; another server is proposed the
    // program's own role, which its administrator makes once (the page's hint says how).
    suiSaName = new QLineEdit(tbsConnect);
    suiSaName->setObjectName(QStringLiteral("suiSaName"));
    suiSAPasssword = new QLineEdit(tbsConnect);
    suiSAPasssword->setObjectName(QStringLiteral("suiSAPasssword"));
    suiSAPasssword->setEchoMode(QLineEdit::Password);
    form->addRow(T("服务器名"), suiSerName);
    form->addRow(T("管理员名"), suiSaName);
    form->addRow(T("管理员密码"), suiSAPasssword);
    v->addLayout(form);
    auto* Label7 = new QLabel(QStringLiteral("  ") + ServerPageHint(), tbsConnect);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setWordWrap(true);
    v->addWidget(Label7);
    connect(suiSerName, &QLineEdit::textChanged, this, &TfrmUseAccount::serverNameChanged);
    // The initial "." was put in before the connect above, so no signal has reported it. This call
    // brings the user and password fields into the matching state, and it needs both to exist
    // already.
    serverNameChanged(suiSerName->text());
    v->addStretch();
    suibtCheckSave = button(tbsConnect, "suibtCheckSave", "测试连接");
    suiButton5 = button(tbsConnect, "suiButton5", "下一步");
    suiButton6 = button(tbsConnect, "suiButton6", "取消");
    v->addLayout(buttonRow({suibtCheckSave, suiButton5, suiButton6}));
    connect(suibtCheckSave, &QPushButton::clicked, this, &TfrmUseAccount::suibtCheckSaveClick);
    connect(suiButton5, &QPushButton::clicked, this, &TfrmUseAccount::suiButton5Click);
    connect(suiButton6, &QPushButton::clicked, this, &QDialog::reject);
    pages->addWidget(tbsConnect);
}

void TfrmUseAccount::buildAccountPage()
{
    tbsSelectAccount = new QWidget(pages);
    tbsSelectAccount->setObjectName(QStringLiteral("tbsSelectAccount"));
    auto* v = new QVBoxLayout(tbsSelectAccount);
    dtsAccount = new QStandardItemModel(0, 4, tbsSelectAccount);
    dtsAccount->setObjectName(QStringLiteral("dtsAccount"));
    dtsAccount->setHorizontalHeaderLabels({T("序号"), T("帐套名称"), T("数据库名称"), T("Pos帐套")});
    dbgAccount = new QTableView(tbsSelectAccount);
    dbgAccount->setObjectName(QStringLiteral("dbgAccount"));
    dbgAccount->setModel(dtsAccount);
    dbgAccount->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAccount->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAccount->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgAccount->verticalHeader()->hide();
    dbgAccount->setColumnWidth(0, 50);
    dbgAccount->setColumnWidth(1, 130);
    dbgAccount->setColumnWidth(2, 120);
    // The Pos flag stays in the model as "1" or "0" but is not shown to the user.
    dbgAccount->setColumnHidden(3, true);
    dbgAccount->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(dbgAccount);
    suibtCreateAccount = button(tbsSelectAccount, "suibtCreateAccount", "创建帐套");
    suibtDeleteAccount = button(tbsSelectAccount, "suibtDeleteAccount", "删除帐套");
    suibtLast = button(tbsSelectAccount, "suibtLast", "上一步");
    suibtNext = button(tbsSelectAccount, "suibtNext", "下一步");
    suibtCancel = button(tbsSelectAccount, "suibtCancel", "取消");
    auto* row = new QHBoxLayout;
    row->addWidget(suibtCreateAccount);
    row->addWidget(suibtDeleteAccount);
    row->addStretch();
    row->addWidget(suibtLast);
    row->addWidget(suibtNext);
    row->addWidget(suibtCancel);
    v->addLayout(row);
    connect(suibtCreateAccount, &QPushButton::clicked, this, &TfrmUseAccount::suibtCreateAccountClick);
    connect(suibtDeleteAccount, &QPushButton::clicked, this, &TfrmUseAccount::suibtDeleteAccountClick);
    connect(suibtLast, &QPushButton::clicked, this, &TfrmUseAccount::suibtLastClick);
    connect(suibtNext, &QPushButton::clicked, this, &TfrmUseAccount::suibtNextClick);
    connect(suibtCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click takes the same path as the Next button; the slot has no parameter, so the
    // clicked index is dropped and the current row counts.
    connect(dbgAccount, &QTableView::doubleClicked, this, &TfrmUseAccount::suibtNextClick);
    pages->addWidget(tbsSelectAccount);
}

void TfrmUseAccount::buildLoginPage()
{
    tbsLogin = new QWidget(pages);
    tbsLogin->setObjectName(QStringLiteral("tbsLogin"));
    auto* v = new QVBoxLayout(tbsLogin);
    auto* imgLogo = new QLabel(tbsLogin);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(WelcomePicture(QSize(480, 120)));
    imgLogo->setScaledContents(true);
    imgLogo->setFixedHeight(120);
    v->addWidget(imgLogo);
    auto* form = new QFormLayout;
    suicmbName = new QComboBox(tbsLogin);
    suicmbName->setObjectName(QStringLiteral("suicmbName"));
    suidbPassWord = new QLineEdit(tbsLogin);
    suidbPassWord->setObjectName(QStringLiteral("suidbPassWord"));
    suidbPassWord->setEchoMode(QLineEdit::Password);
    form->addRow(T("用户帐号"), suicmbName);
    form->addRow(T("密   码"), suidbPassWord);
    auto* langRow = new QHBoxLayout;
    rbChinese = new QRadioButton(T("中文"), tbsLogin);
    rbEnglish = new QRadioButton(T("英文"), tbsLogin);
    auto* group = new QButtonGroup(tbsLogin);
    group->setObjectName(QStringLiteral("suiRadioGroupLanguage"));
    // The button ids are the values languageClick stores in GLanguageFlag: 0 for Chinese, 1 for
    // English. Renumbering them would change the meaning of settings already saved.
    group->addButton(rbChinese, 0);
    group->addButton(rbEnglish, 1);
    langRow->addWidget(rbChinese);
    langRow->addWidget(rbEnglish);
    langRow->addStretch();
    lblLanguage = new QLabel(T("语  言"), tbsLogin);
    lblLanguage->setObjectName(QStringLiteral("lblLanguage"));
    form->addRow(lblLanguage, langRow);
    v->addLayout(form);
    auto* hint = new QLabel(T("提示：系统管理员初始密码默认为空"), tbsLogin);
    hint->setStyleSheet(QStringLiteral("color: #555;"));
    v->addWidget(hint);
    v->addStretch();
    suiLgLast = button(tbsLogin, "suiLgLast", "上一步");
    suibtLogin = button(tbsLogin, "suibtLogin", "确定");
    suiLgCancel = button(tbsLogin, "suiLgCancel", "取消");
    v->addLayout(buttonRow({suiLgLast, suibtLogin, suiLgCancel}));
    // idClicked reports clicks only, not setChecked. The preselection made below therefore does
    // not write the ini file or reload translations.
    connect(group, &QButtonGroup::idClicked, this, &TfrmUseAccount::languageClick);
    connect(suiLgLast, &QPushButton::clicked, this, &TfrmUseAccount::suiLgLastClick);
    connect(suibtLogin, &QPushButton::clicked, this, &TfrmUseAccount::suibtLoginClick);
    connect(suiLgCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(suidbPassWord, &QLineEdit::returnPressed, this, [this] {
        suibtLogin->setFocus();
        suibtLogin->click();
    });
    (GLanguageFlag == 1 ? rbEnglish : rbChinese)->setChecked(true);
    pages->addWidget(tbsLogin);
}

// Entry point for showing a given page from outside the button handlers. It resets both result
// flags, which is why suibtNextClick changes the page directly: going through here would clear the
// SelectAccountFlag it has just set.
void TfrmUseAccount::setPage(int page)
{
    Loginflag = false;
    SelectAccountFlag = false;
    pages->setCurrentIndex(page);
    IniForm();
}

int TfrmUseAccount::page() const
{
    return pages->currentIndex();
}

// Reloads the page now on top, so the page index must be changed before this is called. The server
// page has nothing to load.
void TfrmUseAccount::IniForm()
{
    switch (page()) {
    case kAccountPage:
        readAccounts();
        break;
    case kLoginPage:
        IniOperator();
        break;
    default:
        break;
    }
}

// Reads the account sets into rows_ and rebuilds the table from it. On a DbError rows_ is emptied,
// so the table is cleared too rather than showing entries from an earlier read.
void TfrmUseAccount::readAccounts()
{
    try {
        EnsureAccountRegistry();
        // With a hosted database name set, the list is requested for that name and the buttons for
        // creating and deleting account sets disappear.
        const bool hosted = !GHostedDBName.isEmpty();
        suibtCreateAccount->setVisible(!hosted);
        suibtDeleteAccount->setVisible(!hosted);
        rows_ = ListAccountSets(GHostedDBName);
    } catch (const DbError& e) {
        rows_.clear();
        ShowErrorBox(e.message());
    }
    // Removing the rows keeps the column headers, which clear() on the model would drop as well.
    dtsAccount->removeRows(0, dtsAccount->rowCount());
    // Table rows are appended in the order of rows_, and currentAccountNo, currentDBName and
    // keyPressEvent use the table's row number as an index into rows_. Sorting the view or
    // changing one without the other would make them pick the wrong account set.
    for (const AccountRow& r : rows_) {
        QList<QStandardItem*> items{new QStandardItem(QString::number(r.accountNo)), new QStandardItem(r.accountName),
                                    new QStandardItem(r.dbName), new QStandardItem(r.posFlag ? QStringLiteral("1") : QStringLiteral("0"))};
        dtsAccount->appendRow(items);
    }
    if (rows_.isEmpty())
        return;
    const QString last = ReadIniString(GIniFileName, QStringLiteral("UserHistory"), QStringLiteral("DBName"));
    // Starts on the account set whose database name is remembered in the ini file. If no entry
    // matches, row 0 stays chosen; with three sets and the third one remembered, current ends as
    // 2.
    int current = 0;
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].dbName == last)
            current = i;
    dbgAccount->setCurrentIndex(dtsAccount->index(current, 1));
    dbgAccount->selectRow(current);
    dbgAccount->setFocus();
}

// Returns 0 when no row is current, for an empty table has the row number -1. Callers treat 0 as
// "nothing chosen".
int TfrmUseAccount::currentAccountNo() const
{
    const int r = dbgAccount->currentIndex().row();
    return r >= 0 && r < rows_.size() ? rows_[r].accountNo : 0;
}

QString TfrmUseAccount::currentDBName() const
{
    const int r = dbgAccount->currentIndex().row();
    return r >= 0 && r < rows_.size() ? rows_[r].dbName : QString();
}

// The combo box shows op.shown but carries op.key as item data, and it is the key that
// suibtLoginClick hands on for checking. If the list cannot be read, the box stays empty.
void TfrmUseAccount::IniOperator()
{
    suicmbName->clear();
    try {
        for (const OperatorEntry& op : ListOperators())
            suicmbName->addItem(op.shown, op.key);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    if (suicmbName->count() > 0)
        suicmbName->setCurrentIndex(0);
}

void TfrmUseAccount::suibtCheckSaveClick()
{
    TestServerConnection(suiSerName->text(), suiSaName->text(), suiSAPasssword->text());
}

// The page changes only after the connection has succeeded, because filling the account page
// queries the server at once.
void TfrmUseAccount::suiButton5Click()
{
    if (!ConnectServer(suiSerName->text(), suiSaName->text(), suiSAPasssword->text()))
        return;
    pages->setCurrentIndex(kAccountPage);
    IniForm();
}

// Reached from the Next button, a double click and Enter in the table. SelectAccountSet may refuse
// by returning false or by raising a DbError; either way the page and SelectAccountFlag stay
// unchanged. The operators are read last, when the chosen set is in use.
void TfrmUseAccount::suibtNextClick()
{
    const int no = currentAccountNo();
    if (no == 0)
        return;
    try {
        if (!SelectAccountSet(no))
            return;
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    SelectAccountFlag = true;
    pages->setCurrentIndex(kLoginPage);
    IniOperator();
}

void TfrmUseAccount::suibtLastClick()
{
    pages->setCurrentIndex(kServerPage);
    // The server name goes in before the user name. A changed name runs serverNameChanged, which
    // enables or clears the user field, so the isEnabled() test below already reflects the saved
    // server. A saved user is thus not written into the disabled field of a local server.
    const ServerSettings s = ReadServerSettings();
    if (!s.server.isEmpty())
        suiSerName->setText(s.server);
    if (!s.user.isEmpty() && suiSaName->isEnabled())
        suiSaName->setText(s.user);
}

QString TfrmUseAccount::ServerPageHint()
{
    return T("服务器名为“.”或空时，程序使用本机自带的数据库服务器，不需要管理员名和密码。连接其他 PostgreSQL 服务器时，填写服务器名（主机、主机:端口或套接字目录）、程序自己的数据库角色 brimtek 和它的密码。这个角色由服务器的管理员（如 postgres）建立一次：create role brimtek login createdb password '密码'; 它拥有帐套数据库并可以建立数据库，但不是超级用户。");
}

// Runs at each change of the text, so typing a name of three letters calls it three times. The
// first call that finds a remote name proposes the program's role; later ones find the field
// filled and leave it, which also preserves a name the user typed. A local name clears and locks
// both fields.
void TfrmUseAccount::serverNameChanged(const QString& server)
{
    const bool local = IsLocalServerName(server);
    suiSaName->setEnabled(!local);
    suiSAPasssword->setEnabled(!local);
    if (local) {
        suiSaName->clear();
        suiSAPasssword->clear();
        suiSaName->setPlaceholderText(T("本机服务器不需要"));
    } else {
        suiSaName->setPlaceholderText(QString());
        if (suiSaName->text().isEmpty())
            suiSaName->setText(LocalServer::programRole());
    }
}

void TfrmUseAccount::suibtCreateAccountClick()
{
    {
        // The inner block destroys the dialog before the list is read again. The reading happens
        // whether the dialog was accepted, cancelled or not permitted to open.
        TfrmCreateAccount dlg(this);
        dlg.setPage(0);
        if (dlg.permitted())
            dlg.exec();
    }
    readAccounts();
}

void TfrmUseAccount::suibtDeleteAccountClick()
{
    // Number and database name are taken before any box opens, so the question, the administrator
    // check and the deletion all concern the same account set.
    const int no = currentAccountNo();
    const QString dbName = currentDBName();
    if (no == 0)
        return;
    if (AskQuestionBox(T("警告") + QStringLiteral("：") + T("删除后该帐套的数据将全部丢失") + QStringLiteral("！")
                       + QStringLiteral("\n\r") + T("是否需要继续？"))
        == mrNo)
        return;
    // The administrator is looked up in the account set that is to go.
    if (!UseDatabase(DMFM->PADOConnetion1, dbName))
        return;
    // A missing confirmation function counts as a refusal, so nothing is deleted without a
    // positive answer.
    if (!confirmByAdministrator || !confirmByAdministrator(this))
        return;
    DeleteAccountSet(no, dbName);
    readAccounts();
}

void TfrmUseAccount::suibtLoginClick()
{
    // The identity of an earlier operator is wiped before the check, so a rejected password does
    // not leave the previous one in place. With no operator in the list, an empty key goes to the
    // check.
    strUseNo.clear();
    strUseCode.clear();
    strUseName.clear();
    const QString name = suicmbName->currentIndex() >= 0 ? suicmbName->currentData().toString() : QString();
    OperatorIdentity who;
    try {
        if (!CheckOPerator(name, suidbPassWord->text(), &who))
            return;
        strUseNo = who.userNo;
        strUseCode = who.userCode;
        strUseName = who.userName;
        ApplyOperatorLogin(who);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    // Set only after both the check and ApplyOperatorLogin have returned without an error; until
    // then the dialog stays open for another try.
    Loginflag = true;
    accept();
}

void TfrmUseAccount::suiLgLastClick()
{
    pages->setCurrentIndex(kAccountPage);
    IniForm();
}

void TfrmUseAccount::languageClick(int index)
{
    GLanguageFlag = index;
    WriteIniString(GIniFileName, QStringLiteral("Language"), QStringLiteral("LanguageFlag"), QString::number(index));
    LoadQtTranslations(index);   // Qt's dialogs opened from now on follow the choice
}

void TfrmUseAccount::keyPressEvent(QKeyEvent* e)
{
    // The mask leaves out modifiers such as the keypad one. The comparison below is exact:
    // Ctrl+Shift+Alt matches, but adding Meta does not.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const auto all3 = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    if (page() == kAccountPage && mods == all3 && (e->key() == Qt::Key_Y || e->key() == Qt::Key_X)) {
        try {
            // A nonzero account number proves that the current row lies within rows_, so rows_[r]
            // below needs no range check of its own. Without a current row Y does nothing, yet the
            // key is still consumed.
            if (e->key() == Qt::Key_Y && currentAccountNo() != 0) {
                const int r = dbgAccount->currentIndex().row();
                if (AskQuestionBox(QStringLiteral("〖") + rows_[r].accountName + QStringLiteral("〗：")
                                   + T("您真的要设置它为隐藏状态吗？")) == mrYes) {
                    SetAccountHidden(rows_[r].accountNo);
                    readAccounts();
                }
            } else if (e->key() == Qt::Key_X) {
                // Works on all account sets at once and so needs no current row, unlike Y: a
                // hidden set may not be in the table to be picked.
                if (AskQuestionBox(T("您真的要设置所有帐套为可见状态吗？")) == mrYes) {
                    ShowAllAccountSets();
                    readAccounts();
                }
            }
        } catch (const DbError& err) {
            ShowErrorBox(err.message());
        }
        return;
    }
    // Enter counts as Next only while the table has the focus; elsewhere on the page the key goes
    // to the base class.
    if (page() == kAccountPage && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && dbgAccount->hasFocus()) {
        suibtNext->setFocus();
        suibtNext->click();
        return;
    }
    TfrmRootSui::keyPressEvent(e);
}

// The operators are read during construction, so the connection must already point at the right
// account set, as suibtDeleteAccountClick arranges with UseDatabase. If reading fails, the dialog
// still opens with an empty list, and its login button then has no effect.
TfrmOpertorLogin::TfrmOpertorLogin(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmOpertorLogin"), parent)
{
    setWindowTitle(T("登陆"));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    suicmbName = new QComboBox(this);
    suicmbName->setObjectName(QStringLiteral("suicmbName"));
    suicmbPassword = new QLineEdit(this);
    suicmbPassword->setObjectName(QStringLiteral("suicmbPassword"));
    suicmbPassword->setEchoMode(QLineEdit::Password);
    form->addRow(T("用户名"), suicmbName);
    form->addRow(T("密码"), suicmbPassword);
    v->addLayout(form);
    suibtLogin = button(this, "suibtLogin", "确定");
    suibtCancel = button(this, "suibtCancel", "取消");
    v->addLayout(buttonRow({suibtLogin, suibtCancel}));
    connect(suibtLogin, &QPushButton::clicked, this, &TfrmOpertorLogin::suibtLoginClick);
    connect(suibtCancel, &QPushButton::clicked, this, &QDialog::reject);
    try {
        for (const OperatorEntry& op : ListOperators(true))
            suicmbName->addItem(op.shown, op.key);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    if (suicmbName->count() > 0)
        suicmbName->setCurrentIndex(0);
}

void TfrmOpertorLogin::suibtLoginClick()
{
    // Without any system user there is nobody to confirm: the dialog stays open.
    if (suicmbName->currentIndex() < 0)
        return;
    // A rejected password or a DbError leaves the dialog open and Loginflag untouched, so the user
    // can try again or cancel.
    try {
        if (!CheckAdminOperator(suicmbName->currentData().toString(), suicmbPassword->text()))
            return;
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    Loginflag = true;
    accept();
}
