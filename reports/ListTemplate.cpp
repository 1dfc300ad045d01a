#include "ListTemplate.h"

#include "DataSet.h"
#include "DataSetSource.h"
#include "Decimal.h"
#include "Grid/BrimGrid.h"
#include "GridExport.h"
#include "PagedQueryModel.h"
#include "ReportValue.h"
#include "SqlUtil.h"
#include "Language.h"
#include "Root.h"
#include "TemplateFactory.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <numeric>

namespace report {

namespace {

constexpr double kPortraitA4 = 210;

// The pattern numbers print with: the grid's digits when it fixes them, else whole
// numbers grouped and decimals with two to four places.
QString ListNumberFormat(const TBrimGridColumn& c, const FieldDef* field)
{
    if (!c.displayFormat.isEmpty()) return c.displayFormat;
    if (field && !field->displayFormat.isEmpty()) return field->displayFormat;
    if (c.decimals == 0) return QStringLiteral("#,##0");
    if (c.decimals > 0) return QStringLiteral("#,##0.") + QString(c.decimals, QLatin1Char('0'));
    if (field && field->kind == FieldKind::Integer) return QStringLiteral("#,##0");
    if (field && field->kind == FieldKind::Boolean) return {};
    return QStringLiteral("#,##0.00##");
}

// The most places a number pattern prints.
int MostPlaces(const QString& format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    if (point < 0) return 0;
    int places = 0;
    for (qsizetype i = point + 1; i < format.size() && (format.at(i) == QLatin1Char('0') || format.at(i) == QLatin1Char('#')); ++i)
        ++places;
    return places;
}

QString ListCaption(const QString& title)
{
    const auto [band, own] = SplitBandedTitle(title);
    return band.isEmpty() ? own : band + QLatin1Char(' ') + own;
}

ReportObject FramedText(const QRectF& r, const QString& text, double size, Qt::Alignment align, bool bold = false)
{
    ReportObject o = MakeText(r, text, size, align | Qt::AlignVCenter, FrameAll);
    o.bold = bold;
    o.lineWidth = 0.15;
    return o;
}

} // namespace

namespace {

constexpr double kUnitsPerMm = 100;    // StyleFont's working unit is 1/100 mm
constexpr double kTextRoom = 1.0 + 0.4;   // the engine's padding each side, and a little to spare

// Texts measured in the printout's own font at the list's type size, in millimetres.
class ListMeasure {
public:
    explicit ListMeasure(const QString& family) { report_.fontFamily = family; }
    QFont font(bool bold, double size = kListFontSize) const
    {
        ReportObject o;
        o.fontSize = size;
        o.bold = bold;
        return StyleFont(report_, o);
    }
    double width(const QString& text, bool bold) const
    {
        return QFontMetricsF(font(bold)).horizontalAdvance(text) / kUnitsPerMm;
    }
    // The narrowest a wrapped text stands in: its widest piece that cannot be broken.
    double narrowest(const QString& text, bool bold) const
    {
        return QFontMetricsF(font(bold)).boundingRect(QRectF(0, 0, 1, 1e7), Qt::TextWordWrap, text).width() / kUnitsPerMm;
    }
    // The height of a text wrapped within a width, at a type size.
    double wrappedHeight(const QString& text, bool bold, double widthMm, double size) const
    {
        return QFontMetricsF(font(bold, size))
                   .boundingRect(QRectF(0, 0, std::max(1.0, widthMm * kUnitsPerMm), 1e7), Qt::TextWordWrap, text)
                   .height()
               / kUnitsPerMm;
    }

private:
    PreparedReport report_;
};

} // namespace

ReportTemplate MakeTabularTemplate(const QString& name, const ListLayout& layout)
{
    ReportTemplate t;
    t.name = name;

    // What each column needs and would like, in millimetres at the list's type size:
    // its texts on one line (text), and its widest word, which no wrap breaks (word).
    const ListMeasure measure(t.fontFamily);
    QList<double> need, want, text, word;
    for (const ListColumn& c : layout.columns) {
        double cell = 0, cellWord = 0;
        for (const QString& s : c.texts) {
            cell = std::max(cell, measure.width(s, false));
            cellWord = std::max(cellWord, measure.narrowest(s, false));
        }
        // The total prints in bold under the values.
        if (!c.sumText.isEmpty()) {
            cell = std::max(cell, measure.width(c.sumText, true));
            cellWord = std::max(cellWord, measure.width(c.sumText, true));
        }
        // A caption may wrap, into two lines or so, never within a word.
        const double captionLine = measure.width(c.caption, true);
        const double captionLeast = std::max(measure.narrowest(c.caption, true), captionLine / 2);
        text << std::max({cell, captionLeast, 4.0 - kTextRoom});
        word << std::max({cellWord, captionLeast, 4.0 - kTextRoom});
        const double least = text.last() + kTextRoom;
        need << least;
        want << std::max({least, captionLine + kTextRoom,
                          std::max(8, c.widthPixels) * kMillimetresPerPixel});
    }
    const double needed = std::accumulate(need.cbegin(), need.cend(), 0.0);
    const double wanted = std::accumulate(want.cbegin(), want.cend(), 0.0);

    // Page and type: what the columns would like, fitted to the page.
    const double margins = t.page.marginLeft + t.page.marginRight;
    t.page.landscape = wanted > kPortraitA4 - margins;
    const double width = t.page.pageWidth() - margins;
    QList<double> widths;
    double size = kListFontSize;
    bool valuesWrap = false;
    // A text's width grows with the type; the room beside it does not.
    const double room = kTextRoom * double(layout.columns.size());
    const double texts = std::accumulate(text.cbegin(), text.cend(), 0.0);
    if (wanted <= width || needed <= 0) {
        for (double w : want) widths << (wanted > 0 ? w * width / wanted : w);
    } else if (needed <= width) {
        // Every column its need, the rest of the page shared by what each would like more.
        for (int i = 0; i < need.size(); ++i)
            widths << need.at(i) + (want.at(i) - need.at(i)) * (width - needed) / (wanted - needed);
    } else if (const double fitting = kListFontSize * (width - room) / texts; fitting >= kMinFontSize) {
        // Smaller type, every text on its line.
        size = fitting;
        for (double w : text) widths << w * size / kListFontSize + kTextRoom;
    } else {
        // At the smallest type a value wraps within its cell: each column its widest word,
        // the rest of the page shared by what each needs more to keep its texts on a line.
        // Only where even the words are wider than the page are they cut.
        size = kMinFontSize;
        valuesWrap = true;
        const double scale = size / kListFontSize;
        const double words = std::accumulate(word.cbegin(), word.cend(), 0.0) * scale + room;
        const double lines = texts * scale + room;
        for (int i = 0; i < text.size(); ++i) {
            const double least = word.at(i) * scale + kTextRoom, line = text.at(i) * scale + kTextRoom;
            widths << (words > width ? least * width / words
                                     : least + (line - least) * (width - words) / std::max(1e-9, lines - words));
        }
    }
    const double rowHeight = std::max(4.5, size * 0.65);
    // The captions' line: as high as the most lines a caption wraps into.
    double captionHeight = rowHeight + 2;
    for (int i = 0; i < layout.columns.size(); ++i)
        captionHeight = std::max(captionHeight, measure.wrappedHeight(layout.columns.at(i).caption, true,
                                                                      widths.at(i) - 1.0, size) + 1.2);

    ReportBand title{BandType::ReportTitle, 11};
    ReportObject head = MakeText(QRectF(0, 0, width, 9), QStringLiteral("[REPORTTITLE]"), 15, Qt::AlignCenter);
    head.bold = true;
    title.objects << head;
    t.bands << title;

    ReportBand pageHeader{BandType::PageHeader, 7};
    ReportObject condition = MakeText(QRectF(0, 0, width * 0.75, 6),
                                      TranslateText(QStringLiteral("查询条件：[查询条件]")), 8);
    condition.name = QLatin1String(kListConditionObject);
    condition.wordWrap = true;
    condition.stretch = true;
    pageHeader.objects << condition
                       << MakeText(QRectF(width * 0.75, 0, width * 0.25, 6), QStringLiteral("[DATE]"), 8,
                                   Qt::AlignRight | Qt::AlignVCenter);
    t.bands << pageHeader;

    ReportBand captions{BandType::ColumnHeader, captionHeight};
    ReportBand lines{BandType::MasterData, rowHeight};
    ReportBand summary{BandType::Summary, rowHeight + 1};
    double x = 0;
    double firstSumX = width;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const ListColumn& c = layout.columns.at(i);
        const double w = widths.at(i);
        ReportObject cap = FramedText(QRectF(x, 0, w, captionHeight), c.caption, size, Qt::AlignHCenter, true);
        cap.wordWrap = true;
        captions.objects << cap;
        ReportObject value = FramedText(QRectF(x, 0, w, rowHeight), QStringLiteral("[%1]").arg(c.field), size,
                                  c.number ? Qt::AlignRight : Qt::AlignLeft);
        value.displayFormat = c.format;
        value.wordWrap = value.stretch = valuesWrap;
        lines.objects << value;
        if (c.sum) {
            firstSumX = std::min(firstSumX, x);
            const QString sum = layout.sumsGiven ? QStringLiteral("[%1]").arg(ListSumVariable(c.field))
                                                 : QStringLiteral("[SUM([%1])]").arg(c.field);
            ReportObject total = FramedText(QRectF(x, 0, w, rowHeight + 1), sum, size, Qt::AlignRight, true);
            total.displayFormat = c.format.isEmpty() ? QStringLiteral("#,##0.00##") : c.format;
            summary.objects << total;
        }
        x += w;
    }
    // The row count, left of the first sum (or across the line without sums); on a line
    // of its own below the sums where it has no room beside them.
    const QString count = TranslateText(QStringLiteral("合计记录："));
    const bool beside = firstSumX >= (measure.width(count + QStringLiteral("0000000"), false) + kTextRoom) * size / kListFontSize;
    if (!beside) summary.height = 2 * (rowHeight + 1);
    summary.objects.prepend(MakeText(beside ? QRectF(0, 0, firstSumX, rowHeight + 1) : QRectF(0, rowHeight + 1, width, rowHeight + 1),
                                     count + QStringLiteral("[COUNT()]"), size, Qt::AlignLeft | Qt::AlignVCenter));
    t.bands << captions << lines << summary;

    ReportBand footer{BandType::PageFooter, 7};
    footer.objects << MakeText(QRectF(0, 1, width / 3, 6), TranslateText(QStringLiteral("打印员：[打印员]")), 8)
                   << MakeText(QRectF(width / 3, 1, width / 3, 6), TranslateText(QStringLiteral("第[PAGE#]页 共[TOTALPAGES]页")), 8,
                               Qt::AlignCenter)
                   << MakeText(QRectF(width * 2 / 3, 1, width / 3, 6), QStringLiteral("[DATE] [TIME]"), 8,
                               Qt::AlignRight | Qt::AlignVCenter);
    t.bands << footer;

    t.setVariable(QStringLiteral("查询条件"), QString());
    t.setVariable(QStringLiteral("StortStr"), layout.sortText);
    return t;
}

namespace {

// True when a model shows a column's first cell right-aligned, as the models show
// numbers (some hand the alignment flags, some an int).
bool ListColumnAlignedRight(const QAbstractItemModel& model, int column)
{
    const QVariant av = model.index(0, column).data(Qt::TextAlignmentRole);
    const int bits = av.metaType() == QMetaType::fromType<Qt::Alignment>() ? int(av.value<Qt::Alignment>()) : av.toInt();
    return bits & Qt::AlignRight;
}

// What the rows a list prints say of one of its fields.
struct ListFieldOfRows {
    bool present = true;            // false: the template could not print it
    FieldType type = FieldType::Unknown;
    const FieldDef* def = nullptr;  // the data set's field, when the rows are one
};
using ListFieldLookup = std::function<ListFieldOfRows(const QString& field)>;

ListLayout LayoutOfGrid(const TBrimGrid& grid, const ListFieldLookup& fieldOfRows)
{
    ListLayout layout;
    const QAbstractItemModel* source = grid.sourceModel();
    for (int def : grid.columnsInDisplayOrder()) {
        const TBrimGridColumn& c = grid.columns().at(def);
        const int modelColumn = grid.modelColumnOf(def);
        if (!c.visible || modelColumn < 0 || grid.isColumnHidden(modelColumn)) continue;
        if (c.displayFormat.contains(QLatin1Char('*'))) continue;   // a hidden value (passwords) stays hidden
        const ListFieldOfRows of = fieldOfRows(c.fieldName);
        if (!of.present) continue;
        const FieldDef* field = of.def;
        // A value the operator may not see (costs without the right) is not printed either.
        if (field && field->displayFormat.contains(QLatin1Char('*'))) continue;
        ListColumn col;
        col.field = c.fieldName;
        col.caption = ListCaption(c.title);
        col.widthPixels = grid.currentWidth(def);
        FieldType type = of.type;
        if (type == FieldType::Unknown && source && source->rowCount() > 0) {
            type = ListColumnAlignedRight(*source, modelColumn) || c.editor == TBrimGridColumn::NumberEditor ? FieldType::Number
                                                                                                  : FieldType::Text;
        }
        col.number = type == FieldType::Number && !(field && field->kind == FieldKind::Boolean);
        if (col.number) col.format = ListNumberFormat(c, field);
        else if (type == FieldType::Date) col.format = QStringLiteral("yyyy-mm-dd");
        // A column the grid shows as dates prints as dates too.
        else if (type == FieldType::DateTime)
            col.format = c.displayFormat.contains(QLatin1Char('y')) && !c.displayFormat.contains(QLatin1Char('h'), Qt::CaseInsensitive)
                             ? QStringLiteral("yyyy-mm-dd")
                             : QStringLiteral("yyyy-mm-dd hh:nn:ss");
        // Fixed choices print as the grid shows them (ShownValuesRowSource): texts.
        if (!c.pickList.isEmpty()) {
            const QStringList& keys = c.keyList.isEmpty() ? c.pickList : c.keyList;
            for (int i = 0; i < keys.size() && i < c.pickList.size(); ++i)
                if (!col.shownValues.contains(keys.at(i))) col.shownValues.insert(keys.at(i), TranslateText(c.pickList.at(i)));
            col.number = false;
            col.format.clear();
        }
        col.sum = c.footer == TBrimGridColumn::SumFooter && col.number;
        layout.columns << col;
    }
    return layout;
}

} // namespace

namespace {

// A value as the list prints it in its column.
QString PrintedText(const ListColumn& c, const QVariant& v)
{
    if (v.isNull()) return {};
    const auto shown = c.shownValues.constFind(v.toString());
    return shown != c.shownValues.cend() ? *shown : FormatValue(c.format, Value::fromVariant(v));
}

// The widest of a column's texts by their length, each Chinese character counted twice
// (about its width beside a letter): the few the page measures in its font.
void KeepWidest(QStringList& texts, const QString& text)
{
    constexpr int kKept = 6;
    const auto weight = [](const QString& s) {
        int w = 0;
        for (QChar ch : s) w += ch.unicode() >= 0x2E80 ? 2 : 1;
        return w;
    };
    if (text.isEmpty() || texts.contains(text)) return;
    if (texts.size() < kKept) { texts << text; return; }
    auto narrowest = std::min_element(texts.begin(), texts.end(), [&](const QString& a, const QString& b) { return weight(a) < weight(b); });
    if (weight(text) > weight(*narrowest)) *narrowest = text;
}

// Every shown choice, the sum of a sum column; with rows in memory the texts of their cells.
void FillPrintedTexts(ListLayout& layout, const DataSet* rows)
{
    for (ListColumn& c : layout.columns) {
        for (const QString& shown : c.shownValues) KeepWidest(c.texts, shown);
        const int f = rows ? rows->fieldIndex(c.field) : -1;
        if (f < 0) continue;
        Decimal sum;
        for (int r = 0; r < rows->recordCount(); ++r) {
            const QVariant v = rows->valueAt(r, f);
            KeepWidest(c.texts, PrintedText(c, v));
            if (c.sum && !v.isNull()) sum = sum + Decimal::fromVariant(v);
        }
        if (c.sum && !layout.sumsGiven) c.sumText = FormatFloat(c.format.isEmpty() ? QStringLiteral("#,##0.00##") : c.format, sum);
    }
}

} // namespace

ListLayout ListLayoutOfGrid(const TBrimGrid& grid, const DataSet* rows)
{
    ListLayout layout = LayoutOfGrid(grid, [rows](const QString& name) {
        ListFieldOfRows of;
        if (!rows) return of;
        const int f = rows->fieldIndex(name);
        of.present = f >= 0;
        if (of.present) {
            of.def = &rows->fieldDef(f);
            of.type = FieldTypeOfKind(of.def->kind);
        }
        return of;
    });
    FillPrintedTexts(layout, rows);
    // The order the operator sorted rows held in memory in, every marked column in
    // marking order (a paged list's rows come sorted from the server already).
    if (qobject_cast<const PagedQueryModel*>(grid.sourceModel())) return layout;
    QStringList order;
    for (const auto& [column, direction] : grid.sortMarks()) {
        const TBrimGridColumn* sorted = grid.columnForModelColumn(column);
        if (!sorted || (rows && !rows->hasField(sorted->fieldName))) break;   // the rest would sort ties only
        order << sorted->fieldName + (direction == Qt::DescendingOrder ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    layout.sortText = order.join(QStringLiteral(", "));
    return layout;
}

ListLayout ListLayoutOfGrid(const TBrimGrid& grid, const RowSource& rows)
{
    // The rows come in the order shown: no sort text.
    return LayoutOfGrid(grid, [&rows](const QString& name) {
        ListFieldOfRows of;
        const int f = rows.fieldIndex(name);
        of.present = f >= 0;
        if (of.present) of.type = rows.fieldType(f);
        return of;
    });
}

QString ListSumVariable(const QString& field)
{
    return QStringLiteral("ListSum_") + field;
}

ShownValuesRowSource::ShownValuesRowSource(const RowSource& rows, const ListLayout& layout) : rows_(rows)
{
    for (const ListColumn& c : layout.columns) {
        const int f = c.shownValues.isEmpty() ? -1 : rows.fieldIndex(c.field);
        if (f >= 0) shown_.insert(f, c.shownValues);
    }
}

QVariant ShownValuesRowSource::value(int row, int field) const
{
    const QVariant v = rows_.value(row, field);
    const auto choices = shown_.constFind(field);
    if (choices == shown_.constEnd() || v.isNull()) return v;
    // The grid finds a choice by the value's text.
    const auto text = choices->constFind(v.toString());
    return text == choices->constEnd() ? v : QVariant(*text);
}

FieldType ShownValuesRowSource::fieldType(int field) const
{
    return shown_.contains(field) ? FieldType::Text : rows_.fieldType(field);
}

bool ShownValuesRowSource::serverText(int row, int field, ServerText& cell) const
{
    return !shown_.contains(field) && rows_.serverText(row, field, cell);
}

ReportTemplate DefaultListTemplate(const TBrimGrid& grid, const DataSet* rows, const QString& name)
{
    return MakeTabularTemplate(name, ListLayoutOfGrid(grid, rows));
}

StreamedListPrint::StreamedListPrint(const TBrimGrid& grid, const PagedQueryModel& list, const QString& name)
{
    // The sums the footer shows, named as the statement names its columns.
    QStringList sums;
    const QAbstractItemModel* model = grid.sourceModel();
    for (const TBrimGridColumn& c : grid.columns()) {
        const int f = list.fieldIndex(c.fieldName);
        if (c.footer != TBrimGridColumn::SumFooter || f < 0 || list.rowCount() == 0) continue;
        if (model && ListColumnAlignedRight(*model, f)) sums << list.fieldNames().at(f);   // a number column
    }
    QVariantList values;
    for (const QVariant& v : list.statementValues()) values << SqlValue(v);
    // The widest values of every column printed, read in the same pass as the count: a
    // number's at the places it prints to.
    QList<StatementRowSource::Widest> printed;
    QStringList printedFields;
    for (int def : grid.columnsInDisplayOrder()) {
        const TBrimGridColumn& c = grid.columns().at(def);
        const int f = list.fieldIndex(c.fieldName);
        if (!c.visible || f < 0 || printedFields.contains(list.fieldNames().at(f))) continue;
        printedFields << list.fieldNames().at(f);
        const bool number = model && list.rowCount() > 0 && ListColumnAlignedRight(*model, f);
        printed << StatementRowSource::Widest{list.fieldNames().at(f), number ? MostPlaces(ListNumberFormat(c, nullptr)) : -1};
    }
    rows_ = std::make_unique<StatementRowSource>(list.database(), list.orderedStatement(), values, sums, QString(), printed);
    ListLayout layout = ListLayoutOfGrid(grid, *rows_);
    layout.sumsGiven = true;
    for (ListColumn& c : layout.columns) {
        if (!c.sum) continue;
        const int f = list.fieldIndex(c.field);
        c.sum = f >= 0 && sums.contains(list.fieldNames().at(f));
        if (!c.sum) continue;
        const QVariant total = rows_->total(list.fieldNames().at(f));
        sums_.append({ListSumVariable(c.field), total.isNull() ? Decimal().toVariant() : total});   // no rows add up to 0
        c.sumText = FormatFloat(c.format.isEmpty() ? QStringLiteral("#,##0.00##") : c.format, Decimal::fromVariant(sums_.last().second));
    }
    for (ListColumn& c : layout.columns) {
        for (const QString& shown : c.shownValues) KeepWidest(c.texts, shown);
        const int f = list.fieldIndex(c.field);
        if (f < 0) continue;
        for (const QString& widest : rows_->widest(list.fieldNames().at(f))) KeepWidest(c.texts, PrintedText(c, widest));
    }
    shown_ = std::make_unique<ShownValuesRowSource>(*rows_, layout);
    template_ = MakeTabularTemplate(name, layout);
}

StreamedListPrint::~StreamedListPrint() = default;

void StreamedListPrint::addTo(ReportInputs& inputs) const
{
    inputs.sources.prepend({QStringLiteral("frDBDataSet1"), shown_.get()});
    for (const auto& [name, value] : sums_) inputs.setVariable(name, value);
    // The rows come in the order shown; a sort of the print would read them again.
    inputs.setVariable(QStringLiteral("StortStr"), QString());
}

std::unique_ptr<StreamedListPrint> StreamedListPrintOf(const TBrimGrid& grid, const QString& name)
{
    const PagedQueryModel* list = PagedListOfGrid(&grid);
    return list ? std::make_unique<StreamedListPrint>(grid, *list, name) : nullptr;
}

namespace {
constexpr const char* kGridProperty = "defaultListGrid";
constexpr const char* kNoEmptyConditionProperty = "defaultListNoEmptyCondition";
}

void OfferDefaultListPrint(TfrmRoot* window, TBrimGrid* grid, bool emptyConditionLine)
{
    window->setProperty(kGridProperty, QVariant::fromValue(static_cast<QObject*>(grid)));
    window->setProperty(kNoEmptyConditionProperty, !emptyConditionLine);
}

bool DefaultListPrintsEmptyCondition(const TfrmRoot* window)
{
    return !window || !window->property(kNoEmptyConditionProperty).toBool();
}

void LeaveOutListCondition(ReportTemplate& t)
{
    for (ReportBand& band : t.bands)
        band.objects.removeIf([](const ReportObject& o) { return o.name == QLatin1String(kListConditionObject); });
}

TBrimGrid* DefaultListGrid(const TfrmRoot* window)
{
    return window ? qobject_cast<TBrimGrid*>(window->property(kGridProperty).value<QObject*>()) : nullptr;
}

void AddDefaultListItem(const TfrmRoot* window, QMenu* menu)
{
    if (!DefaultListGrid(window)) return;
    auto* item = new QAction(TranslateText(QStringLiteral("默认列表")), menu);
    item->setObjectName(QStringLiteral("Pm") + QLatin1String(kDefaultListItem));
    const QList<QAction*> items = menu->actions();
    menu->insertAction(items.isEmpty() ? nullptr : items.first(), item);
}

} // namespace report
