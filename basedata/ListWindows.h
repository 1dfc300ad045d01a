#pragma once
// List windows declared as data. A list window of base data that only configures its
// base is one row of the table in ListWindows.cpp, as the main menu's commands are rows
// of theirs; TfrmListWindow builds the window from its row, and RegisterListWindow puts
// the row's class name into the window registry. Windows with rules of their own stay
// classes derived from TfrmRootBaseInfo.
#include "RootBaseInfo.h"
#include "WindowHandOver.h"

#include <QList>

class TfrmRootSet;

// How the values of the rows are shown after each opening.
enum class ListValues {
    AsStored,
    Translated,     // TranslateFieldValues on translateFields
    AccountNames,   // TranslateAccountNames on translateFields (the seeded account names)
    AdminName,      // TranslateAdminName on translateFields (the administrator's stamp)
};

struct ListWindowRow {
    const char* className;     // registered class name, e.g. "TfrmBrandInfo"
    const char* moduleNo;      // window name and module number, e.g. "frmBrandInfo"
    const char* caption;       // Chinese title
    const char* moduleSql;     // XTSqlData key of the rows, one "%s" for the condition
    const char* table;         // the table edited and deleted from
    const char* key;           // key field of the rows
    const char* codeField;     // the code and the name of a row (the drill's explanation)
    const char* nameField;
    TfrmRootSet* (*editor)(QWidget* owner) = nullptr;   // record editor; none: view only
    const char* where = "1=1"; // base condition (code, never typed text)
    const char* sums = "";     // fields with a footer sum, comma-separated
    // Window class a double click opens with the row's key as its drill condition;
    // empty: the double click shows the row in the editor.
    const char* drillTarget = "";
    const char* reports = "";  // "报表" drop-down: main-menu command names, "-" a line
    ListValues values = ListValues::AsStored;
    const char* translateFields = "";
    bool paged = false;        // large lists read page by page
};

// The editor of a row: EditorOf<TfrmBrandEdit>.
template <class Editor>
TfrmRootSet* EditorOf(QWidget* owner)
{
    return new Editor(owner);
}

// Every list window of base data that is a row, in menu order.
const QList<ListWindowRow>& BaseDataListWindows();
// Null when no row has that class name (the case of the name counts).
const ListWindowRow* FindListWindowRow(const QString& className);

class TfrmListWindow : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    TfrmListWindow(const ListWindowRow& row, QWidget* parent = nullptr);
    // The row of the class name; the row must exist.
    explicit TfrmListWindow(const QString& className, QWidget* parent = nullptr);

    const ListWindowRow& row() const { return row_; }

    void IniForm() override;
    void initDbGrid(TBrimGrid* grid, const QString& dataNo) override;

public slots:
    // Opens the drill target on the current row (a double click when the row has one).
    void drillDown();

private:
    // The translated fields of a paged list shown in the operator's language.
    void showTranslatedValues();
    ListWindowRow row_;
};

// Makes the window of a row with what the opening window hands it.
TfrmListWindow* CreateListWindow(const ListWindowRow& row, QWidget* owner, const WindowHandOver& handOver = {});
// Registers the row's class name in the window registry (RegisterWindowFactory).
void RegisterListWindow(const QString& className);
