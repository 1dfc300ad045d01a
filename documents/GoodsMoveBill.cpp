/*
 * Runs the entry window for goods moved in or out of a store, with a GoodsMoveSide value supplying
 * the texts, picker modules and line query that differ between the sides. The type list and the
 * InOutTypeNo field follow each other: opening or copying a document sets the list from the field,
 * and saving writes the field from the list. While a new document is entered, the source button
 * picks an order or a return by that type, and its header and open lines replace what the window
 * held. The shared header, checks and saving come from the partner document base.
 */
#include "GoodsMoveBill.h"

#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetRoutines.h"
#include "DmBrim.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "RootSelectOrder.h"
#include "SqlUtil.h"
#include "posting/DocumentKind.h"
#include "posting/DocumentRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

QString GoodsMoveT(const char* chinese)
{
    return TranslateText(QString::fromUtf8(chinese));
}

} // namespace

TfrmGoodsMoveBill::TfrmGoodsMoveBill(const GoodsMoveSide& side, QWidget* parent)
    : TfrmPartnerDocument(side.document, parent), side_(side)
{
    // With staffRow 1 the department and salesman take row 1, the settlement row 2 and the memo
    // row 3, so the type and the source number can use columns 4 and 5 of rows 0 and 1.
    PlacePartnerHeader(side.staffRow, 5);
    suidbStoreName = AddHeaderEdit(0, 2, QStringLiteral("仓  库"), "suidbStoreName", QStringLiteral("StoreName"),
                                   DocumentLookups::Store, "btStoreName", &btStoreName);
    suiCmbInStoreType = new QComboBox(pnlMainFields);
    suiCmbInStoreType->setObjectName(QStringLiteral("suiCmbInStoreType"));
    suiCmbInStoreType->addItems(side.types);
    // Qt selects item 0 when an empty combo box is filled, so the index is set after the items; -1
    // then shows no type until a document or a new entry brings one.
    suiCmbInStoreType->setCurrentIndex(side.typeShownAtStart ? 0 : -1);
    suiCmbInStoreType->setEnabled(false);
    auto* typeCaption = new QLabel(QString::fromUtf8(side.typeLabel), pnlMainFields);
    typeCaption->setObjectName(QStringLiteral("lblInStoreType"));
    typeCaption->setBuddy(suiCmbInStoreType);
    HeaderGrid()->addWidget(typeCaption, 0, 4);
    HeaderGrid()->addWidget(suiCmbInStoreType, 0, 5);
    // The source is written only by taking one: its button is the picker, not a lookup.
    suidbBuyOrder = AddHeaderEdit(1, 4, QStringLiteral("订 单 号"), "suidbBuyOrder", QStringLiteral("BillOrderNo"));
    suidbBuyOrder->setProperty("stamp", true);
    bt = NewLookupButton("bt", 0);
    HeaderGrid()->addWidget(EditWithButton(suidbBuyOrder, bt), 1, 5);
    connect(bt, &QPushButton::clicked, this, &TfrmGoodsMoveBill::btClick);
}

void TfrmGoodsMoveBill::IniForm()
{
    TfrmPartnerDocument::IniForm();
    // The window reads this list by position, so translated item texts do not alter the type that
    // is stored.
    TranslateComboBox(suiCmbInStoreType);
}

// Maps the list position to the stored number: item 0 gives 1, item 1 gives 2, and no selection
// (-1) gives 0, which callers treat as "not chosen".
int TfrmGoodsMoveBill::chosenInOutType() const
{
    const int i = suiCmbInStoreType->currentIndex();
    return i == 0 ? 1 : i == 1 ? 2 : 0;
}

void TfrmGoodsMoveBill::dtsMainAfterOpen()
{
    TfrmPartnerDocument::dtsMainAfterOpen();
    if (dtsMain->isEmpty())
        return;
    const QVariant type = dtsMain->value(QStringLiteral("InOutTypeNo"));
    // A document without a type leaves the list as it stands. A stored 1 or 2 selects item 0 or 1,
    // and another number such as 3 clears the choice.
    if (!type.isNull() && !type.toString().trimmed().isEmpty()) {
        const int t = type.toInt();
        suiCmbInStoreType->setCurrentIndex(t == 1 ? 0 : t == 2 ? 1 : -1);
    }
}

// Kind 2 enables the source button as well, but btClick() still refuses unless the kind is 1.
void TfrmGoodsMoveBill::SetsuiToolar(int kind)
{
    TfrmPartnerDocument::SetsuiToolar(kind);
    // The type and the source are chosen only while entering.
    const bool entry = kind == 1 || kind == 2;
    suiCmbInStoreType->setEnabled(entry);
    bt->setEnabled(entry);
}

void TfrmGoodsMoveBill::CopyTaken()
{
    TfrmPartnerDocument::CopyTaken();
    // A closed or empty record counts as type 0, and the list then keeps its item. Types 1 and 2
    // go back to items 0 and 1, the reverse of chosenInOutType().
    const int t = dtsMain->isActive() && !dtsMain->isEmpty() ? dtsMain->fieldByName(QStringLiteral("InOutTypeNo")).asInteger() : 0;
    if (t == 1 || t == 2)
        suiCmbInStoreType->setCurrentIndex(t - 1);
}

void TfrmGoodsMoveBill::bAddExecute()
{
    TfrmPartnerDocument::bAddExecute();
    // The base can return without having started a new document; kind 1 tells that it did, so a
    // document still on show keeps its type.
    if (toolbarKind() == 1)
        suiCmbInStoreType->setCurrentIndex(0);
}

// Narrows the picker by type, store and partner, then hands the picked number to
// TakeSourceLines(). Both the edit mode and the toolbar must say "new", because taking a source
// overwrites the parties, the memo and the lines.
void TfrmGoodsMoveBill::btClick()
{
    if (intEdit != 1 || toolbarKind() != 1) {
        ShowErrorBox(GoodsMoveT("单据不是新增单据，不能选单号"));
        return;
    }
    // The type decides which module's documents are offered, so it must be known before the picker
    // opens.
    const int type = chosenInOutType();
    if (type == 0) {
        ShowErrorBox(GoodsMoveT("请选择") + QStringLiteral("【") + GoodsMoveT(side_.typeLabel) + QStringLiteral("】"));
        suiCmbInStoreType->setFocus();
        return;
    }
    const bool fromReturn = type == 2;
    const QString module = QLatin1String(fromReturn ? side_.returnModule : side_.orderModule);
    // Audited documents that are still open.
    SelectOrderCondition condition = SelectOrderCondition::audited();
    const QString partnerField = QLatin1String(partnerSide().partner->noField);
    const QString partner = dtsMain->value(partnerField).toString();
    const QString store = dtsMain->value(QStringLiteral("StoreNo")).toString();
    if (!store.isEmpty())
        condition.andAlso({QStringLiteral("StoreNo = ?"), {store}});
    // With store 01 and partner 5 both chosen, storeBeforePartner true filters by the store alone,
    // while false filters by both. Without a store the partner filter applies in either case.
    if (!partner.isEmpty() && (store.isEmpty() || !side_.storeBeforePartner))
        condition.andAlso({partnerField + QStringLiteral(" = ?"), {partner}});
    if (const DocumentKind* source = FindDocumentKind(module))
        condition.andAlso({OfferedDocumentsCondition(*source, OfferedDocuments::StillOpen)});
    const QString no = PickDocument(module, this, condition);
    // No number means nothing was picked, and the document stays as it was.
    if (no.isEmpty())
        return;
    TakeSourceLines(no, fromReturn);
    ShowPartnerState();
}

// Works in two stages: inside the block the old lines are cleared and the header and lines copied
// with field signals held; after it the controls and totals are refreshed once.
bool TfrmGoodsMoveBill::TakeSourceLines(const QString& sourceNo, bool fromReturn)
{
    const QSqlDatabase& db = DMFM->PADOConnetion1;
    const DocumentKind* kind = FindDocumentKind(QLatin1String(fromReturn ? side_.returnModule : side_.orderModule));
    DataSet source;
    DataSet open;
    {
        // Copying runs no lookups and no line arithmetic.
        FieldSignalHold holdMain(*dtsMain);
        FieldSignalHold holdLines(*dtsDetail);
        ControlsDisabled hold(*dtsDetail);
        dtsDetail->checkBrowseMode();
        ClearDataSet(*dtsDetail);
        // Restarting the counter makes the first taken line number 1, which is also the first
        // serial passed to openLines below.
        intSeria = 0;
        // The source's header with its parties' names, as its own window reads it.
        QString sql;
        // The old lines are already gone here, so this exit and the next one put the blank lines
        // back before reporting failure.
        if (!kind || !GetModuleSQL(kind->headerSql, sql) || sql.isEmpty()) {
            AppendBlankLines(*dtsDetail, kDocumentBlankLines);
            return false;
        }
        source.open(db, ModuleStatementWhere(sql, QStringLiteral("a.OrderNo = ?")), {sourceNo});
        if (source.isEmpty()) {
            AppendBlankLines(*dtsDetail, kDocumentBlankLines);
            return false;
        }
        // A record that is already being inserted or edited keeps its state; one in browse state
        // has to enter edit before values can be set.
        if (dtsMain->state() == DataSet::State::Browse)
            dtsMain->edit();
        const PartnerSide& partner = *partnerSide().partner;
        // A field is copied where both headers have it, since the two statements need not return
        // the same columns.
        for (const char* f : {partner.noField, partner.nameField, "StoreNo", "StoreName", "DepartmentNo", "DepartmentName",
                              "EmployeeNo", "EmployeeName"})
            if (dtsMain->hasField(QLatin1String(f)) && source.hasField(QLatin1String(f)))
                dtsMain->setValue(QLatin1String(f), source.value(QLatin1String(f)));
        dtsMain->setValue(QStringLiteral("BillOrderNo"), sourceNo);
        dtsMain->setValue(QStringLiteral("Memo"), GoodsMoveT("由此单生成") + QStringLiteral(":")
                                                      + GoodsMoveT(fromReturn ? side_.returnName : side_.orderName)
                                                      + QStringLiteral("【") + sourceNo + QStringLiteral("】"));

        side_.openLines(db, sourceNo, fromReturn, open, intSeria + 1);
        // The names must stay in the order of the select below, because its values are fetched by
        // position.
        const QStringList described{QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("BarCode"),
                                    QStringLiteral("Model"), QStringLiteral("BaseUnit"), QStringLiteral("SmallUnit"),
                                    QStringLiteral("BigUnit"), QStringLiteral("BigUnitQty"), QStringLiteral("SmallUnitQty"),
                                    QStringLiteral("ProduceArea"), QStringLiteral("ProduceName")};
        for (int r = 0; r < open.recordCount(); ++r) {
            open.setRecNo(r);
            dtsDetail->append();   // numbered from the window's counter
            for (int f = 0; f < open.fieldCount(); ++f) {
                const QString name = open.fieldDef(f).name;
                // SerialNo is skipped so that the number given by append() stands, and so are
                // columns the detail set lacks.
                if (name.compare(QLatin1String("SerialNo"), Qt::CaseInsensitive) == 0 || !dtsDetail->hasField(name))
                    continue;
                dtsDetail->setValue(name, open.value(f));
            }
            QSqlQuery goods = ExecQuery(db,
                                        "select GoodsCode, GoodsName, BarCode, Model, BaseUnit, SmallUnit, BigUnit, BigUnitQty, "
                                        "SmallUnitQty, ProduceArea, ProduceName from JBGoods where GoodsNo = ?",
                                        {open.value(QStringLiteral("GoodsNo"))});
            // Goods not found in JBGoods leave the line with the values that openLines delivered.
            if (goods.next())
                for (int i = 0; i < described.size(); ++i)
                    if (dtsDetail->hasField(described.at(i)))
                        dtsDetail->setValue(described.at(i), goods.value(i));
            dtsDetail->post();
        }
        AppendBlankLines(*dtsDetail, kDocumentBlankLines);
    }
    // Nothing copied above raised field signals, so the edits, the footer sums and the record
    // count are brought up to date here, after the holds have ended.
    loadControls();
    SetFooterSums();
    UpdateRecordCount();
    return true;
}

void TfrmGoodsMoveBill::ValidateBill(DataSet& master, DataSet& detail, QString& errorText)
{
    ValidatePartnerDocument(master, detail, errorText, QStringLiteral("GoodsNo"), [&](DataSet& m) {
        if (m.value(QStringLiteral("StoreNo")).toString().trimmed().isEmpty()) {
            RefuseBill(EmptyFieldText("仓库"), suidbStoreName, errorText);
            return true;
        }
        // The type is judged by the master record, not by the list, and an empty field converts to
        // 0 and is refused like any number other than 1 and 2.
        const int type = m.value(QStringLiteral("InOutTypeNo")).toInt();
        if (type != 1 && type != 2) {
            RefuseBill(GoodsMoveT("请选择") + QStringLiteral("【") + GoodsMoveT(side_.typeLabel) + QStringLiteral("】"),
                       suiCmbInStoreType, errorText);
            return true;
        }
        return false;
    });
}

void TfrmGoodsMoveBill::SaveBill(int flag, QString& errorText)
{
    // The list's position is the stored type, never its shown (translated) text; no
    // choice leaves the stored one.
    if (const int type = chosenInOutType(); type != 0)
        setMasterField(QStringLiteral("InOutTypeNo"), type);
    // The type has to be in the master record before the base saves it.
    TfrmPartnerDocument::SaveBill(flag, errorText);
}
