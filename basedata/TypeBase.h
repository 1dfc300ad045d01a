#pragma once
// TfrmTypeBase: a category tree (goods, customer, supplier categories, departments ...)
// with add, rename, delete and export. Opened by any window other than the main
// window it is also a picker: Enter or a double click on a category returns it.
// TfrmTypeEdit: the code-and-name dialog of one category.
#include "BaseData.h"
#include "RootDialog.h"
#include "WindowHandOver.h"

class DataSet;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmTypeEdit : public TfrmRootDialog {
    Q_OBJECT
public:
    TfrmTypeEdit(const QString& name, QWidget* parent);

    QString strTableName;
    QString intPIDValue = QStringLiteral("0");   // parent key of a new row (0 at the top)
    QString strPAutoValue;                       // parent path of a new row
    QString strFieldPID = QStringLiteral("ParentNo");
    QString strFieldCode;
    QString strFieldName;
    QString KeyNo;
    QString strKeyValue;    // the row to rename; empty for a new row
    QString strName;        // the saved name; empty when nothing was saved
    QString strSavedKey;    // key of the row saved last
    QString strRightModuleNo;   // the tree whose add and change rights the save needs

    QLineEdit* suidbCode;
    QLineEdit* suidnName;
    QPushButton* suibtSave;
    QPushButton* suibtQuit;
    DataSet* dtsDialog;

    void IniForm() override;

public slots:
    void suibtSaveClick();
    void suibtQuitClick();

protected:
    void FormClose() override;
};

class TfrmTypeBase : public TfrmRootDialog {
    Q_OBJECT
public:
    TfrmTypeBase(const QString& name, const QString& caption, QWidget* parent);

    TTypeTable types;         // table, key, name and parent columns
    QString strCaption;       // name given by the last add or rename
    QString strPAutoVaue;
    TfrmTypeEdit* frmTypeEdit = nullptr;

    QTreeWidget* suitreeBase;
    QPushButton* suibtAdd;
    QPushButton* suibtEdit;
    QPushButton* suibtDelete;
    QPushButton* suibtExport;
    QPushButton* suibtQuit;

    // The descendant's creation ends here: the tree is read once.
    void FormCreate();
    bool isPicker() const;
    // The category picked, read by the caller after the tree closed (pickedTypeNo,
    // pickedTypeName, pickedAutoCode); no picked type when nothing was picked.
    const WindowHandOver& handBack() const { return handBack_; }
    QTreeWidgetItem* rootNode() const;
    QTreeWidgetItem* selectedNode() const;
    // A picker opened on nothing typed: the cursor rests on the tree's root, which Enter
    // does not take, until the clerk moves to a category.
    void setNoNodeChosenAtOpening(bool on) { noNodeChosen_ = on; }
    static QString GetAutoCode(const QString& table, const QString& keyField, const QString& key);

public slots:
    void ReturnSelectedType();
    void bAddExecute();
    void bEditExecute();
    void bDeleteOrderExecute();
    void bExportExecute();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    WindowHandOver handBack_;
    bool noNodeChosen_ = false;
};
