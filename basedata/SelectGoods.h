#pragma once
// The goods pickers. TfrmSelectGoods lets the operator mark several goods and hands
// each one to the window that opened it (WM_GOODS_PICKED, in the order they were
// marked); TfrmSelectGoodsOne picks one goods for the pick-by-code routine.
#include "Select.h"

#include <QList>
#include <QPointer>

class TfrmSelectGoods : public TfrmSelect {
    Q_OBJECT
public:
    // owner receives the picked goods; it is also the dialog's parent.
    explicit TfrmSelectGoods(QWidget* owner = nullptr);
    ~TfrmSelectGoods() override;

    // How the pick ended: 0 nothing sent, 1 by Enter in the grid, 2 by "选择" or a
    // double click. Read by the caller after the dialog closed.
    int intChangeTap = 0;
    QString AddEditSQL;

    void IniForm() override;
    void initDbGrid(TBrimGrid* grid, const QString& dataNo) override;

    // Rows marked in the grid, in the order they were marked, where they stand now
    // (a sort on the server moves them); a mark is held by the row's key.
    QList<int> markedRows() const;
    bool isMarked(int row) const;
    void markRow(int row, bool marked = true);
    void toggleMark(int row);
    void clearMarks();

public slots:
    void suibtSelectClick();
    void dbgSelectDblClick();
    void dbgSelectEnter();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<QObject> owner_;
    // A row's mark: its key, or its row when the rows have no key.
    QVariant markOf(int row) const;
    int rowOfMark(const QVariant& mark) const;
    // The grid shows the marks again after the rows were read in another order.
    void showMarks();

    QMetaObject::Connection marksReset_;
    QVariantList markOrder_;   // marks in the order they were made
};

class TfrmSelectGoodsOne : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectGoodsOne(QWidget* parent = nullptr);

public slots:
    // Neither adds nor changes: operators other than system users hear why.
    void bAddExecute();
    void bEditExecute();
};

// The goods picker for a window that receives the picked goods (documents, the goods
// card's components, bills of materials). The caller shows it modally and releases it.
TfrmSelectGoods* NewGoodsPicker(QWidget* owner);
