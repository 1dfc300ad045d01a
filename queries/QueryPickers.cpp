/*
 * Runs the pick dialog belonging to a HelpContext and puts the result into the window's filter
 * edits. A table row decides the path: a category tree, a lookup routine that fills a data set, or
 * the department picker. The tree path also stores the picked code in the window, while the other
 * two read the shown name from the data set's current row.
 */
#include "QueryPickers.h"

#include "BaseData.h"
#include "DataSet.h"
#include "FindOrPick.h"
#include "RootReport.h"
#include "TypeBase.h"

namespace {

using QueryPickRoutine = bool (*)(const QString&, const QString&, const QString&, DataSet&);

// A row with typeTable set takes the tree path before routine is looked at; with both null it
// means the department picker.
struct QueryPickerRow {
    int helpContext;
    QueryPickRoutine routine;   // null: a category tree or the department tree
    const char* column;         // the column the routine looks up by
    const char* shown;          // what the edits receive
    const char* typeTable;      // category tree
};

// Contexts 3, 31 and 32 run the same store picker but stay separate rows, so that a pick fills
// only the edits of its own context.
const QueryPickerRow kQueryPickers[] = {
    {1, FindOrPickSupplier, "SupplierCode", "SupplierName", nullptr},
    {2, FindOrPickClient, "ClientCode", "ClientName", nullptr},
    {3, FindOrPickStore, "StoreCode", "StoreName", nullptr},
    {4, FindOrPickAccount, "AccSubjectCode", "AccSubjectName", nullptr},
    {5, nullptr, "", "DepartMentName", nullptr},
    {6, FindOrPickSalesman, "EmployeeCode", "EmployeeName", nullptr},
    {7, FindOrPickGoods, "GoodsCode", "GoodsName", nullptr},
    {8, nullptr, "", "", "JBSupplierType"},
    {9, nullptr, "", "", "JBClientType"},
    {10, nullptr, "", "", "JBGoodsType"},
    {11, FindOrPickExpense, "ExpenseCode", "ExpenseName", nullptr},
    {12, FindOrPickShop, "SHopName", "ShopName", nullptr},
    {13, FindOrPickCashier, "CashierCode", "CashierName", nullptr},
    {31, FindOrPickStore, "StoreCode", "StoreName", nullptr},
    {32, FindOrPickStore, "StoreCode", "StoreName", nullptr},
    {60, FindOrPickEmployee, "EmployeeCode", "EmployeeName", nullptr},
};

const QueryPickerRow* queryPickerRow(int helpContext)
{
    for (const QueryPickerRow& r : kQueryPickers)
        if (r.helpContext == helpContext)
            return &r;
    return nullptr;
}

// Returns a reference into the window, so assigning to it changes the held code. Any context other
// than 8 or 9 gets the goods category, so call it only for 8 to 10.
QString& heldCategoryCode(TfrmRootReport& w, int helpContext)
{
    if (helpContext == 8)
        return w.strSupplierTypeNo;
    if (helpContext == 9)
        return w.strClientTypeNo;
    return w.strGoodsTypeNo;
}

} // namespace

bool IsQueryPickerContext(int helpContext)
{
    return queryPickerRow(helpContext) != nullptr;
}

bool RunQueryPicker(TfrmRootReport& window, int helpContext)
{
    const QueryPickerRow* r = queryPickerRow(helpContext);
    if (!r)
        return false;
    if (r->typeTable) {
        QString& held = heldCategoryCode(window, helpContext);
        // If no tree could be made, picked keeps its default state and the code below handles it
        // like a cancel.
        TfrmTypeBase* tree = CreateTypeTree(QLatin1String(r->typeTable), &window);
        WindowHandOver picked;
        if (tree) {
            ShowModal(tree);
            // The result has to be taken before the tree is deleted.
            picked = tree->handBack();
            delete tree;
        }
        // Code and shown name are cleared together, so no old code stays behind an empty edit.
        if (!picked.hasPickedType()) {
            held.clear();
            window.SetEditsByHelpContext(QString(), helpContext);
            return false;
        }
        held = picked.pickedAutoCode;
        window.SetEditsByHelpContext(picked.pickedTypeName, helpContext);
        return true;
    }
    DataSet ds;
    bool picked = false;
    if (r->routine) {
        const QString condition = helpContext == 11 ? QStringLiteral("1=1") : QString();
        // The routine's true isn't enough: the data set must also be open and hold a row, since
        // the name is read from it below.
        picked = r->routine(QLatin1String(r->column), QString(), condition, ds) && ds.isActive() && !ds.isEmpty();
    } else {
        PickDepartment(ds);
        picked = ds.isActive() && !ds.isEmpty();
    }
    // Without a pick this is empty, and writing it clears the edits.
    const QString shown = picked ? ds.value(QLatin1String(r->shown)).toString() : QString();
    window.SetEditsByHelpContext(shown, helpContext);
    if (helpContext == 4) {
        // The account's code goes beside its name and filters by equality.
        window.SetEditsByHint(picked ? ds.value(QStringLiteral("AccSubjectCode")).toString() : QString(),
                              QStringLiteral("AccSubjectCode"));
        // Code 21 is the text operator "等于"; it is set after a cancel too, when the code edit has
        // just been emptied.
        window.SetOperatorByHint(QStringLiteral("AccSubjectCode"), 21);
    }
    return picked;
}
