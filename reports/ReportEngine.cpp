/*
 * Turns a template and the caller's rows into pages of placed items, and paints those pages on any
 * painter, a PDF or a printer. Preparing settles the data sources and the order of the rows first,
 * then prints band after band: each band is measured on the current row, moved to a new page if it
 * does not fit, and placed. Expressions in the texts come back to the renderer for fields,
 * variables and totals, so the current row, the scope of rows and the page count must be right
 * before a band is measured. Painting needs the prepared report alone, without the template or the
 * sources.
 */
#include "ReportEngine.h"

#include "Barcode.h"

#include <QFile>
#include <QHash>
#include <QPainterPath>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace report {

namespace {

constexpr double kUnit = 100.0;         // working unit: 1/100 mm
constexpr double kPadding = 0.5;        // mm between a text and its frame
// Stands for the number of pages until the last page is made; run() then replaces it in the
// finished texts. The control characters at its ends keep it apart from ordinary text.
const QString kTotalPagesMark = QStringLiteral("\u0001TOTALPAGES\u0001");

// One printable row: the master row and, under a detail band, the detail row.
struct RowRef {
    // -1 means that there is no such row; rawField() then reads row 0 of that source.
    int master = -1;
    int detail = -1;
};

} // namespace

// Names are compared without regard to case, so setting "Title" after "title" changes the one
// entry, which keeps its first spelling.
void ReportInputs::setVariable(const QString& name, const QVariant& value)
{
    for (auto& v : variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) { v.second = value; return; }
    variables.append({name, value});
}

// Texts and barcode contents in the order they were placed. A page outside the report gives an
// empty list.
QStringList PreparedReport::pageTexts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pages.size()) return out;
    for (const PreparedItem& i : pages.at(page).items)
        if (i.kind == ObjectKind::Text || i.kind == ObjectKind::Barcode) out << i.text;
    return out;
}

QFont StyleFont(const PreparedReport& report, const ReportObject& style)
{
    QFont f(style.fontFamily.isEmpty() ? report.fontFamily : style.fontFamily);
    // The size is in pixels of the working unit because the painter is scaled to it: 12 pt is 12 *
    // 25.4 / 72 = 4.233 mm, thus 423 pixels. The lower limit of 1 is there because Qt rejects a
    // pixel size of 0.
    f.setPixelSize(std::max(1, qRound(style.fontSize * 25.4 / 72.0 * kUnit)));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    // Without hinting the glyph widths keep their proportions, so text measured while preparing
    // wraps the same way when it is painted at another resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

// Used both to measure a stretched text and to paint it, so that the two agree on alignment and
// wrapping.
int TextFlags(const ReportObject& o)
{
    int flags = int(o.alignment);
    if (o.wordWrap) flags |= Qt::TextWordWrap;
    return flags;
}

// Prepares one report. It keeps references to the template and the inputs and pointers into both,
// so they must outlive it and stay unchanged while it runs. run() appends to the members and is
// meant to be called once.
class Renderer final : public ExprContext {
public:
    Renderer(const ReportTemplate& t, const ReportInputs& in) : t_(t), in_(in)
    {
        out_.page = t.page;
        out_.fontFamily = t.fontFamily;
        out_.title = in.title.isEmpty() ? t.name : in.title;
        // Read once, so that all the pages show the same date and time however long preparing
        // takes.
        now_ = in.now.isValid() ? in.now : QDateTime::currentDateTime();
        // The variables every window sets exist in every report, empty until set.
        for (const char* name : {"操作员", "打印员", "查询条件"}) vars_.insert(QString::fromUtf8(name), QVariant(QString()));
        // The order of the inserts is the order of precedence: a later one replaces an earlier
        // one, so the caller's value beats the template's, and that beats the empty default. Keys
        // are in lower case, which rawField() relies on.
        for (const ReportVariable& v : t.variables) vars_.insert(v.name.toLower(), QVariant(v.value));
        for (const auto& [name, value] : in.variables) vars_.insert(name.toLower(), value);
        for (const auto& [name, src] : in.sources) sourceByName_.insert(name.toLower(), src);
    }

    PreparedReport run();

    bool lookup(const QString& name, Value& out) override;
    bool rawField(const QString& name, QVariant& out, bool& isVariable);
    bool callFunction(const QString& upperName, const FunctionCall& call, Value& out) override;

private:
    // obj points into the template and style is the object's index in out_.styles. text stays null
    // for lines and rectangles, which have nothing to render.
    struct CompiledObject {
        const ReportObject* obj;
        int style;
        std::unique_ptr<TextTemplate> text;
    };
    // Its objects own their parsed texts and cannot be copied, which is why compiled_ holds bands
    // by shared_ptr. Their order is that of the band's objects, and placeBandAt() matches them to
    // items by index.
    struct CompiledBand {
        const ReportBand* band;
        std::vector<CompiledObject> objects;
    };
    // Where a name was found. It is a variable, a fixed source and field, or a column in the
    // detail source, the master source or both; in this last case the choice is made anew at each
    // read.
    struct FieldRef {
        const RowSource* source = nullptr;   // a qualified name or a source of no band
        int field = -1;
        int detailField = -1;
        int masterField = -1;
        bool variable = false;
    };

    const RowSource* sourceFor(const ReportBand* band) const;
    CompiledBand* compiled(const ReportBand* band);
    void setRow(const RowRef& r) { curMaster_ = r.master; curDetail_ = r.detail; }

    // Band output.
    double measure(CompiledBand& cb, QList<PreparedItem>& items);
    // mayBreak is false for the bands newPage() prints itself, which would otherwise call
    // newPage() again.
    void printBand(const ReportBand* band, bool mayBreak = true);
    void placeBandAt(CompiledBand& cb, QList<PreparedItem>& items, double height, double y);
    void newPage();
    void finishPage();
    double footerHeight() const;

    void runRows(const QVector<RowRef>& rows, const ReportBand* dataBand);
    Value aggregate(const QString& fn, const FunctionCall& call);

    const ReportTemplate& t_;
    const ReportInputs& in_;
    PreparedReport out_;
    QDateTime now_;
    QHash<QString, QVariant> vars_;
    QHash<QString, const RowSource*> sourceByName_;
    QHash<const ReportBand*, std::shared_ptr<CompiledBand>> compiled_;
    // Keyed by the name as written in the template. An entry depends on master_ and detail_, so
    // both must be settled before the first expression is evaluated; run() sees to that ahead of
    // its first newPage().
    QHash<QString, FieldRef> refCache_;

    const RowSource* master_ = nullptr;    // source of the master band
    const RowSource* detail_ = nullptr;    // source of the detail band
    int curMaster_ = -1;
    int curDetail_ = -1;
    int lineNo_ = 0;

    // Aggregate scope of the band being printed.
    const QVector<RowRef>* scope_ = nullptr;
    // All the rows that will be printed, filled before the first page so that a title can already
    // show the grand total.
    QVector<RowRef> allRows_;
    // The rows printed so far on the current page, the scope of the page footer.
    QVector<RowRef> pageRows_;
    // Storage for a scope of a single row, since scope_ is just a pointer and needs something that
    // outlives the assignment.
    QVector<RowRef> oneRow_;

    // Points at the last element of out_.pages. Appending a page may move the elements, so
    // newPage() must take the address again after each append.
    PreparedPage* page_ = nullptr;
    // Where the next band starts, in millimetres from the top of the sheet.
    double y_ = 0;
    // True while the lines are printed: a new page then repeats the column header, and a name both
    // sources carry is read from the detail row.
    bool inData_ = false;
    // True once the page holds more than titles and headers. A break requires it, so that a band
    // too tall for a page does not first leave an empty one behind.
    bool pageHasData_ = false;
    const ReportBand* columnHeader_ = nullptr;
    bool inAggregate_ = false;
    bool maskedRead_ = false;   // the text being rendered read a value hidden from the operator
};

const RowSource* Renderer::sourceFor(const ReportBand* band) const
{
    if (!band) return nullptr;
    // A source named in the band must exist. Without a name, the detail band takes the second
    // source if there are several, and other bands take the first. The result is null when there
    // is no band or no source at all.
    if (!band->source.isEmpty()) {
        const RowSource* s = sourceByName_.value(band->source.toLower());
        if (!s) throw ReportError(QStringLiteral("没有数据源: %1").arg(band->source));
        return s;
    }
    if (band->type == BandType::DetailData && in_.sources.size() > 1) return in_.sources.at(1).second;
    return in_.sources.isEmpty() ? nullptr : in_.sources.first().second;
}

Renderer::CompiledBand* Renderer::compiled(const ReportBand* band)
{
    // Parses the texts of a band on first use and keeps them for later rows and pages. The key is
    // the band's address in the template. Styles are appended here, so an object adds one style to
    // the report however often its band is printed.
    auto it = compiled_.find(band);
    if (it != compiled_.end()) return it.value().get();
    auto cb = std::make_shared<CompiledBand>();
    cb->band = band;
    for (const ReportObject& o : band->objects) {
        CompiledObject co;
        co.obj = &o;
        co.style = int(out_.styles.size());
        out_.styles.append(o);
        if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode || o.kind == ObjectKind::Picture)
            co.text = std::make_unique<TextTemplate>(o.text);
        cb->objects.push_back(std::move(co));
    }
    compiled_.insert(band, cb);
    return cb.get();
}

bool Renderer::rawField(const QString& name, QVariant& out, bool& isVariable)
{
    // Finds a name in this order: Source.Field, a column of the detail or master source, a
    // variable, then the first other source that has such a column. A column thus hides a variable
    // of the same name. False means the name is unknown, and that outcome is cached too.
    auto it = refCache_.find(name);
    if (it == refCache_.end()) {
        FieldRef ref;
        const QString lower = name.toLower();
        // Source.Field
        if (const int dot = name.indexOf(QLatin1Char('.')); dot > 0) {
            if (const RowSource* s = sourceByName_.value(lower.left(dot))) {
                const int f = s->fieldIndex(name.mid(dot + 1));
                if (f >= 0) { ref.source = s; ref.field = f; }
            }
        }
        // A dotted name that did not match a source and its column goes on as a plain name, so a
        // column or variable may have a dot in its own name.
        if (!ref.source) {
            ref.detailField = detail_ ? detail_->fieldIndex(name) : -1;
            ref.masterField = master_ ? master_->fieldIndex(name) : -1;
        }
        if (!ref.source && ref.detailField < 0 && ref.masterField < 0) {
            if (vars_.contains(lower)) {
                ref.variable = true;
            } else {
                for (const auto& [n, s] : in_.sources) {
                    const int f = s->fieldIndex(name);
                    if (f >= 0) { ref.source = s; ref.field = f; break; }
                }
            }
        }
        it = refCache_.insert(name, ref);
    }
    const FieldRef& ref = it.value();
    isVariable = ref.variable;
    if (ref.variable) {
        out = vars_.value(name.toLower());
        return true;
    }
    const RowSource* src = ref.source;
    int field = ref.field;
    if (!src) {
        // A name both sources carry is read from the detail row inside the lines (and in
        // a sum over them) and from the master row elsewhere: a document's footer prints
        // the header's remark, not its last line's.
        const bool detailFirst = ((inData_ || inAggregate_) && curDetail_ >= 0) || ref.masterField < 0;
        // With "Remark" in both sources and detail row 3 current, the lines read row 3 of the
        // detail source, while the master footer, printed with inData_ off, reads the master row.
        // A name just one source has is read from that one in both places.
        if (detailFirst && ref.detailField >= 0) { src = detail_; field = ref.detailField; }
        else if (ref.masterField >= 0) { src = master_; field = ref.masterField; }
        else if (ref.detailField >= 0) { src = detail_; field = ref.detailField; }
    }
    if (!src) return false;
    // A source that belongs to neither data band has no current row, so its first row is read.
    int row = 0;
    if (src == detail_) row = curDetail_;
    else if (src == master_) row = curMaster_;
    if (row < 0) row = 0;   // a field printed before or after the rows
    // An empty source gives a null value, yet the name still counts as found, so lookup() does not
    // go on to the built-in names.
    out = row < src->rowCount() ? src->value(row, field) : QVariant();
    // The flag is set here and cleared by measure() before each text. One masked field anywhere in
    // a text, also inside the argument of a total, therefore hides the whole text.
    if (src->fieldMasked(field))
        maskedRead_ = true;
    return true;
}

bool Renderer::lookup(const QString& name, Value& out)
{
    QVariant raw;
    bool isVariable = false;
    // Fields and variables come first, so a column named DATE hides the built-in DATE.
    if (rawField(name, raw, isVariable)) {
        out = Value::fromVariant(raw);
        return true;
    }
    const QString upper = name.toUpper();
    if (upper == QLatin1String("PAGE#") || upper == QLatin1String("PAGE")) {
        // newPage() appends the page before it prints on it, so the count so far is the number of
        // the current page, starting at 1.
        out = Value::number(Decimal(out_.pages.size()));
        return true;
    }
    // The count is not known yet, so this is a text and not a number that an expression could
    // calculate with.
    if (upper == QLatin1String("TOTALPAGES")) { out = Value::text(kTotalPagesMark); return true; }
    if (upper == QLatin1String("DATE")) { out = Value::date(now_.date()); return true; }
    if (upper == QLatin1String("TIME")) { out = Value::text(now_.time().toString(QStringLiteral("HH:mm:ss"))); return true; }
    // Starts again at 1 for each master row's lines, as runRows() counts from the start of the
    // rows it is given.
    if (upper == QLatin1String("LINE#")) { out = Value::number(Decimal(lineNo_)); return true; }
    if (upper == QLatin1String("REPORTTITLE")) { out = Value::text(out_.title); return true; }
    return false;
}

bool Renderer::callFunction(const QString& upperName, const FunctionCall& call, Value& out)
{
    static const QStringList aggregates = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("AVG"),
                                           QStringLiteral("MIN"), QStringLiteral("MAX")};
    // The totals are tested first, so a registered function named SUM would not be reached.
    if (aggregates.contains(upperName)) {
        out = aggregate(upperName, call);
        return true;
    }
    if (const ReportFunction* fn = in_.functions.find(upperName)) {
        out = (*fn)(call);
        return true;
    }
    return false;
}

// Evaluates the argument once more for each row in scope, making that row current. Null values are
// left out: over 10, null and 20, SUM is 30, COUNT of the field is 2, COUNT without an argument is
// 3 and AVG is 15. MIN, MAX and AVG without a value give null.
Value Renderer::aggregate(const QString& fn, const FunctionCall& call)
{
    if (inAggregate_) throw ReportError(QStringLiteral("合计函数不能嵌套"));
    const QVector<RowRef>& rows = scope_ ? *scope_ : allRows_;
    const int saveMaster = curMaster_, saveDetail = curDetail_;
    // While this is set, names in both sources are read from the detail row, also in a footer, and
    // a second total inside the argument is refused.
    inAggregate_ = true;
    Decimal sum;
    long long count = 0;
    Value best;
    try {
        for (const RowRef& r : rows) {
            setRow(r);
            if (fn == QLatin1String("COUNT") && call.argCount() == 0) { ++count; continue; }
            const Value v = call.arg(0);
            if (v.isNull()) continue;
            ++count;
            if (fn == QLatin1String("SUM") || fn == QLatin1String("AVG")) {
                sum += NumberOf(v);
            } else if (fn == QLatin1String("MIN") || fn == QLatin1String("MAX")) {
                if (best.isNull()) { best = v; continue; }
                const int c = CompareValues(v, best);
                if ((fn == QLatin1String("MIN") && c < 0) || (fn == QLatin1String("MAX") && c > 0)) best = v;
            }
        }
    } catch (...) {
        // The flag and the current row are put back on the way out by an error too, or later reads
        // would see the wrong row.
        inAggregate_ = false;
        curMaster_ = saveMaster;
        curDetail_ = saveDetail;
        throw;
    }
    inAggregate_ = false;
    curMaster_ = saveMaster;
    curDetail_ = saveDetail;
    if (fn == QLatin1String("SUM")) return Value::number(sum);
    if (fn == QLatin1String("COUNT")) return Value::number(Decimal(count));
    if (fn == QLatin1String("AVG")) return count ? Value::number(Quotient(sum, Decimal(count))) : Value();
    return best;
}

// Renders each object on the current row and scope and returns the height the band needs. The
// rectangles stay relative to the band until placeBandAt() moves them. A band of 8 mm with a text
// at 1 mm that stretches to 12 mm needs 13 mm.
double Renderer::measure(CompiledBand& cb, QList<PreparedItem>& items)
{
    items.clear();
    double height = cb.band->height;
    for (CompiledObject& co : cb.objects) {
        const ReportObject& o = *co.obj;
        PreparedItem item;
        item.kind = o.kind;
        item.rect = o.rect;
        item.style = co.style;
        try {
            switch (o.kind) {
            case ObjectKind::Text: {
                // A text that shows a hidden value (a cost to an operator without the
                // right to see it), or a sum of one, prints as the grid shows it.
                maskedRead_ = false;
                item.text = co.text->render(*this, o.displayFormat);
                if (maskedRead_)
                    item.text = QStringLiteral("******");
                if (o.stretch && !item.text.isEmpty()) {
                    QFontMetricsF fm(StyleFont(out_, o));
                    // The width a text really has, inside its padding and in working units, and at
                    // least 1 for very narrow objects. The height of 1e7 sets no practical limit,
                    // so the result is the full height of the wrapped text.
                    const double w = std::max(1.0, (o.rect.width() - 2 * kPadding) * kUnit);
                    const QRectF need = fm.boundingRect(QRectF(0, 0, w, 1e7), TextFlags(o) | Qt::TextWordWrap, item.text);
                    // A text of 900 units needs 9 mm and gets 10. PaintItem() insets it by just
                    // half the padding above and below, which leaves 0.5 mm to spare against
                    // rounding.
                    const double h = need.height() / kUnit + 2 * kPadding;
                    if (h > item.rect.height()) item.rect.setHeight(h);
                }
                break;
            }
            case ObjectKind::Barcode:
                item.text = co.text->render(*this);
                break;
            case ObjectKind::Picture: {
                if (!o.field.isEmpty()) {
                    // The field holds the picture itself or the name of its file.
                    QVariant raw;
                    bool isVariable = false;
                    if (rawField(o.field, raw, isVariable) && !raw.isNull()) {
                        QImage img;
                        // Bytes that do not decode as a picture, and values of other types, are
                        // taken as a file name. If that fails as well, the image stays null and
                        // PaintItem() draws no picture.
                        if (raw.typeId() != QMetaType::QByteArray || !img.loadFromData(raw.toByteArray())) img.load(raw.toString());
                        item.image = img;
                    }
                } else {
                    item.image.load(co.text->render(*this));
                }
                break;
            }
            case ObjectKind::Line:
            case ObjectKind::Rect:
                break;
            }
        } catch (const ReportError& e) {
            // Adds the band and the object to the message, since the expression's own error does
            // not tell where in the template it stands. The arguments are filled in together, so a
            // "%1" in the object's text is not taken as a placeholder.
            throw ReportError(QStringLiteral("%1 [%2 %3]: %4").arg(BandTypeCaption(cb.band->type),
                                                                    o.name.isEmpty() ? ObjectKindName(o.kind) : o.name,
                                                                    o.text, e.text));
        }
        height = std::max(height, item.rect.bottom());
        items.append(item);
    }
    return height;
}

void Renderer::placeBandAt(CompiledBand& cb, QList<PreparedItem>& items, double height, double y)
{
    // Changes the items it is given, so they need a fresh measure() before they can be placed
    // again.
    const double left = t_.page.marginLeft;
    for (int i = 0; i < items.size(); ++i) {
        PreparedItem& item = items[i];
        const ReportObject& o = *cb.objects[size_t(i)].obj;
        // Frames of stretched texts run to the band's bottom so that table rows stay closed.
        if (o.kind == ObjectKind::Text && o.frame && height > cb.band->height && o.rect.bottom() >= cb.band->height - 0.01)
            item.rect.setBottom(height);
        // Comes after the frame was extended, because height counts from the band's top. In a band
        // of 8 mm grown to 13, a framed text that ended at 8 now ends at 13, while one that ended
        // at 4 keeps its bottom.
        item.rect.translate(left, y);
        page_->items.append(item);
    }
}

double Renderer::footerHeight() const
{
    // Sums the heights from the template, not measured ones. finishPage() advances by the same
    // heights, and the two must agree for the footers to end at the bottom margin.
    double h = 0;
    for (const ReportBand* b : t_.bandsOf(BandType::PageFooter)) h += b->height;
    return h;
}

void Renderer::printBand(const ReportBand* band, bool mayBreak)
{
    if (!band) return;
    CompiledBand* cb = compiled(band);
    QList<PreparedItem> items;
    double h = measure(*cb, items);
    // The lowest point a band may reach. On a sheet of 297 mm with a margin of 10 and footers of
    // 15 it is 272: a band of 6 mm at 268 would end at 274 and moves to the next page. The 1e-6 in
    // the test absorbs rounding in the summed heights.
    const double limit = t_.page.pageHeight() - t_.page.marginBottom - footerHeight();
    const bool breakFirst = band->startNewPage && pageHasData_;
    if (page_ && mayBreak && (breakFirst || (y_ + h > limit + 1e-6 && pageHasData_))) {
        // newPage() puts the scope and the current row back, so the second measure() still reads
        // the row this band belongs to.
        newPage();
        h = measure(*cb, items);   // [PAGE#] and friends now read the new page
    }
    if (!page_) newPage();
    placeBandAt(*cb, items, h, y_);
    y_ += h;
    // Titles and headers do not count as data, so a band set to start a new page stays put when
    // just these stand above it.
    if (band->type != BandType::PageHeader && band->type != BandType::ColumnHeader && band->type != BandType::ReportTitle)
        pageHasData_ = true;
}

void Renderer::finishPage()
{
    // Prints the page footers at their fixed place at the foot of the sheet, wherever the data
    // ended. Totals in them run over this page's rows. Before the first page there is nothing to
    // finish.
    if (!page_) return;
    const QVector<RowRef>* save = scope_;
    scope_ = &pageRows_;
    double y = t_.page.pageHeight() - t_.page.marginBottom - footerHeight();
    for (const ReportBand* b : t_.bandsOf(BandType::PageFooter)) {
        CompiledBand* cb = compiled(b);
        QList<PreparedItem> items;
        measure(*cb, items);
        placeBandAt(*cb, items, b->height, y);
        y += b->height;
    }
    scope_ = save;
}

void Renderer::newPage()
{
    const int saveMaster = curMaster_, saveDetail = curDetail_;
    // Must come first: the footers go on the old page and total pageRows_, and both are replaced
    // below.
    finishPage();
    out_.pages.append(PreparedPage{});
    page_ = &out_.pages.last();
    y_ = t_.page.marginTop;
    pageRows_.clear();
    pageHasData_ = false;
    const QVector<RowRef>* save = scope_;
    // Totals in titles and headers run over the whole report. The scope of the band that caused
    // the break is put back afterwards.
    scope_ = &allRows_;
    if (out_.pages.size() == 1)
        for (const ReportBand* b : t_.bandsOf(BandType::ReportTitle)) printBand(b, false);
    for (const ReportBand* b : t_.bandsOf(BandType::PageHeader)) printBand(b, false);
    // A page started in the middle of the lines repeats the column header.
    if (inData_ && columnHeader_) printBand(columnHeader_, false);
    scope_ = save;
    curMaster_ = saveMaster;
    curDetail_ = saveDetail;
}

// Prints the rows with their group headers and footers. A group is a run of neighbouring rows with
// equal keys, so a key that returns later opens a new group. May leave scope_ on its local
// groupRows, so the caller must set the scope before it prints again.
void Renderer::runRows(const QVector<RowRef>& rows, const ReportBand* dataBand)
{
    const QList<const ReportBand*> headers = t_.bandsOf(BandType::GroupHeader);
    const QList<const ReportBand*> footers = t_.bandsOf(BandType::GroupFooter);
    const int levels = int(headers.size());
    std::vector<ExprPtr> keyExpr;
    for (const ReportBand* h : headers) {
        const QString e = h->expression.trimmed();
        const QString inner = e.startsWith(QLatin1Char('[')) && e.endsWith(QLatin1Char(']')) ? e.mid(1, e.size() - 2) : e;
        // "[City]" is parsed as City. A header without an expression gets an empty key for each
        // row, which makes one group of all the rows.
        keyExpr.push_back(inner.isEmpty() ? nullptr : ParseExpression(inner));
    }
    QStringList keys(levels), prev(levels);
    std::vector<int> groupStart(size_t(levels), 0);
    QVector<RowRef> groupRows;

    auto closeGroups = [&](int downTo, int endRow) {
        // Closes from the innermost level outwards. A footer belongs to the header at the same
        // position in the template; levels without a footer are passed over.
        for (int j = levels - 1; j >= downTo; --j) {
            if (j >= footers.size()) continue;
            // endRow is the first row after the group: a start of 2 and an endRow of 5 give rows
            // 2, 3 and 4. Fields in the footer then read row 4, the last of the group.
            groupRows = rows.mid(groupStart[size_t(j)], endRow - groupStart[size_t(j)]);
            scope_ = &groupRows;
            setRow(rows.at(endRow - 1));
            printBand(footers.at(j));
        }
    };

    for (int i = 0; i < rows.size(); ++i) {
        setRow(rows.at(i));
        int changed = levels;
        for (int j = 0; j < levels; ++j) {
            keys[j] = keyExpr[size_t(j)] ? Evaluate(keyExpr[size_t(j)].get(), *this).toText() : QString();
            // Keeps the outermost level that changed, and all levels below it change with it. For
            // the keys (A,1), (A,2), (B,2) the second row reopens level 1, and the third reopens
            // levels 0 and 1 although its inner key is the same.
            if (changed == levels && (i == 0 || keys[j] != prev[j])) changed = j;
        }
        if (i > 0 && changed < levels) closeGroups(changed, i);
        // Closing the groups left the last row of the old group current, and the new headers must
        // read the new one.
        setRow(rows.at(i));
        for (int j = changed; j < levels; ++j) {
            groupStart[size_t(j)] = i;
            oneRow_ = {rows.at(i)};
            scope_ = &oneRow_;
            printBand(headers.at(j));
        }
        prev = keys;
        lineNo_ = i + 1;
        // Totals in the data band run over its own row.
        oneRow_ = {rows.at(i)};
        scope_ = &oneRow_;
        setRow(rows.at(i));
        printBand(dataBand);
        // Added after the band is printed: if the row caused a page break, the old page's footer
        // must not count it, and newPage() has emptied the list by now.
        pageRows_.append(rows.at(i));
    }
    // The last groups have no following row whose key could close them.
    if (!rows.isEmpty() && levels > 0) closeGroups(0, int(rows.size()));
}

PreparedReport Renderer::run()
{
    const ReportBand* masterBand = t_.band(BandType::MasterData);
    const ReportBand* detailBand = t_.band(BandType::DetailData);
    columnHeader_ = t_.band(BandType::ColumnHeader);
    // Goes to SortedRowOrder() as the order of the detail rows and is empty when the variable is
    // not set. Master rows keep the order of their source.
    const QString sortText = vars_.value(QStringLiteral("stortstr")).toString().trimmed();

    master_ = sourceFor(masterBand);
    detail_ = sourceFor(detailBand);
    // Happens when the caller gave no sources; a named source that does not exist has already
    // thrown in sourceFor().
    if (masterBand && !master_) throw ReportError(QStringLiteral("主项数据没有数据源"));
    if (detailBand && !detail_) throw ReportError(QStringLiteral("明细数据没有数据源"));

    // Detail rows of each master row, in print order.
    std::unique_ptr<ReorderedRowSource> sortedDetail;
    QVector<int> detailOrder;
    if (detail_) {
        detailOrder = SortedRowOrder(*detail_, sortText);
    }
    auto detailRowsOf = [&](int masterRow) {
        QVector<RowRef> rows;
        // The bands are linked when both fields are named, and their values are compared as texts.
        // Without a link, or if a field is not found in its source, all the detail rows come under
        // each master row: 2 master and 5 detail rows then print 10 lines, and the totals run over
        // these 10.
        const bool linked = masterBand && !detailBand->masterField.isEmpty() && !detailBand->detailField.isEmpty();
        const int mf = linked ? master_->fieldIndex(detailBand->masterField) : -1;
        const int df = linked ? detail_->fieldIndex(detailBand->detailField) : -1;
        const QString key = mf >= 0 ? master_->value(masterRow, mf).toString() : QString();
        rows.reserve(detailOrder.size());
        for (int d : detailOrder)
            if (mf < 0 || df < 0 || detail_->value(d, df).toString() == key) rows.append({masterRow, d});
        return rows;
    };

    // The rows the report's totals run over.
    QVector<QVector<RowRef>> perMaster;
    if (masterBand && detailBand) {
        for (int m = 0; m < master_->rowCount(); ++m) {
            perMaster.append(detailRowsOf(m));
            allRows_ += perMaster.last();
        }
    } else if (detailBand) {
        for (int d : detailOrder) allRows_.append({-1, d});
        // A detail band without a master band reads header fields of the first source.
        if (!in_.sources.isEmpty() && in_.sources.first().second != detail_) master_ = in_.sources.first().second;
    } else if (masterBand) {
        for (int m = 0; m < master_->rowCount(); ++m) allRows_.append({m, -1});
    }

    scope_ = &allRows_;
    // Opens the first page even without rows, so an empty report still has its title, headers and
    // footers.
    newPage();
    if (masterBand && detailBand) {
        for (int m = 0; m < master_->rowCount(); ++m) {
            setRow({m, -1});
            oneRow_ = {RowRef{m, -1}};
            scope_ = &oneRow_;
            printBand(masterBand);
            // Set after the master band, so that band reads its own row, and a break before it
            // does not repeat the column header.
            inData_ = true;
            if (columnHeader_) { scope_ = &allRows_; printBand(columnHeader_); }
            runRows(perMaster.at(m), detailBand);
            inData_ = false;
            // The master footer totals the lines of this master row and reads the last of them. A
            // master row without lines has an empty scope and no detail row.
            scope_ = &perMaster[m];
            setRow(perMaster.at(m).isEmpty() ? RowRef{m, -1} : perMaster.at(m).last());
            for (const ReportBand* b : t_.bandsOf(BandType::MasterFooter)) printBand(b);
        }
    } else if (masterBand || detailBand) {
        inData_ = true;
        if (columnHeader_) printBand(columnHeader_);
        runRows(allRows_, detailBand ? detailBand : masterBand);
        inData_ = false;
        scope_ = &allRows_;
        if (!allRows_.isEmpty()) setRow(allRows_.last());
        for (const ReportBand* b : t_.bandsOf(BandType::MasterFooter)) printBand(b);
    }
    scope_ = &allRows_;
    for (const ReportBand* b : t_.bandsOf(BandType::Summary)) printBand(b);
    finishPage();

    // The page count is final after the last footer. A text "1 / " with the mark becomes "1 / 7"
    // in a report of 7 pages; barcode contents are replaced in the same way.
    const QString total = QString::number(out_.pages.size());
    for (PreparedPage& p : out_.pages)
        for (PreparedItem& i : p.items)
            if (i.text.contains(kTotalPagesMark)) i.text.replace(kTotalPagesMark, total);
    return out_;
}

// The frame edges of a run of cells drawn in one pen, kept until the run ends and then
// stroked as one path: an edge two cells share is drawn once, and the edges of a row
// or a column of cells that meet end to end become one line. A page of many framed
// cells thus holds a few long lines instead of four short paths per cell.
struct PendingFrames {
    QColor color;
    // No real pen has this width, so the first frame sets the colour and the width.
    double width = -1;
    // Horizontal edges by their y, vertical ones by their x: the intervals they cover.
    QHash<double, QVector<QPair<double, double>>> horizontal, vertical;
    bool isEmpty() const { return horizontal.isEmpty() && vertical.isEmpty(); }
    bool sameStroke(const QColor& c, double w) const { return width == w && color == c; }
    void add(const QLineF& l)
    {
        // Takes the sides of upright rectangles, which are exactly horizontal or vertical. Edges
        // are grouped by the exact value of their coordinate, so those that differ in the last
        // digit stay separate lines.
        if (l.y1() == l.y2())
            horizontal[l.y1()].append(qMakePair(std::min(l.x1(), l.x2()), std::max(l.x1(), l.x2())));
        else
            vertical[l.x1()].append(qMakePair(std::min(l.y1(), l.y2()), std::max(l.y1(), l.y2())));
    }
};

// What the painter holds between the items of a page: each style's font made once, and
// the style whose pen and font are set, so that a page of many cells in a few styles
// does not set them again for every cell.
struct PaintState {
    // Keeps a reference to the report, which must outlive it. Fonts are made on first use, since a
    // page may need few of the styles.
    explicit PaintState(const PreparedReport& report) : report(report), fonts(report.styles.size()) {}
    const QFont& font(int style)
    {
        if (!fonts[style])
            fonts[style] = StyleFont(report, report.styles.at(style));
        return *fonts[style];
    }
    const PreparedReport& report;
    std::vector<std::optional<QFont>> fonts;
    // At most one of the two style indices is set at a time, because lines and texts share the
    // painter's one pen: setting it for one clears the other.
    int penStyle = -1;    // style whose line pen is set
    int textStyle = -1;   // style whose text colour and font are set
    PendingFrames frames;
};

// Strokes the frame edges kept so far (sorted and joined where they meet or overlap).
void FlushFrames(QPainter& p, PaintState& state)
{
    PendingFrames& f = state.frames;
    if (f.isEmpty())
        return;
    QPainterPath path;
    const auto addAll = [&path](QHash<double, QVector<QPair<double, double>>>& edges, bool horizontal) {
        QList<double> keys = edges.keys();
        std::sort(keys.begin(), keys.end());
        for (double at : keys) {
            QVector<QPair<double, double>>& spans = edges[at];
            std::sort(spans.begin(), spans.end());
            double from = spans.first().first, to = spans.first().second;
            const auto line = [&](double a, double b) {
                path.moveTo(horizontal ? QPointF(a, at) : QPointF(at, a));
                path.lineTo(horizontal ? QPointF(b, at) : QPointF(at, b));
            };
            for (int i = 1; i < spans.size(); ++i) {
                if (spans.at(i).first <= to) {
                    to = std::max(to, spans.at(i).second);
                } else {
                    line(from, to);
                    from = spans.at(i).first;
                    to = spans.at(i).second;
                }
            }
            line(from, to);
        }
    };
    addAll(f.horizontal, true);
    addAll(f.vertical, false);
    QPen pen(f.color);
    pen.setWidthF(f.width);
    pen.setCapStyle(Qt::FlatCap);
    // strokePath() leaves the painter's own pen as it was, so penStyle and textStyle stay true.
    p.strokePath(path, pen);
    // The colour and width are kept, so further frames with the same stroke can be added straight
    // away.
    f.horizontal.clear();
    f.vertical.clear();
}

void PaintItem(QPainter& p, PaintState& state, const PreparedItem& item)
{
    const PreparedReport& report = state.report;
    const ReportObject& s = report.styles.at(item.style);
    const QRectF r(item.rect.x() * kUnit, item.rect.y() * kUnit, item.rect.width() * kUnit, item.rect.height() * kUnit);
    const auto setLinePen = [&] {
        if (state.penStyle == item.style)
            return;
        QPen pen(s.color);
        pen.setWidthF(std::max(0.05, s.lineWidth) * kUnit);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        state.penStyle = item.style;
        state.textStyle = -1;
    };
    // Lines, rectangles, pictures and barcodes go over the frames drawn before them.
    if (item.kind != ObjectKind::Text)
        FlushFrames(p, state);
    switch (item.kind) {
    case ObjectKind::Line:
        setLinePen();
        p.drawLine(r.topLeft(), r.bottomRight());
        return;
    case ObjectKind::Rect:
        setLinePen();
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        return;
    case ObjectKind::Picture:
        if (!item.image.isNull()) {
            QRectF target = r;
            if (s.keepAspect) {
                QSizeF sz = item.image.size();
                // Scales to fit and centres what is left over: a square picture in a frame of 40 x
                // 20 mm becomes 20 x 20 with 10 mm free on the left and right.
                sz.scale(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.topLeft() + QPointF((r.width() - sz.width()) / 2, (r.height() - sz.height()) / 2), sz);
            }
            p.drawImage(target, item.image);
        }
        break;
    case ObjectKind::Barcode: {
        QString error;
        // The barcode sets its own pen and brush.
        state.penStyle = state.textStyle = -1;
        // If the content cannot be drawn as a barcode, it is printed as red text in its place. The
        // styles were reset before the call, so the next item does not inherit the red pen.
        if (!PaintBarcode(p, r, s.barcodeType, item.text, s.barcodeShowText, state.font(item.style), &error)) {
            p.setPen(Qt::red);
            p.setFont(state.font(item.style));
            p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, item.text);
        }
        break;
    }
    case ObjectKind::Text: {
        if (state.textStyle != item.style) {
            p.setPen(s.color);
            p.setFont(state.font(item.style));
            state.textStyle = item.style;
            state.penStyle = -1;
        }
        const QRectF inner = r.adjusted(kPadding * kUnit, kPadding * kUnit / 2, -kPadding * kUnit, -kPadding * kUnit / 2);
        p.drawText(inner, TextFlags(s), item.text);
        break;
    }
    }
    if (s.frame && item.kind != ObjectKind::Line && item.kind != ObjectKind::Rect) {
        const double width = std::max(0.05, s.lineWidth) * kUnit;
        // The pending edges share one pen, so those with another colour or width are stroked
        // before the new stroke is set.
        if (!state.frames.sameStroke(s.color, width)) {
            FlushFrames(p, state);
            state.frames.color = s.color;
            state.frames.width = width;
        }
        if (s.frame & FrameLeft) state.frames.add(QLineF(r.topLeft(), r.bottomLeft()));
        if (s.frame & FrameTop) state.frames.add(QLineF(r.topLeft(), r.topRight()));
        if (s.frame & FrameRight) state.frames.add(QLineF(r.topRight(), r.bottomRight()));
        if (s.frame & FrameBottom) state.frames.add(QLineF(r.bottomLeft(), r.bottomRight()));
        // A picture or barcode draws its own frame at once: what follows may cover it.
        if (item.kind != ObjectKind::Text)
            FlushFrames(p, state);
    }
}

} // namespace

// A ReportError from the template, its expressions or its sources passes through to the caller,
// and no partial report is returned.
PreparedReport PrepareReport(const ReportTemplate& tmpl, const ReportInputs& inputs)
{
    Renderer r(tmpl, inputs);
    return r.run();
}

void PaintPreparedPage(QPainter& painter, const PreparedReport& report, int page, double dotsPerMm)
{
    if (page < 0 || page >= report.pages.size()) return;
    painter.save();
    // Items are painted in hundredths of a millimetre. At 600 dpi there are 23.62 dots per mm,
    // thus 0.2362 dots per unit. A page outside the report draws nothing.
    painter.scale(dotsPerMm / kUnit, dotsPerMm / kUnit);
    PaintState state(report);
    for (const PreparedItem& item : report.pages.at(page).items) PaintItem(painter, state, item);
    // The frames of the last texts are still pending here and would be missing without this.
    FlushFrames(painter, state);
    painter.restore();
}

void ApplyPageLayout(const PreparedReport& report, QPagedPaintDevice& device)
{
    // The paper's size is passed as it stands, and the orientation turns it: 210 x 297 in
    // landscape gives a sheet 297 wide. Sizes close to a standard one are matched to it.
    const QPageSize size(QSizeF(report.page.width, report.page.height), QPageSize::Millimeter, report.page.paperName,
                         QPageSize::FuzzyMatch);
    // Margins are the template's business: the painter works on the whole sheet.
    QPageLayout layout(size, report.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

bool WriteReportPdf(const PreparedReport& report, const QString& fileName, QString* error)
{
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("brimtek"));
    // Must come before the painter begins, so that the first page has the right size too.
    ApplyPageLayout(report, writer);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error) *error = QStringLiteral("无法写入文件: %1").arg(fileName);
        return false;
    }
    const double dotsPerMm = writer.resolution() / 25.4;
    for (int i = 0; i < report.pageCount(); ++i) {
        // The device starts with a page of its own, so a new one is needed just between pages.
        if (i > 0) writer.newPage();
        PaintPreparedPage(painter, report, i, dotsPerMm);
    }
    painter.end();
    return true;
}

bool PrintPreparedReport(const PreparedReport& report, QPrinter& printer, int fromPage, int toPage)
{
    ApplyPageLayout(report, printer);
    // Puts the origin at the corner of the sheet instead of the printable area, as the items'
    // positions already include the margins.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double dotsPerMm = printer.resolution() / 25.4;
    // Pages count from 1 and 0 leaves an end open: from 2 to 3 prints indices 1 and 2, and a
    // toPage of 9 in a report of 5 pages stops at index 4.
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? std::min(toPage, report.pageCount()) - 1 : report.pageCount() - 1;
    for (int i = first; i <= last; ++i) {
        if (i > first) printer.newPage();
        PaintPreparedPage(painter, report, i, dotsPerMm);
    }
    painter.end();
    return true;
}

} // namespace report
