#pragma once
// The grid every list, document and query window shows: a QTableView over any item
// model (the data-set model plugs in) with column definitions by field name, a footer
// of sums, frozen columns, sorting by a click on a title, banded titles from "a|b"
// captions, the "序号" row-number column and editors by column kind.
#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QList>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class Decimal;

struct TBrimGridColumn {
    enum EditorKind { AutoEditor, TextEditor, NumberEditor, DateEditor, ComboEditor };
    enum FooterKind { NoFooter, SumFooter, CountFooter, AvgFooter, TextFooter };

    QString fieldName;
    QString title;            // "band|title" puts the column under a band title
    int width = 90;
    bool readOnly = false;
    bool visible = true;
    int tag = 0;              // SerialNo of the column definition row it was built from
    EditorKind editor = AutoEditor;
    int decimals = -1;        // digits shown for numbers; -1 shows the value as stored
    QString displayFormat;    // number format of the cells ("0.###", "******" hides the value); empty: none
    QStringList pickList;     // items shown by a combo column
    QStringList keyList;      // values stored for the items (empty: the items themselves)
    FooterKind footer = NoFooter;
    QString footerText;       // text of a TextFooter, or a prefix of a computed one
    Qt::Alignment alignment = {};
    bool yesNo = false;       // holds 0 or 1: a read-only cell shows a centred tick, not the digit
};

// Band and title of a caption: "a|b" gives ("a", "b"), "b" gives ("", "b").
QPair<QString, QString> SplitBandedTitle(const QString& caption);
// The part of a caption a column must be wide enough for: after the first "|".
QString TitleWidthPart(const QString& caption);

class TBrimGrid;

class TBrimGridSorter;

// Read-only cells, shown values and the row numbers of the grid; one row and one column
// per row and column of the source model, so the model's own signals pass through
// unchanged. Rows pass straight through while the grid shows them in the source's own
// order, all of them: a list of any length costs nothing per row then. Only a sort in
// memory or a row filter puts a sorting proxy between the source and this model (and
// takes it away again when the rows are back in the source's order, all shown).
class TBrimGridProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit TBrimGridProxy(TBrimGrid* grid);
    ~TBrimGridProxy() override;

    void setSourceModel(QAbstractItemModel* model) override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QItemSelection mapSelectionToSource(const QItemSelection& selection) const override;
    QItemSelection mapSelectionFromSource(const QItemSelection& selection) const override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Sorts the rows in memory by the grid's marks; column -1 gives the source's order back.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;

    // Rows the grid leaves out (on top of any filter of the source model itself).
    void setRowFilter(std::function<bool(const QAbstractItemModel*, int sourceRow)> accept);
    void refilter();
    bool hasRowFilter() const { return bool(accept_); }
    // True while the rows pass through in the source's order, every one of them.
    bool passesThrough() const { return sorter_ == nullptr; }

private:
    friend class TBrimGridSorter;
    // The model whose rows this one shows one for one: the sorter, or else the source.
    QAbstractItemModel* upstream() const;
    void follow(QAbstractItemModel* upstream);
    // Passes on a change of rows or columns of the top level: its announcement and its end.
    template <typename About, typename Done, typename Begin, typename End>
    void followRange(QAbstractItemModel* model, About about, Done done, Begin begin, End end);
    template <typename About, typename Done, typename Begin, typename End>
    void followMove(QAbstractItemModel* model, About about, Done done, Begin begin, End end);
    void useSorter();
    void dropIdleSorter();

    TBrimGrid* grid_;
    TBrimGridSorter* sorter_ = nullptr;
    std::function<bool(const QAbstractItemModel*, int)> accept_;
    QList<QMetaObject::Connection> followed_;
    // Persistent indexes across a layout change of the upstream model.
    QModelIndexList layoutOwn_;
    QList<QPersistentModelIndex> layoutUpstream_;
};

// Header that draws band titles over the columns that share them.
class TBrimHeader : public QHeaderView {
    Q_OBJECT
public:
    TBrimHeader(TBrimGrid* grid, QWidget* parent);
    QSize sizeHint() const override;
    bool hasBands() const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void paintCell(QPainter* painter, const QRect& rect, const QString& text, int logicalIndex, bool sortable) const;
    TBrimGrid* grid_;
};

// Number, date and combo editors by column kind.
class TBrimGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TBrimGridDelegate(TBrimGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TBrimGrid* grid_;
};

class TBrimGridFooter;

// What an exporter writes: the shown columns in display order, every row, the footer.
struct TBrimGridExport {
    QStringList fieldNames;
    QStringList titles;
    QList<QStringList> rows;
    QStringList footer;
};

class TBrimGrid : public QTableView {
    Q_OBJECT
public:
    // True on a read-only cell of a yes/no column (a column marked yesNo, or a boolean
    // value): the cell has a check state and no text.
    static constexpr int YesNoRole = Qt::UserRole + 20;

    explicit TBrimGrid(QWidget* parent = nullptr);
    ~TBrimGrid() override;

    // The model the grid shows (not owned). The grid itself sits on its proxy.
    void setSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* sourceModel() const;
    TBrimGridProxy* proxy() const { return proxy_; }

    // Column definitions, bound to the source model's columns by field name. Without
    // definitions the grid shows the model's own columns as they come.
    void setColumns(const QList<TBrimGridColumn>& columns);
    void clearColumns() { setColumns({}); }
    void addColumn(const TBrimGridColumn& column);
    const QList<TBrimGridColumn>& columns() const { return columns_; }
    int columnCountDefined() const { return int(columns_.size()); }
    TBrimGridColumn& column(int i) { return columns_[i]; }
    // Index of the definition for a field (case-insensitive), -1 when none.
    int columnIndexOf(const QString& fieldName) const;
    // Definition bound to a model column, nullptr when the column has none.
    const TBrimGridColumn* columnForModelColumn(int modelColumn) const;
    // Model column a definition is bound to, -1 when the model has no such field.
    int modelColumnOf(int definition) const;
    // Definitions in the order the operator sees them now (columns moved by dragging
    // included); definitions whose field the model lacks come last in their own order.
    QList<int> columnsInDisplayOrder() const;
    // Current width of a definition's column (its stored width while unbound).
    int currentWidth(int definition) const;
    // Titles changed after binding (translation) reach the header with this.
    void refreshTitles();

    // Columns kept in place at the left while the rest scroll.
    void setFrozenColumns(int count);
    int frozenColumns() const { return frozen_; }
    QTableView* frozenView() const { return frozenView_; }

    // A click on a title: ascending, a second click on the same title descending; with
    // Ctrl held the column joins the marking (or turns round within it) instead.
    void sortByTitle(int modelColumn);
    // The same as a plain click (add = false) or a Ctrl+click (add = true).
    void markSortColumn(int modelColumn, bool add);
    // The marked columns (model columns) in marking order, with their directions.
    using SortMark = QPair<int, Qt::SortOrder>;
    QList<SortMark> sortMarks() const { return sortMarks_; }
    void clearSortMarks();

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

    // The "序号" column: row numbers with the title in the top-left corner.
    void setIndicatorVisible(bool visible);
    QString indicatorTitle() const;

    void setFooterVisible(bool visible);
    bool isFooterVisible() const { return footerVisible_; }
    // The footer text of a column, as shown.
    QString footerValue(const QString& fieldName) const;
    // Exact sum of a column over the rows the grid shows.
    Decimal columnSum(const QString& fieldName) const;
    // Rows shown (after filters).
    int shownRowCount() const;

    // Begin-of-data flag of the grid's current row: set after the model is (re)opened
    // and after Up on the first row, cleared by any move. The keyboard rules of the
    // windows read it to let Up leave the grid only from there.
    bool atBeginning() const { return atBeginning_; }
    void markAtBeginning() { atBeginning_ = true; }

    // Cells Enter passes over although they take typing (what a lookup filled). Tab
    // still stops on them. The index is the grid's own (the proxy's).
    void setEnterSkips(std::function<bool(const QModelIndex&)> skip) { enterSkips_ = std::move(skip); }
    // The next (or previous) cell that takes typing in the order shown, on to the next
    // line's first at the end of a line; invalid when there is none. byEnter leaves out
    // the cells Enter passes over.
    QModelIndex nextTypedCell(const QModelIndex& from, bool forward, bool byEnter) const;
    // The next (or previous) cell shown, typed or not, in the same order; invalid past the
    // last (before the first) cell.
    QModelIndex nextShownCell(const QModelIndex& from, bool forward) const;
    // True between an Enter or Tab in a cell editor and the editor's close: the grid
    // moves on by itself then.
    bool movesOnAfterCommit() const { return pendingMove_; }
    // The value being written was not taken (a lookup cancelled): the editor's Enter
    // leaves the cursor on its cell.
    void stayAfterCommit() { stay_ = true; }

    // Export hook: the exporter reads the grid through this.
    TBrimGridExport exportData() const;
    // Asks whoever exports (the window, the export routines) to export this grid.
    void requestExport() { emit exportRequested(); }

    // Value shown in a cell of the source model's column for a value (combo items,
    // decimals) — also what the footer and the exporter use.
    QString displayText(int modelColumn, const QVariant& value) const;
    // True when displayText gives every value of the column its own text: no choices,
    // no number or date format, no fixed places (a number shows its stored places, a
    // point in time at midnight its date).
    bool showsValuesAsStored(int modelColumn) const;

signals:
    void exportRequested();
    void footerChanged();

public:
    // The public edit(index) of the view stays callable beside the override below.
    using QTableView::edit;
    // Rows replaced as a whole (a reopen, a reset of the model): an editor with the
    // keyboard goes with them and the grid keeps the keyboard itself.
    void reset() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event = nullptr) const override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void bindColumns();
    // Least width of a column whose header shows the title.
    int titleFitWidth(const QString& title) const;
    void applyFrozen();
    QRect frozenCover() const;
    void layoutOverlays();
    void scheduleFooter();
    // exact: wait for sums a paged list computes in the background.
    void recomputeFooter(bool exact);
    int footerHeight() const;

    void applySortMarks();
    // The editor (a child of the grid's or the frozen columns' viewport) that holds the
    // keyboard, nullptr when none does.
    QWidget* focusedEditor() const;
    // Makes a cell that takes typing current: the current line's first, or the first line's.
    void enterTypedCell();
    // The step of nextTypedCell and nextShownCell: the first cell from `from` on that
    // `takes` accepts.
    QModelIndex stepToCell(const QModelIndex& from, bool forward, const std::function<bool(const QModelIndex&)>& takes) const;
    // The cell kept over a reset made current again (once, after the last view's reset).
    void restoreCellOverReset();

    friend class TBrimGridFooter;
    friend class TBrimGridProxy;
    friend class TBrimGridSorter;
    friend class TBrimHeader;

    TBrimGridProxy* proxy_ = nullptr;
    QPointer<QAbstractItemModel> source_;
    QList<TBrimGridColumn> columns_;
    QList<int> bound_;              // definition -> model column, -1 unbound
    QList<int> defOfModelColumn_;   // model column -> definition, -1 none
    TBrimGridFooter* footer_ = nullptr;
    QTableView* frozenView_ = nullptr;
    QWidget* frozenLine_ = nullptr;   // the line at the frozen columns' right edge
    QStringList footerTexts_;       // per model column
    QList<SortMark> sortMarks_;
    int frozen_ = 0;
    bool readOnly_ = false;
    bool footerVisible_ = false;
    bool atBeginning_ = true;
    bool inGeometry_ = false;
    bool footerPending_ = false;
    bool footerInexact_ = false;   // a footer sum still on its way
    bool binding_ = false;
    bool pendingMove_ = false;
    bool stay_ = false;
    // The current cell (column, row) while the rows are replaced by a reset, kept when
    // the grid takes typing and has the keyboard; null otherwise.
    QPoint cellOverReset_;
    bool keepCellOverReset_ = false;
    std::function<bool(const QModelIndex&)> enterSkips_;
};
