/*
 * Drives the order windows of both partner sides and, built on them, the return windows that take
 * their lines from an earlier order. The settlement choice lives in the master's SettleTypeFlag;
 * the boxes are redrawn from it on opening and on each change, and the checks before saving read
 * it from there. Line edits pass through the quantity check against what was already received. A
 * return picks an order, copies its header and replaces its own lines by what is left to send
 * back.
 */
#include "PartnerOrderBill.h"

#include "DataRoutines.h"
#include "DataSet.h"
#include "DmBrim.h"
#include "Language.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentRules.h"
#include "posting/PostingHelpers.h"
#include "posting/PurchasingPostings.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <algorithm>

namespace {

QString PartnerOrderT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

// The header fields a return copies from its order, where both have them.
const char* const kReturnHeaderCopy[] = {"StoreNo", "StoreName", "DepartmentNo", "DepartmentName",
                                         "EmployeeNo", "EmployeeName", "Discount", "TaxRate"};

// The goods' descriptive columns a taken line shows.
const char* const kReturnGoodsColumns[] = {"GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "SmallUnit",
                                           "BigUnit", "SmallUnitQty", "BigUnitQty", "ProduceArea", "ProduceName"};

} // namespace

// Builds the header first and the settlement row after it, then binds the advance and account
// edits to their fields. What varies between the sides is read from the side value.
TfrmPartnerOrderBill::TfrmPartnerOrderBill(const OrderWindowSide& side, QWidget* parent)
    : TfrmRootOrderBill(QLatin1String(side.moduleNo), parent), side_(side)
{
    setDocumentKind(QLatin1String(side.moduleNo));
    setWindowTitle(QString::fromUtf8(side.caption));
    lblTitle->setText(QString::fromUtf8(side.title));

    const PartnerSide& partner = *side.partner;
    // Partner and store, like department and salesman below them, fill columns 0 to 5 and leave 6
    // and 7 of row 0 for a delivery date or a return's order number.
    partnerEdit_ = AddHeaderEdit(0, 0, QString::fromUtf8(side.partnerLabel), partner.editName,
                                 QLatin1String(partner.nameField), partner.lookupTag, partner.buttonName, &partnerButton_, 2);
    suidbStoreName = AddHeaderEdit(0, 3, QString::fromUtf8(side.storeLabel), "suidbStoreName", QStringLiteral("StoreName"),
                                   DocumentLookups::Store, "btStoreName", &btStoreName, 2);
    suidbDepartment = AddHeaderEdit(1, 0, QStringLiteral("部  门"), "suidbDepartment", QStringLiteral("DepartmentName"),
                                    DocumentLookups::Department, "btDepartment", &btDepartment, 2);
    suidbCounterMan = AddHeaderEdit(1, 3, QStringLiteral("业务员"), "suidbCounterMan", QStringLiteral("EmployeeName"),
                                    DocumentLookups::Salesman, "btCounterMan", &btCounterMan, 2);
    suidbMemo = AddHeaderEdit(2, 0, QStringLiteral("备  注"), "suidbMemo", QStringLiteral("Memo"), 0, nullptr, nullptr, 5);

    // The settlement choice has a row of its own above the audit stamp.
    grbSelectType = new QGroupBox(QStringLiteral("结算方式"), pnlBottom->parentWidget());
    grbSelectType->setObjectName(QStringLiteral("grbSelectType"));
    auto* settle = new QHBoxLayout(grbSelectType);
    settle->setContentsMargins(6, 2, 6, 2);
    chkSelectStore = new QCheckBox(QStringLiteral("清货"), grbSelectType);
    chkSelectStore->setObjectName(QStringLiteral("chkSelectStore"));
    chkSelectPay = new QCheckBox(QString::fromUtf8(side.advanceBox), grbSelectType);
    chkSelectPay->setObjectName(QStringLiteral("chkSelectPay"));
    chkSelectPayNStore = new QCheckBox(QStringLiteral("货款结清"), grbSelectType);
    chkSelectPayNStore->setObjectName(QStringLiteral("chkSelectPayNStore"));
    lblPreAmount = new QLabel(QString::fromUtf8(side.advanceLabel), grbSelectType);
    lblPreAmount->setObjectName(QStringLiteral("lblPreAmount"));
    suidbPreAmount = new QLineEdit(grbSelectType);
    suidbPreAmount->setObjectName(QStringLiteral("suidbPreAmount"));
    suidbPreAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The boxes give way before the captions do: the English ones are long, and a
    // row that does not fit would cut the captions short.
    suidbPreAmount->setMinimumWidth(60);
    suidbPreAmount->setMaximumWidth(100);
    lblRePayType = new QLabel(QString::fromUtf8(side.accountLabel), grbSelectType);
    lblRePayType->setObjectName(QStringLiteral("lblRePayType"));
    suidbRePayType = new QLineEdit(grbSelectType);
    suidbRePayType->setObjectName(QStringLiteral("suidbRePayType"));
    // These controls are made by hand rather than by AddHeaderEdit, so the edit and its button
    // each need the account lookup tag set here.
    suidbRePayType->setProperty(kLookupTagProperty, int(DocumentLookups::Account));
    suidbRePayType->setMinimumWidth(80);
    suidbRePayType->setMaximumWidth(160);
    btSelectRePay = new QPushButton(QStringLiteral("..."), grbSelectType);
    btSelectRePay->setObjectName(QStringLiteral("btSelectRePay"));
    btSelectRePay->setProperty(kLookupTagProperty, int(DocumentLookups::Account));
    btSelectRePay->setMaximumWidth(28);
    for (QWidget* w : std::initializer_list<QWidget*>{chkSelectStore, chkSelectPay, chkSelectPayNStore, lblPreAmount,
                                                      suidbPreAmount, lblRePayType, suidbRePayType, btSelectRePay})
        settle->addWidget(w);
    // The advance and the account start disabled together with their captions, while the three
    // choice boxes stay usable.
    for (QWidget* w : std::initializer_list<QWidget*>{lblPreAmount, suidbPreAmount, lblRePayType, suidbRePayType, btSelectRePay})
        w->setEnabled(false);
    settle->addStretch();
    // The group goes directly above pnlBottom. If the panel's parent has no box layout, the cast
    // gives null and the group is not inserted.
    if (auto* rows = qobject_cast<QBoxLayout*>(pnlBottom->parentWidget()->layout()))
        rows->insertWidget(rows->indexOf(pnlBottom), grbSelectType);
    bindField(suidbPreAmount, QStringLiteral("PreAmount"));
    bindField(suidbRePayType, QStringLiteral("RePayName"));
    // The boxes mirror the choice whenever it changes.
    connect(dtsMain, &DataSet::fieldChanged, this, [this](int field) {
        const int settleField = dtsMain->fieldIndex(QStringLiteral("SettleTypeFlag"));
        // The signal carries a field index, so it is compared with that of SettleTypeFlag; a set
        // without the column gives a negative index and is ignored.
        if (settleField >= 0 && field == settleField && !dtsMain->isEmpty())
            ShowSettleType(dtsMain->value(settleField).toInt());
    });
}

// Uses columns 6 and 7 of row 0, the same cells where a return window puts its order number, so
// one window can hold just one of the two.
QDateTimeEdit* TfrmPartnerOrderBill::AddDeliveryDate(const char* caption)
{
    auto* label = new QLabel(QString::fromUtf8(caption), pnlMainFields);
    auto* date = new QDateTimeEdit(pnlMainFields);
    date->setObjectName(QStringLiteral("dbDtDeleryDate"));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    label->setBuddy(date);
    HeaderGrid()->addWidget(label, 0, 6);
    HeaderGrid()->addWidget(date, 0, 7);
    bindField(date, QStringLiteral("DeliveryDate"));
    return date;
}

// ---------------------------------------------------------------- header

void TfrmPartnerOrderBill::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    if (!dtsMain->hasField(QStringLiteral("SettleTypeFlag")))
        return;
    // A window without a document shows choice 0, so no boxes remain from the document shown
    // before.
    ShowSettleType(dtsMain->isEmpty() ? 0 : dtsMain->fieldByName(QStringLiteral("SettleTypeFlag")).asInteger());
}

void TfrmPartnerOrderBill::bQueryExecute()
{
    // Stopped documents are not offered.
    SelectOrderCondition condition;
    // Without a known document kind the condition stays empty and the picker offers its documents
    // unfiltered by this window.
    if (const DocumentKind* kind = documentKind())
        condition = SelectOrderCondition(OfferedDocumentsCondition(*kind, OfferedDocuments::NotStopped));
    const QString no = PickDocument(strModuleNo, this, condition);
    if (no.isEmpty())
        return;
    // ReloadBill() takes no argument, so the picked number has to be in the member before the
    // call.
    strMTableIDValue = no;
    ReloadBill();
}

// ---------------------------------------------------------------- lines

void TfrmPartnerOrderBill::DetailValueChange(const QString& field)
{
    TfrmRootOrderBill::DetailValueChange(field);
    // The check runs for changes of Quantity alone, and just on sides that name a received column
    // which the lines really have.
    if (!side_.receivedField || field.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) != 0
        || !dtsDetail->hasField(QLatin1String(side_.receivedField)))
        return;
    const Decimal received = dtsDetail->fieldByName(QLatin1String(side_.receivedField)).asDecimal();
    // The rule gets the new quantity and the received one and answers with a text when it refuses.
    // With 5 received and a refused entry of 3, the line goes back to 5.
    const auto refusal = OrderQuantityRefusal(dtsDetail->fieldByName(QStringLiteral("Quantity")).asDecimal(), received);
    if (!refusal)
        return;
    ShowInfoBox(*refusal);
    // Setting it back runs the line arithmetic again on the received quantity.
    dtsDetail->setValue(QStringLiteral("Quantity"), received.toVariant());
}

// ---------------------------------------------------------------- checks and save

void TfrmPartnerOrderBill::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    // Checks the date, then the partner, and leaves the settlement rules to the side's refusal
    // function. That function returns a text but no control, so the control to focus is worked out
    // afterwards.
    errorText.clear();
    auto text = [&master](const char* f) {
        // A missing column reads as an empty text, so the checks below refuse it like an unfilled
        // field.
        return master.hasField(QLatin1String(f)) ? master.fieldByName(QLatin1String(f)).asString().trimmed() : QString();
    };
    if (master.fieldByName(QStringLiteral("OrderDate")).isNull()) {
        RefuseBill(PartnerOrderT("开单日期不能为空！"), dbOrderDate, errorText);
        return;
    }
    if (text(side_.partner->noField).isEmpty()) {
        RefuseBill(EmptyFieldText(side_.partner->caption), partnerEdit_, errorText);
        return;
    }
    const int settle = master.fieldByName(QStringLiteral("SettleTypeFlag")).asInteger();
    // An advance of 0 typed in passes; an empty advance edit does not.
    std::optional<Decimal> preAmount;
    // The optional keeps an empty advance apart from a typed 0, which a plain number could not do.
    if (!master.fieldByName(QStringLiteral("PreAmount")).isNull())
        preAmount = master.fieldByName(QStringLiteral("PreAmount")).asDecimal();
    const QString store = text("StoreNo");
    const QString refusal = side_.refusal(settle, store, text("RePayType"), preAmount, detail.recordCount());
    if (refusal.isEmpty())
        return;
    // The control to mend, by the check that failed (in the checks' order).
    QWidget* focus = nullptr;
    // This chain must follow the order of tests in the refusal function, or the message would name
    // one field and the focus land on another. A document without lines has no single control to
    // mend and gets none.
    const SettleType choice = SettleTypeOfFlag(settle);
    if (SettlesGoods(choice) && store.isEmpty())
        focus = suidbStoreName;
    else if (detail.recordCount() <= 0)
        focus = nullptr;
    else if (choice == SettleType::Prepay && !preAmount)
        focus = suidbPreAmount;
    else
        focus = suidbRePayType;
    // A hidden control cannot take the focus, so the refusal then goes out without one.
    RefuseBill(refusal, focus && focus->isVisible() ? focus : nullptr, errorText);
}

void TfrmPartnerOrderBill::SaveBill(int, QString& errorText)
{
    // The header keeps the goods' cost beside the footer's sums; blank lines add nothing.
    if (side_.keepsCost && dtsMain->isActive() && !dtsMain->isEmpty() && dtsMain->hasField(QStringLiteral("CKAmount"))
        && dtsDetail->hasField(QStringLiteral("CKAmount"))) {
        // Reading by row number leaves the current line where it is. Lines costing 10.50 and 4.50
        // with a blank one between them give 15.00.
        const int field = dtsDetail->fieldIndex(QStringLiteral("CKAmount"));
        Decimal cost;
        for (int r = 0; r < dtsDetail->recordCount(); ++r)
            cost += Decimal::fromVariant(dtsDetail->valueAt(r, field));
        setMasterField(QStringLiteral("CKAmount"), QVariant::fromValue(cost));
    }
    // The cost must be in the master before this call, which saves the record as it stands.
    errorText = SaveDocument();
}

void TfrmPartnerOrderBill::DeleteBill(const QString& orderNo, int, QString& errorText) { errorText = DeleteDocument(orderNo); }

// ---------------------------------------------------------------- postings

void TfrmPartnerOrderBill::AuditBill(DataSet&, DataSet&, QString& errorText)
{
    errorText = PostDocument(PostingAction::Audit);
}

void TfrmPartnerOrderBill::RedBill(DataSet&, DataSet&, QString& errorText)
{
    // The reversal goes through RedDocument() on both sides, with no choice by side as in the
    // partner document windows.
    errorText = RedDocument();
}

void TfrmPartnerOrderBill::UnAuditBill(DataSet&, DataSet&, QString& errorText)
{
    // A plain order whose goods moved keeps its audit: the engine's steps refuse it
    // ("该单已入库…"), a settlement choice takes its own documents back.
    errorText = PostDocument(PostingAction::UnAudit);
}

// ---------------------------------------------------------------- returns

TfrmPartnerReturnBill::TfrmPartnerReturnBill(const OrderWindowSide& side, const ReturnSourceSide& source, QWidget* parent)
    : TfrmPartnerOrderBill(side, parent), source_(source)
{
    // Adds the source order's number and its button to the finished order window, in the free
    // cells at the right of row 0.
    auto* caption = new QLabel(QStringLiteral("订单号"), pnlMainFields);
    orderEdit_ = new QLineEdit(pnlMainFields);
    orderEdit_->setObjectName(QLatin1String(source.editName));
    // The order comes from the picker, never typed.
    orderEdit_->setProperty("stamp", true);
    orderEdit_->setMinimumWidth(160);
    orderEdit_->setMaximumWidth(200);
    caption->setBuddy(orderEdit_);
    orderButton_ = new QPushButton(QStringLiteral("..."), pnlMainFields);
    orderButton_->setObjectName(QStringLiteral("bt"));
    orderButton_->setMaximumWidth(28);
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(orderEdit_);
    box->addWidget(orderButton_);
    box->addStretch();
    HeaderGrid()->addWidget(caption, 0, 6);
    HeaderGrid()->addLayout(box, 0, 7);
    // Binding to ReturnOrderNo lets loadControls() show the number that TakeOrderLines() writes
    // into the master.
    bindField(orderEdit_, QStringLiteral("ReturnOrderNo"));
    connect(orderButton_, &QPushButton::clicked, this, [this] { btClick(); });
}

// Offers orders to take back and passes the picked one on. It refuses unless a new document is
// being entered, since taking an order replaces the header fields and the lines.
void TfrmPartnerReturnBill::btClick()
{
    if (toolbarKind() != 1 || intEdit != 1) {
        ShowErrorBox(PartnerOrderT("单据不是新增单据，不能选单号"));
        return;
    }
    // Audited orders, neither stopped nor reversed nor red copies; finished ones too.
    const DocumentKind* order = FindDocumentKind(QLatin1String(source_.orderModule));
    SelectOrderCondition condition = SelectOrderCondition::audited();
    if (order)
        condition.andAlso({OfferedDocumentsCondition(*order, OfferedDocuments::TakenBack)});
    const QString partnerField = QLatin1String(orderSide().partner->noField);
    const QString partner = dtsMain->fieldByName(partnerField).asString().trimmed();
    const QString store = dtsMain->fieldByName(QStringLiteral("StoreNo")).asString().trimmed();
    // Each filter applies when its field is filled: with both partner and store chosen an order
    // must match both, and with neither all orders that can be taken back are offered.
    if (!partner.isEmpty())
        condition.andAlso({partnerField + QStringLiteral(" = ?"), {partner}});
    if (!store.isEmpty())
        condition.andAlso({QStringLiteral("StoreNo = ?"), {store}});
    const QString no = PickDocument(QLatin1String(source_.orderModule), this, condition);
    // A cancelled picker leaves the return unchanged.
    if (!no.isEmpty())
        TakeOrderLines(no);
}

// Copies the header first, then swaps the lines, then refreshes the totals. Each stage holds the
// field signals of the set it writes, so copied values do not start lookups or line arithmetic.
void TfrmPartnerReturnBill::TakeOrderLines(const QString& orderNo)
{
    QSqlDatabase& db = DMFM->PADOConnetion1;
    // The order's header as its own window reads it.
    const DocumentKind* kind = FindDocumentKind(QLatin1String(source_.orderModule));
    QString headerSql;
    // Leaving here changes nothing, because neither header nor lines have been touched yet.
    if (!kind || !GetModuleSQL(kind->headerSql, headerSql) || headerSql.isEmpty())
        return;
    DataSet order;
    order.open(db, ModuleStatementWhere(headerSql, QStringLiteral("a.OrderNo = ?")), {orderNo});
    if (!order.isEmpty()) {
        FieldSignalHold hold(*dtsMain);
        const PartnerSide& partner = *orderSide().partner;
        for (const char* f : {partner.noField, partner.nameField})
            if (order.hasField(QLatin1String(f)))
                setMasterField(QLatin1String(f), order.value(QLatin1String(f)));
        for (const char* f : kReturnHeaderCopy)
            if (order.hasField(QLatin1String(f)))
                setMasterField(QLatin1String(f), order.value(QLatin1String(f)));
        setMasterField(QStringLiteral("ReturnOrderNo"), orderNo);
        setMasterField(QStringLiteral("Memo"), QString::fromUtf8(source_.memoLead) + orderNo + QStringLiteral("》生成"));
    }
    // The master's signals were held during the copy, so the header controls are filled from the
    // record now.
    loadControls();

    // What is left to send back of each line, on the order's line numbers; the lines
    // replace the typed ones and lines added afterwards follow the highest.
    DataSet taken;
    source_.openLines(db, orderNo, taken, 1);
    {
        ControlsDisabled controls(*dtsDetail);
        FieldSignalHold hold(*dtsDetail);
        // A line still in edit has to be settled before the lines are deleted.
        dtsDetail->checkBrowseMode();
        while (!dtsDetail->isEmpty()) {
            // Going back to the first line each time empties the set from the top, whichever line
            // was current.
            dtsDetail->first();
            dtsDetail->deleteRecord();
        }
        intSeria = 0;
        for (taken.first(); !taken.eof(); taken.next()) {
            dtsDetail->append();
            for (int i = 0; i < taken.fieldCount(); ++i) {
                const QString f = taken.fieldDef(i).name;
                // SerialNo is copied along with the rest and overrides the number append() gave,
                // so a return line keeps the number of its order line.
                if (dtsDetail->hasField(f))
                    dtsDetail->setValue(f, taken.value(i));
            }
            QSqlQuery goods = ExecQuery(db,
                                        QStringLiteral("select GoodsCode, GoodsName, BarCode, Model, BaseUnit, SmallUnit, BigUnit, "
                                                       "SmallUnitQty, BigUnitQty, ProduceArea, ProduceName from JBGoods where GoodsNo = ?"),
                                        {taken.value(QStringLiteral("GoodsNo"))});
            // Goods missing from JBGoods keep the line with the values already copied.
            if (goods.next()) {
                int column = 0;
                for (const char* f : kReturnGoodsColumns) {
                    if (dtsDetail->hasField(QLatin1String(f)))
                        dtsDetail->setValue(QLatin1String(f), goods.value(column));
                    // The position moves on even when the line lacks the field; otherwise each
                    // later value would land one column off. The name table must keep the order of
                    // the select, where SmallUnitQty comes before BigUnitQty.
                    ++column;
                }
            }
            intSeria = std::max(intSeria, dtsDetail->fieldByName(QStringLiteral("SerialNo")).asInteger());
            // The line is posted after its number has been read, and before the next append.
            dtsDetail->post();
        }
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    // With the line signals held no sum was updated during the copy, so the footer is added up
    // once here.
    SetFooterSums();
    // The header and the order number remain in place even if nothing is left; the operator is
    // told and finds blank lines.
    if (taken.isEmpty())
        ShowInfoBox(PartnerOrderT(source_.nothingLeft) + QString::fromUtf8(source_.nothingLeftTail));
}
