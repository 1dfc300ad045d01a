/*
 * Fills in the names the store picker's base class works from, and registers factories that build
 * category trees and windows on the owner passed to them. Trees are registered under a table-like
 * name, windows under their class name.
 */
#include "SelectStore.h"

#include "BaseDataInstall.h"
#include "FindOrPick.h"
#include "Main/MainCommands.h"
#include "StoreInfo.h"
#include "TypeWindows.h"

TfrmSelectStore::TfrmSelectStore(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectStore"), parent)
{
    setWindowTitle(QStringLiteral("选择仓库"));
    strMDataSQL = QStringLiteral("SQLStore");
    strRightModuleNo = QStringLiteral("frmStoreInfo");
    strTableKey = QStringLiteral("StoreNo");
    strCodeFieldName = QStringLiteral("StoreCode");
    strNameFieldName = QStringLiteral("StoreName");
    // The picker gets a store editor of its own, with itself as the owner.
    frmSRootSet = new TfrmStoreEdit(this);
}

void InstallBaseDataWindows()
{
    RegisterTypeTree(QStringLiteral("JBGoodsType"), [](QWidget* owner) { return new TfrmGoodsType(owner); });
    RegisterTypeTree(QStringLiteral("JBDepartMent"), [](QWidget* owner) { return new TfrmDepartMent(owner); });
    InstallFilterValuePickers();
    // The main menu's commands of the windows built so far.
    RegisterWindowFactory(QStringLiteral("TfrmGoodsType"), [](QWidget* owner, int) { return new TfrmGoodsType(owner); });
    // The int handed to the factory is ignored, so the tree opens the same way whatever number is
    // passed.
    RegisterWindowFactory(QStringLiteral("TfrmDepartMent"), [](QWidget* owner, int) { return new TfrmDepartMent(owner); });
    InstallGoodsCardWindows();
    InstallGoodsListWindows();
    InstallPartnerWindows();
    InstallStaffWindows();
    InstallFinanceWindows();
    InstallCounterWindows();
}
