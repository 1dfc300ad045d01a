/*
 * Declares three windows that work on the same employee records, with the list and the picker each
 * creating their own TfrmEmployeeEdit for changes. The editor's widgets are public, while its
 * checks and list loading stay protected or private.
 */
#pragma once
// Employees: the list grouped by department, the record editor and the picker.
#include "RootBaseInfo.h"
#include "RootSet.h"
#include "Select.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmEmployeeEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmEmployeeEdit(QWidget* owner);

    QLineEdit* edtEmployeeCode;
    QLineEdit* edtEmployeeName;
    QLineEdit* edtDepartment;       // read-only: the department's name
    QPushButton* btnDepartment;
    QComboBox* cmbSex;
    QComboBox* cmbDiploma;
    QLineEdit* edtAge;
    QDateEdit* dtpBirthDay;
    QDateEdit* dtpJoinDate;
    QLineEdit* edtTelephoe;
    QLineEdit* edtFax;
    QLineEdit* edtMobilePhone;
    QLineEdit* edtEmail;
    QLineEdit* edtIdCard;
    QLineEdit* edtDuty;
    QLineEdit* edtWage;
    QLineEdit* edtTSRate;
    QCheckBox* chkCountermanFlag;
    QCheckBox* chkQTEmployeeFlag;   // hidden: shop assistants are kept elsewhere
    QLabel* lblShop;
    QComboBox* cmbShop;
    QLabel* lblShopTem;
    QComboBox* cmbShopTem;
    QCheckBox* chkStopFlag;
    QLineEdit* edtMemo;
    // Rows behind cmbShop; like dtsShopTem it is a child of the editor and is deleted with it.
    DataSet* dtsShop;
    DataSet* dtsShopTem;

    void IniForm() override;

public slots:
    void btnDepartmentClick();
    // Also empties ShopNo and ShopTemNo when checked is false.
    void chkQTEmployeeFlagClick(bool checked);
    void saveClick();

protected:
    bool CheckInput() override;

private:
    void openShopLists();
    // An invalid shopNo means no shop is chosen and is compared as an empty string.
    void openShopTeams(const QVariant& shopNo);
    void newRecord();
};

class TfrmEmployeeInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmEmployeeInfo(QWidget* parent = nullptr);
    void IniForm() override;
};

class TfrmSelectEmployee : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectEmployee(QWidget* parent = nullptr);
};
