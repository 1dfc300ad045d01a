#pragma once
// The account dialog (server, account set, operator login) and the administrator
// login that confirms the deletion of an account set.
#include "AccountRegistry.h"

#include "RootDialog.h"
#include "RootSui.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QWidget;

class TfrmUseAccount : public TfrmRootSui {
    Q_OBJECT
public:
    explicit TfrmUseAccount(QWidget* parent = nullptr);

    // 0 server, 1 account set, 2 login; runs IniForm for the page.
    void setPage(int page);
    int page() const;
    void IniForm() override;

    bool Loginflag = false;
    bool SelectAccountFlag = false;
    QString strUseNo, strUseCode, strUseName;

    // Server page
    QStackedWidget* pages = nullptr;
    QWidget* tbsConnect = nullptr;
    QLineEdit* suiSerName = nullptr;
    QLineEdit* suiSaName = nullptr;
    QLineEdit* suiSAPasssword = nullptr;
    QPushButton* suibtCheckSave = nullptr;
    QPushButton* suiButton5 = nullptr;
    QPushButton* suiButton6 = nullptr;
    // Account page
    QWidget* tbsSelectAccount = nullptr;
    QTableView* dbgAccount = nullptr;
    QStandardItemModel* dtsAccount = nullptr;
    QPushButton* suibtCreateAccount = nullptr;
    QPushButton* suibtDeleteAccount = nullptr;
    QPushButton* suibtNext = nullptr;
    QPushButton* suibtLast = nullptr;
    QPushButton* suibtCancel = nullptr;
    // Login page
    QWidget* tbsLogin = nullptr;
    QComboBox* suicmbName = nullptr;
    QLineEdit* suidbPassWord = nullptr;
    QLabel* lblLanguage = nullptr;
    QRadioButton* rbChinese = nullptr;
    QRadioButton* rbEnglish = nullptr;
    QPushButton* suiLgLast = nullptr;
    QPushButton* suibtLogin = nullptr;
    QPushButton* suiLgCancel = nullptr;

    // The commands, callable from tests as the buttons call them.
    void suibtCheckSaveClick();
    void suiButton5Click();
    void suibtNextClick();
    void suibtLastClick();
    void suibtCreateAccountClick();
    void suibtDeleteAccountClick();
    void suibtLoginClick();
    void suiLgLastClick();
    void languageClick(int index);

    // The administrator login used by the deletion; tests replace it.
    std::function<bool(QWidget* owner)> confirmByAdministrator;

    int currentAccountNo() const;
    QString currentDBName() const;

    // The explanation on the server page.
    static QString ServerPageHint();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void readAccounts();
    void IniOperator();
    void buildServerPage();
    void buildAccountPage();
    void buildLoginPage();
    void serverNameChanged(const QString& server);
    QList<AccountRow> rows_;
};

class TfrmOpertorLogin : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmOpertorLogin(QWidget* parent = nullptr);

    bool Loginflag = false;
    QComboBox* suicmbName = nullptr;
    QLineEdit* suicmbPassword = nullptr;
    QPushButton* suibtLogin = nullptr;
    QPushButton* suibtCancel = nullptr;

    void suibtLoginClick();
};
