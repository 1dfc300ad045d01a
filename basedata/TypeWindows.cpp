#include "TypeWindows.h"

TfrmGoodsTypEdit::TfrmGoodsTypEdit(QWidget* parent) : TfrmTypeEdit(QStringLiteral("frmGoodsTypEdit"), parent)
{
    setWindowTitle(QStringLiteral("商品类别编辑"));
    strFieldCode = QStringLiteral("GoodsTypeCode");
    strFieldName = QStringLiteral("GoodsTypeName");
}

TfrmGoodsType::TfrmGoodsType(QWidget* parent)
    : TfrmTypeBase(QStringLiteral("frmGoodsType"), QStringLiteral("商品类别"), parent)
{
    types = {QStringLiteral("JBGoodsType"), QStringLiteral("GoodsTypeNo"), QStringLiteral("GoodsTypeName")};
    frmTypeEdit = new TfrmGoodsTypEdit(this);
    FormCreate();
}

TfrmDepartmentEdit::TfrmDepartmentEdit(QWidget* parent) : TfrmTypeEdit(QStringLiteral("frmDepartmentEdit"), parent)
{
    setWindowTitle(QStringLiteral("部门资料编辑"));
    strFieldCode = QStringLiteral("DepartmentCode");
    strFieldName = QStringLiteral("DepartmentName");
}

TfrmDepartMent::TfrmDepartMent(QWidget* parent)
    : TfrmTypeBase(QStringLiteral("frmDepartMent"), QStringLiteral("部门资料"), parent)
{
    types = {QStringLiteral("JBDepartMent"), QStringLiteral("DepartmentNo"), QStringLiteral("DepartmentName")};
    frmTypeEdit = new TfrmDepartmentEdit(this);
    FormCreate();
}
