#pragma once
// The lookups of a document window's header and lines: parties, stores, settlement
// account, department and staff in the header; the line's store, expense or income
// item and the two settlement accounts of a transfer line.
//
// A header lookup is bound to the window's controls by a number carried in the
// dynamic property "lookupTag" (kLookupTagProperty) of a QPushButton (the lookup's
// button) and of a QLineEdit (the edit that shows the party's name):
//
//   1 supplier   2 customer   3 store   4 settlement account   5 department
//   6 salesman   7 store the goods leave   8 store the goods enter   60 employee
//
// Three roads run a lookup: the button; Enter in the edit while no party is chosen
// (key null and name empty: the complete list opens); a change of the master's name
// field unless key and name are both empty. Enter whose lookup leaves the party
// chosen (a typed code found, a pick made, a party already named) asks the window to
// move on to the next field (enterMovesOn). The typed text is matched exactly
// against the code (stopped rows never), otherwise the pick dialog opens filtered by
// it; a department code typed is found the same way, otherwise (and always by the
// button) the department tree opens. A read-only edit (no document
// being entered or edited) makes the lookup do nothing. Nothing found or chosen
// clears the key, code and name of the lookup. A picker opened on an empty field has
// no row chosen until the clerk moves to one.
//
// The line's item: its exact code or name, typed into either cell, is taken at once;
// anything else opens the item picker narrowed by it, and nothing picked leaves the
// line's own item. Every line picker says when it closed (linePickerClosed), so the
// window gives the lines the keyboard back.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class DataSet;
class QLineEdit;
class QWidget;
struct DocumentKind;

inline constexpr char kLookupTagProperty[] = "lookupTag";

class DocumentLookups : public QObject {
    Q_OBJECT
public:
    enum Tag { Supplier = 1, Client = 2, Store = 3, Account = 4, Department = 5, Salesman = 6, OutStore = 7,
               InStore = 8, Employee = 60 };
    static bool isLookupTag(int tag);

    // window: whose children carry the tags, parent of the pick dialogs. kind may be
    // null (no income items then).
    DocumentLookups(QWidget* window, DataSet& master, DataSet& lines, const DocumentKind* kind,
                    QObject* parent = nullptr);

    // Visits the window's buttons and line edits and binds those with a lookup tag
    // (each control once, however often this runs).
    void bindControls();
    // After the master opened: the change of each name field the master has starts
    // its lookup; "EmployeeName" starts the employee lookup again.
    void bindMaster();
    // For a window that routes the master's changes itself: the master opened
    // ("EmployeeName" is the employee's again), and a name field changed.
    void masterOpened() { employeeNameTag_ = Employee; }
    void nameFieldChanged(const QString& field);
    // The kind decides whether the line item picker offers income items.
    void setKind(const DocumentKind* kind) { kind_ = kind; }
    // After the lines opened: "StoreName", "ExpenseCode", "ExpenseName", "OutRePayCode"
    // and "InRePayCode" start their line lookups where the lines have them.
    void bindLines();

    // A window that does more around a lookup (a sales window refreshes its credit
    // labels after the customer) puts its own routine in place of the plain lookup;
    // every road of that tag then runs it, and it calls runLookup(tag) itself.
    void setLookupOverride(int tag, std::function<void()> routine);

    // The plain header lookup of a tag: edit text, finder, fill or clear.
    void runLookup(int tag);
    // A tag's lookup as the roads run it (the override when one is set).
    void lookup(int tag);

    // The roads, callable from code.
    void buttonClicked(int tag);
    void editEnter(int tag);

    // The line lookups.
    void lineStoreChange();
    void lineExpenseChange(const QString& field = QStringLiteral("ExpenseName"));
    void lineAccountChange(const QString& field);

    // The edit carrying a tag (the first one), null when the window has none.
    QLineEdit* editOf(int tag) const;
    // The lookup the master's "EmployeeName" starts now: the employee's, or the
    // salesman's after a salesman lookup (until the master opens again).
    int employeeNameTag() const { return employeeNameTag_; }

signals:
    // A header lookup wrote its fields (found, chosen or cleared).
    void lookedUp(int tag);
    // Enter in the edit was taken and its party is chosen: the clerk moves on.
    void enterMovesOn(QLineEdit* edit);
    // A line lookup's picker closed (picked: a row was taken); the picker had the
    // keyboard, which goes back to the lines.
    void linePickerClosed(bool picked);

private:
    void lineFieldChanged(int field);
    void editEnterFinished(int tag, QLineEdit* edit);

    QWidget* window_;
    DataSet& master_;
    DataSet& lines_;
    const DocumentKind* kind_;
    QSet<QObject*> bound_;
    QHash<int, std::function<void()>> overrides_;
    QMetaObject::Connection masterHook_;
    QMetaObject::Connection linesHook_;
    int employeeNameTag_ = Employee;
    bool masterBusy_ = false;
    bool linesBusy_ = false;
    std::optional<QString> roadText_;   // the text a name-field change brought
    QPointer<QLineEdit> enterEdit_;     // the edit whose Enter is being taken
};
