#include "SelectStore.h"

#include "FindOrPick.h"
#include "TypeWindows.h"

TfrmSelectStore::TfrmSelectStore(QWidget* parent) : TfrmSelect(QStringLiteral("frmSelectStore"), parent)
{
    setWindowTitle(QStringLiteral("选择仓库"));
    strMDataSQL = QStringLiteral("SQLStore");
    strRightModuleNo = QStringLiteral("frmStoreInfo");
    strTableKey = QStringLiteral("StoreNo");
    strCodeFieldName = QStringLiteral("StoreCode");
    strNameFieldName = QStringLiteral("StoreName");
}

void InstallBaseDataWindows()
{
    RegisterSelectDialog(QStringLiteral("Store"), [] { return new TfrmSelectStore; });
    RegisterTypeTree(QStringLiteral("JBGoodsType"), [](QWidget* owner) { return new TfrmGoodsType(owner); });
    RegisterTypeTree(QStringLiteral("JBDepartMent"), [](QWidget* owner) { return new TfrmDepartMent(owner); });
    InstallFilterValuePickers();
}
