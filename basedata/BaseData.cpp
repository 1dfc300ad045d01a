/*
 * Holds the plumbing the base-data windows share: two private Qt events delivered synchronously, a
 * registry of editor factories looked up by class name, category trees built from a table, and
 * small SQL text helpers. A factory has to be registered before a window asks for its editor,
 * because a lookup finds just what is in the registry at that moment. Both tree loaders read the
 * category table with one query and attach a TNodeData to column 0 of the items they make, where
 * the node-data functions find it again. Dialogs are run through one replaceable function.
 */
#include "BaseData.h"

#include "DataSet.h"
#include "DmBrim.h"
#include "FilterCondition.h"
#include "Language.h"
#include "DataRoutines.h"
#include "SqlUtil.h"

#include <QCoreApplication>
#include <QMultiHash>
#include <QSet>
#include <QDialog>
#include <QTreeWidget>
#include <algorithm>

QEvent::Type RefreshListEventType()
{
    // The number is a hint: Qt hands out another one if it is taken, so receivers must compare
    // with this function's result. The hint is 1000 + 1234 = 2234, not the 2258 of
    // WM_REFRESH_LIST. The static registers once.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType(QEvent::User + 1234));
    return type;
}

void SendRefreshList(QObject* receiver)
{
    if (!receiver)
        return;
    // sendEvent does not take ownership and returns after delivery, so the event can live on the
    // stack.
    QEvent e(RefreshListEventType());
    QCoreApplication::sendEvent(receiver, &e);
}

QEvent::Type GoodsPickedEventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType(QEvent::User + 1112));
    return type;
}

void SendGoodsPicked(QObject* receiver, qint32 goodsKey, int lParam)
{
    if (!receiver)
        return;
    TGoodsPickedEvent e(goodsKey, lParam);
    QCoreApplication::sendEvent(receiver, &e);
}

namespace {
QHash<QString, EditorFactory>& editorFactories()
{
    static QHash<QString, EditorFactory> factories;
    return factories;
}
} // namespace

void RegisterEditor(const QString& className, EditorFactory factory)
{
    // The lower-cased key makes the lookup ignore case. Registering a name again replaces the
    // earlier factory.
    editorFactories().insert(className.toLower(), std::move(factory));
}

TfrmRootSet* CreateEditor(const QString& className, QWidget* owner)
{
    const auto it = editorFactories().constFind(className.toLower());
    return it == editorFactories().constEnd() ? nullptr : (*it)(owner);
}

bool HasNodeData(const QTreeWidgetItem* item)
{
    return item && item->data(0, Qt::UserRole).canConvert<TNodeData>() && item->data(0, Qt::UserRole).isValid();
}

TNodeData NodeData(const QTreeWidgetItem* item)
{
    // A null item, or one without stored data, gives four empty strings.
    return item ? item->data(0, Qt::UserRole).value<TNodeData>() : TNodeData{};
}

void SetNodeData(QTreeWidgetItem* item, const TNodeData& data)
{
    item->setData(0, Qt::UserRole, QVariant::fromValue(data));
}

namespace {

QString nameOf(const TTypeTable& t, const QString& name)
{
    if (t.table.compare(QStringLiteral("JBExpenseType"), Qt::CaseInsensitive) == 0)
        return TranslateExpenseKindText(name);
    return name;
}

// The categories below parentKey hang under node, in key order, each with its own
// below it; a category met again (a loop in the parents) is not hung twice.
void fill(QTreeWidgetItem* node, const QString& parentKey, const TTypeTable& t, const DataSet& ds,
          const QMultiHash<qlonglong, int>& children, QSet<int>& placed)
{
    // An empty key counts as 0, the top level; a key that is not a number gets no children. Keys
    // are compared as numbers, so "007" and "7" name the same parent.
    bool numeric = false;
    const qlonglong parent = (parentKey.isEmpty() ? QStringLiteral("0") : parentKey).toLongLong(&numeric);
    if (!numeric)
        return;
    const int fp = ds.fieldIndex(t.parentField), fk = ds.fieldIndex(t.keyField), fn = ds.fieldIndex(t.nameField),
              fa = ds.fieldIndex(QStringLiteral("AutoCode"));
    // QMultiHash returns the values of a key newest first, so the row numbers have to be sorted.
    QList<int> rows = children.values(parent);
    std::sort(rows.begin(), rows.end());   // the rows' own (key) order
    for (const int i : rows) {
        if (placed.contains(i))
            continue;
        // Marked before the recursion: if rows 3 and 5 name each other as parent, row 3 is hung
        // below row 5 and the next visit to row 5 stops there.
        placed.insert(i);
        TNodeData d;
        d.ParentID = ds.valueAt(i, fp).toString();
        d.SonID = ds.valueAt(i, fk).toString();
        d.Soncaption = nameOf(t, ds.valueAt(i, fn).toString());
        d.AutoValue = fa < 0 ? QString() : ds.valueAt(i, fa).toString();
        auto* child = new QTreeWidgetItem(node, QStringList{d.Soncaption});
        SetNodeData(child, d);
        fill(child, d.SonID, t, ds, children, placed);
    }
}

} // namespace

void LoadTypeTree(QTreeWidget* tree, QTreeWidgetItem* node, const QString& parentKey, const TTypeTable& t)
{
    const QSqlDatabase db = DMFM->PADOConnetion1;
    // Every category read by one statement and hung in memory, instead of one statement
    // per category. ParentNo holds the parent's key as a number.
    DataSet ds;
    const QPair<QString, QString> quoted = QuotedTableAndColumn(db, t.table, t.keyField);
    ds.open(db, QStringLiteral("select * from %1 order by %2").arg(quoted.first, quoted.second));
    const int fp = ds.fieldIndex(t.parentField);
    QMultiHash<qlonglong, int> children;
    for (int i = 0; fp >= 0 && i < ds.recordCount(); ++i) {
        bool numeric = false;
        const qlonglong parent = ds.valueAt(i, fp).toString().toLongLong(&numeric);
        if (numeric)
            children.insert(parent, i);
    }
    QSet<int> placed;
    fill(node, parentKey, t, ds, children, placed);
    if (tree)
        tree->expandAll();
}

void LoadTypeTreeByAutoCode(QTreeWidget* tree, QTreeWidgetItem* root, const TTypeTable& t)
{
    const QSqlDatabase db = DMFM->PADOConnetion1;
    DataSet ds;
    ds.open(db, QStringLiteral("select * from %1 order by AutoCode").arg(QuotedTable(db, t.table)));
    const int fp = ds.fieldIndex(t.parentField), fk = ds.fieldIndex(t.keyField), fn = ds.fieldIndex(t.nameField),
              fa = ds.fieldIndex(QStringLiteral("AutoCode"));
    // Keeps the newest item of each level. A code of 8 characters is level 1 under the root, one
    // of 16 is level 2 under the latest level 1; shorter codes still count as level 1.
    QHash<int, QTreeWidgetItem*> lastOfLevel;
    lastOfLevel[0] = root;
    if (tree)
        tree->setUpdatesEnabled(false);
    for (int i = 0; i < ds.recordCount(); ++i) {
        TNodeData d;
        d.ParentID = ds.valueAt(i, fp).toString();
        d.SonID = ds.valueAt(i, fk).toString();
        d.Soncaption = nameOf(t, ds.valueAt(i, fn).toString());
        d.AutoValue = ds.valueAt(i, fa).toString();
        const int level = std::max(1, int(d.AutoValue.size() / 8));
        // A skipped level falls back to the root: a 24-character code right after an 8-character
        // one looks for level 2 and finds none.
        QTreeWidgetItem* parent = lastOfLevel.value(level - 1, root);
        if (!parent)
            parent = root;
        auto* item = new QTreeWidgetItem(parent, QStringList{d.Soncaption});
        SetNodeData(item, d);
        lastOfLevel[level] = item;
        // Deeper levels hang under this node from now on.
        for (auto it = lastOfLevel.begin(); it != lastOfLevel.end();)
            it = it.key() > level ? lastOfLevel.erase(it) : std::next(it);
    }
    if (tree) {
        tree->setUpdatesEnabled(true);
        tree->expandAll();
    }
}

QString FillCondition(const QString& sqlTemplate, const QString& condition)
{
    // The first "%s" is replaced and a template without one comes back unchanged. The condition
    // goes in as SQL text, so values belong in bound parameters.
    QString sql = sqlTemplate;
    const int at = sql.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        sql.replace(at, 2, condition);
    return sql;
}

QString AutoCodeCondition(const QString& path, QVariantList& values)
{
    // The value is appended together with its "?", so conditions must be joined in the order in
    // which their values were added.
    values << LikeLiteral(path) + QLatin1Char('%');
    return QStringLiteral(" AutoCode like ?");
}

ModalRunner& BaseDataModalRunner()
{
    // Returned by reference, so assigning to it changes how later ShowModal calls run their
    // dialogs.
    static ModalRunner runner = [](QDialog* d) { return d->exec(); };
    return runner;
}

int ShowModal(QDialog* dialog)
{
    return BaseDataModalRunner()(dialog);
}
