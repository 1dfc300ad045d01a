#pragma once
// Editors and pickers of the counter masters (member and stored-value cards, shops,
// cashiers with their rights) and of the program's operators.
#include "records/CounterStore.h"
#include "RootSet.h"
#include "Select.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// An editor whose row carries a password: the masked edit is not bound to the row and
// opens empty; what is typed is hashed by the server in the row's transaction.
class TfrmPasswordRootSet : public TfrmRootSet {
    Q_OBJECT
public:
    TfrmPasswordRootSet(const QString& name, QWidget* owner);
    void IniForm() override;

protected:
    void prepareSave() override;
    // The row with its password hash, then writeMore, in the save's transaction.
    void saveSteps(RecordSave& how) override;
    void saved() override { afterSave(); }
    // The password change of this save; by default a new row takes the typed text
    // (empty too) and a changed row keeps its password unless something was typed.
    virtual PasswordChange passwordChange() const;
    // Written in the same transaction after the row and its password.
    virtual void writeMore(QSqlDatabase& db, const QString& key);
    // Runs after a successful save, before the editor goes on or closes.
    virtual void afterSave();
    QLineEdit* makePasswordEdit(const char* name);
    QLineEdit* passwordEdit_ = nullptr;
    QString strPasswordField = QStringLiteral("Password");
};

// Numeric text of a line edit written into a decimal column: text that is not a
// number leaves the column empty instead of failing.
void BindDecimalEdit(TfrmRootSet* editor, QLineEdit* edit, const QString& field);

class TfrmCardsInfoEdit : public TfrmPasswordRootSet {
    Q_OBJECT
public:
    explicit TfrmCardsInfoEdit(QWidget* owner);
    void IniForm() override;

    QLineEdit* edtCardsCode;
    QLineEdit* edtHolderName;
    QLineEdit* edtPassword;
    QComboBox* cmbCardType;
    QComboBox* cmbSalesType;
    QComboBox* cmbSex;
    QLabel* lblDiscount;
    QLineEdit* edtDiscount;
    QLabel* lblAmount;
    QLineEdit* edtAmount;
    QDateEdit* dtpSendDate;
    QDateEdit* dtpBeginDate;
    QDateEdit* dtpBirhtDate;
    QLineEdit* edtTelephone;
    QLineEdit* edtPostNo;
    QLineEdit* edtAddress;
    QLineEdit* edtMemo;
    QLineEdit* edtSendOperator;
    QLineEdit* edtTotalSaleCount;
    QLineEdit* edtTotalSaleAmount;
    QCheckBox* chkStopFlag;

public slots:
    void cmbCardTypeChange();
    void cmbSalesTypeChange();
    void dtsBaseInfoAfterInsert();

protected:
    bool CheckInput() override;

private:
    void applyTypeRules(const QString& cardType, const QString& salesType);
    void showNewCardDefaults();
};

class TfrmShopInfoEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmShopInfoEdit(QWidget* owner);
    void IniForm() override;

    QLineEdit* edtShopCode;
    QLineEdit* edtShopName;
    QComboBox* cmbStore;
    QPushButton* btStoreName;
    QLineEdit* edtTaxRate;
    QCheckBox* chkIsRegist;
    QLineEdit* edtMemo;
    DataSet* dtsStore;
    TfrmRootSet* frmStoreEdit = nullptr;

public slots:
    void btStoreNameClick();

protected:
    void saved() override;
    bool CheckInput() override;

private:
    void openStores();
};

class TfrmCashierEdit : public TfrmPasswordRootSet {
    Q_OBJECT
public:
    explicit TfrmCashierEdit(QWidget* owner);
    void IniForm() override;

    QLineEdit* edtCashierCode;
    QLineEdit* edtCashierName;
    QLineEdit* edtPassword;
    QComboBox* cmbShop;
    QPushButton* btStoreName;
    QComboBox* cmbPremiumType;
    QLineEdit* edtPremiumRate;
    QGroupBox* grpRights;
    QPushButton* SpeedButton1;   // "全选"
    QPushButton* SpeedButton2;   // "全清"
    DataSet* dtsShop;
    TfrmShopInfoEdit* frmShopEdit = nullptr;

    // The right boxes in the group's order; each carries its RightID.
    QList<QCheckBox*> rightBoxes() const { return rightBoxes_; }
    QCheckBox* rightBox(int rightId) const;
    QList<int> tickedRights() const;

    void SetAllRights(bool on);
    void SaveCashierRights(QSqlDatabase& db, const QString& key);

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btStoreNameClick();

protected:
    bool CheckInput() override;
    void writeMore(QSqlDatabase& db, const QString& key) override;
    void afterSave() override;
    void prepareSave() override;

private:
    void openShops();
    QList<QCheckBox*> rightBoxes_;
};

class TfrmUserEdit : public TfrmPasswordRootSet {
    Q_OBJECT
public:
    explicit TfrmUserEdit(QWidget* owner);
    void FormCreate();
    void IniForm() override;

    QLineEdit* edtUserCode;
    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    QLineEdit* suidbPswConfir;
    QCheckBox* chkStopFlag;

protected:
    bool CheckInput() override;
    void afterSave() override;
};

class TfrmSelectCards : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectCards(QWidget* parent = nullptr);
};

class TfrmSelectQTShop : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectQTShop(QWidget* parent = nullptr);
};

class TfrmSelectCashier : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectCashier(QWidget* parent = nullptr);
};

class TfrmSelectUser : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectUser(QWidget* parent = nullptr);
};
