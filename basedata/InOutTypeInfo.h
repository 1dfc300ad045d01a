#pragma once
// Kinds of other receipts and issues (JBSTInOutType): the list and its record editor.
// A new kind takes the table's largest key plus 1 and is never a system kind.
#include "ListWindows.h"
#include "RootSet.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QRadioButton;

class TfrmInOutTypeEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmInOutTypeEdit(QWidget* owner);

    QLineEdit* edtName;
    QGroupBox* rgInOutFlag;          // "出入库类型": 0 receipt, 1 issue
    QRadioButton* rbIn;
    QRadioButton* rbOut;
    QButtonGroup* grpInOutFlag;

    void IniForm() override;

protected:
    bool CheckInput() override;
    void prepareSave() override;
    // A new kind's key is the largest plus 1, drawn under a table lock.
    void saveSteps(RecordSave& how) override;
    QString savedLogLine(bool isNew) const override;

private:
    void showInOutFlag();
};

// The kinds list: a row of the base-data list table (ListWindows.cpp).
class TfrmInOutTypeInFo : public TfrmListWindow {
    Q_OBJECT
public:
    explicit TfrmInOutTypeInFo(QWidget* parent = nullptr) : TfrmListWindow(QStringLiteral("TfrmInOutTypeInFo"), parent) {}
};
