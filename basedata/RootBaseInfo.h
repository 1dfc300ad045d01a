#pragma once
// TfrmRootBaseInfo: the list window of one base-data table, optionally beside a
// category tree. Rows come from the module SQL; adding and changing go through the
// record editor the descendant creates; lists that grow large read page by page.
#include "BaseData.h"
#include "RootMDI.h"
#include "WindowHandOver.h"

#include <QPointer>
#include <functional>

class DataSet;
class DbError;
class DataSetModel;
class PagedQueryModel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TBrimGrid;
class TfrmRootSet;

class TfrmRootBaseInfo : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmRootBaseInfo(const QString& name, QWidget* parent = nullptr);

    QString strWhere = QStringLiteral("1=1");   // base condition (code, never typed text)
    QString strBTableKey;
    QString strBSQL;
    TTypeTable typeTable;                       // the category tree, when there is one
    QString strBTypeNoValue;
    QString strBTypeNameValue;
    TfrmRootSet* frmSRootSet = nullptr;         // the record editor, owned by the list
    // The record editor, made at its first use when the list was given a maker (a card
    // of many pages costs the list's opening nothing until a row is added or opened).
    TfrmRootSet* editor();
    void setEditorMaker(std::function<TfrmRootSet*()> maker) { editorMaker_ = std::move(maker); }
    // Large lists (goods, customers) read their rows a page at a time.
    bool blnPaged = false;
    // The field the rows are ordered by (the key breaks ties); empty: the list's code
    // field, found from the key's name or the first "...Code" field of the rows.
    QString strOrderField;

    QToolBar* suitbHead;
    TBrimGrid* dbgBaseInfo;
    DataSet* dtsBaseData;
    PagedQueryModel* pagedBaseData = nullptr;
    QTreeWidget* suiTreeType = nullptr;         // made by SetupTypeTree

    // The module SQL the list opens (a descendant's choice, changeable before the show).
    void setMDataSQL(const QString& dataNo) { strMDataSQL = dataNo; }

    // What the window that opened the list hands it (before the show). A drill
    // condition joins the base condition for as long as the window is open, its values
    // bound; its explanation is the printed "查询条件".
    void setHandOver(const WindowHandOver& handOver) { handOver_ = handOver; }
    const WindowHandOver& handOver() const { return handOver_; }
    // The base condition with the drill condition, and the drill's values.
    QString baseCondition() const;

    void IniForm() override;
    void initDbGrid(TBrimGrid* grid, const QString& dataNo) override;
    void SetReportVariables(QVariantHash& variables) override;
    bool CanPrint() override;
    void PrintMenuClick(QAction* item) override;

    // The rows shown and the current one (whichever model holds them).
    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);
    QVariant currentValue(const QString& field) const;
    bool hasListField(const QString& field) const;
    // The condition now in the placeholder, with its values.
    QString currentCondition() const { return condition_; }

    // Reopens on a condition of the placeholder (values bound), on the first row.
    bool OpenList(const QString& condition, const QVariantList& values = {});
    // Reads the rows again with the current condition and stays on the current row
    // (or on the row with `key`, when given and still there).
    void RefreshList();
    void RefreshList(const QVariant& key);
    // Makes the row with this key current; false when the list does not show it.
    bool LocateKey(const QVariant& key);
    // The field the list is ordered by, after the first opening.
    QString orderField() const { return orderField_; }

    // The tree panel beside the grid, filled from the category table.
    void SetupTypeTree(const QString& rootCaption);

public slots:
    void bAddExecute();
    void bEditExecute();
    void bViewExecute();   // double click in the grid
    void bDeleteOrderExecute();
    void bQueryExecute();
    void bExcelExecute();
    void bQuitExecute();
    void typeTreeClick(QTreeWidgetItem* item);

protected:
    bool event(QEvent* e) override;
    void showEditor(int editFlag);
    // The one place a refused delete becomes the list's message.
    void ShowDeleteFailure(const DbError& error);

private:
    QString orderedStatement(const QString& condition, const QVariantList& values);
    void findOrderField(const QString& statement, const QVariantList& values);
    void rowsChangedElsewhere(const QString& table, const QObject* from);
    void reloadTypeTree();
    // Row of a key in the rows shown, -1 when absent.
    int rowOfKey(const QVariant& key) const;
    int lastRow();

    std::function<TfrmRootSet*()> editorMaker_;
    WindowHandOver handOver_;
    QString orderField_;
    bool orderKnown_ = false;
    QString condition_;
    QVariantList values_;
    QString queryExplain_;   // explanation of the query in force
    DataSetModel* model_ = nullptr;
    bool printStreams_ = false;   // the print chosen reads a paged list's rows itself
};
