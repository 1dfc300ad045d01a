#pragma once
// What the document framework knows about each kind of document: its tables and
// keys, its counter, its module SQL keys and footer, and every choice that depends
// on the kind (which price is proposed, which reference prices a unit change
// takes, stock-taking quantities, income items, cost from CKPrice, the
// highest-price warning, which order kind it is). Code downstream asks the
// descriptor, never a module number.
#include "posting/LineArithmetic.h"
#include "posting/PriceRules.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The groups in which a posting locks document headers: orders and returns first,
// then goods received or delivered, expenses and stock documents, then payments and
// receipts. Within a group kinds lock by their number.
enum class LockGroup { OrdersAndReturns = 1, GoodsAndExpenses = 2, PaymentsAndReceipts = 3 };

// Order kinds of the order-progress function (its JXFlag); None for other kinds.
enum class OrderKind { None = -1, PurchaseOrder = 0, PurchaseReturn = 1, SalesOrder = 2, SalesReturn = 3 };

// Stock direction of a posting on audit: into stock (flag 0) or out of it (1).
enum class StockMove { None = -1, In = 0, Out = 1 };

// Who settles a kind's documents line by line, their PayAmount + AdjustAmount the sum
// settled: the supplier's payments or the customer's receipts.
enum class SettledBy { Nothing, Payments, Receipts };

// The cash documents, whose steps move accounts: which one a kind is.
enum class FinanceDocument { Expense, Income, Transfer };

struct DocumentKind;
struct PostingSteps;   // PostingService.h
class DataSet;
class QSqlDatabase;
// Makes the audit, red-reversal and un-audit steps of a kind.
using PostingStepsOf = PostingSteps (*)(const DocumentKind&);
// The check before a document of the kind is saved, worded as the operator reads it;
// empty when it may be saved.
using SaveRefusalOf = QString (*)(const DataSet& header, const DataSet& lines);
// The same against what is stored (another document's progress); read without locks,
// the audit checks again under its own.
using StoredRefusalOf = QString (*)(const QSqlDatabase& db, const DataSet& header, const DataSet& lines);

// A header column that is the sum of a line column (the header's Amount of its lines'
// Amount, a settlement's TAdjustAmount of its lines' Adjust); without a line column the
// header keeps 0 there (a manufacturing order carries no cost value of its own).
struct HeaderTotal {
    QString header;
    QString line;
};

struct DocumentKind {
    QString moduleNo;          // the window's form name: key of rights, module SQL, columns, templates
    QString caption;           // the window's caption, untranslated
    // The type names the documents overview (V_JXCAllOrder's OrderType) gives its rows,
    // untranslated: a query drills by them into the kind's window. Goods received and
    // delivered have two, one per direction.
    QStringList typeNames;
    QString headerTable;
    QString lineTable;         // empty: the kind has no lines
    QString headerKey = QStringLiteral("OrderNo");
    QString lineKey = QStringLiteral("OrderNo");
    QString counter;           // JBBill row that numbers it
    QString headerSql;         // module SQL keys (XTSqlData)
    QString lineSql;
    QStringList footerFields;  // first shows the total's caption, the others their sums
    LockGroup lockGroup = LockGroup::GoodsAndExpenses;
    int lockNumber = 0;        // order of the kind inside its group
    bool tablesExist = true;   // false: the account set has no tables for it yet

    // Line entry and arithmetic.
    PriceProposal priceProposal = PriceProposal::None;
    UnitPriceSource unitPrices = UnitPriceSource::None;
    bool stockTaking = false;          // quantity 0 allowed, unit quantity sets RealQuantity
    bool incomeItems = false;          // the line's item picker offers income items
    bool highestPriceWarning = false;  // warn above the goods' highest purchase price
    bool lineValueHandlers = true;     // false: settlement lines, only their sum is kept
    // Postings: the kind's steps say what an audit moves (stock, cost, balances,
    // generated documents); a kind without steps cannot be audited.
    PostingStepsOf steps = nullptr;
    // What must hold before it is stored: checked by the engine's save for every caller
    // (DocumentSaveRefusal); the windows ask the same to put the cursor on what to mend.
    SaveRefusalOf saveRefusal = nullptr;
    StoredRefusalOf storedRefusal = nullptr;
    bool dismantling = false;          // the assembled goods go out and their components in
    std::optional<FinanceDocument> financeDocument;   // the cash documents only
    bool postsCost = false;            // its steps may move the goods' cost (kept for taking it back)
    // What the header takes from its lines, worked out by the save for every caller
    // (DocumentHeaderTotals, HeaderTotals.h) and by the window while it is typed: the
    // sums, the count of lines (RecordCount), and the cost price of the goods made
    // (CKPrice = CKAmount ÷ Quantity). A line counts when it has its goods (where the
    // lines carry GoodsNo) and every column of countedLineColumns is filled.
    QVector<HeaderTotal> headerTotals;
    bool countsLines = false;
    QStringList countedLineColumns;
    bool productCost = false;
    // Null: the lines always make the totals; else only when it answers true (a
    // settlement's lines make its amount only when it settles documents).
    bool (*totalsFromLines)(const DataSet& header) = nullptr;
    OrderKind orderKind = OrderKind::None;   // the order table this kind is, for progress
    bool isReturn = false;             // goods go back: a purchase or sales return
    SettledBy settledBy = SettledBy::Nothing;   // goods documents and expenses
    // Columns a red copy negates, and progress columns it starts at 0.
    QStringList redNegatedHeader{QStringLiteral("Amount")};
    QStringList redNegatedLines{QStringLiteral("Quantity"), QStringLiteral("Amount")};
    QStringList redClearedLines;

    LineRules lineRules() const { return {stockTaking, unitPrices, highestPriceWarning, lineValueHandlers}; }
    // Fixed place of the kind in the lock order.
    int lockRank() const { return int(lockGroup) * 1000 + lockNumber; }
};

// Every kind of the purchasing, sales, cash and stock documents, in lock order.
const QVector<DocumentKind>& DocumentKinds();
// The kind of a module number or a header table (any case); nullptr when none.
const DocumentKind* FindDocumentKind(const QString& moduleNo);
const DocumentKind* DocumentKindOfTable(const QString& headerTable);

// The kind's check before saving (its saveRefusal); empty when it has none or the
// document may be saved.
QString DocumentSaveRefusal(const DocumentKind& kind, const DataSet& header, const DataSet& lines);
// The kind's check against the stored data (its storedRefusal); empty when it has none
// or the document may be saved.
QString DocumentStoredRefusal(const DocumentKind& kind, const QSqlDatabase& db, const DataSet& header, const DataSet& lines);

// The header and line tables of every kind, lower case: the only tables a posting
// helper accepts by name.
bool IsDocumentTable(const QString& table);
