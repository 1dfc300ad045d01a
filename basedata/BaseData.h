#pragma once
// Pieces every base-data window shares: the refresh message an editor sends its
// owner, the data of category-tree nodes, tree filling, the module SQL placeholder
// and the one place where dialogs are shown modally.
#include <QEvent>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <functional>

class QDialog;
class QObject;
class QTreeWidget;
class QTreeWidgetItem;

// The "refresh your list" window message (the class library's first user message
// plus 1234), carried as a Qt event; both of its parameters are 0.
constexpr int WM_REFRESH_LIST = 2258;
QEvent::Type RefreshListEventType();
// Sends it synchronously; a receiver that does not handle it ignores it.
void SendRefreshList(QObject* receiver);

// Data of a category-tree node. Keys stay text so that leading zeros of an
// organisation code survive.
struct TNodeData {
    QString ParentID;
    QString SonID;
    QString Soncaption;
    QString AutoValue;
};
Q_DECLARE_METATYPE(TNodeData)

bool HasNodeData(const QTreeWidgetItem* item);
TNodeData NodeData(const QTreeWidgetItem* item);
void SetNodeData(QTreeWidgetItem* item, const TNodeData& data);

// The category table and its columns of a tree.
struct TTypeTable {
    QString table;       // e.g. "JBGoodsType"
    QString keyField;    // e.g. "GoodsTypeNo"
    QString nameField;   // e.g. "GoodsTypeName"
    QString parentField = QStringLiteral("ParentNo");
    bool isSet() const { return !table.isEmpty(); }
};
// Fills the categories below parentKey under node, recursively, and expands the tree.
void LoadTypeTree(QTreeWidget* tree, QTreeWidgetItem* node, const QString& parentKey, const TTypeTable& types);
// One pass in AutoCode order: a row's level is the length of its AutoCode / 8 and it
// hangs under the last node read one level up.
void LoadTypeTreeByAutoCode(QTreeWidget* tree, QTreeWidgetItem* root, const TTypeTable& types);

// The module SQL with a condition in its one "%s".
QString FillCondition(const QString& sqlTemplate, const QString& condition);
// A condition on AutoCode beginning with a category path, the path bound.
QString AutoCodeCondition(const QString& path, QVariantList& values);

// Shows a dialog modally; tests replace the runner to act inside the dialog.
using ModalRunner = std::function<int(QDialog*)>;
ModalRunner& BaseDataModalRunner();
int ShowModal(QDialog* dialog);
