#pragma once
// Operators and their rights: the operator list "操作员及权限" with its "权限" button,
// the rights editor "权限设置" and the password change "修改密码". The windows ask and
// show; RightsService and OperatorService do the work and check who may do it.
#include "RootBaseInfo.h"
#include "RootDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

class TfrmUserInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmUserInfo(QWidget* parent = nullptr);
    QAction* bbtAA;   // "权限"

public slots:
    void bbtAAClick();
};

class TfrmUserRightEdit : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmUserRightEdit(QWidget* parent = nullptr);

    // Set by the opener before the show.
    QString strOPN0;    // UserNo of the operator edited
    QString strOPCode;
    QString strOPName;

    int intViewFlag = 1;   // 1 view, 2 grant
    bool blnChange = false;

    QTreeWidget* suiTreeGroup;
    QTableWidget* dbgModule;        // "模块名称", "选   择"
    QTableWidget* dbgGroupRight;    // "权限名称", "选  择"
    QLabel* lblUserName;
    QLabel* lblStatus;
    QLineEdit* suiEdtModlueName;
    QPushButton* suiButton1;        // "查找"
    QPushButton* spbtView;
    QPushButton* spbtSelectAll;
    QPushButton* spbtClear;
    QPushButton* spbtSave;
    QPushButton* spbtQuit;

    // False when the dialog refused to open (the logged-in operator is no system user).
    bool opened() const { return opened_; }

    void suiTreeGroupClick(QTreeWidgetItem* item);
    void dbgGroupRightCellClick(int row);
    void spbtViewClick();
    void spbtSelectAllClick() { tickAllModules(true); }
    void spbtClearClick() { tickAllModules(false); }
    void spbtSaveClick();
    void spbtQuitClick();
    void suiButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillTree(QTreeWidgetItem* node, const QString& parentNo);
    void showModuleRights();
    bool askToSaveChanges();   // true when the changes were dealt with
    void tickAllModules(bool on);
    void applyMode();
    bool rightTicked(int row) const;
    void setRightTicked(int row, bool on);
    bool editedIsSystem() const;
    int currentModuleRow_ = -1;
    bool opened_ = false;
    bool filling_ = false;
};

class TfrmChangePasswoed : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmChangePasswoed(QWidget* parent = nullptr);
    QLabel* lblUseName;
    QLineEdit* edtOld;
    QLineEdit* edtNew;
    QLineEdit* edtConfirm;
    QPushButton* suibtSAve;
    QPushButton* suibtCancel;

    void suibtSAveClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// Registers the operator windows' commands.
void InstallOperatorWindows();
