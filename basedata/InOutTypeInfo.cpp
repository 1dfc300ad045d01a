/*
 * Edits one kind of other receipt or issue: a name and a choice between the two directions. The
 * name is bound to its field through the base editor, while the radio buttons are kept in step by
 * hand: a click writes InOutFlag, and showInOutFlag reads it back. For a save, CheckInput refuses
 * an incomplete row, prepareSave completes a new one and saveSteps supplies its key.
 */
#include "InOutTypeInfo.h"

#include "DataSet.h"
#include "DmBrim.h"
#include "records/FinanceService.h"
#include "Globals.h"
#include "LanguageDataSet.h"
#include "MessageBox.h"
#include "StaffCommon.h"
#include "DataRoutines.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

// ---------------------------------------------------------------- editor

TfrmInOutTypeEdit::TfrmInOutTypeEdit(QWidget* owner) : TfrmRootSet(QStringLiteral("frmInOutTypeEdit"), owner)
{
    setWindowTitle(QStringLiteral("其它收发货类型编辑"));
    strModuleCName = QStringLiteral("其它收发货类型编辑");
    // The name stands where other editors have their code: the focus goes there when
    // the editor carries on with a copy. Nothing is proposed for it.
    strCodeField = QStringLiteral("Name");
    intCodeWidth = 0;
    auto* form = new QFormLayout(pnlBody);
    edtName = new QLineEdit(pnlBody);
    edtName->setObjectName(QStringLiteral("edtName"));
    form->addRow(QStringLiteral("名    称"), edtName);
    bindField(edtName, QStringLiteral("Name"));
    rgInOutFlag = new QGroupBox(QStringLiteral("出入库类型"), pnlBody);
    rgInOutFlag->setObjectName(QStringLiteral("rgInOutFlag"));
    rgInOutFlag->setFocusPolicy(Qt::StrongFocus);
    rbIn = new QRadioButton(QStringLiteral("入库类 "), rgInOutFlag);
    rbIn->setObjectName(QStringLiteral("rbIn"));
    rbOut = new QRadioButton(QStringLiteral("出库类"), rgInOutFlag);
    rbOut->setObjectName(QStringLiteral("rbOut"));
    auto* h = new QHBoxLayout(rgInOutFlag);
    h->addWidget(rbIn);
    h->addWidget(rbOut);
    grpInOutFlag = new QButtonGroup(this);
    // The button ids are the stored InOutFlag values, because the click handler writes the id
    // straight into the field.
    grpInOutFlag->addButton(rbIn, 0);
    grpInOutFlag->addButton(rbOut, 1);
    form->addRow(rgInOutFlag);
    // idClicked reports user clicks and not setChecked, so showing a row does not put it into
    // editing.
    connect(grpInOutFlag, &QButtonGroup::idClicked, this, [this](int id) {
        ensureEditing();
        dtsBaseInfo->setValue(QStringLiteral("InOutFlag"), id);
    });
}

void TfrmInOutTypeEdit::showInOutFlag()
{
    const bool any = dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty();
    const QVariant v = any ? dtsBaseInfo->value(QStringLiteral("InOutFlag")) : QVariant();
    // No choice shows no button checked.
    grpInOutFlag->setExclusive(false);
    // Null is tested apart because it converts to 0 and would look like a receipt. Exclusivity is
    // lifted around these lines since an exclusive group does not let its checked button be
    // unchecked.
    rbIn->setChecked(!v.isNull() && v.toInt() == 0);
    rbOut->setChecked(!v.isNull() && v.toInt() == 1);
    grpInOutFlag->setExclusive(true);
    rbIn->setEnabled(intEdit != 3);
    rbOut->setEnabled(intEdit != 3);
}

void TfrmInOutTypeEdit::IniForm()
{
    TfrmRootSet::IniForm();
    showInOutFlag();
}

bool TfrmInOutTypeEdit::CheckInput()
{
    const bool any = dtsBaseInfo->isActive() && !dtsBaseInfo->isEmpty();
    auto message = [](const QString& caption) {
        ShowInfoBox(EmptyFieldText(caption));
    };
    if (!any || dtsBaseInfo->value(QStringLiteral("Name")).toString().trimmed().isEmpty()) {
        message(QStringLiteral("名称"));
        return false;
    }
    // Tests for null, not for zero: 0 is the valid choice "入库类".
    if (dtsBaseInfo->value(QStringLiteral("InOutFlag")).isNull()) {
        message(QStringLiteral("出入库类型"));
        rgInOutFlag->setFocus();
        return false;
    }
    return true;
}

void TfrmInOutTypeEdit::prepareSave()
{
    // Applies to a new row (intEdit 1); an edited one keeps the SysFlag it has.
    if (intEdit == 1)
        dtsBaseInfo->setValue(QStringLiteral("SysFlag"), 0);
}

void TfrmInOutTypeEdit::saveSteps(RecordSave& how)
{
    // Stores a function instead of a key, so the number is drawn when the save calls it, on the
    // connection the save passes in.
    how.drawKey = [](QSqlDatabase& db) -> QVariant { return NextInOutTypeKey(db); };
}

QString TfrmInOutTypeEdit::savedLogLine(bool isNew) const
{
    // This editor's log line brackets the module name.
    return TranslateText(isNew ? QStringLiteral("新增完毕") : QStringLiteral("修改完毕")) + QStringLiteral(" [")
           + strModuleCName + QStringLiteral("]");
}
