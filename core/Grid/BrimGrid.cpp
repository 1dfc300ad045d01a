#include "Grid/BrimGrid.h"

#include "DataSetModel.h"
#include "Decimal.h"
#include "Language.h"
#include "PagedQueryModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyleOptionHeader>
#include <QTimer>
#include <utility>

namespace {

bool isNumberVariant(const QVariant& v)
{
    if (IsDecimalVariant(v))
        return true;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isDateVariant(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// The value as stored: the data-set model hands Decimal and dates out beside its
// display texts; other models give their edit value.
QVariant rawValue(const QModelIndex& index)
{
    const QVariant raw = index.data(DataSetModel::RawValueRole);
    return raw.isValid() ? raw : index.data(Qt::EditRole);
}

// Width of a text in a font. The same few texts are measured again and again (the
// corner of every grid, each column title whenever the columns bind): each is shaped once.
int textWidth(const QFont& font, const QString& text)
{
    static QHash<QString, int> widths;
    const QString key = font.key() + QChar(u'\n') + text;
    if (const auto it = widths.constFind(key); it != widths.constEnd())
        return *it;
    if (widths.size() > 4096)
        widths.clear();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    widths.insert(key, width);
    return width;
}

QString fieldNameOf(const QAbstractItemModel* m, int column)
{
    for (int role : {int(Qt::UserRole), int(Qt::EditRole), int(Qt::DisplayRole)}) {
        const QVariant v = m->headerData(column, Qt::Horizontal, role);
        if (v.isValid() && !v.toString().isEmpty())
            return v.toString();
    }
    return {};
}

} // namespace

QPair<QString, QString> SplitBandedTitle(const QString& caption)
{
    const int bar = caption.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {QString(), caption};
    return {caption.left(bar), caption.mid(bar + 1)};
}

QString TitleWidthPart(const QString& caption)
{
    const int bar = caption.indexOf(QLatin1Char('|'));
    return bar < 0 ? caption : caption.mid(bar + 1);
}

// ---------------------------------------------------------------- footer widget

class TBrimGridFooter : public QWidget {
public:
    explicit TBrimGridFooter(TBrimGrid* grid) : QWidget(grid), grid_(grid) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (grid_->footerPending_)
            grid_->recomputeFooter(false);
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        const QHeaderView* h = grid_->horizontalHeader();
        const int viewportX = grid_->viewport()->geometry().x() - x();
        int frozenRight = viewportX;
        QList<int> frozenCols;
        if (grid_->frozenView_ && grid_->frozenView_->isVisible()) {
            for (int c = 0; c < h->count(); ++c)
                if (!grid_->frozenView_->isColumnHidden(c))
                    frozenCols << c;
            frozenRight = viewportX + grid_->frozenView_->horizontalHeader()->length();
        }
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || c >= grid_->footerTexts_.size())
                continue;
            const bool frozen = frozenCols.contains(c);
            int left = frozen ? viewportX + grid_->frozenView_->columnViewportPosition(c)
                              : viewportX + h->sectionViewportPosition(c);
            const QRect cell(left, 0, h->sectionSize(c), height());
            p.save();
            if (!frozen)
                p.setClipRect(QRect(frozenRight, 0, width() - frozenRight, height()));
            else
                p.setClipRect(QRect(viewportX, 0, frozenRight - viewportX, height()));
            p.setPen(palette().mid().color());
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.setPen(palette().text().color());
            const QString text = grid_->footerTexts_.at(c);
            if (!text.isEmpty()) {
                const TBrimGridColumn* def = grid_->columnForModelColumn(c);
                Qt::Alignment a = def && def->footer == TBrimGridColumn::TextFooter ? Qt::AlignLeft : Qt::AlignRight;
                p.drawText(cell.adjusted(3, 0, -3, 0), int(a | Qt::AlignVCenter), text);
            }
            p.restore();
        }
    }

private:
    TBrimGrid* grid_;
};

// ---------------------------------------------------------------- proxy

namespace {

// -1, 0 or 1 for two cells of a column: empty cells first, as the database sorts nulls low.
int compareCells(const TBrimGrid* grid, const QModelIndex& left, const QModelIndex& right)
{
    const QVariant a = rawValue(left);
    const QVariant b = rawValue(right);
    if (a.isNull() != b.isNull())
        return a.isNull() ? -1 : 1;
    if (a.isNull())
        return 0;
    const TBrimGridColumn* def = grid->columnForModelColumn(left.column());
    const bool numeric = (def && def->editor == TBrimGridColumn::NumberEditor) || isNumberVariant(a) || isNumberVariant(b);
    if (numeric) {
        bool okA = false, okB = false;
        const Decimal da = Decimal::fromVariant(a, &okA);
        const Decimal db = Decimal::fromVariant(b, &okB);
        if (okA && okB)
            return da < db ? -1 : (db < da ? 1 : 0);
    }
    if (isDateVariant(a) && isDateVariant(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const int c = QString::localeAwareCompare(a.toString(), b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

// The rows in the order of a sort in memory and without the rows the grid leaves out;
// between the source and the grid's own model only while the grid sorts or filters.
class TBrimGridSorter : public QSortFilterProxyModel {
public:
    TBrimGridSorter(TBrimGridProxy* owner, TBrimGrid* grid) : QSortFilterProxyModel(owner), owner_(owner), grid_(grid)
    {
        setSortRole(Qt::EditRole);
        setDynamicSortFilter(false);
    }
    void refilter() { invalidateFilter(); }

protected:
    // Rows held in memory: the marked columns in marking order, each in its own direction
    // (the proxy turns the whole result round for a descending first column).
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QList<TBrimGrid::SortMark> marks = grid_->sortMarks_;
        if (marks.isEmpty() || marks.first().first != left.column())
            return compareCells(grid_, left, right) < 0;
        const Qt::SortOrder primary = marks.first().second;
        for (const auto& [column, order] : marks) {
            const int c = compareCells(grid_, left.sibling(left.row(), column), right.sibling(right.row(), column));
            if (c != 0)
                return order == primary ? c < 0 : c > 0;
        }
        return false;
    }

    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        if (owner_->accept_ && !owner_->accept_(sourceModel(), sourceRow))
            return false;
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    }

private:
    TBrimGridProxy* owner_;
    TBrimGrid* grid_;
};

TBrimGridProxy::TBrimGridProxy(TBrimGrid* grid) : QAbstractProxyModel(grid), grid_(grid) {}

TBrimGridProxy::~TBrimGridProxy()
{
    follow(nullptr);
    delete sorter_;
    sorter_ = nullptr;
}

QAbstractItemModel* TBrimGridProxy::upstream() const
{
    if (sorter_)
        return sorter_;
    return sourceModel();
}

void TBrimGridProxy::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    follow(nullptr);
    delete sorter_;
    sorter_ = nullptr;
    QAbstractProxyModel::setSourceModel(model);
    if (model && accept_) {
        // A row filter set before holds for the new rows.
        sorter_ = new TBrimGridSorter(this, grid_);
        sorter_->setSourceModel(model);
    }
    follow(upstream());
    endResetModel();
}

template <typename About, typename Done, typename Begin, typename End>
void TBrimGridProxy::followRange(QAbstractItemModel* model, About about, Done done, Begin begin, End end)
{
    followed_ << connect(model, about, this, [this, begin](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            (this->*begin)({}, first, last);
    });
    followed_ << connect(model, done, this, [this, end](const QModelIndex& parent) {
        if (!parent.isValid())
            (this->*end)();
    });
}

template <typename About, typename Done, typename Begin, typename End>
void TBrimGridProxy::followMove(QAbstractItemModel* model, About about, Done done, Begin begin, End end)
{
    followed_ << connect(model, about, this,
                         [this, begin](const QModelIndex& from, int first, int last, const QModelIndex& to, int at) {
                             if (!from.isValid() && !to.isValid())
                                 (this->*begin)({}, first, last, {}, at);
                         });
    followed_ << connect(model, done, this, [this, end](const QModelIndex& from, int, int, const QModelIndex& to) {
        if (!from.isValid() && !to.isValid())
            (this->*end)();
    });
}

// Passes the signals of `model` on: its rows and columns are this model's, one for one.
void TBrimGridProxy::follow(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& c : std::as_const(followed_))
        disconnect(c);
    followed_.clear();
    layoutOwn_.clear();
    layoutUpstream_.clear();
    if (!model)
        return;
    using M = QAbstractItemModel;
    followed_ << connect(model, &M::dataChanged, this,
                         [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                             if (!topLeft.isValid() || topLeft.parent().isValid())
                                 return;
                             emit dataChanged(index(topLeft.row(), topLeft.column()),
                                              index(bottomRight.row(), bottomRight.column()), roles);
                         });
    followed_ << connect(model, &M::headerDataChanged, this,
                         [this](Qt::Orientation o, int first, int last) { emit headerDataChanged(o, first, last); });
    using P = TBrimGridProxy;
    followRange(model, &M::rowsAboutToBeInserted, &M::rowsInserted, &P::beginInsertRows, &P::endInsertRows);
    followRange(model, &M::rowsAboutToBeRemoved, &M::rowsRemoved, &P::beginRemoveRows, &P::endRemoveRows);
    followMove(model, &M::rowsAboutToBeMoved, &M::rowsMoved, &P::beginMoveRows, &P::endMoveRows);
    followRange(model, &M::columnsAboutToBeInserted, &M::columnsInserted, &P::beginInsertColumns, &P::endInsertColumns);
    followRange(model, &M::columnsAboutToBeRemoved, &M::columnsRemoved, &P::beginRemoveColumns, &P::endRemoveColumns);
    followMove(model, &M::columnsAboutToBeMoved, &M::columnsMoved, &P::beginMoveColumns, &P::endMoveColumns);
    // A new order (a sort, the source's own): every persistent index follows its cell.
    followed_ << connect(model, &M::layoutAboutToBeChanged, this,
                         [this, model](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                             emit layoutAboutToBeChanged({}, hint);
                             layoutOwn_ = persistentIndexList();
                             layoutUpstream_.clear();
                             for (const QModelIndex& i : std::as_const(layoutOwn_))
                                 layoutUpstream_ << QPersistentModelIndex(model->index(i.row(), i.column()));
                         });
    followed_ << connect(model, &M::layoutChanged, this,
                         [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                             QModelIndexList to;
                             for (const QPersistentModelIndex& u : std::as_const(layoutUpstream_))
                                 to << (u.isValid() ? index(u.row(), u.column()) : QModelIndex());
                             changePersistentIndexList(layoutOwn_, to);
                             layoutOwn_.clear();
                             layoutUpstream_.clear();
                             emit layoutChanged({}, hint);
                         });
    followed_ << connect(model, &M::modelAboutToBeReset, this, [this] { beginResetModel(); });
    followed_ << connect(model, &M::modelReset, this, [this] { endResetModel(); });
}

// The sorter comes in while the rows are the source's, in its order and all shown: its
// rows are then this model's row for row, so nothing moves and no index changes.
void TBrimGridProxy::useSorter()
{
    if (sorter_ || !sourceModel())
        return;
    sorter_ = new TBrimGridSorter(this, grid_);
    sorter_->setSourceModel(sourceModel());
    sorter_->rowCount();   // its rows mapped now, before any filter or order applies
    follow(sorter_);
}

// Back in the source's order with every row shown, the sorter goes (row for row alike).
void TBrimGridProxy::dropIdleSorter()
{
    if (!sorter_ || accept_ || sorter_->sortColumn() >= 0)
        return;
    follow(sourceModel());
    delete sorter_;
    sorter_ = nullptr;
}

QModelIndex TBrimGridProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TBrimGridProxy::parent(const QModelIndex&) const { return {}; }

QModelIndex TBrimGridProxy::sibling(int row, int column, const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return this->index(row, column);
}

int TBrimGridProxy::rowCount(const QModelIndex& parent) const
{
    const QAbstractItemModel* m = upstream();
    return m && !parent.isValid() ? m->rowCount() : 0;
}

int TBrimGridProxy::columnCount(const QModelIndex& parent) const
{
    const QAbstractItemModel* m = upstream();
    return m && !parent.isValid() ? m->columnCount() : 0;
}

bool TBrimGridProxy::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QModelIndex TBrimGridProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    if (sorter_)
        return sorter_->mapToSource(sorter_->index(proxyIndex.row(), proxyIndex.column()));
    return sourceModel()->index(proxyIndex.row(), proxyIndex.column());
}

QModelIndex TBrimGridProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    if (sorter_) {
        const QModelIndex s = sorter_->mapFromSource(sourceIndex);
        return s.isValid() ? index(s.row(), s.column()) : QModelIndex();
    }
    return index(sourceIndex.row(), sourceIndex.column());
}

QItemSelection TBrimGridProxy::mapSelectionToSource(const QItemSelection& selection) const
{
    QItemSelection out;
    if (!sourceModel())
        return out;
    if (!sorter_) {
        for (const QItemSelectionRange& r : selection)
            out.append(QItemSelectionRange(mapToSource(r.topLeft()), mapToSource(r.bottomRight())));
        return out;
    }
    QItemSelection sorted;
    for (const QItemSelectionRange& r : selection)
        sorted.append(QItemSelectionRange(sorter_->index(r.top(), r.left()), sorter_->index(r.bottom(), r.right())));
    return sorter_->mapSelectionToSource(sorted);
}

QItemSelection TBrimGridProxy::mapSelectionFromSource(const QItemSelection& selection) const
{
    QItemSelection out;
    if (!sourceModel())
        return out;
    const QItemSelection sorted = sorter_ ? sorter_->mapSelectionFromSource(selection) : selection;
    for (const QItemSelectionRange& r : sorted)
        out.append(QItemSelectionRange(index(r.top(), r.left()), index(r.bottom(), r.right())));
    return out;
}

void TBrimGridProxy::sort(int column, Qt::SortOrder order)
{
    if (column < 0 && !sorter_)
        return;   // the source's order already
    useSorter();
    if (!sorter_)
        return;
    sorter_->sort(column, order);
    dropIdleSorter();
}

int TBrimGridProxy::sortColumn() const { return sorter_ ? sorter_->sortColumn() : -1; }

Qt::SortOrder TBrimGridProxy::sortOrder() const { return sorter_ ? sorter_->sortOrder() : Qt::AscendingOrder; }

void TBrimGridProxy::setRowFilter(std::function<bool(const QAbstractItemModel*, int)> accept)
{
    if (accept)
        useSorter();   // before the filter is in force: the sorter starts with every row
    accept_ = std::move(accept);
    refilter();
    dropIdleSorter();
}

void TBrimGridProxy::refilter()
{
    if (sorter_)
        sorter_->refilter();
}

QVariant TBrimGridProxy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == TBrimGrid::YesNoRole || role == Qt::CheckStateRole
        || ((role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::TextAlignmentRole)
            && !(flags(index) & Qt::ItemIsEditable))) {
        const TBrimGridColumn* def = grid_->columnForModelColumn(index.column());
        // From the source itself: this proxy's own edit role is what is asked here.
        const QVariant v = rawValue(mapToSource(index));
        // A yes/no column that a statement turned into words keeps its words.
        const bool yesNo = !(flags(index) & Qt::ItemIsEditable)
                           && (v.typeId() == QMetaType::Bool || (def && def->yesNo && (v.isNull() || isNumberVariant(v))));
        if (role == TBrimGrid::YesNoRole)
            return yesNo;
        if (yesNo) {
            // Painted as a check box; a copy or an export of the cell reads a tick mark.
            const bool on = !v.isNull() && (v.toInt() != 0 || v.toBool());
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return on ? QStringLiteral("√") : QString();
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(int(Qt::AlignCenter));
            if (role == Qt::CheckStateRole)
                return int(on ? Qt::Checked : Qt::Unchecked);
        }
    }
    if (role == Qt::DisplayRole) {
        const QVariant v = rawValue(index);
        if (!v.isValid())
            return QAbstractProxyModel::data(index, role);
        return grid_->displayText(index.column(), v);
    }
    if (role == Qt::TextAlignmentRole) {
        const TBrimGridColumn* def = grid_->columnForModelColumn(index.column());
        if (def && def->alignment)
            return QVariant::fromValue(int(def->alignment | Qt::AlignVCenter));
        const QVariant v = rawValue(index);
        if ((def && def->editor == TBrimGridColumn::NumberEditor) || isNumberVariant(v))
            return QVariant::fromValue(int(Qt::AlignRight | Qt::AlignVCenter));
    }
    return QAbstractProxyModel::data(index, role);
}

bool TBrimGridProxy::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    return QAbstractProxyModel::setData(index, value, role);
}

QVariant TBrimGridProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section + 1;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(int(Qt::AlignCenter));
        return {};
    }
    if (role == Qt::DisplayRole) {
        if (const TBrimGridColumn* def = grid_->columnForModelColumn(section))
            return def->title;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(int(Qt::AlignCenter));
    // The columns are the source's, one for one.
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags TBrimGridProxy::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractProxyModel::flags(index);
    if (!index.isValid())
        return f;
    const TBrimGridColumn* def = grid_->columnForModelColumn(index.column());
    if (grid_->readOnly_ || (def && def->readOnly) || (!def && !grid_->columns_.isEmpty()))
        f &= ~Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------- header

TBrimHeader::TBrimHeader(TBrimGrid* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), grid_(grid)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

bool TBrimHeader::hasBands() const
{
    for (const TBrimGridColumn& c : grid_->columns_)
        if (c.visible && c.title.contains(QLatin1Char('|')))
            return true;
    return false;
}

QSize TBrimHeader::sizeHint() const
{
    // One line of titles (two under bands), as wide as the sections: no title is
    // measured for it, the grid asks for it whenever its titles or columns change.
    const int line = fontMetrics().height() + 8;
    return QSize(length(), hasBands() ? 2 * line : line);
}

void TBrimHeader::paintCell(QPainter* painter, const QRect& rect, const QString& text, int logicalIndex,
                            bool sortable) const
{
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    if (sortable && isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                       : QStyleOptionHeader::SortUp;
    QFont f = painter->font();
    f.setBold(true);
    painter->setFont(f);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
}

void TBrimHeader::paintSection(QPainter* painter, const QRect& rect, int section) const
{
    if (!rect.isValid())
        return;
    const QString caption = model() ? model()->headerData(section, Qt::Horizontal).toString() : QString();
    if (!hasBands()) {
        paintCell(painter, rect, caption, section, true);
        return;
    }
    const auto [band, title] = SplitBandedTitle(caption);
    if (band.isEmpty()) {
        paintCell(painter, rect, title, section, true);
        return;
    }
    const int half = rect.height() / 2;
    // The band spans the neighbours (in display order) that carry the same band.
    const int vis = visualIndex(section);
    auto bandOf = [this](int visual) -> QString {
        const int li = logicalIndex(visual);
        if (li < 0 || isSectionHidden(li))
            return QString();
        return SplitBandedTitle(model()->headerData(li, Qt::Horizontal).toString()).first;
    };
    int first = vis, last = vis;
    for (int v = vis - 1; v >= 0; --v) {
        if (isSectionHidden(logicalIndex(v)))
            continue;
        if (bandOf(v) != band)
            break;
        first = v;
    }
    for (int v = vis + 1; v < count(); ++v) {
        if (isSectionHidden(logicalIndex(v)))
            continue;
        if (bandOf(v) != band)
            break;
        last = v;
    }
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    const QRect bandRect(left, rect.top(), right - left, half);
    painter->save();
    paintCell(painter, bandRect, band, -1, false);
    painter->restore();
    paintCell(painter, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half), title,
              section, true);
}

// ---------------------------------------------------------------- delegate

TBrimGridDelegate::TBrimGridDelegate(TBrimGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void TBrimGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.data(TBrimGrid::YesNoRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell as usual without text and indicator, then the indicator in its middle.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const bool hasState = opt.features & QStyleOptionViewItem::HasCheckIndicator;
    const Qt::CheckState state = opt.checkState;
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (!hasState)
        return;
    QStyleOptionViewItem box(opt);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, widget));
    box.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, size, option.rect);
    box.state = box.state & ~(QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    box.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

namespace {
TBrimGridColumn::EditorKind editorKindFor(const TBrimGridColumn* def, const QModelIndex& index)
{
    if (def && def->editor != TBrimGridColumn::AutoEditor)
        return def->editor;
    if (def && !def->pickList.isEmpty())
        return TBrimGridColumn::ComboEditor;
    const QVariant value = rawValue(index);
    if (isDateVariant(value))
        return TBrimGridColumn::DateEditor;
    // An empty cell of a number column (a blank line's quantity or amount) takes a
    // number as a filled one does: letters typed there would be dropped on the way in.
    if (isNumberVariant(value) || index.data(DataSetModel::NumberFieldRole).toBool())
        return TBrimGridColumn::NumberEditor;
    return TBrimGridColumn::TextEditor;
}
} // namespace

QWidget* TBrimGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    // The cells of the frozen columns are covered by their own view: an editor of such a
    // cell opened in the grid's viewport would take the keys out of sight.
    if (QTableView* frozen = grid_->frozenView(); frozen && parent == grid_->viewport() && frozen->isVisible()
                                                   && !frozen->isColumnHidden(index.column()))
        parent = frozen->viewport();
    const TBrimGridColumn* def = grid_->columnForModelColumn(index.column());
    switch (editorKindFor(def, index)) {
    case TBrimGridColumn::NumberEditor: {
        auto* e = new QLineEdit(parent);
        const QString frac = def && def->decimals >= 0 ? QStringLiteral("{0,%1}").arg(def->decimals) : QStringLiteral("*");
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^-?\\d*(\\.\\d%1)?$").arg(frac)), e));
        e->setAlignment(Qt::AlignRight);
        e->setObjectName(QStringLiteral("numberEditor"));
        return e;
    }
    case TBrimGridColumn::DateEditor: {
        auto* e = new QDateEdit(parent);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        e->setObjectName(QStringLiteral("dateEditor"));
        return e;
    }
    case TBrimGridColumn::ComboEditor: {
        auto* e = new QComboBox(parent);
        if (def)
            for (const QString& item : def->pickList)
                e->addItem(TranslateText(item));
        e->setObjectName(QStringLiteral("comboEditor"));
        return e;
    }
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void TBrimGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    const TBrimGridColumn* def = grid_->columnForModelColumn(index.column());
    if (editor->objectName() == QLatin1String("numberEditor")) {
        auto* e = static_cast<QLineEdit*>(editor);
        bool ok = false;
        const Decimal d = Decimal::fromVariant(value, &ok);
        e->setText(ok ? d.toNormalizedString() : QString());
    } else if (editor->objectName() == QLatin1String("dateEditor")) {
        auto* e = static_cast<QDateEdit*>(editor);
        const QDate d = value.toDate();
        e->setDate(d.isValid() ? d : QDate::currentDate());
    } else if (editor->objectName() == QLatin1String("comboEditor")) {
        auto* e = static_cast<QComboBox*>(editor);
        const QStringList& keys = def && !def->keyList.isEmpty() ? def->keyList : (def ? def->pickList : QStringList());
        e->setCurrentIndex(int(keys.indexOf(value.toString())));
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void TBrimGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    QTableView* frozen = grid_->frozenView();
    if (frozen && editor->parentWidget() == frozen->viewport()) {
        QStyleOptionViewItem shifted(option);
        shifted.rect = frozen->visualRect(index);
        QStyledItemDelegate::updateEditorGeometry(editor, shifted, index);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void TBrimGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QVariant old = index.data(Qt::EditRole);
    const TBrimGridColumn* def = grid_->columnForModelColumn(index.column());
    if (editor->objectName() == QLatin1String("numberEditor")) {
        const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
        if (text.isEmpty() || text == QLatin1String("-")) {
            model->setData(index, QVariant(), Qt::EditRole);
            return;
        }
        const Decimal d = Decimal::fromString(text);
        if (old.typeId() == QMetaType::Int || old.typeId() == QMetaType::LongLong)
            model->setData(index, QVariant::fromValue(d.toLongLong()), Qt::EditRole);
        else if (old.typeId() == QMetaType::QString)
            model->setData(index, d.toString(), Qt::EditRole);
        else
            model->setData(index, d.toVariant(), Qt::EditRole);
    } else if (editor->objectName() == QLatin1String("dateEditor")) {
        const QDate d = static_cast<QDateEdit*>(editor)->date();
        if (old.typeId() == QMetaType::QDateTime)
            model->setData(index, QDateTime(d, old.toDateTime().time()), Qt::EditRole);
        else
            model->setData(index, d, Qt::EditRole);
    } else if (editor->objectName() == QLatin1String("comboEditor")) {
        const int i = static_cast<QComboBox*>(editor)->currentIndex();
        const QStringList& keys = def && !def->keyList.isEmpty() ? def->keyList : (def ? def->pickList : QStringList());
        if (i >= 0 && i < keys.size())
            model->setData(index, keys.at(i), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

// ---------------------------------------------------------------- grid

TBrimGrid::TBrimGrid(QWidget* parent) : QTableView(parent)
{
    proxy_ = new TBrimGridProxy(this);
    setHorizontalHeader(new TBrimHeader(this, this));
    QTableView::setModel(proxy_);
    setItemDelegate(new TBrimGridDelegate(this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Rows keep the model's order until a title is clicked.
    horizontalHeader()->setSortIndicatorShown(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(textWidth(font(), indicatorTitle()) + 12);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { sortByTitle(section); });

    footer_ = new TBrimGridFooter(this);
    footer_->hide();

    // The top-left corner reads "序号", the title of the row-number column.
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        corner->installEventFilter(this);
        corner->setObjectName(QStringLiteral("indicatorTitle"));
    }

    auto changed = [this] { scheduleFooter(); };
    connect(proxy_, &QAbstractItemModel::dataChanged, this, changed);
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, changed);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, changed);
    connect(proxy_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Keep the operator's column order, widths and hidden columns across a reopen
        // (a refresh, a sort on the server), as the grid's column list itself changes
        // when a column is dragged.
        if (columns_.isEmpty())
            return;
        const QList<int> order = columnsInDisplayOrder();
        QList<TBrimGridColumn> sorted;
        for (int i : order) {
            TBrimGridColumn c = columns_.at(i);
            c.width = currentWidth(i);
            const int mc = modelColumnOf(i);
            if (mc >= 0)
                c.visible = !horizontalHeader()->isSectionHidden(mc);
            sorted << c;
        }
        columns_ = sorted;
    });
    connect(proxy_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The clerk typing in the grid keeps the cell's place when the rows are replaced
        // (lines taken from a picker, blank lines dropped and padded again).
        const QModelIndex current = currentIndex();
        keepCellOverReset_ = !readOnly_ && current.isValid() && (window()->focusWidget() == this || focusedEditor());
        cellOverReset_ = keepCellOverReset_ ? QPoint(current.column(), current.row()) : QPoint();
    });
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] {
        atBeginning_ = true;
        // Marks on columns the rows no longer have, or that the paged model dropped, go.
        const int n = source_ ? source_->columnCount() : 0;
        const auto* paged = qobject_cast<PagedQueryModel*>(source_.data());
        if (!sortMarks_.isEmpty() && ((paged && paged->sortOrder().isEmpty())
                                      || std::any_of(sortMarks_.begin(), sortMarks_.end(),
                                                     [n](const SortMark& m) { return m.first >= n; }))) {
            sortMarks_.clear();
            horizontalHeader()->setSortIndicatorShown(false);
            if (frozenView_)
                frozenView_->horizontalHeader()->setSortIndicatorShown(false);
        }
        bindColumns();
        // The frozen columns' view clears the shared current cell in its own reset, after
        // this: the cell comes back after that one.
        if (!frozenView_)
            restoreCellOverReset();
    });
    connect(proxy_, &QAbstractItemModel::columnsInserted, this, [this] { bindColumns(); });
    connect(proxy_, &QAbstractItemModel::columnsRemoved, this, [this] { bindColumns(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (frozenView_)
            frozenView_->setColumnWidth(section, size);
        layoutOverlays();
        footer_->update();
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { applyFrozen(); footer_->update(); });
}

TBrimGrid::~TBrimGrid()
{
    // The proxy calls back into the grid: it goes before the grid's members do.
    delete frozenView_;
    frozenView_ = nullptr;
    frozenLine_ = nullptr;
    proxy_->disconnect(this);
    QTableView::setModel(nullptr);
    delete proxy_;
    proxy_ = nullptr;
}

void TBrimGrid::sortByTitle(int modelColumn)
{
    markSortColumn(modelColumn, QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
}

void TBrimGrid::markSortColumn(int modelColumn, bool add)
{
    if (!source_ || modelColumn < 0 || modelColumn >= source_->columnCount())
        return;
    int at = -1;
    for (int i = 0; i < sortMarks_.size(); ++i)
        if (sortMarks_.at(i).first == modelColumn)
            at = i;
    if (add) {
        if (at >= 0)
            sortMarks_[at].second = sortMarks_.at(at).second == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        else
            sortMarks_ << SortMark(modelColumn, Qt::AscendingOrder);
    } else {
        const bool again = sortMarks_.size() == 1 && at == 0;
        const Qt::SortOrder order =
            again && sortMarks_.first().second == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        sortMarks_ = {SortMark(modelColumn, order)};
    }
    applySortMarks();
}

void TBrimGrid::clearSortMarks()
{
    sortMarks_.clear();
    applySortMarks();
}

// A paged list sorts on the server over all its rows (the proxy keeps the model's
// order); rows held in memory are sorted by the proxy.
void TBrimGrid::applySortMarks()
{
    QHeaderView* h = horizontalHeader();
    const bool shown = !sortMarks_.isEmpty();
    const int column = shown ? sortMarks_.first().first : -1;
    const Qt::SortOrder order = shown ? sortMarks_.first().second : Qt::AscendingOrder;
    for (QHeaderView* header : {h, frozenView_ ? frozenView_->horizontalHeader() : nullptr}) {
        if (!header)
            continue;
        header->setSortIndicatorShown(shown);
        if (shown)
            header->setSortIndicator(column, order);
    }
    if (auto* paged = qobject_cast<PagedQueryModel*>(source_.data())) {
        QList<PagedQueryModel::SortField> fields;
        for (const auto& [c, o] : sortMarks_)
            fields << PagedQueryModel::SortField{fieldNameOf(source_, c), o};
        proxy_->sort(-1);
        paged->setSortOrder(fields);
        return;
    }
    proxy_->sort(column, order);
}

void TBrimGrid::setSourceModel(QAbstractItemModel* model)
{
    if (auto* old = qobject_cast<PagedQueryModel*>(source_.data()))
        disconnect(old, &PagedQueryModel::sumsArrived, this, nullptr);
    source_ = model;
    if (auto* paged = qobject_cast<PagedQueryModel*>(model))
        connect(paged, &PagedQueryModel::sumsArrived, this, &TBrimGrid::scheduleFooter);
    sortMarks_.clear();
    horizontalHeader()->setSortIndicatorShown(false);
    proxy_->setSourceModel(model);
    atBeginning_ = true;
    bindColumns();
}

QAbstractItemModel* TBrimGrid::sourceModel() const { return source_; }

void TBrimGrid::setColumns(const QList<TBrimGridColumn>& columns)
{
    columns_ = columns;
    bindColumns();
}

void TBrimGrid::addColumn(const TBrimGridColumn& column)
{
    columns_ << column;
    bindColumns();
}

int TBrimGrid::columnIndexOf(const QString& fieldName) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TBrimGridColumn* TBrimGrid::columnForModelColumn(int modelColumn) const
{
    if (modelColumn < 0 || modelColumn >= defOfModelColumn_.size())
        return nullptr;
    const int d = defOfModelColumn_.at(modelColumn);
    return d < 0 ? nullptr : &columns_.at(d);
}

int TBrimGrid::modelColumnOf(int definition) const
{
    return definition >= 0 && definition < bound_.size() ? bound_.at(definition) : -1;
}

QList<int> TBrimGrid::columnsInDisplayOrder() const
{
    QList<QPair<int, int>> byVisual;
    QList<int> unbound;
    for (int i = 0; i < columns_.size(); ++i) {
        const int mc = modelColumnOf(i);
        if (mc < 0)
            unbound << i;
        else
            byVisual << qMakePair(horizontalHeader()->visualIndex(mc), i);
    }
    std::stable_sort(byVisual.begin(), byVisual.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<int> out;
    for (const auto& p : byVisual)
        out << p.second;
    return out + unbound;
}

int TBrimGrid::currentWidth(int definition) const
{
    const int mc = modelColumnOf(definition);
    if (mc < 0 || horizontalHeader()->isSectionHidden(mc))
        return columns_.at(definition).width;
    return columnWidth(mc);
}

void TBrimGrid::refreshTitles()
{
    if (proxy_->sourceModel() && proxy_->columnCount() > 0)
        emit proxy_->headerDataChanged(Qt::Horizontal, 0, proxy_->columnCount() - 1);
    horizontalHeader()->updateGeometry();
    updateGeometries();
    viewport()->update();
}

void TBrimGrid::bindColumns()
{
    if (binding_)
        return;
    binding_ = true;
    QHeaderView* h = horizontalHeader();
    const int n = source_ ? source_->columnCount() : 0;
    bound_ = QList<int>(columns_.size(), -1);
    defOfModelColumn_ = QList<int>(n, -1);
    QStringList names;
    for (int c = 0; c < n; ++c)
        names << fieldNameOf(source_, c);
    for (int i = 0; i < columns_.size(); ++i) {
        for (int c = 0; c < n; ++c) {
            if (defOfModelColumn_.at(c) < 0 && names.at(c).compare(columns_.at(i).fieldName, Qt::CaseInsensitive) == 0) {
                bound_[i] = c;
                defOfModelColumn_[c] = i;
                break;
            }
        }
    }
    if (n > 0 && h->count() == n) {
        if (columns_.isEmpty()) {
            for (int c = 0; c < n; ++c)
                h->setSectionHidden(c, false);
        } else {
            int target = 0;
            for (int i = 0; i < columns_.size(); ++i) {
                const int mc = bound_.at(i);
                if (mc < 0)
                    continue;
                const int from = h->visualIndex(mc);
                if (from != target)
                    h->moveSection(from, target);
                ++target;
                h->resizeSection(mc, qMax(columns_.at(i).width, titleFitWidth(columns_.at(i).title)));
                h->setSectionHidden(mc, !columns_.at(i).visible);
            }
            for (int c = 0; c < n; ++c)
                if (defOfModelColumn_.at(c) < 0)
                    h->setSectionHidden(c, true);
        }
    }
    footerTexts_ = QStringList();
    binding_ = false;
    applyFrozen();
    scheduleFooter();
    refreshTitles();
}

int TBrimGrid::titleFitWidth(const QString& title) const
{
    // The stored widths were measured for Chinese captions: a longer (English) caption
    // widens its column so that it is never clipped, with room for the sort marker.
    const QHeaderView* h = horizontalHeader();
    QFont font = h->font();
    font.setBold(true);   // a highlighted section's title is bold
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const int mark = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
    return textWidth(font, TitleWidthPart(title)) + 3 * margin + mark;
}

void TBrimGrid::setFrozenColumns(int count)
{
    frozen_ = qMax(0, count);
    applyFrozen();
}

void TBrimGrid::applyFrozen()
{
    if (binding_)
        return;
    if (frozen_ <= 0 || !source_) {
        if (frozenView_)
            frozenView_->hide();
        return;
    }
    if (!frozenView_) {
        frozenView_ = new QTableView(this);
        frozenView_->setObjectName(QStringLiteral("frozenView"));
        frozenView_->setHorizontalHeader(new TBrimHeader(this, frozenView_));
        frozenView_->horizontalHeader()->setSectionsMovable(false);
        // Set up before it has rows: each of these lays out again what it already shows.
        // A delegate of its own paints the frozen cells: the grid's delegate tells every
        // view it serves of each editor it commits, and this one holds none. The frozen
        // cells are edited by the grid (their editor shown over this view).
        frozenView_->setItemDelegate(new TBrimGridDelegate(this));
        frozenView_->verticalHeader()->hide();
        frozenView_->setFocusPolicy(Qt::NoFocus);
        frozenView_->setFrameShape(QFrame::NoFrame);
        frozenView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozenView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozenView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        frozenView_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        frozenView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozenView_->setModel(proxy_);
        frozenView_->setSelectionModel(selectionModel());
        connect(proxy_, &QAbstractItemModel::modelReset, this, [this] { restoreCellOverReset(); });
        connect(frozenView_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int section) { sortByTitle(section); });
        connect(frozenView_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (editTriggers() & QAbstractItemView::DoubleClicked) {
                setFocus(Qt::MouseFocusReason);
                setCurrentIndex(index);
                edit(index, QAbstractItemView::DoubleClicked, nullptr);
            }
        });
        // A right-click on the frozen columns is one on the grid: the same pop-up menu.
        frozenView_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(frozenView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
            if (contextMenuPolicy() == Qt::CustomContextMenu)
                emit customContextMenuRequested(viewport()->mapFromGlobal(frozenView_->viewport()->mapToGlobal(pos)));
        });
        connect(frozenView_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozenView_->verticalScrollBar(),
                &QAbstractSlider::setValue);
        // A line at the right edge, where the scrolling columns begin.
        frozenLine_ = new QWidget(frozenView_);
        frozenLine_->setObjectName(QStringLiteral("frozenLine"));
        frozenLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
        frozenLine_->setAutoFillBackground(true);
        frozenLine_->setBackgroundRole(QPalette::Mid);
        viewport()->stackUnder(frozenView_);
    }
    // The first `frozen_` shown columns in display order stay at the left.
    QHeaderView* h = horizontalHeader();
    QHeaderView* fh = frozenView_->horizontalHeader();
    QList<int> keep;
    for (int v = 0; v < h->count() && keep.size() < frozen_; ++v) {
        const int li = h->logicalIndex(v);
        if (!h->isSectionHidden(li))
            keep << li;
    }
    for (int c = 0; c < fh->count(); ++c)
        frozenView_->setColumnHidden(c, !keep.contains(c));
    for (int i = 0; i < keep.size(); ++i) {
        const int from = fh->visualIndex(keep.at(i));
        const int to = fh->visualIndex(keep.at(0)) + i;
        if (i > 0 && from != to)
            fh->moveSection(from, to);
        frozenView_->setColumnWidth(keep.at(i), h->sectionSize(keep.at(i)));
    }
    frozenView_->setVisible(!keep.isEmpty());
    layoutOverlays();
}

int TBrimGrid::footerHeight() const
{
    return footerVisible_ ? fontMetrics().height() + 8 : 0;
}

void TBrimGrid::updateGeometries()
{
    if (inGeometry_)
        return;
    inGeometry_ = true;
    QTableView::updateGeometries();
    const int fh = footerHeight();
    if (fh > 0) {
        // The base laid the viewport out without the footer and sized the scroll range
        // for that height. The range for the viewport under the footer is set before
        // the footer's margin: the margin lays the scroll bars out again, and laid out
        // by the base's range they would show (or hide) for a height the rows never
        // get, whose queued correction resized the viewport, ran this again and so on
        // without end once the rows fitted the one height and not the other.
        const int height = qMax(0, viewport()->height() - fh);
        verticalScrollBar()->setRange(0, qMax(0, verticalHeader()->length() - height));
        verticalScrollBar()->setPageStep(height);
        const QMargins m = viewportMargins();
        setViewportMargins(m.left(), m.top(), m.right(), fh);
    }
    inGeometry_ = false;
    layoutOverlays();
}

void TBrimGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    layoutOverlays();
}

// The part of the viewport the frozen columns' view covers (empty while it is hidden).
QRect TBrimGrid::frozenCover() const
{
    if (!frozenView_ || frozenView_->isHidden())
        return {};
    return frozenView_->geometry().translated(-viewport()->geometry().topLeft()) & viewport()->rect();
}

void TBrimGrid::paintEvent(QPaintEvent* event)
{
    // The cells under the frozen columns' view are that view's to paint: the grid's own
    // copy of them is never seen.
    const QRect cover = frozenCover();
    if (!cover.isEmpty() && event->region().intersects(cover)) {
        const QRegion rest = event->region().subtracted(cover);
        if (rest.isEmpty())
            return;
        QPaintEvent uncovered(rest);
        QTableView::paintEvent(&uncovered);
        return;
    }
    QTableView::paintEvent(event);
}

void TBrimGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0) {
        // What a sideways scroll brings out from under the frozen columns was never painted.
        if (const QRect cover = frozenCover(); !cover.isEmpty())
            viewport()->update(QRect(cover.right() + 1, 0, qAbs(dx), viewport()->height()));
        if (footer_)
            footer_->update();
    }
}

void TBrimGrid::layoutOverlays()
{
    if (!footer_)
        return;
    const QRect vp = viewport()->geometry();
    if (footerVisible_) {
        footer_->setGeometry(frameWidth(), vp.bottom() + 1, width() - 2 * frameWidth(), footerHeight());
        footer_->show();
        footer_->raise();
    } else {
        footer_->hide();
    }
    if (frozenView_ && frozenView_->isVisible()) {
        int w = 0;
        for (int c = 0; c < frozenView_->horizontalHeader()->count(); ++c)
            if (!frozenView_->isColumnHidden(c))
                w += frozenView_->columnWidth(c);
        const int headerH = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
        frozenView_->horizontalHeader()->setFixedHeight(qMax(headerH, 1));
        frozenView_->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
        frozenView_->setGeometry(vp.left(), vp.top() - headerH, w, vp.height() + headerH);
        frozenLine_->setGeometry(w - 1, 0, 1, vp.height() + headerH);
        frozenLine_->raise();
        frozenView_->verticalScrollBar()->setRange(verticalScrollBar()->minimum(), verticalScrollBar()->maximum());
        frozenView_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
}

void TBrimGrid::setReadOnly(bool readOnly)
{
    const bool opened = readOnly_ && !readOnly;
    readOnly_ = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    // Opened for typing while it has the keyboard (a stored document edited): the clerk
    // sees at once where the typing goes.
    if (opened && hasFocus() && !currentIndex().isValid())
        enterTypedCell();
}

void TBrimGrid::setIndicatorVisible(bool visible)
{
    verticalHeader()->setVisible(visible);
}

QString TBrimGrid::indicatorTitle() const { return TranslateText(QStringLiteral("序号")); }

void TBrimGrid::setFooterVisible(bool visible)
{
    footerVisible_ = visible;
    scheduleFooter();
    updateGeometries();
}

void TBrimGrid::scheduleFooter()
{
    footerPending_ = true;
    if (footerVisible_ && footer_)
        footer_->update();
    emit footerChanged();
}

Decimal TBrimGrid::columnSum(const QString& fieldName) const
{
    Decimal sum;
    const int d = columnIndexOf(fieldName);
    int mc = d >= 0 ? modelColumnOf(d) : -1;
    if (mc < 0 && source_) {
        for (int c = 0; c < source_->columnCount(); ++c)
            if (fieldNameOf(source_, c).compare(fieldName, Qt::CaseInsensitive) == 0)
                mc = c;
    }
    if (mc < 0)
        return sum;
    if (auto* paged = qobject_cast<PagedQueryModel*>(source_.data()); paged && !proxy_->hasRowFilter()) {
        // A paged list sums on the server: its rows are not all in memory.
        try {
            return paged->sum(fieldNameOf(source_, mc));
        } catch (const DbError&) {
            return sum;
        }
    }
    for (int r = 0; r < proxy_->rowCount(); ++r) {
        bool ok = false;
        const Decimal v = Decimal::fromVariant(rawValue(proxy_->index(r, mc)), &ok);
        if (ok)
            sum += v;
    }
    return sum;
}

int TBrimGrid::shownRowCount() const { return proxy_->rowCount(); }

void TBrimGrid::recomputeFooter(bool exact)
{
    footerPending_ = false;
    footerInexact_ = false;
    // On screen a paged list's sums come from the background connection, so the first
    // screen never waits for a scan of every row; prints and callers wait for them.
    auto* paged = qobject_cast<PagedQueryModel*>(source_.data());
    if (paged && proxy_->hasRowFilter())
        paged = nullptr;
    QStringList awaited;   // sums still on their way, asked for in one statement
    const int n = source_ ? source_->columnCount() : 0;
    footerTexts_ = QStringList();
    for (int c = 0; c < n; ++c)
        footerTexts_ << QString();
    for (int i = 0; i < columns_.size(); ++i) {
        const int mc = modelColumnOf(i);
        const TBrimGridColumn& def = columns_.at(i);
        if (mc < 0 || def.footer == TBrimGridColumn::NoFooter)
            continue;
        QString text;
        const int rows = proxy_->rowCount();
        switch (def.footer) {
        case TBrimGridColumn::TextFooter:
            text = def.footerText;
            break;
        case TBrimGridColumn::CountFooter:
            text = def.footerText + QString::number(rows);
            break;
        case TBrimGridColumn::SumFooter:
        case TBrimGridColumn::AvgFooter: {
            if (paged && !exact && !paged->sumKnown(fieldNameOf(source_, mc))) {
                awaited << fieldNameOf(source_, mc);
                break;
            }
            Decimal sum = columnSum(def.fieldName);
            if (def.footer == TBrimGridColumn::AvgFooter)
                sum = rows > 0 ? sum.divide(Decimal(rows), def.decimals >= 0 ? def.decimals : 4) : Decimal();
            // Without set decimals, a sum of stored decimals shows their scale, as the
            // cells above it do (2611.70, not 2611.7).
            const bool storedScale = rows > 0 && IsDecimalVariant(rawValue(proxy_->index(0, mc)));
            // A column with a number format sums in the format its cells show.
            const bool formatted = def.displayFormat.contains(QLatin1Char('0')) || def.displayFormat.contains(QLatin1Char('#'));
            text = def.footerText
                + (formatted && def.decimals < 0 ? FormatNumber(sum, def.displayFormat)
                   : def.decimals >= 0 ? sum.toString(def.decimals)
                                     : (storedScale && def.footer == TBrimGridColumn::SumFooter ? sum.toString()
                                                                                                 : sum.toNormalizedString()));
            break;
        }
        default:
            break;
        }
        footerTexts_[mc] = text;
    }
    if (!awaited.isEmpty()) {
        paged->sumInBackground(awaited);
        footerInexact_ = true;
    }
}

QString TBrimGrid::footerValue(const QString& fieldName) const
{
    if (footerPending_ || footerInexact_)
        const_cast<TBrimGrid*>(this)->recomputeFooter(true);
    const int d = columnIndexOf(fieldName);
    const int mc = d >= 0 ? modelColumnOf(d) : -1;
    return mc >= 0 && mc < footerTexts_.size() ? footerTexts_.at(mc) : QString();
}

QString TBrimGrid::displayText(int modelColumn, const QVariant& value) const
{
    if (value.isNull() || !value.isValid())
        return QString();
    const TBrimGridColumn* def = columnForModelColumn(modelColumn);
    if (def && !def->pickList.isEmpty()) {
        const QStringList& keys = def->keyList.isEmpty() ? def->pickList : def->keyList;
        const int i = int(keys.indexOf(value.toString()));
        if (i >= 0 && i < def->pickList.size())
            return TranslateText(def->pickList.at(i));
        return value.toString();
    }
    if (def && !def->displayFormat.isEmpty() && isNumberVariant(value))
        return FormatNumber(Decimal::fromVariant(value), def->displayFormat);
    // A date pattern on a column of points in time: a date column shows no time of day.
    if (def && def->displayFormat.contains(QLatin1Char('y'))
        && (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate))
        return value.toDateTime().toString(def->displayFormat);
    if (def && def->decimals >= 0 && (def->editor == TBrimGridColumn::NumberEditor || isNumberVariant(value))) {
        bool ok = false;
        const Decimal d = Decimal::fromVariant(value, &ok);
        if (ok)
            return d.toString(def->decimals);
    }
    if (IsDecimalVariant(value))
        return value.value<Decimal>().toString();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

bool TBrimGrid::showsValuesAsStored(int modelColumn) const
{
    const TBrimGridColumn* def = columnForModelColumn(modelColumn);
    return !def || (def->pickList.isEmpty() && def->displayFormat.isEmpty() && def->decimals < 0);
}

TBrimGridExport TBrimGrid::exportData() const
{
    TBrimGridExport out;
    QList<int> cols;
    if (columns_.isEmpty()) {
        for (int v = 0; v < horizontalHeader()->count(); ++v) {
            const int li = horizontalHeader()->logicalIndex(v);
            if (!isColumnHidden(li))
                cols << li;
        }
    } else {
        for (int d : columnsInDisplayOrder()) {
            const int mc = modelColumnOf(d);
            if (mc >= 0 && !isColumnHidden(mc))
                cols << mc;
        }
    }
    for (int c : cols) {
        out.fieldNames << (source_ ? fieldNameOf(source_, c) : QString());
        out.titles << proxy_->headerData(c, Qt::Horizontal).toString();
    }
    for (int r = 0; r < proxy_->rowCount(); ++r) {
        QStringList row;
        for (int c : cols)
            row << proxy_->index(r, c).data(Qt::DisplayRole).toString();
        out.rows << row;
    }
    if (footerVisible_) {
        if (footerPending_ || footerInexact_)
            const_cast<TBrimGrid*>(this)->recomputeFooter(true);
        for (int c : cols)
            out.footer << (c < footerTexts_.size() ? footerTexts_.at(c) : QString());
    }
    return out;
}

QModelIndex TBrimGrid::nextTypedCell(const QModelIndex& from, bool forward, bool byEnter) const
{
    if (readOnly_)
        return {};
    return stepToCell(from, forward, [this, byEnter](const QModelIndex& cell) {
        if (!(cell.flags() & Qt::ItemIsEditable))
            return false;
        return !(byEnter && enterSkips_ && enterSkips_(cell));
    });
}

QModelIndex TBrimGrid::nextShownCell(const QModelIndex& from, bool forward) const
{
    return stepToCell(from, forward, [](const QModelIndex&) { return true; });
}

QModelIndex TBrimGrid::stepToCell(const QModelIndex& from, bool forward,
                                  const std::function<bool(const QModelIndex&)>& takes) const
{
    if (!from.isValid())
        return {};
    QList<int> shown;   // model columns in the order shown
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int li = h->logicalIndex(v);
        if (!h->isSectionHidden(li))
            shown << li;
    }
    const int rows = model()->rowCount();
    const int width = int(shown.size());
    int at = int(shown.indexOf(from.column()));
    if (width == 0 || at < 0)
        return {};
    // Row by row from the cell on, each cell once.
    const int step = forward ? 1 : -1;
    int row = from.row();
    for (int seen = 0; seen < rows * width; ++seen) {
        at += step;
        if (at >= width) {
            at = 0;
            ++row;
        } else if (at < 0) {
            at = width - 1;
            --row;
        }
        if (row < 0 || row >= rows)
            return {};
        const QModelIndex cell = model()->index(row, shown.at(at));
        if (takes(cell))
            return cell;
    }
    return {};
}

void TBrimGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Reached by the keyboard, a writable grid starts on a cell to type in its current
    // line (the first line when none is current), not on one shown only.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::OtherFocusReason)
        return;
    enterTypedCell();
}

void TBrimGrid::enterTypedCell()
{
    if (readOnly_ || !model() || model()->rowCount() == 0 || state() == EditingState)
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && (current.flags() & Qt::ItemIsEditable)) {
        // The cell stays where it was, shown as the current one as when the cursor moves
        // to it: the focus frame alone is not drawn where the frozen columns cover it.
        if (selectionModel() && !selectionModel()->isSelected(current)) {
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
            if (frozenView_)
                frozenView_->viewport()->update();
        }
        return;
    }
    const int row = current.isValid() ? current.row() : 0;
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int column = h->logicalIndex(v);
        const QModelIndex cell = model()->index(row, column);
        if (!h->isSectionHidden(column) && (cell.flags() & Qt::ItemIsEditable)) {
            setCurrentIndex(cell);
            return;
        }
    }
}

bool TBrimGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    stay_ = false;
    if (QWidget* editor = indexWidget(index); editor && !editor->property("brimGridKeys").toBool()) {
        // Installed after the delegate's, so it sees Enter and Tab first.
        editor->installEventFilter(this);
        editor->setProperty("brimGridKeys", true);
    }
    return true;
}

void TBrimGrid::restoreCellOverReset()
{
    if (!std::exchange(keepCellOverReset_, false))
        return;
    const int rows = proxy_->rowCount();
    const int column = cellOverReset_.x();
    if (rows > 0 && column < proxy_->columnCount() && !isColumnHidden(column))
        setCurrentIndex(proxy_->index(qMin(cellOverReset_.y(), rows - 1), column));
}

QWidget* TBrimGrid::focusedEditor() const
{
    // The window's own focus: a picker over the window may have the keyboard right now.
    QWidget* w = window()->focusWidget();
    if (!w || w == this || !isAncestorOf(w))
        return nullptr;
    const QWidget* frozen = frozenView_ ? frozenView_->viewport() : nullptr;
    while (w && w->parentWidget() != viewport() && (!frozen || w->parentWidget() != frozen))
        w = w->parentWidget();
    return w;
}

void TBrimGrid::reset()
{
    // The editors go with the rows. One with the keyboard would hand it, as it hides, to
    // the next widget of the window (out of the grid, out of the document): the grid
    // takes it first, with the delegate no longer watching the editor, which would
    // commit it on losing the keyboard to a cell that is gone.
    if (QWidget* editor = focusedEditor()) {
        editor->removeEventFilter(itemDelegate());
        setFocus(Qt::OtherFocusReason);
    }
    for (QWidget* port : {viewport(), frozenView_ ? frozenView_->viewport() : nullptr})
        if (port)
            for (QWidget* w : port->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (w->property("brimGridKeys").toBool())
                    w->setProperty("brimGridReleased", true);
    QTableView::reset();
}

void TBrimGrid::commitData(QWidget* editor)
{
    // An editor the rows took with them has no cell to write to any more.
    if (editor && editor->property("brimGridReleased").toBool())
        return;
    QTableView::commitData(editor);
}

void TBrimGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    pendingMove_ = false;
    const bool stay = std::exchange(stay_, false);
    if (stay && hint != QAbstractItemDelegate::RevertModelCache)
        hint = QAbstractItemDelegate::NoHint;
    // An editor whose commit replaced the rows is closed already (the reset released
    // it); the cursor still moves on from the cell kept over the reset.
    const bool released = editor && editor->property("brimGridReleased").toBool();
    const auto close = [this, editor, released](QAbstractItemDelegate::EndEditHint h) {
        if (!released)
            QTableView::closeEditor(editor, h);
    };
    switch (hint) {
    case QAbstractItemDelegate::EditNextItem:
    case QAbstractItemDelegate::EditPreviousItem: {
        // Tab goes on typing in the next cell that takes typing, past the shown-only ones.
        close(QAbstractItemDelegate::NoHint);
        const QModelIndex next = nextTypedCell(currentIndex(), hint == QAbstractItemDelegate::EditNextItem, false);
        if (next.isValid()) {
            setCurrentIndex(next);
            edit(next, QAbstractItemView::EditKeyPressed, nullptr);
        }
        return;
    }
    case QAbstractItemDelegate::SubmitModelCache: {
        // Enter: the value is written, the cursor moves on to the next cell to type.
        close(hint);
        if (!hasFocus() || state() == EditingState)
            return;
        const QModelIndex next = nextTypedCell(currentIndex(), true, true);
        if (next.isValid())
            setCurrentIndex(next);
        return;
    }
    default:
        close(hint);
    }
}

QItemSelectionModel::SelectionFlags TBrimGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // A cell the program makes current (the next cell to type, a line found, the value a
    // save refused) is marked alone. Qt would read the keys still down instead: the Ctrl
    // of Ctrl+S adds it to the cells marked before, or takes its mark away.
    if (!event && selectionMode() == ExtendedSelection) {
        const QItemSelectionModel::SelectionFlags whole = selectionBehavior() == SelectRows      ? QItemSelectionModel::Rows
                                                          : selectionBehavior() == SelectColumns ? QItemSelectionModel::Columns
                                                                                                 : QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect | whole;
    }
    return QTableView::selectionCommand(index, event);
}

void TBrimGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (readOnly_ && state() != EditingState) {
        const int key = event->key();
        const bool tab = key == Qt::Key_Tab && mods == Qt::NoModifier;
        const bool backtab = key == Qt::Key_Backtab || (key == Qt::Key_Tab && mods == Qt::ShiftModifier);
        // Lines shown only are read cell by cell; past the last cell (before the first) Tab
        // leaves the grid as it leaves a writable one, instead of coming round to the
        // other end of the lines.
        if ((tab && currentIndex().isValid() && !nextShownCell(currentIndex(), true).isValid())
            || (backtab && !nextShownCell(currentIndex(), false).isValid())) {
            event->ignore();
            return;
        }
    }
    if (!readOnly_ && state() != EditingState && currentIndex().isValid()) {
        const int key = event->key();
        const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier;
        const bool tab = key == Qt::Key_Tab && mods == Qt::NoModifier;
        const bool backtab = key == Qt::Key_Backtab || (key == Qt::Key_Tab && mods == Qt::ShiftModifier);
        if (enter || tab || backtab) {
            // Past the last cell to type Tab leaves the grid as it always did; Enter stays.
            const QModelIndex next = nextTypedCell(currentIndex(), !backtab, enter);
            if (next.isValid() || enter) {
                if (next.isValid())
                    setCurrentIndex(next);
                event->accept();
                return;
            }
            event->ignore();
            return;
        }
    }
    if (event->key() == Qt::Key_Up && event->modifiers() == Qt::NoModifier) {
        if (!currentIndex().isValid() || currentIndex().row() <= 0) {
            atBeginning_ = true;
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TBrimGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (previous.isValid() && current.row() != previous.row())
        atBeginning_ = false;
}

bool TBrimGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->property("brimGridKeys").toBool()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab)
            pendingMove_ = true;
        return false;   // the delegate commits and closes
    }
    if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("indicatorTitle")) {
        auto* corner = static_cast<QWidget*>(watched);
        QPainter p(corner);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.text = indicatorTitle();
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        corner->style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
