/*
 * Builds the editor of a settlement method from two line edits, each bound to a field of the
 * record. Both field names occur twice, once for the required-field check and once for the
 * binding, so a renamed column must be changed in both places.
 */
#include "BalanceType.h"

#include "DataSet.h"
#include "LanguageDataSet.h"

#include <QFormLayout>
#include <QLineEdit>

TfrmBalanceTypeEdit::TfrmBalanceTypeEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmBalanceTypeEdit"), owner)
{
    setWindowTitle(QStringLiteral("结算方式编辑"));
    strModuleCName = QStringLiteral("结算方式编辑");
    // Both columns are required by the table: say so before the server refuses.
    strCodeField = QStringLiteral("AccSubjectCode");
    strCodeCaption = QStringLiteral("账户编号");
    strNameField = QStringLiteral("AccSubjectName");
    strNameCaption = QStringLiteral("账户名称");
    // With 0 the code is typed by hand, as in the voucher editor.
    intCodeWidth = 0;
    auto* form = new QFormLayout(pnlBody);
    edtAccSubjectCode = new QLineEdit(pnlBody);
    edtAccSubjectCode->setObjectName(QStringLiteral("edtAccSubjectCode"));
    form->addRow(QStringLiteral("账户编号"), edtAccSubjectCode);
    bindField(edtAccSubjectCode, QStringLiteral("AccSubjectCode"));
    edtAccSubjectName = new QLineEdit(pnlBody);
    edtAccSubjectName->setObjectName(QStringLiteral("edtAccSubjectName"));
    form->addRow(QStringLiteral("账户名称"), edtAccSubjectName);
    bindField(edtAccSubjectName, QStringLiteral("AccSubjectName"));
}
