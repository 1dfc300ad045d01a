#pragma once
// Expense and income items: the list grouped by the expense-type tree, the record
// editor (which saves in a transaction of its own), the picker, and the tree itself.
#include "RootBaseInfo.h"
#include "RootSet.h"
#include "Select.h"
#include "TypeBase.h"

class QLineEdit;
class QPushButton;

class TfrmExepenseEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmExepenseEdit(QWidget* owner);

    QLineEdit* edtExpenseCode;
    QLineEdit* edtExpenseName;
    QLineEdit* edtType;          // read-only: the type's name
    QPushButton* btnType;
    QLineEdit* edtMemo;

    void IniForm() override;

public slots:
    void btnTypeClick();
    void saveClick();

protected:
    bool CheckInput() override;

private:
    void newRecord();
};

class TfrmExpenseInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmExpenseInfo(QWidget* parent = nullptr);
    void IniForm() override;
};

// Opens on the income kind when the hand-over's pickIncomeItems is set, else on the
// expense kind.
class TfrmSelectExpense : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectExpense(QWidget* parent = nullptr);
    void IniForm() override;
};

class TfrmExpenseTypeEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmExpenseTypeEdit(QWidget* parent);
};

class TfrmExpenseType : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmExpenseType(QWidget* parent = nullptr);
};
