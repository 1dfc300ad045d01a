#pragma once
// Settlement accounts (JBAccountDetail): the list, its record editor and the picker of
// the pick-by-code routine "Account".
#include "Decimal.h"
#include "RootBaseInfo.h"
#include "RootSet.h"
#include "Select.h"

class QComboBox;
class QLineEdit;
class QMenu;

class TfrmRePayEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmRePayEdit(QWidget* owner);

    QLineEdit* edtAccSubjectCode;
    QLineEdit* edtAccSubjectName;
    QLineEdit* edtBankNo;
    QComboBox* cmbTypeNo;          // the subject: a direct child of "货币资金"
    QLineEdit* edtBeginAmount;
    DataSet* dtsListAccount;       // the subjects offered

    // Opening balance and balance of the row as it was opened. The save moves the stored
    // balance by the change of the opening balance; fltOldAmount is kept for display only.
    Decimal fltOldFirstAmount;
    Decimal fltOldAmount;

    void IniForm() override;

protected:
    bool CheckInput() override;
    // The row with its balance moved by the change of the opening balance.
    void saveSteps(RecordSave& how) override;
    void saved() override;
};

class TfrmRePayTypeInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmRePayTypeInfo(QWidget* parent = nullptr);
    QMenu* suipopReport;
};

class TfrmSelectRePay : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectRePay(QWidget* parent = nullptr);
};
