/*
 * Shows the accounting subjects as a tree, edits a subject together with its note, and checks a
 * subject before it is deleted. The edit dialog takes over the form of its base class, renames two
 * labels and adds the note. The tree window swaps the base class's delete handler for
 * deleteSubject(), which puts its question to the database and then lets the base class do the
 * deleting.
 */
#include "AccountObj.h"

#include "DataSet.h"
#include "DbError.h"
#include "DmBrim.h"
#include "records/FinanceService.h"
#include "LanguageDataSet.h"
#include "MessageBox.h"
#include "RootSet.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The seeded subject names of the tree, translated as the lists translate them.
void translateSubjectNodes(QTreeWidgetItem* node)
{
    // Collects the nodes level by level without recursion. The root itself is not collected, so
    // its text stays as it is.
    QList<QTreeWidgetItem*> items;
    QList<QTreeWidgetItem*> todo{node};
    while (!todo.isEmpty()) {
        QTreeWidgetItem* i = todo.takeFirst();
        for (int c = 0; c < i->childCount(); ++c) {
            items << i->child(c);
            todo << i->child(c);
        }
    }
    if (items.isEmpty())
        return;
    // The translation works on a data set, so the texts travel through a one-column set in memory.
    // Row r belongs to items[r], which holds only while the rows keep the order they were appended
    // in.
    DataSet names;
    names.addField(QStringLiteral("TypeName"), FieldKind::Text);
    names.createDataSet();
    for (QTreeWidgetItem* i : items) {
        names.append();
        names.setValue(0, i->text(0));
        names.post();
    }
    TranslateSubjectNames(names, QStringLiteral("TypeName"));
    for (int r = 0; r < items.size(); ++r)
        items[r]->setText(0, names.valueAt(r, 0).toString());
}

} // namespace

TfrmAccountObjEdit::TfrmAccountObjEdit(QWidget* parent) : TfrmTypeEdit(QStringLiteral("frmAccountObjEdit"), parent)
{
    setWindowTitle(QStringLiteral("会计科目编辑"));
    strFieldCode = QStringLiteral("TypeCode");
    strFieldName = QStringLiteral("TypeName");
    suidbMemo = new QLineEdit(this);
    suidbMemo->setObjectName(QStringLiteral("suidbMemo"));
    if (auto* form = findChild<QFormLayout*>()) {
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(suidbCode)))
            l->setText(QStringLiteral("科目编号"));
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(suidnName)))
            l->setText(QStringLiteral("科目名称"));
        form->addRow(QStringLiteral("科目注释"), suidbMemo);
    }
    // The dialog's save writes code and name; the note goes with the same row.
    connect(dtsDialog, &DataSet::beforePost, this, [this] {
        if (dtsDialog->hasField(QStringLiteral("Memo"))) {
            const QString memo = suidbMemo->text().trimmed();
            // A note of nothing but blanks is stored as null, not as empty text.
            dtsDialog->setValue(QStringLiteral("Memo"), memo.isEmpty() ? QVariant() : QVariant(memo));
        }
    });
}

void TfrmAccountObjEdit::IniForm()
{
    TfrmTypeEdit::IniForm();
    LimitToColumn(suidbMemo, *dtsDialog, QStringLiteral("Memo"));
    // The tree window makes this dialog once and reuses it, so without a current record the note
    // is emptied rather than left from the last use.
    const bool any = dtsDialog->isActive() && !dtsDialog->isEmpty() && dtsDialog->hasField(QStringLiteral("Memo"));
    suidbMemo->setText(any ? dtsDialog->value(QStringLiteral("Memo")).toString() : QString());
}

TfrmAccountObj::TfrmAccountObj(QWidget* parent)
    : TfrmTypeBase(QStringLiteral("frmAccountObj"), QStringLiteral("会计科目"), parent)
{
    types = {QStringLiteral("JBAccountObj"), QStringLiteral("TypeNo"), QStringLiteral("TypeName")};
    frmTypeEdit = new TfrmAccountObjEdit(this);
    FormCreate();
    translateSubjectNodes(rootNode());
    // Without this, one click would run both handlers, and the base class's delete would not wait
    // for the check.
    disconnect(bDeleteOrder, &TBrimAction::execute, this, &TfrmTypeBase::bDeleteOrderExecute);
    connect(bDeleteOrder, &TBrimAction::execute, this, &TfrmAccountObj::deleteSubject);
}

void TfrmAccountObj::deleteSubject()
{
    QTreeWidgetItem* node = selectedNode();
    if (!node || node == rootNode() || !HasNodeData(node) || node->childCount() > 0) {
        bDeleteOrderExecute();   // nothing, or the refusal of a subject with children
        return;
    }
    // 1 stands for a built-in subject and 2 for one that may already be in use; other values let
    // the delete go on. If the question itself fails, nothing is deleted.
    int refusal = 0;
    try {
        refusal = SubjectDeleteRefusal(DMFM->PADOConnetion1, NodeData(node).SonID);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    if (refusal == 1) {
        ShowErrorBox(TranslateText(QStringLiteral("系统默认，不能删除")));
        return;
    }
    if (refusal == 2) {
        ShowErrorBox(TranslateText(QStringLiteral("该记录可能已经发生业务关系！不能删除")));
        return;
    }
    bDeleteOrderExecute();
}
