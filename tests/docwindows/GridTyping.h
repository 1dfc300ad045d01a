#pragma once
// Typing into a document's line grid as a clerk does: the cell made current, F2 opens
// its editor, the text typed over what it held, Enter writes it back; and into a header
// edit: focused, the text typed over what it showed, Enter. What the window does with
// the value (the goods or party lookup, the line arithmetic) runs as it runs for the
// clerk.
#include "Grid/BrimGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

// Types text into a widget: Latin characters by key clicks, the others (Chinese names)
// committed through the input method, as a clerk's input method hands them over.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(widget, &commit);
    }
}

// The grid's index of a field's cell on a row; invalid when the grid has no such column.
inline QModelIndex GridCell(TBrimGrid* grid, int row, const QString& field)
{
    const int definition = grid->columnIndexOf(field);
    const int column = definition < 0 ? -1 : grid->modelColumnOf(definition);
    return column < 0 ? QModelIndex() : grid->model()->index(row, column);
}

// Types text into the cell and presses Enter. False when the cell has no editor (a
// read-only column or grid) or the editor did not close on Enter.
inline bool TypeIntoCell(TBrimGrid* grid, int row, const QString& field, const QString& text)
{
    const QModelIndex index = GridCell(grid, row, field);
    if (!index.isValid())
        return false;
    grid->setFocus();
    grid->setCurrentIndex(index);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = grid->indexWidget(index);
    if (!editor)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();   // F2 keeps the text; a clerk types over it
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate writes the value back when its queued close runs.
    for (int round = 0; round < 10 && grid->indexWidget(index); ++round)
        QCoreApplication::processEvents();
    return !grid->indexWidget(index);
}

// Types text over what a header edit shows and presses Enter: a code in a lookup edit
// (the party or account is looked up, or its list opens), an amount. An empty text
// clears the edit. False when the edit is missing, disabled or read-only.
inline bool TypeIntoHeader(QLineEdit* edit, const QString& text)
{
    if (!edit || !edit->isEnabled() || edit->isReadOnly())
        return false;
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
}

// A check box or button pressed by the keyboard: focus, then the space bar.
inline void ClickByKey(QAbstractButton* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

// One goods line typed: the goods code (the lookup fills the line), then the quantity
// and, when given, the price.
inline bool TypeGoodsLine(TBrimGrid* grid, int row, const QString& goodsCode, const QString& quantity,
                          const QString& price = {}, const QString& quantityField = QStringLiteral("Quantity"))
{
    if (!TypeIntoCell(grid, row, QStringLiteral("GoodsCode"), goodsCode))
        return false;
    if (!TypeIntoCell(grid, row, quantityField, quantity))
        return false;
    return price.isEmpty() || TypeIntoCell(grid, row, QStringLiteral("Price"), price);
}

} // namespace testsupport
