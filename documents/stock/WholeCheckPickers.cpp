/*
 * Two pickers that differ only in the module name, title and query pair their constructors set.
 * Each is registered as a factory that gives the new picker the owner it is passed.
 */
#include "WholeCheckPickers.h"

TfrmSelectCKAllCheck::TfrmSelectCKAllCheck(QWidget* parent)
    : TfrmRootSelectOrder(QStringLiteral("frmSelectCKAllCheck"), parent)
{
    setWindowTitle(QStringLiteral("选择盘点单（方法二）"));
    strMDataSQL = QStringLiteral("SQLSelectCKWholeCheck");
    strDDataSQL = QStringLiteral("SQLSelectCKWholeCheckDetail");
}

TfrmSelectInputCheck::TfrmSelectInputCheck(QWidget* parent)
    : TfrmRootSelectOrder(QStringLiteral("frmSelectInputCheck"), parent)
{
    setWindowTitle(QStringLiteral("选择盘点数录入单（方法二）"));
    strMDataSQL = QStringLiteral("SQLSelectCKSaveCheck");
    strDDataSQL = QStringLiteral("SQLSelectCKSaveCheckDetail");
}

void RegisterWholeCheckPickers()
{
    // The key is the document window's module number, not the picker's own name
    // "frmSelectCKAllCheck".
    RegisterDocumentPicker(QStringLiteral("frmCKAllCheck"),
                           [](QWidget* owner) -> TfrmRootSelectOrder* { return new TfrmSelectCKAllCheck(owner); });
    RegisterDocumentPicker(QStringLiteral("frmCKInputCheck"),
                           [](QWidget* owner) -> TfrmRootSelectOrder* { return new TfrmSelectInputCheck(owner); });
}
