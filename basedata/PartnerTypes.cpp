/*
 * Configures the category trees of customers and suppliers. Each tree sets its table, key field
 * and name field and creates its editor before it calls FormCreate, so that call must stay last in
 * the constructor.
 */
#include "PartnerTypes.h"

TfrmClientTypEdit::TfrmClientTypEdit(QWidget* parent) : TfrmTypeEdit(QStringLiteral("frmClientTypEdit"), parent)
{
    setWindowTitle(QStringLiteral("客户类别编辑"));
    strFieldCode = QStringLiteral("TypeCode");
    strFieldName = QStringLiteral("TypeName");
}

TfrmClientTpye::TfrmClientTpye(QWidget* parent)
    : TfrmTypeBase(QStringLiteral("frmClientTpye"), QStringLiteral("客户类别"), parent)
{
    types = {QStringLiteral("JBClientType"), QStringLiteral("TypeNo"), QStringLiteral("TypeName")};
    // The tree is passed as parent, so Qt deletes the editor together with it.
    frmTypeEdit = new TfrmClientTypEdit(this);
    FormCreate();
}

TfrmSupplierTypeEdit::TfrmSupplierTypeEdit(QWidget* parent)
    : TfrmTypeEdit(QStringLiteral("frmSupplierTypeEdit"), parent)
{
    setWindowTitle(QStringLiteral("供应商类别编辑"));
    strFieldCode = QStringLiteral("SupplierTypeCode");
    strFieldName = QStringLiteral("SupplierTypeName");
}

TfrmSupplierType::TfrmSupplierType(QWidget* parent)
    : TfrmTypeBase(QStringLiteral("frmSupplierType"), QStringLiteral("供应商类别"), parent)
{
    types = {QStringLiteral("JBSupplierType"), QStringLiteral("SupplierTypeNo"), QStringLiteral("SupplierTypeName")};
    // The editor's name field must match the third entry of types.
    frmTypeEdit = new TfrmSupplierTypeEdit(this);
    FormCreate();
}
