#include "DocumentLookups.h"

#include "CurrentSession.h"
#include "DataSet.h"
#include "FindOrPick.h"
#include "Language.h"
#include "MessageBox.h"
#include "posting/DocumentKind.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

// One header lookup: the finder, the code it matches and the master fields it fills
// from the found row (the first pair is the key, the last the name field).
struct LookupsHeaderLookup {
    int tag;
    const char* finder;       // FindOrPick kind; "Department" finds a code or opens the tree
    const char* codeColumn;
    QList<QPair<const char*, const char*>> fields;   // master field <- row column
    bool partyExtras;         // address, telephone, contact and receivable when present
};

const QList<LookupsHeaderLookup>& LookupsTable()
{
    static const QList<LookupsHeaderLookup> table = {
        {DocumentLookups::Supplier, "Supplier", "SupplierCode",
         {{"SupplierNo", "SupplierNo"}, {"SupplierName", "SupplierName"}}, true},
        {DocumentLookups::Client, "Client", "ClientCode", {{"ClientNo", "ClientNo"}, {"ClientName", "ClientName"}}, true},
        {DocumentLookups::Store, "Store", "StoreCode",
         {{"StoreNo", "StoreNo"}, {"StoreCode", "StoreCode"}, {"StoreName", "StoreName"}}, false},
        {DocumentLookups::Account, "Account", "AccSubjectCode",
         {{"RePayType", "AccSubjectNo"}, {"RePayName", "AccSubjectName"}}, false},
        {DocumentLookups::Department, "Department", "DepartmentCode",
         {{"DepartmentNo", "DepartmentNo"}, {"DepartmentName", "DepartmentName"}}, false},
        {DocumentLookups::Salesman, "Salesman", "EmployeeCode",
         {{"EmployeeNo", "EmployeeNo"}, {"EmployeeName", "EmployeeName"}}, false},
        {DocumentLookups::OutStore, "Store", "StoreCode",
         {{"OutStoreNo", "StoreNo"}, {"OutStoreCode", "StoreCode"}, {"OutStoreName", "StoreName"}}, false},
        {DocumentLookups::InStore, "Store", "StoreCode",
         {{"InStoreNo", "StoreNo"}, {"InStoreCode", "StoreCode"}, {"InStoreName", "StoreName"}}, false},
        {DocumentLookups::Employee, "Employee", "EmployeeCode",
         {{"EmployeeNo", "EmployeeNo"}, {"EmployeeName", "EmployeeName"}}, false},
    };
    return table;
}

const LookupsHeaderLookup* LookupsFind(int tag)
{
    for (const LookupsHeaderLookup& l : LookupsTable())
        if (l.tag == tag)
            return &l;
    return nullptr;
}

QString LookupsKeyField(const LookupsHeaderLookup& l)
{
    return QLatin1String(l.fields.first().first);
}

QString LookupsNameField(const LookupsHeaderLookup& l)
{
    return QLatin1String(l.fields.last().first);
}

int LookupsTagOf(const QObject* o)
{
    bool ok = false;
    const int tag = o->property(kLookupTagProperty).toInt(&ok);
    return ok && DocumentLookups::isLookupTag(tag) ? tag : 0;
}

void LookupsEnsureEditing(DataSet& ds)
{
    if (ds.state() == DataSet::State::Browse)
        ds.edit();
}

// Resets a flag when a scope ends, whatever way it ends.
class LookupsBusy {
public:
    explicit LookupsBusy(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~LookupsBusy() { flag_ = was_; }
    LookupsBusy(const LookupsBusy&) = delete;
    LookupsBusy& operator=(const LookupsBusy&) = delete;

private:
    bool& flag_;
    bool was_;
};

} // namespace

bool DocumentLookups::isLookupTag(int tag)
{
    return (tag >= Supplier && tag <= InStore) || tag == Employee;
}

DocumentLookups::DocumentLookups(QWidget* window, DataSet& master, DataSet& lines, const DocumentKind* kind,
                                 QObject* parent)
    : QObject(parent ? parent : window), window_(window), master_(master), lines_(lines), kind_(kind)
{
}

void DocumentLookups::bindControls()
{
    if (!window_)
        return;
    for (QPushButton* b : window_->findChildren<QPushButton*>()) {
        const int tag = LookupsTagOf(b);
        if (!tag || bound_.contains(b))
            continue;
        bound_.insert(b);
        connect(b, &QObject::destroyed, this, [this, b] { bound_.remove(b); });
        connect(b, &QPushButton::clicked, this, [this, tag] { buttonClicked(tag); });
    }
    for (QLineEdit* e : window_->findChildren<QLineEdit*>()) {
        const int tag = LookupsTagOf(e);
        if (!tag || bound_.contains(e))
            continue;
        bound_.insert(e);
        connect(e, &QObject::destroyed, this, [this, e] { bound_.remove(e); });
        // A connected Enter is the edit's own: the window's Enter rule leaves it alone.
        connect(e, &QLineEdit::returnPressed, this, [this, tag, e] {
            enterEdit_ = e;
            editEnter(tag);
        });
        // Enter ends the typing after returnPressed: the window's binding (connected
        // before this) has written the typed text and so run its lookup by then.
        connect(e, &QLineEdit::editingFinished, this, [this, tag, e] { editEnterFinished(tag, e); });
    }
}

void DocumentLookups::bindMaster()
{
    masterOpened();
    if (masterHook_)
        disconnect(masterHook_);
    masterHook_ = connect(&master_, &DataSet::fieldChanged, this,
                          [this](int field) { nameFieldChanged(master_.fieldDef(field).name); });
}

void DocumentLookups::bindLines()
{
    if (linesHook_)
        disconnect(linesHook_);
    linesHook_ = connect(&lines_, &DataSet::fieldChanged, this, &DocumentLookups::lineFieldChanged);
}

void DocumentLookups::setLookupOverride(int tag, std::function<void()> routine)
{
    if (routine)
        overrides_.insert(tag, std::move(routine));
    else
        overrides_.remove(tag);
}

QLineEdit* DocumentLookups::editOf(int tag) const
{
    if (!window_)
        return nullptr;
    for (QLineEdit* e : window_->findChildren<QLineEdit*>())
        if (LookupsTagOf(e) == tag)
            return e;
    return nullptr;
}

void DocumentLookups::lookup(int tag)
{
    if (const auto it = overrides_.constFind(tag); it != overrides_.constEnd())
        it.value()();
    else
        runLookup(tag);
}

void DocumentLookups::buttonClicked(int tag)
{
    lookup(tag);
}

void DocumentLookups::editEnter(int tag)
{
    const LookupsHeaderLookup* l = LookupsFind(tag);
    if (!l || !master_.isActive())
        return;
    const QString key = LookupsKeyField(*l), name = LookupsNameField(*l);
    // Enter only opens the complete list: a party already named is left alone.
    const bool keyNull = !master_.hasField(key) || master_.value(key).isNull();
    const QLineEdit* edit = editOf(tag);
    const QString shown = edit ? edit->text() : (master_.hasField(name) ? master_.value(name).toString() : QString());
    if (keyNull && shown.trimmed().isEmpty())
        lookup(tag);
}

void DocumentLookups::editEnterFinished(int tag, QLineEdit* edit)
{
    if (enterEdit_ != edit)
        return;   // focus left the edit without Enter
    enterEdit_.clear();
    const LookupsHeaderLookup* l = LookupsFind(tag);
    if (!l || !master_.isActive() || master_.isEmpty())
        return;
    const QString key = LookupsKeyField(*l);
    // Nothing found or picked: the clerk stays to type again.
    if (!master_.hasField(key) || master_.value(key).isNull() || master_.value(key).toString().isEmpty())
        return;
    emit enterMovesOn(edit);
}

void DocumentLookups::runLookup(int tag)
{
    const LookupsHeaderLookup* l = LookupsFind(tag);
    if (!l || !master_.isActive())
        return;
    QString text;
    if (QLineEdit* edit = editOf(tag)) {
        if (edit->isReadOnly() || !edit->isEnabled())
            return;
        text = edit->text();
    }
    if (roadText_)
        text = *roadText_;
    else if (!editOf(tag) && master_.hasField(LookupsNameField(*l)))
        text = master_.value(LookupsNameField(*l)).toString();

    // Writing the result must not start the lookup again.
    LookupsBusy busy(masterBusy_);
    DataSet found;
    bool hit = false;
    // A picker opened on an empty field has no row chosen: Enter there takes nothing
    // the clerk did not move to.
    const bool nothingTyped = text.trimmed().isEmpty();
    if (tag == Department) {
        // A code typed into the edit is found as in every other lookup field; the tree
        // cannot be filtered by a text, so the button opens it whole whatever was typed.
        hit = FindOrPickDepartment(QLatin1String(l->codeColumn), roadText_ ? text : QString(), found, nothingTyped);
    } else {
        hit = FindOrPick(QLatin1String(l->finder), QLatin1String(l->codeColumn), text, QString(), found, {}, nothingTyped)
              && !found.isEmpty();
    }
    LookupsEnsureEditing(master_);
    if (hit) {
        found.first();
        for (const auto& [to, from] : l->fields)
            if (master_.hasField(QLatin1String(to)) && found.hasField(QLatin1String(from)))
                master_.setValue(QLatin1String(to), found.value(QLatin1String(from)));
        if (l->partyExtras)
            for (const char* f : {"Address", "SendAddress", "TelePhone", "LinkMan", "NeedRecive"})
                if (master_.hasField(QLatin1String(f)) && found.hasField(QLatin1String(f)))
                    master_.setValue(QLatin1String(f), found.value(QLatin1String(f)));
    } else {
        for (const auto& [to, from] : l->fields) {
            Q_UNUSED(from);
            if (master_.hasField(QLatin1String(to)))
                master_.setValue(QLatin1String(to), QVariant());
        }
    }
    if (tag == Salesman)
        employeeNameTag_ = Salesman;
    else if (tag == Employee)
        employeeNameTag_ = Employee;
    emit lookedUp(tag);
}

void DocumentLookups::nameFieldChanged(const QString& name)
{
    if (masterBusy_ || !master_.isActive() || !master_.hasField(name))
        return;
    int tag = 0;
    for (const LookupsHeaderLookup& l : LookupsTable())
        if (LookupsNameField(l).compare(name, Qt::CaseInsensitive) == 0) {
            tag = l.tag;
            break;
        }
    if (tag == Salesman || tag == Employee)
        tag = employeeNameTag_;
    const LookupsHeaderLookup* l = LookupsFind(tag);
    if (!l)
        return;
    const QString key = LookupsKeyField(*l);
    const bool keyNull = !master_.hasField(key) || master_.value(key).isNull();
    const QString text = master_.value(name).toString();
    // Nothing chosen and nothing typed: there is nothing to look up.
    if (keyNull && text.trimmed().isEmpty())
        return;
    // The edited name is the text looked up (an edit that shows it may lag behind).
    roadText_ = text;
    struct Reset {
        std::optional<QString>& t;
        ~Reset() { t.reset(); }
    } reset{roadText_};
    lookup(tag);
}

void DocumentLookups::lineFieldChanged(int field)
{
    if (linesBusy_)
        return;
    const QString name = lines_.fieldDef(field).name.toLower();
    if (name == QLatin1String("storename"))
        lineStoreChange();
    else if (name == QLatin1String("expensename") || name == QLatin1String("expensecode"))
        lineExpenseChange(lines_.fieldDef(field).name);
    else if (name == QLatin1String("outrepaycode") || name == QLatin1String("inrepaycode"))
        lineAccountChange(lines_.fieldDef(field).name);
}

void DocumentLookups::lineStoreChange()
{
    LookupsBusy busy(linesBusy_);
    DataSet found;
    // The line's store is always picked from the complete list.
    const bool hit = FindOrPickStore(QStringLiteral("StoreName"), QString(), QString(), found) && !found.isEmpty();
    if (hit) {
        found.first();
        LookupsEnsureEditing(lines_);
        for (const char* f : {"StoreNo", "StoreCode", "StoreName"})
            if (lines_.hasField(QLatin1String(f)))
                lines_.setValue(QLatin1String(f), found.value(QLatin1String(f)).toString());
    }
    emit linePickerClosed(hit);
}

void DocumentLookups::lineExpenseChange(const QString& field)
{
    LookupsBusy busy(linesBusy_);
    WindowHandOver handOver;
    handOver.pickIncomeItems = kind_ && kind_->incomeItems;
    const QString text = lines_.hasField(field) ? lines_.value(field).toString().trimmed() : QString();
    DataSet found;
    // The item's exact code (or name) typed is taken at once, as a goods code is.
    bool hit = false;
    if (!text.isEmpty()) {
        found.open(CurrentSession().db,
                   QStringLiteral("select * from JBExpense where lower(ExpenseCode) = lower(?) or lower(ExpenseName) = lower(?) "
                                  "order by (lower(ExpenseCode) = lower(?)) desc, ExpenseCode limit 1"),
                   {text, text, text});
        hit = !found.isEmpty();
    }
    bool picked = false;
    if (!hit) {
        // Otherwise the picker opens on the items whose code or name holds the text (the
        // exact match it tries first is on the item's key, which nobody types).
        picked = FindOrPickExpense(QStringLiteral("ExpenseNo"), text, QString(), found, handOver) && !found.isEmpty();
    }
    if (hit || picked) {
        found.first();
        LookupsEnsureEditing(lines_);
        for (const char* f : {"ExpenseNo", "ExpenseCode", "ExpenseName"})
            if (lines_.hasField(QLatin1String(f)))
                lines_.setValue(QLatin1String(f), found.value(QLatin1String(f)));
    } else {
        // Nothing taken: the cell shows the line's own item again, not the text typed.
        LookupsEnsureEditing(lines_);
        const QString no = lines_.hasField(QStringLiteral("ExpenseNo")) ? lines_.value(QStringLiteral("ExpenseNo")).toString() : QString();
        DataSet own;
        if (!no.isEmpty())
            own.open(CurrentSession().db, QStringLiteral("select * from JBExpense where ExpenseNo = ?"), {no});
        for (const char* f : {"ExpenseCode", "ExpenseName"})
            if (lines_.hasField(QLatin1String(f)))
                lines_.setValue(QLatin1String(f), own.isActive() && !own.isEmpty() ? own.value(QLatin1String(f)) : QVariant());
    }
    if (!hit)
        emit linePickerClosed(picked);
}

void DocumentLookups::lineAccountChange(const QString& field)
{
    const bool in = field.compare(QLatin1String("InRePayCode"), Qt::CaseInsensitive) == 0;
    const QString side = in ? QStringLiteral("In") : QStringLiteral("Out");
    const QString other = in ? QStringLiteral("OutRePayCode") : QStringLiteral("InRePayCode");
    const QString code = side + QStringLiteral("RePayCode"), name = side + QStringLiteral("RePayName"),
                  type = side + QStringLiteral("RePayType");
    LookupsBusy busy(linesBusy_);
    DataSet found;
    // Every account is offered, the cursor on the one whose code was typed.
    WindowHandOver handOver;
    handOver.startCode = lines_.hasField(code) ? lines_.value(code).toString() : QString();
    const bool hit = FindOrPick(QStringLiteral("Account"), QStringLiteral("AccSubjectName"), QString(), QString(), found,
                                handOver)
                     && !found.isEmpty();
    LookupsEnsureEditing(lines_);
    auto put = [this](const QString& f, const QVariant& v) {
        if (lines_.hasField(f))
            lines_.setValue(f, v);
    };
    if (!hit) {
        put(type, QVariant());
        put(code, QString());
        put(name, QString());
        emit linePickerClosed(false);
        return;
    }
    found.first();
    const QString picked = found.value(QStringLiteral("AccSubjectCode")).toString();
    if (lines_.hasField(other) && lines_.value(other).toString() == picked) {
        // The whole side is cleared: a name left behind would read as a chosen account.
        put(type, QVariant());
        put(code, QString());
        put(name, QString());
        ShowInfoBox(TranslateText(QStringLiteral("转出帐户与转入帐户不能相同")));
        emit linePickerClosed(false);
        return;
    }
    put(type, found.value(QStringLiteral("AccSubjectNo")));
    put(code, picked);
    put(name, found.value(QStringLiteral("AccSubjectName")));
    emit linePickerClosed(true);
}
