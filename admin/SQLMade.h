#pragma once
// TfrmSQLMade: the developers' editor of module metadata, a module's statement
// (XTSqlData) and its grid column rows (XTSqlField). It stands outside the module
// rights, the operation log and the translation: its texts stay Chinese. Only system
// users may open it; the writes go through ModuleSqlStore.
#include "Root.h"

#include <QPointer>

class DataSet;
class DataSetModel;
class TBrimGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmSQLMade : public TfrmRoot {
    Q_OBJECT
public:
    explicit TfrmSQLMade(QWidget* parent = nullptr);
    ~TfrmSQLMade() override;

    // Whether the logged-in operator may use the editor; says why not when refused.
    static bool OperatorMayOpen();
    // The settings file that keeps the search text: UserSetting.ini in the
    // configuration folder, read and written only while it exists.
    static QString UserSettingFile();

    QComboBox* cmbType;
    QLineEdit* suiEditKeyword;
    QPushButton* btnSearch;
    QPushButton* btnNew;
    QPushButton* btnDelete;
    QPushButton* btnDeleteRow;
    QPushButton* btnSave;
    QPushButton* suiButton5;
    QLineEdit* txtViewID;
    QLineEdit* txtName;
    QComboBox* DBComboBoxType;
    QCheckBox* suiDBCheckBox1;
    TBrimGrid* DBGrid21;
    QPlainTextEdit* txtSql;
    TBrimGrid* DBGrid1;
    QMenu* popFields;
    QAction* actInsertRow;
    QAction* actDeleteRow;
    QAction* actMoveUp;
    QAction* actMoveDown;

    DataSet* dtsMaster;
    DataSet* dtsDetail;
    int MaxSerialNo = 0;

    // The commands, as their buttons, keys and menu items run them.
    void btnSearchClick();
    void btnNewClick();
    void btnDeleteClick();
    void btnDeleteRowClick();
    void btnSaveClick();
    void suiButton5Click();
    void InsertRowClick();
    void MoveUpClick();
    void MoveDownClick();
    void cmbTypeChange();
    // Makes a module of the list current (and reopens its column rows).
    void selectModule(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitNewFieldRow();
    void currentModuleChanged();
    void showMasterFields();
    void setMasterValue(const QString& field, const QVariant& value);
    void openModules(bool search);
    void swapWithRow(int other);
    QString currentDataNo() const;

    DataSetModel* masterModel_;
    DataSetModel* detailModel_;
    quint64 shownModule_ = 0;     // bookmark of the module whose column rows are open
    bool loading_ = false;        // the boxes are being filled from the current module
    bool shownOnce_ = false;
};
