#pragma once
// Resolving a typed code (or name) to a base-data row: an exact match on the column
// (without regard to case) is taken at once, otherwise the row's pick dialog opens on
// the rows whose code or name contains the text. The caller's data set ends up holding
// the chosen row (open and empty when nothing was chosen). The typed text is always a
// bound value; the column must be one of the table's own. The hand-over reaches the
// pick dialog (the expense-item picker takes pickIncomeItems from it).
#include "WindowHandOver.h"

#include <QString>
#include <functional>

class DataSet;
class TfrmSelect;

bool FindOrPickEmployee(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickSalesman(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickUser(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickSupplier(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickClient(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickExpense(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickAccount(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickStore(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickGoods(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickCard(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickShop(const QString& column, const QString& value, const QString& condition, DataSet& ds);
bool FindOrPickCashier(const QString& column, const QString& value, const QString& condition, DataSet& ds);
// The same, handing the pick dialog what the caller passes on (the expense-item picker
// opens on the income items when pickIncomeItems is set); FindOrPick names the routine
// by its kind ("Store", "Goods", "Expense" ...).
bool FindOrPickExpense(const QString& column, const QString& value, const QString& condition, DataSet& ds,
                       const WindowHandOver& handOver);
// noRowChosenAtOpening: a picker opened on nothing typed chooses no row until the clerk
// moves to one (TfrmSelect::noRowChosenAtOpening).
bool FindOrPick(const QString& kind, const QString& column, const QString& value, const QString& condition, DataSet& ds,
                const WindowHandOver& handOver, bool noRowChosenAtOpening = false);

// Opens the department tree as a picker; the data set then holds the chosen
// department, or is left as it was when none was chosen. noNodeChosenAtOpening: no
// department is current until the clerk moves to one (see TfrmTypeBase).
void PickDepartment(DataSet& ds, bool noNodeChosenAtOpening = false);
// A department by its code typed (an exact match on the column, without regard to
// case), else the department tree as PickDepartment opens it: the tree cannot be
// filtered by the text, so it opens whole. True when the data set holds a department.
bool FindOrPickDepartment(const QString& column, const QString& value, DataSet& ds, bool noNodeChosenAtOpening = false);

// The pick dialog of a routine ("Store", "Goods", "Employee" ...), made with what the
// caller hands over. A routine whose dialog is not registered opens a plain TfrmSelect
// on its table. A factory that takes nothing makes its dialog and the dialog is handed
// the values (TfrmSelect::setHandOver).
using SelectDialogFactory = std::function<TfrmSelect*(const WindowHandOver& handOver)>;
void RegisterSelectDialog(const QString& kind, SelectDialogFactory factory);
void RegisterSelectDialog(const QString& kind, std::function<TfrmSelect*()> factory);
// The category tree pickers by table ("JBGoodsType" ...), for the condition dialog and
// the editors. The tree hands its choice back through TfrmTypeBase::handBack().
class QWidget;
class TfrmTypeBase;
using TypeTreeFactory = std::function<TfrmTypeBase*(QWidget* owner, const WindowHandOver& handOver)>;
void RegisterTypeTree(const QString& table, TypeTreeFactory factory);
void RegisterTypeTree(const QString& table, std::function<TfrmTypeBase*(QWidget* owner)> factory);
TfrmTypeBase* CreateTypeTree(const QString& table, QWidget* owner, const WindowHandOver& handOver = {});

// Binds the pickers of the condition dialog's value button (TypeValue 10 to 26).
void InstallFilterValuePickers();
