#pragma once
// TfrmSelect: the modal dialog in which the operator picks one base-data row. The
// caller sets the typed code or name and a restricting condition, shows it and reads
// the choice; rows can be added or changed through the list's record editor when the
// operator holds the list module's rights.
//
// The rows are read page by page (PagedQueryModel), ordered by the code field and the
// key, so a picker over a growing table opens at once; a small list whose values are
// rewritten after opening (translated seed names) keeps them in dtsSelect instead.
#include "BaseData.h"
#include "RootDialog.h"
#include "WindowHandOver.h"

class DataSet;
class DataSetModel;
class PagedQueryModel;
class QAbstractItemModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TBrimGrid;
class TfrmRootSet;

class TfrmSelect : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSelect(const QString& name, QWidget* parent = nullptr);

    QString strSelectSQL;     // the module SQL completed with the condition
    QString strPlainTemplate; // a template of its own instead of module SQL (one "%s")
    QString strTableKey;
    QString strCodeFieldName;
    QString strNameFieldName;
    QString strCodeFieldValue;
    QString strNameFieldValue;
    QString strWhereSelect;   // condition of the placeholder (code, never typed text)
    bool blnSelect = false;
    QString returnKeyValue;
    QString returnCodeValue;
    QString returnNameValue;
    TTypeTable typeTable;
    bool treeByAutoCode = false;
    QString strRightModuleNo;
    TfrmRootSet* frmSRootSet = nullptr;
    // Rows read page by page (set before IniForm); false: all of them into dtsSelect.
    bool blnPaged = true;
    // Opened on nothing typed (Enter in an empty field): no row is chosen until the
    // clerk moves to one, so a second Enter takes nothing (set before IniForm).
    bool noRowChosenAtOpening = false;

    QTreeWidget* suiTreeSelect;
    TBrimGrid* dbgSelect;
    DataSet* dtsSelect;          // the rows when not paged
    PagedQueryModel* pagedSelect; // the rows when paged
    QLineEdit* suiCodeWhere;
    QComboBox* suicmbSelectType;
    QPushButton* siobtQuery;
    QPushButton* suibtSelect;
    QPushButton* suibtEdit;
    QPushButton* suibtAdd;
    QPushButton* suibtQuit;

    void IniForm() override;
    void LoadModuleRights() override;

    // What the window that opens the picker hands it (before IniForm runs).
    void setHandOver(const WindowHandOver& handOver) { handOver_ = handOver; }
    const WindowHandOver& handOver() const { return handOver_; }

    int rowCount() const;
    int currentRow() const;
    // No row is chosen: the grid has no current row, and 选择 or Enter take nothing
    // until the clerk moves to a row.
    void clearChosenRow();
    void setCurrentRow(int row);
    QString currentText(const QString& field) const;
    // The rows whichever way they are read.
    bool isOpen() const;
    bool hasField(const QString& field) const;
    QVariant valueAt(int row, const QString& field) const;
    // Row of the key in the order shown, -1 when the rows lack it.
    int rowOfKey(const QVariant& key) const;
    QAbstractItemModel* rowsModel() const;

signals:
    // The rows were read anew (a search, a category, after the editor); not after a sort.
    void rowsOpened();

public slots:
    void suibtSelectClick();
    void siobtQueryClick();
    void suiTreeSelectClick(QTreeWidgetItem* item);
    void bAddExecute();
    void bEditExecute();
    void suibtQuitClick();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

protected:
    bool openRows(const QString& addition, const QVariantList& values);
    // The row of the code typed (or handed over as the start code) made current.
    void goToTypedCode();
    // What the text handed in at opening narrows the rows by (empty when none was).
    QString typedAddition_;
    QVariantList typedValues_;

private:
    void fitTreePane();
    QString baseTemplate_;    // the module SQL before the placeholder was filled
    QString addition_;
    QVariantList values_;
    bool waitForChoice_ = false;   // no row chosen yet: 选择 and Enter take none
    DataSetModel* model_;
    WindowHandOver handOver_;
};
