/*
 * Turns a typed code or name into a base-data row, falling back to a pick dialog or a category
 * tree. The public routines name a kind; findOrPick looks that kind up in a fixed table, tries an
 * exact match, and otherwise shows the dialog from makeDialog and re-reads the chosen row by its
 * key. Two registries, one for dialogs and one for trees, are filled from outside, so registration
 * has to come before the first pick that needs it. Departments go by a tree instead, and
 * InstallFilterValuePickers wires the same routines into the condition dialog.
 */
#include "FindOrPick.h"

#include "DataSet.h"
#include "DmBrim.h"
#include "FilterConditionDialog.h"
#include "Globals.h"
#include "LanguageDataSet.h"
#include "DataRoutines.h"
#include "Select.h"
#include "SqlUtil.h"
#include "TypeBase.h"

#include <QHash>

namespace {

// One row of the lookup table in kindOf. The stop text starts with And because it is put straight
// behind a bracketed condition, and where an alias is given the stop text has to use it, as in
// a.StopFlag for Store.
struct PickKind {
    QString kind;         // registry name of the dialog
    QString table;
    QString alias;        // alias of the lookup statement ("a" or empty)
    QString stop;         // stop condition added to every lookup
    QString keyField, codeField, nameField;
    QString caption;
};

// The map is a static inside the function, so it exists from the first call on, even when a
// registration runs during program start-up. Kinds are matched with regard to case.
QHash<QString, SelectDialogFactory>& factories()
{
    static QHash<QString, SelectDialogFactory> f;
    return f;
}

QHash<QString, TypeTreeFactory>& trees()
{
    static QHash<QString, TypeTreeFactory> t;
    return t;
}

// Finds the row by its exact kind name. An unknown name gets the first row, Employee, so a
// misspelt kind searches the employees instead of failing.
const PickKind& kindOf(const QString& kind)
{
    static const QList<PickKind> kinds = {
        {"Employee", "JBEmployee", "", " And coalesce(StopFlag,0)=0 ", "EmployeeNo", "EmployeeCode", "EmployeeName", "选择员工"},
        {"Salesman", "JBEmployee", "", " And coalesce(StopFlag,0)=0 And CountermanFlag=1", "EmployeeNo", "EmployeeCode",
         "EmployeeName", "选择员工"},
        {"User", "JBUser", "", " And coalesce(StopFlag,0)=0 ", "UserNo", "UserCode", "UserName", ""},
        {"Supplier", "JBSupplier", "a", " And coalesce(a.StopFlag,0)=0 ", "SupplierNo", "SupplierCode", "SupplierName",
         "选择供应商"},
        {"Client", "JBClient", "a", " And coalesce(a.StopFlag,0)=0 ", "ClientNo", "ClientCode", "ClientName", "选择客户"},
        {"Expense", "JBExpense", "", "", "ExpenseNo", "ExpenseCode", "ExpenseName", "选择费用/收入项目"},
        {"Account", "JBAccountDetail", "", "", "AccSubjectNo", "AccSubjectCode", "AccSubjectName", "选择结算账户"},
        {"Store", "JBStore", "a", " And coalesce(a.StopFlag,0)=0 ", "StoreNo", "StoreCode", "StoreName", "选择仓库"},
        {"Goods", "JBGoods", "a", " And coalesce(a.StopFlag,0)=0 ", "GoodsNo", "GoodsCode", "GoodsName", "选择商品"},
        {"Card", "QTCards", "", " And coalesce(StopFlag,0)=0 ", "CardNo", "CardsCode", "HolderNAme", "选择会员卡/储值卡"},
        {"Shop", "QTShop", "", "", "ShopNo", "ShopCode", "ShopNAme", "选择零售店"},
        {"Cashier", "QTCashier", "", "", "CashierNo", "CashierCode", "CashierName", "选择收银员"},
    };
    for (const PickKind& k : kinds)
        if (k.kind == kind)
            return k;
    return kinds.first();
}

// Returns a new dialog that the caller must delete. A registered factory takes the hand-over
// itself; the plain picker is given it here.
TfrmSelect* makeDialog(const PickKind& k, const WindowHandOver& handOver)
{
    const auto it = factories().constFind(k.kind);
    if (it != factories().constEnd())
        return it.value()(handOver);
    // No dialog of its own yet: a plain picker on the table.
    auto* dlg = new TfrmSelect(QStringLiteral("frmSelect") + k.kind);
    dlg->setHandOver(handOver);
    const QSqlDatabase db = DMFM->PADOConnetion1;
    // QString::arg replaces only numbered marks, so %s survives as the place where the picker puts
    // its condition.
    dlg->strPlainTemplate = QStringLiteral("select * from %1 %2 Where %s").arg(QuotedTable(db, k.table), k.alias);
    dlg->strTableKey = k.keyField;
    dlg->strCodeFieldName = k.codeField;
    dlg->strNameFieldName = k.nameField;
    dlg->setWindowTitle(k.caption);
    return dlg;
}

bool findOrPick(const QString& kind, const QString& column, const QString& value, const QString& condition, DataSet& ds,
                const WindowHandOver& handOver, bool noRowChosenAtOpening = false)
{
    const PickKind& k = kindOf(kind);
    const QSqlDatabase db = DMFM->PADOConnetion1;
    const QString table = QuotedTable(db, k.table);
    QString C = condition.trimmed().isEmpty() ? QStringLiteral(" 1=1 ") : condition;
    // The brackets keep an Or in the caller's condition from getting round the stop condition. The
    // same text limits the exact match and, as strWhereSelect, the dialog.
    C = QLatin1Char('(') + C + QLatin1Char(')') + k.stop;
    // The column is checked against the table; the typed text is bound.
    const QString col = (k.alias.isEmpty() ? QString() : k.alias + QLatin1Char('.')) + QuotedColumn(db, k.table, column);
    ds.close();
    // For kind Store, column StoreCode and no condition this reads, apart from quoting: select *
    // from JBStore a where ( 1=1 ) And coalesce(a.StopFlag,0)=0 and lower(CAST(a.StoreCode AS
    // text))=lower(?). The cast lets number columns be compared as text. Passing the four parts to
    // one arg call keeps a percent sign inside the condition from being taken for a mark.
    ds.open(db, QStringLiteral("select * from %1 %2 where %3 and lower(CAST(%4 AS text))=lower(?)")
                    .arg(table, k.alias, C, col),
            {value});
    // Several rows may match; the first one is taken without asking.
    if (!ds.isEmpty()) {
        ds.first();
        return true;
    }
    TfrmSelect* dlg = makeDialog(k, handOver);
    // The text is offered as both code and name, since the clerk may have typed either.
    dlg->strCodeFieldValue = value;
    dlg->strNameFieldValue = value;
    dlg->strWhereSelect = C;
    dlg->noRowChosenAtOpening = noRowChosenAtOpening && value.trimmed().isEmpty();
    ShowModal(dlg);
    // The answer is copied out before the dialog is deleted. A registered dialog may name its own
    // key column, and that one wins over the table's, because returnKeyValue belongs to the
    // dialog.
    const bool picked = dlg->blnSelect;
    const QString key = picked ? dlg->returnKeyValue : QString();
    const QString keyField = dlg->strTableKey.isEmpty() ? k.keyField : dlg->strTableKey;
    dlg->strWhereSelect.clear();
    delete dlg;
    ds.close();
    // The row is read again by key from the table itself, so the caller gets the table's own
    // columns whatever the dialog's statement selected.
    ds.open(db, QStringLiteral("select * from %1 where %2=?").arg(table, QuotedColumn(db, k.table, keyField)), {key});
    if (kind == QLatin1String("Account"))
        TranslateAccountNames(ds, QStringLiteral("AccSubjectName"));
    return picked && !ds.isEmpty();
}

} // namespace

void RegisterSelectDialog(const QString& kind, SelectDialogFactory factory)
{
    factories()[kind] = std::move(factory);
}

void RegisterSelectDialog(const QString& kind, std::function<TfrmSelect*()> factory)
{
    // Wraps a factory without parameters so that both forms share one map; the hand-over is passed
    // on after the dialog is made.
    RegisterSelectDialog(kind, [factory = std::move(factory)](const WindowHandOver& handOver) {
        TfrmSelect* dlg = factory();
        if (dlg)
            dlg->setHandOver(handOver);
        return dlg;
    });
}

void RegisterTypeTree(const QString& table, TypeTreeFactory factory)
{
    // Table names are stored in lower case and looked up the same way in CreateTypeTree, so
    // JBGoodsType and jbgoodstype find the same tree.
    trees()[table.toLower()] = std::move(factory);
}

void RegisterTypeTree(const QString& table, std::function<TfrmTypeBase*(QWidget* owner)> factory)
{
    // A tree takes nothing in today; it hands its choice back.
    RegisterTypeTree(table, [factory = std::move(factory)](QWidget* owner, const WindowHandOver&) { return factory(owner); });
}

TfrmTypeBase* CreateTypeTree(const QString& table, QWidget* owner, const WindowHandOver& handOver)
{
    const auto it = trees().constFind(table.toLower());
    return it == trees().constEnd() ? nullptr : it.value()(owner, handOver);
}

// Each use defines one public routine that passes its kind and an empty hand-over on to
// findOrPick.
#define FIND_OR_PICK(Name, Kind)                                                                         \
    bool FindOrPick##Name(const QString& column, const QString& value, const QString& condition, DataSet& ds) \
    {                                                                                                    \
        return findOrPick(QStringLiteral(Kind), column, value, condition, ds, {});                       \
    }
FIND_OR_PICK(Employee, "Employee")
FIND_OR_PICK(Salesman, "Salesman")
FIND_OR_PICK(User, "User")
FIND_OR_PICK(Supplier, "Supplier")
FIND_OR_PICK(Client, "Client")
FIND_OR_PICK(Expense, "Expense")
FIND_OR_PICK(Account, "Account")
FIND_OR_PICK(Store, "Store")
FIND_OR_PICK(Goods, "Goods")
FIND_OR_PICK(Card, "Card")
FIND_OR_PICK(Shop, "Shop")
FIND_OR_PICK(Cashier, "Cashier")
#undef FIND_OR_PICK

bool FindOrPickExpense(const QString& column, const QString& value, const QString& condition, DataSet& ds,
                       const WindowHandOver& handOver)
{
    return findOrPick(QStringLiteral("Expense"), column, value, condition, ds, handOver);
}

bool FindOrPick(const QString& kind, const QString& column, const QString& value, const QString& condition, DataSet& ds,
                const WindowHandOver& handOver, bool noRowChosenAtOpening)
{
    return findOrPick(kind, column, value, condition, ds, handOver, noRowChosenAtOpening);
}

void PickDepartment(DataSet& ds, bool noNodeChosenAtOpening)
{
    TfrmTypeBase* tree = CreateTypeTree(QStringLiteral("JBDepartMent"), nullptr);
    if (!tree)
        return;
    tree->setNoNodeChosenAtOpening(noNodeChosenAtOpening);
    ShowModal(tree);
    // Copied before the tree is deleted. An empty key means nothing was picked, and the caller's
    // data set is then left as it was.
    const QString key = tree->handBack().pickedTypeNo;
    delete tree;
    if (key.isEmpty())
        return;
    ds.close();
    ds.open(DMFM->PADOConnetion1, QStringLiteral("select * from JBDepartMent where DepartmentNo=?"), {key});
}

bool FindOrPickDepartment(const QString& column, const QString& value, DataSet& ds, bool noNodeChosenAtOpening)
{
    const QSqlDatabase db = DMFM->PADOConnetion1;
    // Closing first is what makes the final test work: PickDepartment leaves the set alone on a
    // cancelled pick, so it is still closed and the result is false.
    ds.close();
    if (!value.trimmed().isEmpty()) {
        ds.open(db, QStringLiteral("select * from JBDepartMent where lower(CAST(%1 AS text))=lower(?)")
                        .arg(QuotedColumn(db, QStringLiteral("JBDepartMent"), column)),
                {value});
        if (!ds.isEmpty()) {
            ds.first();
            return true;
        }
        ds.close();
    }
    PickDepartment(ds, noNodeChosenAtOpening);
    return ds.isActive() && !ds.isEmpty();
}

void InstallFilterValuePickers()
{
    using Routine = bool (*)(const QString&, const QString&, const QString&, DataSet&);
    // The Routine type also settles which FindOrPickExpense is meant, namely the one with four
    // parameters.
    struct Row {
        int typeValue;
        Routine routine;
        const char* codeColumn;
        const char* keyField;
        const char* shownField;
    };
    static const Row rows[] = {
        {10, FindOrPickGoods, "GoodsCode", "GoodsNo", "GoodsName"},
        {11, FindOrPickClient, "ClientCode", "ClientNo", "ClientName"},
        {12, FindOrPickSupplier, "SupplierCode", "SupplierNo", "SupplierName"},
        {13, FindOrPickStore, "storeCode", "storeNo", "StoreName"},
        {14, FindOrPickSalesman, "EmployeeCode", "EmployeeNo", "EmployeeName"},
        {15, FindOrPickEmployee, "EmployeeCode", "EmployeeNo", "EmployeeName"},
        {16, FindOrPickExpense, "ExpenseCode", "ExpenseNo", "ExpenseCode"},
        {17, FindOrPickAccount, "AccSubjectCode", "AccSubjectNo", "AccSubjectName"},
        {18, FindOrPickShop, "ShopCode", "ShopNo", "ShopNAme"},
        {19, FindOrPickCashier, "CashierCode", "CashierNo", "CashierName"},
    };
    for (const Row& r : rows) {
        // The row is captured by value. A picker fills real with the key used in the condition and
        // shown with the text for the operator, and leaves both alone when it returns false.
        FilterValuePickers()[r.typeValue] = [r](QWidget*, QString& real, QString& shown) {
            DataSet ds;
            if (!r.routine(QLatin1String(r.codeColumn), QString(), QStringLiteral("1=1"), ds) || ds.isEmpty())
                return false;
            real = ds.value(QLatin1String(r.keyField)).toString();
            shown = ds.value(QLatin1String(r.shownField)).toString();
            return true;
        };
    }
    const QList<QPair<int, QString>> typeTrees = {{20, QStringLiteral("JBSupplierType")}, {21, QStringLiteral("JBGoodsType")},
                                                  {22, QStringLiteral("JBClientType")}, {25, QStringLiteral("JBExpenseType")},
                                                  {26, QStringLiteral("JBDepartMent")}};
    for (const auto& [typeValue, table] : typeTrees) {
        // The name is captured as a new variable because C++17 does not let a lambda capture a
        // structured binding directly.
        FilterValuePickers()[typeValue] = [table = table](QWidget* owner, QString& real, QString& shown) {
            TfrmTypeBase* tree = CreateTypeTree(table, owner);
            if (!tree)
                return false;
            ShowModal(tree);
            // A copy and not a reference, as it is read after the tree is gone. For trees the
            // condition's value is the picked AutoCode, not TypeNo.
            const WindowHandOver picked = tree->handBack();
            delete tree;
            real = picked.pickedAutoCode;
            shown = picked.pickedTypeName;
            return picked.hasPickedType();
        };
    }
}
