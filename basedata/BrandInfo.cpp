/*
 * Builds the record editor of a brand. The constructor tells the base class which columns hold the
 * code and the name, then creates the controls and binds them to the columns of the row being
 * edited. On checking, the base rules run first and a missing stop flag is then stored as 0.
 */
#include "BrandInfo.h"

#include "DataSet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

TfrmBrandEdit::TfrmBrandEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmBrandEdit"), owner)
{
    setWindowTitle(QStringLiteral("品牌资料编辑"));
    strModuleCName = QStringLiteral("品牌资料编辑");
    strCodeField = QStringLiteral("BrandCode");
    strCodeCaption = QStringLiteral("品牌编号");
    strNameField = QStringLiteral("BrandName");
    strNameCaption = QStringLiteral("品牌名称");
    intCodeWidth = 0;   // brand codes are always typed
    auto* form = new QFormLayout(pnlBody);
    // Shortens the calls below by passing the same form layout to addEdit; object name, caption
    // and column stay together in one line per field.
    auto edit = [&](const char* name, const QString& caption, const QString& field) {
        return addEdit(form, name, caption, field);
    };
    edtBrandCode = edit("edtBrandCode", QStringLiteral("品牌编号"), QStringLiteral("BrandCode"));
    edtBrandName = edit("edtBrandName", QStringLiteral("品牌名称"), QStringLiteral("BrandName"));
    edtProduceArea = edit("edtProduceArea", QStringLiteral("产    地"), QStringLiteral("ProduceArea"));
    edtProducerName = edit("edtProducerName", QStringLiteral("厂    家"), QStringLiteral("ProducerName"));
    edtLegName = edit("edtLegName", QStringLiteral("法    人"), QStringLiteral("LegName"));
    edtTelephone = edit("edtTelephone", QStringLiteral("电    话"), QStringLiteral("Telephone"));
    edtFax = edit("edtFax", QStringLiteral("传    真"), QStringLiteral("Fax"));
    edtEmail = edit("edtEmail", QStringLiteral("E-mail"), QStringLiteral("Email"));
    edtUrl = edit("edtUrl", QStringLiteral("网    址"), QStringLiteral("Url"));
    edtMemo = edit("edtMemo", QStringLiteral("备    注"), QStringLiteral("Memo"));
    chkStopFlag = new QCheckBox(QStringLiteral("停用"), pnlBody);
    chkStopFlag->setObjectName(QStringLiteral("chkStopFlag"));
    // The check box carries its own caption, so the label cell stays empty and the box lines up
    // with the edits.
    form->addRow(QString(), chkStopFlag);
    bindField(chkStopFlag, QStringLiteral("StopFlag"));
}

bool TfrmBrandEdit::CheckInput()
{
    // When the base check refuses the row, the flag is left untouched.
    if (!TfrmRootSet::CheckInput())
        return false;
    // Lookups compare StopFlag with 0: a stored null would hide nothing but read oddly.
    ZeroIfNull(QStringLiteral("StopFlag"));
    return true;
}
