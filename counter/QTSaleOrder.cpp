/*
 * Shows one counter sale in the common order window, with the entry, audit and reversal commands
 * taken away. The constructor names the tables and statements for the base class and binds the
 * header fields; the sale itself is loaded by the base from strMTableIDValue, which the window
 * factory or the document picker sets. Because the base sets its buttons again whenever the
 * toolbar is arranged or a sale is opened, both hooks call the base first and then withdraw the
 * commands once more. Deleting goes through CounterSaleService, followed by a reload.
 */
#include "QTSaleOrder.h"

#include "CurrentSession.h"
#include "DataSet.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "countersales/CounterSaleService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// Keeps the field name as the "dataField" property, which the constructor reads back when it binds
// the edit. A field is therefore named once, here, and not again in the layout table. Numbers are
// aligned to the right.
QLineEdit* headerEdit(QWidget* parent, const char* name, const char* field, bool number = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setProperty("dataField", QLatin1String(field));
    e->setProperty("stamp", true);   // shown only: a counter sale is never edited here
    if (number)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

} // namespace

TfrmQTSaleOrder::TfrmQTSaleOrder(QWidget* parent) : TfrmRootOrder(QStringLiteral("frmQTSaleOrder"), parent)
{
    setWindowTitle(QStringLiteral("前台零售单"));
    lblTitle->setText(QStringLiteral("前 台 零 售 单"));
    strMDataSQL = QStringLiteral("SQLQTSaleOrder");
    strDDataSQL = QStringLiteral("SQLQTSaleOrderDetail");
    strMTableName = QStringLiteral("QTSaleORder");
    strDTableName = QStringLiteral("QTSaleORderDetail");
    strMTableID = QStringLiteral("OrderNo");
    strDTableID = QStringLiteral("OrderNo");
    strJBBillName = QStringLiteral("XSOrder");
    slstFieldNames = {QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("Amount")};

    QWidget* p = pnlMainFields;
    // The cast is unchecked: the panel the base class makes must already have a QGridLayout.
    auto* grid = static_cast<QGridLayout*>(p->layout());
    suidbShopName = headerEdit(p, "suidbShopName", "ShopName");
    suidbStoreName = headerEdit(p, "suidbStoreName", "StoreName");
    suidbAmount = headerEdit(p, "suidbAmount", "Amount", true);
    suidbRealAmount = headerEdit(p, "suidbRealAmount", "RealAmount", true);
    suidbCashierName = headerEdit(p, "suidbCashierName", "CashierName");
    suidbEmployeeName = headerEdit(p, "suidbEmployeeName", "EmployeeName");
    suidbCardCode = headerEdit(p, "suidbCardCode", "CardCode");
    suidbAdjustAmount = headerEdit(p, "suidbAdjustAmount", "AdjustAmount", true);
    suidbMemo = headerEdit(p, "suidbMemo", "Memo");
    chkTotalFlag = new QCheckBox(QStringLiteral("是否日结"), p);
    chkTotalFlag->setObjectName(QStringLiteral("chkTotalFlag"));
    chkTotalFlag->setProperty("dataField", QStringLiteral("TotalFlag"));
    chkTotalFlag->setProperty("stamp", true);
    chkTotalFlag->setEnabled(false);
    const struct {
        const char* caption;
        QWidget* edit;
    } cells[] = {{"零售店", suidbShopName},   {"仓库", suidbStoreName},         {"收银员", suidbCashierName},
                 {"总金额", suidbAmount},     {"应收金额", suidbRealAmount},    {"抹零金额", suidbAdjustAmount},
                 {"导购员", suidbEmployeeName}, {"卡号", suidbCardCode},       {"备注", suidbMemo}};
    int i = 0;
    for (const auto& c : cells) {
        // Three label and edit pairs go on a row. The fifth cell, i = 4, lands on row 1 with its
        // label in column 2 and its edit in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(c.caption), p), i / 3, (i % 3) * 2);
        grid->addWidget(c.edit, i / 3, (i % 3) * 2 + 1);
        bindField(c.edit, c.edit->property("dataField").toString());
        ++i;
    }
    // The nine cells above fill rows 0 to 2, so the check box takes row 3; a tenth cell would
    // collide with it.
    grid->addWidget(chkTotalFlag, 3, 1);
    bindField(chkTotalFlag, QStringLiteral("TotalFlag"));
    pnlBottom->hide();

    // The delete asks only about an open sale; the service refuses a closed one.
    disconnect(bDeleteOrder, &TBrimAction::execute, this, nullptr);
    // The null slot in the disconnect drops whatever this window had connected to the action.
    // Without that, one click would run the base's delete as well as this one.
    connect(bDeleteOrder, &TBrimAction::execute, this, &TfrmQTSaleOrder::deleteCounterSale);
}

void TfrmQTSaleOrder::offerNoEntry()
{
    // Nothing of a counter sale is entered, copied or posted here: the buttons leave the
    // bar (through their places on it) and their keys do nothing.
    const QList<QToolButton*> hidden = {suitbAdd, suitbEdit, suitbDeleteLine, suitbCancel, suitbSave,
                                        suitbCopyOrder, suitbPrc, suitbUnCheck, suitbRed};
    // A widget on a QToolBar is shown and hidden through its action, so the buttons are looked up
    // by way of the actions and not hidden directly.
    for (QAction* a : suitbHead->actions())
        if (hidden.contains(qobject_cast<QToolButton*>(suitbHead->widgetForAction(a))))
            a->setVisible(false);
    for (TBrimAction* a : {bAdd, bEdit, bDeleteLine, bCancel, bSave, bCopy, bCheck, bUnCheck, bRed})
        a->setEnabled(false);
}

// The base must go first: it arranges the buttons for the given kind, and the withdrawal would be
// undone if it came before.
void TfrmQTSaleOrder::SetsuiToolar(int kind)
{
    TfrmRootOrder::SetsuiToolar(kind);
    offerNoEntry();
}

void TfrmQTSaleOrder::dtsMainAfterOpen()
{
    TfrmRootOrder::dtsMainAfterOpen();
    offerNoEntry();   // the base offers edit and audit by the sale's stamps
    // Set after offerNoEntry, which leaves the delete alone. It needs a shown sale as well as the
    // action's Tag of 1.
    bDeleteOrder->setEnabled(bDeleteOrder->Tag == 1 && !shownOrderNo().isEmpty());
}

// Writes errorText only on failure, so the caller must pass it in empty and read "still empty" as
// success. The flag is not used.
void TfrmQTSaleOrder::DeleteBill(const QString& orderNo, int, QString& errorText)
{
    const CounterSaleResult r = CounterSaleService(CurrentSession()).remove(orderNo, strModuleCName);
    if (!r.ok)
        errorText = r.text;
}

void TfrmQTSaleOrder::deleteCounterSale()
{
    const QString number = shownOrderNo();
    if (number.isEmpty())
        return;
    try {
        // The flag is read from the database at the click and not from the form, since the daily
        // close may have taken the sale after it was shown. A null flag converts to 0 and counts
        // as open.
        if (ScalarQuery(DMFM->PADOConnetion1, QStringLiteral("select TotalFlag from QTSaleORder where OrderNo = ?"), {number})
                .toInt()
            == 1) {
            ShowErrorBox(TranslateText(QStringLiteral("该单已日结，不允许删除")) + QStringLiteral("！"));
            return;
        }
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    if (AskQuestionBox(TranslateText(QStringLiteral("删除该单后不能恢复，确认要删除该单吗？"))) != mrYes)
        return;
    QString error;
    DeleteBill(number, 1, error);
    // The service writes the operation log either way.
    if (error.isEmpty()) {
        // With the number cleared, the reload below does not ask for the deleted sale. After a
        // refusal the number stays and the same sale is read again.
        strMTableIDValue.clear();
    } else {
        ShowErrorBox(error);
    }
    ReloadBill();
}

void TfrmQTSaleOrder::bQueryExecute()
{
    TfrmRootOrder::bQueryExecute();
    const QString number = PickDocument(strModuleNo, this);
    // Nothing picked leaves the shown sale as it is.
    if (number.isEmpty())
        return;
    strMTableIDValue = number;
    ReloadBill();
}

// Must run before a window of this class is asked for by name. The factory only hands over the
// bill number and does not load the sale itself.
void InstallQTSaleOrderWindow()
{
    RegisterWindowFactory(QStringLiteral("TfrmQTSaleOrder"), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new TfrmQTSaleOrder(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}
