/*
 * Provides the supplier's record editor, list and picker, mostly by handing names and captions to
 * shared base classes. The editor's constructor first names the fields and the balance columns,
 * then lays out the grid row by row and connects the two pick buttons. The list and the picker
 * each create an editor of their own and name the same category table, but they read different
 * statements.
 */
#include "SupplierInfo.h"

#include "PartnerTypes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TfrmSupplierEdit::TfrmSupplierEdit(QWidget* owner) : TfrmPartnerEdit(QStringLiteral("frmSupplierEdit"), owner)
{
    setWindowTitle(QStringLiteral("供应商资料编辑"));
    strModuleCName = QStringLiteral("供应商资料编辑");
    strCodeField = QStringLiteral("SupplierCode");
    strCodeCaption = QStringLiteral("供应商编号");
    strNameField = QStringLiteral("SupplierName");
    strNameCaption = QStringLiteral("供应商名称");
    strTypeKeyField = QStringLiteral("SupplierTypeNo");
    strTypeNameField = QStringLiteral("SupplierTypeName");
    // A factory, not a window: the tree is built when this is called. The lambda's owner hides the
    // constructor's, so the tree belongs to the caller's widget and not to this editor's owner.
    typeTree = [](QWidget* owner) { return new TfrmSupplierType(owner); };
    priceLevelTexts = {QStringLiteral("进价级别1"), QStringLiteral("进价级别2"), QStringLiteral("进价级别3"),
                       QStringLiteral("进价级别4")};
    // The roles go by position: PreAmount is the opening payable and NeedPay the balance, as
    // edtOpening and edtBalance below show, and the inner braces hold further totals. Swapping two
    // names would still compile but mix up the figures.
    balance = {QStringLiteral("JBSupplier"), QStringLiteral("SupplierNo"), QStringLiteral("PreAmount"), QStringLiteral("NeedPay"),
               {QStringLiteral("AdvanceAmount"), QStringLiteral("BuyAmount"), QStringLiteral("BuyCount"),
                QStringLiteral("SplusAmount")}};

    // The first two numbers are the grid row and column, counted from 0 over three columns. A last
    // number on an edit is the columns it spans: the name starts in column 1 and takes 2, the
    // address takes all 3.
    edtCode = addEdit(0, 0, "edtSupplierCode", QStringLiteral("供应商编号"), QStringLiteral("SupplierCode"));
    edtName = addEdit(0, 1, "edtSupplierName", QStringLiteral("供应商名称"), QStringLiteral("SupplierName"), 2);
    edtType = addPicked(1, 0, "edtSupplierType", QStringLiteral("供应商类别"), QStringLiteral("SupplierTypeName"), btType,
                        "btSupplierType");
    edtEmployee = addPicked(1, 1, "edtEmployee", QStringLiteral("业务员"), QStringLiteral("EmployeeName"), btEmployee,
                            "suiButton1");
    addEdit(1, 2, "edtLinkMan", QStringLiteral("联系人"), QStringLiteral("LinkMan"));
    // Starts in row 2 at column 0. The telephone goes to column 2 of that row, which leaves
    // columns 0 and 1 for these lists.
    buildCommonLists(2, 0);
    addEdit(2, 2, "edtTelePhone", QStringLiteral("电话"), QStringLiteral("TelePhone"));
    addEdit(3, 0, "edtFax", QStringLiteral("传真"), QStringLiteral("Fax"));
    addEdit(3, 1, "edtMobilePhone", QStringLiteral("手机"), QStringLiteral("MobilePhone"));
    addEdit(3, 2, "edtPostNo", QStringLiteral("邮编"), QStringLiteral("PostNo"));
    addEdit(4, 0, "edtEmail", QStringLiteral("电子邮件"), QStringLiteral("Email"));
    addEdit(4, 1, "edtUrl", QStringLiteral("网址"), QStringLiteral("Url"));
    addEdit(4, 2, "edtBankNo", QStringLiteral("开户银行"), QStringLiteral("BankNo"));
    addEdit(5, 0, "edtBankAccount", QStringLiteral("银行账号"), QStringLiteral("BankAccount"), 2);
    addEdit(6, 0, "edtAddress", QStringLiteral("地址"), QStringLiteral("Address"), 3);
    addEdit(7, 0, "edtSendAddress", QStringLiteral("收货地址"), QStringLiteral("SendAddress"), 3);
    addAmount(8, 0, "edtPDayMax", QStringLiteral("信用天数"), QStringLiteral("PDayMax"), -1);
    addAmount(8, 1, "edtPAmountMax", QStringLiteral("信用金额"), QStringLiteral("PAmountMax"));
    edtOpening = addAmount(8, 2, "edtPreAmount", QStringLiteral("期初应付"), QStringLiteral("PreAmount"));
    // The balance and the totals go through addShown, unlike the opening amount above, which goes
    // through addAmount. SplusAmount is among the balance columns but gets no widget here.
    edtBalance = addShown(9, 0, "edtNeedPay", QStringLiteral("应付款"), QStringLiteral("NeedPay"));
    addShown(9, 1, "edtAdvanceAmount", QStringLiteral("预付款"), QStringLiteral("AdvanceAmount"));
    addShown(9, 2, "edtBuyAmount", QStringLiteral("采购总金额"), QStringLiteral("BuyAmount"));
    addShown(10, 0, "edtBuyCount", QStringLiteral("采购总次数"), QStringLiteral("BuyCount"), -1);
    addEdit(11, 0, "edtMemo", QStringLiteral("备注"), QStringLiteral("Memo"), 3);
    chkStopFlag = new QCheckBox(QStringLiteral("停用"), pnlBody);
    chkStopFlag->setObjectName(QStringLiteral("chkStopFlag"));
    grid->addWidget(chkStopFlag, 12, 1);
    bindField(chkStopFlag, QStringLiteral("StopFlag"));
    // The buttons exist only after addPicked has run, so the connections have to follow the
    // layout.
    connect(btType, &QPushButton::clicked, this, &TfrmSupplierEdit::btTypeClick);
    connect(btEmployee, &QPushButton::clicked, this, &TfrmSupplierEdit::btEmployeeClick);
    // The checkbox sits in row 12, so rowCount() is at least 13 and names a row still empty. Its
    // stretch takes the spare height and keeps the fields together at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    resize(860, sizeHint().height());
}

bool TfrmSupplierEdit::eventFilter(QObject* watched, QEvent* e)
{
    // Enter in the salesman edit opens the salesman pick.
    if (e->type() == QEvent::KeyPress && watched == edtEmployee) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // click() does nothing while the button is disabled, yet Enter is consumed all the
            // same.
            btEmployee->click();
            return true;
        }
    }
    return TfrmPartnerEdit::eventFilter(watched, e);
}

TfrmSupplierInfo::TfrmSupplierInfo(QWidget* parent) : TfrmPartnerInfo(QStringLiteral("frmSupplierInfo"), parent)
{
    setWindowTitle(QStringLiteral("供应商资料"));
    strMDataSQL = QStringLiteral("SQLSupplier");
    strMTableName = QStringLiteral("JBSupplier");
    strBTableKey = QStringLiteral("SupplierNo");
    // A condition that is true for every row, so by itself it leaves the list unrestricted.
    strWhere = QStringLiteral("1=1");
    // Filled before SetupTypeTree, which is given nothing but the caption.
    typeTable = {QStringLiteral("JBSupplierType"), QStringLiteral("SupplierTypeNo"), QStringLiteral("SupplierTypeName")};
    SetupTypeTree(QStringLiteral("供应商类别"));
    setQuickSearch(QStringLiteral("SupplierCode"), QStringLiteral("供应商编号"), QStringLiteral("SupplierName"),
                   QStringLiteral("供应商名称"));
    frmSRootSet = new TfrmSupplierEdit(this);
    setReportMenuItems({
        "N90",   // 采购订单汇总表
        "N91",   // 采购订单明细表
        "N93",   // 采购退回单汇总表
        "N94",   // 采购退回单明细表
        "N116",  // 采购入库单汇总表
        "N117",  // 采购入库单明细表
        "N172",  // 供应商采购汇总表
        "N173",  // 供应商采购明细表
        "N206",  // 应付款汇总表
        "N207",  // 应付款明细表
        "N253",  // 供应商欠款统计
    });
}

TfrmSelectSupplier::TfrmSelectSupplier(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectSupplier"), parent)
{
    setWindowTitle(QStringLiteral("选择供应商"));
    strMDataSQL = QStringLiteral("SQLSelectSupplier");
    // The picker goes by the module name of the supplier list, not by its own name
    // frmSelectSupplier.
    strRightModuleNo = QStringLiteral("frmSupplierInfo");
    strTableKey = QStringLiteral("SupplierNo");
    strCodeFieldName = QStringLiteral("SupplierCode");
    strNameFieldName = QStringLiteral("SupplierName");
    typeTable = {QStringLiteral("JBSupplierType"), QStringLiteral("SupplierTypeNo"), QStringLiteral("SupplierTypeName")};
    frmSRootSet = new TfrmSupplierEdit(this);
}
