/*
 * Provides the customer editor, list and picker, and registers these and the supplier and
 * customer-level windows under the names by which other code opens them. The constructors mostly
 * describe a customer to their base classes: module SQL, table, key, columns and category table.
 * The editor adds six lookup lists, filled by openLookups, and two steps around saving: prepareRow
 * stamps a new row with the server time, and afterRowWritten grants the operator access once the
 * row has a key. List and picker both own an editor of the same class.
 */
#include "ClientInfo.h"

#include "BaseDataInstall.h"
#include "ClientLevel.h"
#include "DataSet.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FindOrPick.h"
#include "Globals.h"
#include "LanguageDataSet.h"
#include "Main/MainCommands.h"
#include "DataRoutines.h"
#include "PartnerTypes.h"
#include "MessageBox.h"
#include "SharedRoutines.h"
#include "SqlUtil.h"
#include "SupplierInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmClientEdit::TfrmClientEdit(QWidget* owner) : TfrmPartnerEdit(QStringLiteral("frmClientEdit"), owner)
{
    setWindowTitle(QStringLiteral("客户资料编辑"));
    strModuleCName = QStringLiteral("客户资料编辑");
    strCodeField = QStringLiteral("ClientCode");
    strCodeCaption = QStringLiteral("客户编号");
    strNameField = QStringLiteral("ClientName");
    strNameCaption = QStringLiteral("客户名称");
    strTypeKeyField = QStringLiteral("TypeNo");
    strTypeNameField = QStringLiteral("TypeName");
    // The base class opens the category window through this function and so needs no knowledge of
    // the customer's category class.
    typeTree = [](QWidget* owner) { return new TfrmClientTpye(owner); };
    priceLevelTexts = {QStringLiteral("销价级别1"), QStringLiteral("销价级别2"), QStringLiteral("销价级别3"),
                       QStringLiteral("销价级别4")};
    // PreAmount and NeedRecive are the columns shown by edtOpening and edtBalance below. A renamed
    // column has to be changed in both places.
    balance = {QStringLiteral("JBClient"), QStringLiteral("ClientNo"), QStringLiteral("PreAmount"), QStringLiteral("NeedRecive"),
               {QStringLiteral("AdvanceAmount"), QStringLiteral("SaleAmount"), QStringLiteral("SaleCount"),
                QStringLiteral("SplusAmount"), QStringLiteral("OperatorRight"), QStringLiteral("InDate")}};

    // The lookup sets are children of the editor and are deleted with it. They stay closed until
    // openLookups runs.
    dtsLevel = new DataSet(this);
    dtsSource = new DataSet(this);
    dtsStatus = new DataSet(this);
    dtsCredit = new DataSet(this);
    dtsClientKind = new DataSet(this);
    dtsIndustry = new DataSet(this);
    // Creates, places and binds a list in one go. It is still empty afterwards; its entries come
    // from openLookups.
    auto combo = [this](int row, int pair, const char* name, const QString& caption, const QString& field) {
        auto* c = new QComboBox(pnlBody);
        c->setObjectName(QLatin1String(name));
        place(row, pair, caption, c);
        bindField(c, field);
        return c;
    };

    edtCode = addEdit(0, 0, "edtClientCode", QStringLiteral("客户编号"), QStringLiteral("ClientCode"));
    edtName = addEdit(0, 1, "edtClientName", QStringLiteral("客户名称"), QStringLiteral("ClientName"), 2);
    // addPicked receives btType here and btEmployee in the next call. Both are connected at the
    // end of the constructor, so the connects have to stay below these two lines.
    edtType = addPicked(1, 0, "edtClientType", QStringLiteral("客户类别"), QStringLiteral("TypeName"), btType, "btClientType");
    edtEmployee = addPicked(1, 1, "edtEmployee", QStringLiteral("业务员"), QStringLiteral("EmployeeName"), btEmployee,
                            "btEmpolyee");
    cmbClientLevel = combo(1, 2, "cmbClientLevel", QStringLiteral("客户级别"), QStringLiteral("ClientLevelNo"));
    // Called between the first two rows and the contact fields: it starts at row 2, and the next
    // edit of that row is put at pair 2.
    buildCommonLists(2, 0);
    addEdit(2, 2, "edtLinkMan", QStringLiteral("联系人"), QStringLiteral("LinkMan"));
    addEdit(3, 0, "edtTelePhone", QStringLiteral("电话"), QStringLiteral("TelePhone"));
    addEdit(3, 1, "edtFax", QStringLiteral("传真"), QStringLiteral("Fax"));
    addEdit(3, 2, "edtMobilePhone", QStringLiteral("手机"), QStringLiteral("MobilePhone"));
    addEdit(4, 0, "edtPostNo", QStringLiteral("邮编"), QStringLiteral("PostNo"));
    addEdit(4, 1, "edtEmail", QStringLiteral("电子邮件"), QStringLiteral("Email"));
    addEdit(4, 2, "edtUrl", QStringLiteral("网址"), QStringLiteral("Url"));
    addEdit(5, 0, "edtLegMan", QStringLiteral("法  人"), QStringLiteral("LegMan"));
    addEdit(5, 1, "edtBankNo", QStringLiteral("开户银行"), QStringLiteral("BankNo"));
    addEdit(5, 2, "edtBankAccount", QStringLiteral("银行账号"), QStringLiteral("BankAccount"));
    addEdit(6, 0, "edtAddress", QStringLiteral("地址"), QStringLiteral("Address"), 3);
    addEdit(7, 0, "edtSendAddress", QStringLiteral("送货地址"), QStringLiteral("SendAddress"), 3);
    addAmount(8, 0, "edtSDayMax", QStringLiteral("信用天数"), QStringLiteral("SDayMax"), -1);
    addAmount(8, 1, "edtSAmountMax", QStringLiteral("信用金额"), QStringLiteral("SAmountMax"));
    edtOpening = addAmount(8, 2, "edtPreAmount", QStringLiteral("期初应收"), QStringLiteral("PreAmount"));
    edtBalance = addShown(9, 0, "edtNeedRecive", QStringLiteral("应收款"), QStringLiteral("NeedRecive"));
    addShown(9, 1, "edtAdvanceAmount", QStringLiteral("预收款"), QStringLiteral("AdvanceAmount"));
    addShown(9, 2, "edtSaleAmount", QStringLiteral("销售总金额"), QStringLiteral("SaleAmount"));
    addShown(10, 0, "edtSaleCount", QStringLiteral("销售总次数"), QStringLiteral("SaleCount"), -1);
    cmbSource = combo(10, 1, "cmbSource", QStringLiteral("客户来源"), QStringLiteral("KHSoureceNo"));
    cmbStatus = combo(10, 2, "cmbStatus", QStringLiteral("客户状态"), QStringLiteral("KHStatusNo"));
    cmbCredit = combo(11, 0, "cmbCredit", QStringLiteral("信用等级"), QStringLiteral("CreditNo"));
    cmbClientKind = combo(11, 1, "cmbClientKind", QStringLiteral("客户类型"), QStringLiteral("ClientKindNo"));
    cmbIndustry = combo(11, 2, "cmbIndustry", QStringLiteral("行业类型"), QStringLiteral("IndustryNo"));
    memDemand = new QPlainTextEdit(pnlBody);
    memDemand->setObjectName(QStringLiteral("memDemand"));
    memDemand->setFixedHeight(52);
    place(12, 0, QStringLiteral("需求描述"), memDemand, 3);
    bindField(memDemand, QStringLiteral("Demand"));
    addEdit(13, 0, "edtMemo", QStringLiteral("备注"), QStringLiteral("Memo"), 3);
    auto* flags = new QWidget(pnlBody);
    auto* fh = new QHBoxLayout(flags);
    fh->setContentsMargins(0, 0, 0, 0);
    chkNewFlag = new QCheckBox(QStringLiteral("新客户"), flags);
    chkNewFlag->setObjectName(QStringLiteral("chkNewFlag"));
    chkStopFlag = new QCheckBox(QStringLiteral("停用"), flags);
    chkStopFlag->setObjectName(QStringLiteral("chkStopFlag"));
    fh->addWidget(chkNewFlag);
    fh->addWidget(chkStopFlag);
    fh->addStretch();
    // Starts in column 1, beside the caption column, and spans the other five. Both check boxes
    // share this one cell through their own layout.
    grid->addWidget(flags, 14, 1, 1, 5);
    bindField(chkNewFlag, QStringLiteral("NewFlag"));
    bindField(chkStopFlag, QStringLiteral("StopFlag"));
    connect(btType, &QPushButton::clicked, this, &TfrmClientEdit::btTypeClick);
    connect(btEmployee, &QPushButton::clicked, this, &TfrmClientEdit::btEmployeeClick);
    // rowCount() is one past the last used row, so spare height collects below the fields instead
    // of spreading between them.
    grid->setRowStretch(grid->rowCount(), 1);
    // The size hint covers the controls added so far, so this has to come after the last of them.
    resize(860, sizeHint().height());
}

void TfrmClientEdit::openLookups()
{
    const QSqlDatabase db = DMFM->PADOConnetion1;
    struct Lookup {
        DataSet* ds;
        QComboBox* combo;
        const char* table;
        const char* key;
        const char* name;
    };
    // Ties a data set and a list to a table, its key column and its name column. The key columns
    // are the fields to which the lists are bound in the constructor. The spellings are those of
    // the database and must not be tidied up.
    const Lookup lookups[] = {
        {dtsLevel, cmbClientLevel, "JBClientLevel", "ClientLevelNo", "LevelName"},
        {dtsSource, cmbSource, "KHBSourece", "KHSoureceNo", "KHSoureceName"},
        {dtsStatus, cmbStatus, "KHBStatus", "KHStatusNo", "KHStatusNAme"},
        {dtsCredit, cmbCredit, "KHBCreditLevel", "CreditNo", "CreaditNAme"},
        {dtsClientKind, cmbClientKind, "KHBClientKind", "ClientKindNo", "ClientKindName"},
        {dtsIndustry, cmbIndustry, "KHBIndustry", "IndustryNo", "IndustryName"},
    };
    for (const Lookup& l : lookups) {
        // The try stands inside the loop, so a table that cannot be read costs one message and the
        // remaining lists are still filled. Closing first makes a repeated call read the table
        // anew.
        try {
            l.ds->close();
            l.ds->open(db, QStringLiteral("select * from %1").arg(QuotedTable(db, QLatin1String(l.table))));
            // Level names are translated before the list is filled from them, otherwise the list
            // would show the stored text. The other five tables are shown as read.
            if (l.ds == dtsLevel)
                TranslateFieldValues(*l.ds, QStringLiteral("LevelName"));
        } catch (const DbError& e) {
            ShowErrorBox(e.message());
        }
        // This runs after a failed open too, so the list is rebuilt in either case.
        FillComboFromDataSet(l.combo, *l.ds, QLatin1String(l.key), QLatin1String(l.name), true);
    }
}

void TfrmClientEdit::prepareRow(bool isNew)
{
    // The server's clock is used so that the entry date does not depend on the setting of the
    // operator's computer. A changed customer keeps its date.
    if (isNew)
        dtsBaseInfo->setValue(QStringLiteral("InDate"), GetServerTime());
}

// The right is stored against the customer's key, so it can be granted only once the row has been
// written and its key is passed in. Changing a customer grants nothing.
void TfrmClientEdit::afterRowWritten(const QString& key, bool isNew)
{
    // The operator who made the customer can see it.
    if (isNew)
        SetClientOperatorRight(key, GOperatorNo, 0);
}

TfrmClientInfo::TfrmClientInfo(QWidget* parent) : TfrmPartnerInfo(QStringLiteral("frmClientInfo"), parent)
{
    setWindowTitle(QStringLiteral("客户资料"));
    strMDataSQL = QStringLiteral("SQLClient");
    strMTableName = QStringLiteral("JBClient");
    strBTableKey = QStringLiteral("ClientNo");
    // A condition that holds for any row: the list starts unrestricted and further conditions can
    // be joined to it with "and".
    strWhere = QStringLiteral("1=1");
    blnPaged = true;
    // Set before SetupTypeTree, which is given just the caption and so cannot learn the table from
    // its argument.
    typeTable = {QStringLiteral("JBClientType"), QStringLiteral("TypeNo"), QStringLiteral("TypeName")};
    SetupTypeTree(QStringLiteral("客户类别"));
    setQuickSearch(QStringLiteral("ClientCode"), QStringLiteral("客户编号"), QStringLiteral("ClientName"),
                   QStringLiteral("客户名称"));
    // One editor belongs to the window and is deleted with it.
    frmSRootSet = new TfrmClientEdit(this);
    setReportMenuItems({
        "N97",   // 销售订单汇总表
        "N98",   // 销售订单明细表
        "N100",  // 销售退回单汇总表
        "N101",  // 销售退回单明细表
        "N119",  // 销售出库单汇总表
        "N120",  // 销售出库单明细表
        "N184",  // 客户销售汇总表
        "N185",  // 客户销售明细表
        "N211",  // 客户销售毛利汇总表
        "N208",  // 应收款汇总表
        "N209",  // 应收款明细表
        "N252",  // 客户催款统计表
    });
}

TfrmSelectClient::TfrmSelectClient(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectClient"), parent)
{
    setWindowTitle(QStringLiteral("选择客户"));
    strMDataSQL = QStringLiteral("SQLSelectClient");
    // The picker names the module of the customer list here, not its own name frmSelectClient.
    strRightModuleNo = QStringLiteral("frmClientInfo");
    strTableKey = QStringLiteral("ClientNo");
    strCodeFieldName = QStringLiteral("ClientCode");
    strNameFieldName = QStringLiteral("ClientName");
    typeTable = {QStringLiteral("JBClientType"), QStringLiteral("TypeNo"), QStringLiteral("TypeName")};
    // The picker has its own editor, separate from the list's, so state left in one does not reach
    // the other.
    frmSRootSet = new TfrmClientEdit(this);
}

void InstallPartnerWindows()
{
    // CreateEditor ignores the case of these names. The owner passed in becomes the editor's
    // parent and deletes it.
    RegisterEditor(QStringLiteral("TfrmClientEdit"), [](QWidget* owner) { return new TfrmClientEdit(owner); });
    RegisterEditor(QStringLiteral("TfrmSupplierEdit"), [](QWidget* owner) { return new TfrmSupplierEdit(owner); });
    RegisterEditor(QStringLiteral("TfrmClientLevelEdit"), [](QWidget* owner) { return new TfrmClientLevelEdit(owner); });
    // The pickers are made without a parent, so no owner window deletes them.
    RegisterSelectDialog(QStringLiteral("Client"), [] { return new TfrmSelectClient; });
    RegisterSelectDialog(QStringLiteral("Supplier"), [] { return new TfrmSelectSupplier; });
    RegisterTypeTree(QStringLiteral("JBClientType"), [](QWidget* owner) { return new TfrmClientTpye(owner); });
    RegisterTypeTree(QStringLiteral("JBSupplierType"), [](QWidget* owner) { return new TfrmSupplierType(owner); });
    // The factory type passes a second number, which these windows do not use.
    RegisterWindowFactory(QStringLiteral("TfrmClientInfo"), [](QWidget* owner, int) { return new TfrmClientInfo(owner); });
    RegisterWindowFactory(QStringLiteral("TfrmSupplierInfo"), [](QWidget* owner, int) { return new TfrmSupplierInfo(owner); });
    // The level list is described by a row of the list table, so its name is enough and no factory
    // is passed.
    RegisterListWindow(QStringLiteral("TfrmClientLevelInfo"));
    RegisterWindowFactory(QStringLiteral("TfrmClientTpye"), [](QWidget* owner, int) { return new TfrmClientTpye(owner); });
    RegisterWindowFactory(QStringLiteral("TfrmSupplierType"), [](QWidget* owner, int) { return new TfrmSupplierType(owner); });
}
