/*
 * Builds the record editor of a customer level, which has just a code and a name. The constructor
 * tells the base class which columns these are and binds the two edits to them; loading, checking
 * and saving are left to the base class.
 */
#include "ClientLevel.h"

#include <QFormLayout>
#include <QLineEdit>

TfrmClientLevelEdit::TfrmClientLevelEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmClientLevelEdit"), owner)
{
    setWindowTitle(QStringLiteral("客户等级编辑"));
    strModuleCName = QStringLiteral("客户等级编辑");
    strCodeField = QStringLiteral("LevelCode");
    strCodeCaption = QStringLiteral("级别编号");
    strNameField = QStringLiteral("LevelName");
    strNameCaption = QStringLiteral("级别名称");
    intCodeWidth = 0;   // the code is always typed
    auto* form = new QFormLayout(pnlBody);
    edtLevelCode = new QLineEdit(pnlBody);
    edtLevelCode->setObjectName(QStringLiteral("edtLevelCode"));
    edtLevelName = new QLineEdit(pnlBody);
    edtLevelName->setObjectName(QStringLiteral("edtLevelName"));
    form->addRow(QStringLiteral("级别编号"), edtLevelCode);
    form->addRow(QStringLiteral("级别名称"), edtLevelName);
    // The bound columns must be the same as strCodeField and strNameField above, or the base class
    // would check other columns than the operator fills in.
    bindField(edtLevelCode, QStringLiteral("LevelCode"));
    bindField(edtLevelName, QStringLiteral("LevelName"));
}
