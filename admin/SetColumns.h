#pragma once
// TfrmSetColumns "模块列设置": an operator's own caption, width and visibility of the
// grid columns of the modules that allow it, over the design values of the module SQL
// editor. The windows read them when they open, so a change shows in the next window
// of that module. The writes go through ModuleSqlStore.
#include "RootDialog.h"

class DataSet;
class DataSetModel;
class TBrimGrid;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmSetColumns : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSetColumns(QWidget* parent = nullptr);
    ~TfrmSetColumns() override;

    // Set by the opener: the data number of the module to open at once (empty from the
    // menu). A save clears it and sets blnSave, which the opener reads afterwards.
    QString strIniDataNo;
    bool blnSave = false;

    // Node data: DataType, DataNo and the translated Name of the row.
    static constexpr int DataTypeRole = Qt::UserRole + 1;
    static constexpr int DataNoRole = Qt::UserRole + 2;
    static constexpr int NameRole = Qt::UserRole + 3;

    QTreeWidget* suiTreeModule;
    QLineEdit* suiEdtModlueName;
    QLineEdit* suiEdtDataNo;
    QPushButton* suiButton1;
    TBrimGrid* dbgColumns;
    QPushButton* spbtSave;
    QPushButton* spbtCancel;
    QPushButton* spbtDefault;
    DataSet* dtsColumns;

    void spbtSaveClick();
    void spbtCancelClick();
    void spbtDefaultClick();
    void suiButton1Click();
    void LoadModuleTree();
    void LoadModuleColumns(const QString& dataNo);
    // The grid holds changes not saved yet: a value typed, or a click into one of the
    // own-setting columns since the last save or module change.
    bool hasUnsavedChanges();
    // Data number of the module whose columns the grid shows.
    QString shownDataNo() const { return shownDataNo_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool FormCloseQuery() override;

private:
    void moduleChanged(QTreeWidgetItem* current);
    void markClean();

    DataSetModel* columnsModel_;
    QString shownDataNo_;
    bool blnChange = false;
    bool shownOnce_ = false;
    bool cancelling_ = false;
};
