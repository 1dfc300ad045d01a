/*
 * Edits one store's record. The constructor builds the form and ties its widgets to fields,
 * IniForm sets the keeper button for the current mode, and btnEmployeeClick writes a picked
 * employee into dtsBaseInfo. CheckInput proposes a code, lets the base class check the input and
 * then fills in the stop flag.
 */
#include "StoreInfo.h"

#include "Buttons.h"
#include "DataSet.h"
#include "FindOrPick.h"
#include "DataRoutines.h"
#include "ReportLinks.h"
#include "StaffCommon.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmStoreEdit::TfrmStoreEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmStoreEdit"), owner)
{
    setWindowTitle(QStringLiteral("仓库资料编辑"));
    strModuleCName = QStringLiteral("仓库资料编辑");
    strCodeField = QStringLiteral("StoreCode");
    strCodeCaption = QStringLiteral("仓库编号");
    strNameField = QStringLiteral("StoreName");
    strNameCaption = QStringLiteral("仓库名称");
    intCodeWidth = 3;
    auto* form = new QFormLayout(pnlBody);
    auto edit = [&](const char* name, const QString& caption, const QString& field) {
        return addEdit(form, name, caption, field);
    };
    edtStoreCode = edit("edtStoreCode", QStringLiteral("仓库编号"), QStringLiteral("StoreCode"));
    edtStoreName = edit("edtStoreName", QStringLiteral("仓库名称"), QStringLiteral("StoreName"));
    edtPlace = edit("edtPlace", QStringLiteral("位    置"), QStringLiteral("Place"));
    edtLAndHeight = edit("edtLAndHeight", QStringLiteral("面    积"), QStringLiteral("LAndHeight"));
    edtEmployee = new QLineEdit(pnlBody);
    edtEmployee->setObjectName(QStringLiteral("edtEmployee"));
    // Typing is blocked because the name has to go with an employee number; the pick sets both
    // together.
    edtEmployee->setReadOnly(true);
    btnEmployee = NewButton(pnlBody, "btnEmployee", QStringLiteral("......."));
    auto* keeper = new QHBoxLayout;
    keeper->addWidget(edtEmployee, 1);
    keeper->addWidget(btnEmployee);
    form->addRow(QStringLiteral("仓 管 员"), keeper);
    bindField(edtEmployee, QStringLiteral("EmployeeName"));
    edtMemo = edit("edtMemo", QStringLiteral("备    注"), QStringLiteral("Memo"));
    chkMrpFlag = new QCheckBox(QStringLiteral("MRP可用"), pnlBody);
    chkMrpFlag->setObjectName(QStringLiteral("chkMrpFlag"));
    bindField(chkMrpFlag, QStringLiteral("MrpFlag"));
    chkStopFlag = new QCheckBox(QStringLiteral("停用"), pnlBody);
    chkStopFlag->setObjectName(QStringLiteral("chkStopFlag"));
    bindField(chkStopFlag, QStringLiteral("StopFlag"));
    // The stock of a store ticked "MRP可用" counts for demand integration and MRP.
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkMrpFlag);
    flags->addWidget(chkStopFlag);
    flags->addStretch(1);
    form->addRow(QString(), flags);
    connect(btnEmployee, &QPushButton::clicked, this, &TfrmStoreEdit::btnEmployeeClick);
    ClickOnEnter(edtEmployee, btnEmployee);
}

void TfrmStoreEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // Mode 3 does not let the keeper be changed. ClickOnEnter tests isEnabled(), so this also
    // stops Enter in the edit.
    btnEmployee->setEnabled(intEdit != 3);
}

void TfrmStoreEdit::btnEmployeeClick()
{
    // The slot is public and can be called without the button, so the mode is tested here again.
    if (intEdit == 3)
        return;
    // Any active employee may keep a store, not only salesmen.
    DataSet picked;
    if (!FindOrPickEmployee(QStringLiteral("EmployeeName"), QString(), QString(), picked) || picked.isEmpty())
        return;
    // Called after the pick and before the first setValue, so a pick that returns nothing does not
    // start an edit.
    ensureEditing();
    dtsBaseInfo->setValue(QStringLiteral("EmployeeNo"), picked.value(QStringLiteral("EmployeeNo")));
    const QString name = picked.value(QStringLiteral("EmployeeName")).toString();
    // The number is written in any case, the name only if the open data set has such a column. The
    // edit shows the name either way.
    if (dtsBaseInfo->hasField(QStringLiteral("EmployeeName")))
        dtsBaseInfo->setValue(QStringLiteral("EmployeeName"), name);
    edtEmployee->setText(name);
}

bool TfrmStoreEdit::CheckInput()
{
    // The code is proposed before the base checks, which then find it filled.
    ProposeCode(QStringLiteral("JBstore"));
    if (!TfrmRootSet::CheckInput())
        return false;
    // Comes after the base checks, so rejected input leaves StopFlag as it was.
    ZeroIfNull(QStringLiteral("StopFlag"));
    return true;
}
