/*
 * Sets up the opening stock, transfer, other in and out, and loss windows on top of TfrmStockBill,
 * and registers them together with assembly and dismantling. Most of the code serves
 * TfrmCKOtherInOut, where the chosen direction decides which types can be picked. Its two combo
 * boxes are filled by hand: dtsMainAfterOpen shows the stored values, while the change handlers
 * and PrepareSave write choices back to the header. Where these methods set a combo box
 * themselves, they block its signals so that the handlers do not take it for a choice of the
 * clerk.
 */
#include "StockDocuments.h"

#include "AssemblyBill.h"
#include "CurrentSession.h"
#include "DataSet.h"
#include "DocumentLookups.h"
#include "Main/MainCommands.h"
#include "WindowHandOver.h"
#include "posting/StockPostings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

// ---------------------------------------------------------------- opening stock

TfrmInitStoreGoods::TfrmInitStoreGoods(QWidget* parent) : TfrmStockBill(QStringLiteral("frmInitStoreGoods"), parent)
{
    setWindowTitle(QStringLiteral("期初库存商品录入"));
    lblTitle->setText(QStringLiteral("期初库存商品录入"));
    maskCost_ = true;
    suidbStoreName = AddHeaderEdit(0, 0, QStringLiteral("仓  库"), "suidbStoreName", QStringLiteral("StoreName"),
                                   DocumentLookups::Store, "btStoreName");
    // The store takes row 0, so the staff go to row 1 and the remark to row 2.
    PlaceStaffAndMemo(1, 3);
    // The check looks at the key StoreNo, while the control to correct is the edit that shows the
    // store's name.
    RequireField(QStringLiteral("StoreNo"), suidbStoreName);
}

// ---------------------------------------------------------------- transfer

TfrmCKMove::TfrmCKMove(QWidget* parent) : TfrmStockBill(QStringLiteral("frmCKMove"), parent)
{
    setWindowTitle(QStringLiteral("仓库调拨单"));
    lblTitle->setText(QStringLiteral("仓库调拨单"));
    maskCost_ = true;
    suidbOutStoreName = AddHeaderEdit(0, 0, QStringLiteral("调出仓库"), "suidbOutStoreName", QStringLiteral("OutStoreName"),
                                      DocumentLookups::OutStore, "btOutStoreName");
    suidbInStoreName = AddHeaderEdit(0, 2, QStringLiteral("调入仓库"), "suidbInStoreName", QStringLiteral("InStoreName"),
                                     DocumentLookups::InStore, "btInStoreName");
    PlaceStaffAndMemo(1, 3);
    // With both stores empty the clerk is sent to the out-store first, because RefusalFocus
    // follows this order.
    RequireField(QStringLiteral("OutStoreNo"), suidbOutStoreName);
    RequireField(QStringLiteral("InStoreNo"), suidbInStoreName);
    // The same store on both sides is corrected on the in-store.
    otherRefusalFocus_ = suidbInStoreName;
}

// ---------------------------------------------------------------- other in and out

TfrmCKOtherInOut::TfrmCKOtherInOut(QWidget* parent) : TfrmStockBill(QStringLiteral("frmCKOtherInOut"), parent)
{
    setWindowTitle(QStringLiteral("其他收发货单"));
    lblTitle->setText(QStringLiteral("其他收发货单"));
    suiCmbStoreType = new QComboBox(pnlMainFields);
    suiCmbStoreType->setObjectName(QStringLiteral("suiCmbStoreType"));
    // The position is the stored value: PrepareSave writes the index as InOutFlag, 0 for incoming
    // and 1 for outgoing. Reordering the entries would change the meaning of stored documents.
    suiCmbStoreType->addItems({QStringLiteral("入库类"), QStringLiteral("出库类")});
    suiCmbStoreType->setCurrentIndex(-1);
    suiCmbStoreType->setEnabled(false);
    auto* typeCaption = new QLabel(QStringLiteral("出入库类型"), pnlMainFields);
    typeCaption->setObjectName(QStringLiteral("lblStoreType"));
    typeCaption->setBuddy(suiCmbStoreType);
    HeaderGrid()->addWidget(typeCaption, 0, 0);
    HeaderGrid()->addWidget(suiCmbStoreType, 0, 1);
    suidblkbInOutType = new QComboBox(pnlMainFields);
    suidblkbInOutType->setObjectName(QStringLiteral("suidblkbInOutType"));
    suidblkbInOutType->setEnabled(false);
    auto* kindCaption = new QLabel(QStringLiteral("收发货类型"), pnlMainFields);
    kindCaption->setObjectName(QStringLiteral("lblInOutType"));
    kindCaption->setBuddy(suidblkbInOutType);
    HeaderGrid()->addWidget(kindCaption, 0, 2);
    HeaderGrid()->addWidget(suidblkbInOutType, 0, 3);
    suidbStoreName = AddHeaderEdit(0, 4, QStringLiteral("仓  库"), "suidbStoreName", QStringLiteral("StoreName"),
                                   DocumentLookups::Store, "btStoreName");
    // Three caption and control pairs fill columns 0 to 5 of the first row, so the remark spans
    // five columns here instead of three.
    PlaceStaffAndMemo(1, 5);
    RequireField(QStringLiteral("InOutFlag"), suiCmbStoreType);
    RequireField(QStringLiteral("InOutTypeNo"), suidblkbInOutType);
    RequireField(QStringLiteral("StoreNo"), suidbStoreName);

    // Connected only after the entries are added and the index is set to -1, so setting up the
    // combo box does not run the handler.
    connect(suiCmbStoreType, &QComboBox::currentIndexChanged, this, &TfrmCKOtherInOut::suiCmbStoreTypeChange);
    connect(suidblkbInOutType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Only a choice made during data entry may reach the header, not the index changes that
        // come from refilling the list.
        if (loadingTypes_ || !bSave->isEnabled())
            return;
        // The type's number travels as item data. An index below 0 stores null.
        setMasterField(QStringLiteral("InOutTypeNo"), index < 0 ? QVariant() : suidblkbInOutType->itemData(index));
    });
}

void TfrmCKOtherInOut::IniForm()
{
    TfrmStockBill::IniForm();
    TranslateComboBox(suiCmbStoreType);
}

void TfrmCKOtherInOut::loadTypes(int inOutFlag)
{
    const QSignalBlocker block(suidblkbInOutType);
    loadingTypes_ = true;
    suidblkbInOutType->clear();
    // Any other flag, such as the -1 used for no direction, leaves the list empty.
    if (inOutFlag == 0 || inOutFlag == 1)
        for (const InOutType& t : InOutTypes(CurrentSession().db, inOutFlag))
            suidblkbInOutType->addItem(t.name, t.no);
    // QComboBox selects the first entry added to an empty list by itself. Without this reset a
    // type would appear chosen that the header does not hold.
    suidblkbInOutType->setCurrentIndex(-1);
    loadingTypes_ = false;
}

void TfrmCKOtherInOut::showStoredType()
{
    const QSignalBlocker block(suidblkbInOutType);
    const QVariant stored = dtsMain->isActive() && !dtsMain->isEmpty() ? dtsMain->value(QStringLiteral("InOutTypeNo")) : QVariant();
    int index = -1;
    // Numbers are compared as text, so a difference in variant type does not matter. A null type,
    // or one no longer in the list, leaves the combo box without a selection.
    for (int i = 0; i < suidblkbInOutType->count() && !stored.isNull(); ++i)
        if (suidblkbInOutType->itemData(i).toString() == stored.toString())
            index = i;
    suidblkbInOutType->setCurrentIndex(index);
}

void TfrmCKOtherInOut::dtsMainAfterOpen()
{
    TfrmStockBill::dtsMainAfterOpen();
    // -1 stands for no direction, whether the header is empty or its InOutFlag is null.
    int flag = -1;
    if (!dtsMain->isEmpty() && !dtsMain->value(QStringLiteral("InOutFlag")).isNull())
        flag = dtsMain->value(QStringLiteral("InOutFlag")).toInt();
    {
        const QSignalBlocker block(suiCmbStoreType);
        suiCmbStoreType->setCurrentIndex(flag == 0 || flag == 1 ? flag : -1);
    }
    // The list has to be filled for the direction before the stored type can be found in it.
    loadTypes(flag);
    showStoredType();
}

void TfrmCKOtherInOut::suiCmbStoreTypeChange(int index)
{
    // Clearing the direction, or setting it outside data entry, must not wipe the document's type.
    if (!bSave->isEnabled() || index < 0)
        return;
    suidblkbInOutType->setEnabled(true);
    loadTypes(index);
    // A type of the other direction does not stay.
    setMasterField(QStringLiteral("InOutTypeNo"), QVariant());
}

void TfrmCKOtherInOut::bAddExecute()
{
    TfrmStockBill::bAddExecute();
    // The base may return without having started a new document; the combo boxes then stay as they
    // are.
    if (toolbarKind() != 1)
        return;
    {
        const QSignalBlocker block(suiCmbStoreType);
        suiCmbStoreType->setCurrentIndex(-1);
    }
    loadTypes(-1);
    suiCmbStoreType->setEnabled(true);
    // The type stays disabled until a direction is chosen, when suiCmbStoreTypeChange fills the
    // list and enables it.
    suidblkbInOutType->setEnabled(false);
}

void TfrmCKOtherInOut::bEditExecute()
{
    TfrmStockBill::bEditExecute();
    if (toolbarKind() != 2)
        return;
    suiCmbStoreType->setEnabled(true);
    // The stored type stays in place while editing unless the direction is changed, which clears
    // it and enables the list.
    suidblkbInOutType->setEnabled(false);
}

void TfrmCKOtherInOut::bCancelExecute()
{
    TfrmStockBill::bCancelExecute();
    suiCmbStoreType->setEnabled(false);
    suidblkbInOutType->setEnabled(false);
    const QSignalBlocker block(suiCmbStoreType);
    suiCmbStoreType->setCurrentIndex(-1);
}

void TfrmCKOtherInOut::SetsuiToolar(int kind)
{
    TfrmStockBill::SetsuiToolar(kind);
    // The direction and the type are chosen only while a document is entered.
    if (kind == 3) {
        suiCmbStoreType->setEnabled(false);
        suidblkbInOutType->setEnabled(false);
    }
}

void TfrmCKOtherInOut::PrepareSave()
{
    const int index = suiCmbStoreType->currentIndex();
    // With no direction chosen the index is -1, which must not be stored as a flag.
    if (index == 0 || index == 1)
        setMasterField(QStringLiteral("InOutFlag"), index);
}

// ---------------------------------------------------------------- loss

TfrmCKLose::TfrmCKLose(QWidget* parent) : TfrmStockBill(QStringLiteral("frmCKLose"), parent)
{
    setWindowTitle(QStringLiteral("报损单"));
    lblTitle->setText(QStringLiteral("报损单"));
    maskCost_ = true;
    // A loss leaves from a single store, so the layout and the required fields equal those of the
    // opening stock.
    suidbStoreName = AddHeaderEdit(0, 0, QStringLiteral("仓  库"), "suidbStoreName", QStringLiteral("StoreName"),
                                   DocumentLookups::Store, "btStoreName");
    PlaceStaffAndMemo(1, 3);
    RequireField(QStringLiteral("StoreNo"), suidbStoreName);
}

// ---------------------------------------------------------------- registration

namespace {

// Works for any window whose constructor takes the owner and which has strMTableIDValue. The
// document number is handed over after construction and before the caller gets the window.
template <class Window>
void StockRegister(const char* className)
{
    RegisterWindowFactory(QLatin1String(className), [](QWidget* owner, const WindowHandOver& handOver) -> QWidget* {
        auto* w = new Window(owner);
        w->strMTableIDValue = handOver.openBillNo;
        return w;
    });
}

} // namespace

// The strings are the names the windows are registered under, so each must match what the caller
// asks for, and this has to run before one of them is opened by name.
void InstallStockWindows()
{
    StockRegister<TfrmInitStoreGoods>("TfrmInitStoreGoods");
    StockRegister<TfrmCKMove>("TfrmCKMove");
    StockRegister<TfrmCKOtherInOut>("TfrmCKOtherInOut");
    StockRegister<TfrmCKCombine>("TfrmCKCombine");
    StockRegister<TfrmCKDepart>("TfrmCKDepart");
    StockRegister<TfrmCKLose>("TfrmCKLose");
}
