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

// The goods picker's message to its owner (the class library's first user message
// plus 1112), carried as a Qt event: wParam is the picked goods' key as a number,
// lParam 1 while more goods follow and 2 for the last one.
constexpr int WM_GOODS_PICKED = 2136;
QEvent::Type GoodsPickedEventType();
class TGoodsPickedEvent : public QEvent {
public:
    TGoodsPickedEvent(qint32 w, int l) : QEvent(GoodsPickedEventType()), wParam(w), lParam(l) {}
    qint32 wParam;
    int lParam;
};
// Sends it synchronously: the receiver has handled one goods before the next is sent.
void SendGoodsPicked(QObject* receiver, qint32 goodsKey, int lParam);

// Record editors by class name, so that a window can own another subsystem's
// editor without depending on its header.
class QWidget;
class TfrmRootSet;
using EditorFactory = std::function<TfrmRootSet*(QWidget* owner)>;
void RegisterEditor(const QString& className, EditorFactory factory);
// Null when no editor of that name is registered.
TfrmRootSet* CreateEditor(const QString& className, QWidget* owner);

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
