#include "BrandInfo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

TfrmBrandSet::TfrmBrandSet(QWidget* owner) : TfrmRootSet(QStringLiteral("frmBrandSet"), owner)
{
    setWindowTitle(QStringLiteral("品牌资料"));
    strModuleCName = QStringLiteral("品牌资料");
    strCodeField = QStringLiteral("BrandCode");
    strCodeCaption = QStringLiteral("品牌编码");
    strNameField = QStringLiteral("BrandName");
    strNameCaption = QStringLiteral("品牌名称");
    auto* form = new QFormLayout(pnlBody);
    auto edit = [&](const char* name, const QString& caption, const QString& field) {
        auto* e = new QLineEdit(pnlBody);
        e->setObjectName(QLatin1String(name));
        form->addRow(caption, e);
        bindField(e, field);
        return e;
    };
    edtBrandCode = edit("edtBrandCode", QStringLiteral("品牌编码"), QStringLiteral("BrandCode"));
    edtBrandName = edit("edtBrandName", QStringLiteral("品牌名称"), QStringLiteral("BrandName"));
    edtProduceArea = edit("edtProduceArea", QStringLiteral("产地"), QStringLiteral("ProduceArea"));
    edtProducerName = edit("edtProducerName", QStringLiteral("生产商"), QStringLiteral("ProducerName"));
    edtTelephone = edit("edtTelephone", QStringLiteral("电话"), QStringLiteral("Telephone"));
    edtMemo = edit("edtMemo", QStringLiteral("备注"), QStringLiteral("Memo"));
    chkStopFlag = new QCheckBox(QStringLiteral("停用"), pnlBody);
    chkStopFlag->setObjectName(QStringLiteral("chkStopFlag"));
    form->addRow(QString(), chkStopFlag);
    bindField(chkStopFlag, QStringLiteral("StopFlag"));
}

TfrmBrandInfo::TfrmBrandInfo(QWidget* parent) : TfrmRootBaseInfo(QStringLiteral("frmBrandInfo"), parent)
{
    setWindowTitle(QStringLiteral("品牌资料"));
    strMDataSQL = QStringLiteral("SQLBrand");
    strMTableName = QStringLiteral("JBBrand");
    strBTableKey = QStringLiteral("BrandNo");
    strWhere = QStringLiteral("1=1");
    frmSRootSet = new TfrmBrandSet(this);
}
