#pragma once
// The default print-out of a list: a table of the columns the operator sees, made
// when it prints, so that it follows the column set-up (visible columns, captions in
// the current language, widths, order) and needs no designed template.
//
// Entry points:
//   - OfferDefaultListPrint(window, grid): a window whose grid is a list says so once
//     (its constructor); its print menu then starts with "默认列表", which prints the
//     grid's rows with DefaultListTemplate and the window's report variables.
//   - DefaultListTemplate(grid, rows): the template itself, for callers that print or
//     design on their own.
//   - MakeTabularTemplate(layout): the pure maker under both, from column rows.
#include "ReportEngine.h"
#include "ReportTemplate.h"
#include "RowSource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class DataSet;
class PagedQueryModel;
class TBrimGrid;
class TfrmRoot;
class QMenu;

namespace report {

// One printed column.
struct ListColumn {
    QString field;          // the row source's field
    QString caption;        // as the list shows it (translated)
    int widthPixels = 90;   // as the list shows it; the page scales it
    bool number = false;    // right-aligned, formatted with format
    bool sum = false;       // summed in the summary band
    QString format;         // FormatFloat / FormatDateTime pattern; empty: as stored
    // A column of fixed choices (the grid's pick list): each stored value and the text the
    // grid shows for it, in the current language. Empty for any other column.
    QHash<QString, QString> shownValues = {};
    // The texts its cells print, as printed (the widest of them will do), and its sum as
    // printed: the column is made wide enough for them.
    QStringList texts = {};
    QString sumText = {};
};

struct ListLayout {
    QList<ListColumn> columns;
    QString sortText;       // "Field DESC": the order the list shows (the "StortStr" variable)
    // The sums come as report variables (ListSumVariable) instead of adding up the rows,
    // for rows that are read once and forward.
    bool sumsGiven = false;
};

// The report variable that holds a sum column's total when the layout's sums are given.
QString ListSumVariable(const QString& field);

// The page a tabular list prints on. Each column needs room for its widest text and its
// sum and for the widest word of its caption, measured in the printout's own font, and
// would like its caption on one line and the width the list shows it at: portrait A4
// while what the columns would like fits its width, landscape when it is wider. Where
// that is wider than the page the captions wrap, and where what the columns need is
// wider still the type is made smaller (to no less than kMinFontSize) before a word is
// cut. Columns narrower than the page are widened in proportion to fill it.
inline constexpr double kListFontSize = 9;
inline constexpr double kMinFontSize = 6;
inline constexpr double kMillimetresPerPixel = 25.4 / 96;

// Title "[REPORTTITLE]"; a page header with "查询条件：[查询条件]" and the print date;
// captions framed on every page; one framed line per row; a summary with the row
// count and the sums of the sum columns; a page footer with the printer's name and
// "第[PAGE#]页 共[TOTALPAGES]页". Fixed texts are in the current language. The
// template carries the variables "查询条件" (empty) and "StortStr" (the layout's
// order), which a window's own variables replace.
ReportTemplate MakeTabularTemplate(const QString& name, const ListLayout& layout);

// The layout of a grid: its visible columns in display order with their titles and
// current widths, sums where the grid's footer sums, numbers and dates by the type of
// rows' fields, and the grid's sort. Columns whose field rows lacks, and hidden
// values ("******"), are left out. Without rows the grid's own models decide types.
ListLayout ListLayoutOfGrid(const TBrimGrid& grid, const DataSet* rows = nullptr);
// The same with the types of a row source's fields, and no sort text (the rows come in
// the order shown).
ListLayout ListLayoutOfGrid(const TBrimGrid& grid, const RowSource& rows);
ReportTemplate DefaultListTemplate(const TBrimGrid& grid, const DataSet* rows, const QString& name);

// The rows of a list as its grid shows them: the columns of fixed choices give the
// choice's text in the current language (已审核 reads "Audited" in English), a value
// outside the choices and every other column as the rows hold it.
class ShownValuesRowSource : public RowSource {
public:
    ShownValuesRowSource(const RowSource& rows, const ListLayout& layout);
    QStringList fieldNames() const override { return rows_.fieldNames(); }
    int rowCount() const override { return rows_.rowCount(); }
    QVariant value(int row, int field) const override;
    FieldType fieldType(int field) const override;
    bool forwardOnly() const override { return rows_.forwardOnly(); }
    bool fieldMasked(int field) const override { return rows_.fieldMasked(field); }
    bool serverText(int row, int field, ServerText& cell) const override;

private:
    const RowSource& rows_;
    QHash<int, QHash<QString, QString>> shown_;   // field index -> stored value -> shown text
};

// The default list of a grid over a paged list: the rows are read once and forward from
// the list's ordered statement on a connection of their own (never all in memory), the
// sums of the sum columns come from the server in the same snapshot. Throws DbError.
class StreamedListPrint {
public:
    StreamedListPrint(const TBrimGrid& grid, const PagedQueryModel& list, const QString& name);
    ~StreamedListPrint();
    StreamedListPrint(const StreamedListPrint&) = delete;
    StreamedListPrint& operator=(const StreamedListPrint&) = delete;

    const ReportTemplate& reportTemplate() const { return template_; }
    const StatementRowSource& rows() const { return *rows_; }
    // Makes the rows, as the grid shows them, the first source ("frDBDataSet1") and sets
    // the sums; after the window's variables, so that no sort text of theirs reorders the rows.
    void addTo(ReportInputs& inputs) const;

private:
    std::unique_ptr<StatementRowSource> rows_;
    std::unique_ptr<ShownValuesRowSource> shown_;
    QList<QPair<QString, QVariant>> sums_;
    ReportTemplate template_;
};

// The streamed default list of a grid that shows a paged list; nullptr for rows held
// in memory. Throws DbError.
std::unique_ptr<StreamedListPrint> StreamedListPrintOf(const TBrimGrid& grid, const QString& name);

// Name of the print-menu item of the default list ("Pm" + this is its object name).
inline constexpr const char* kDefaultListItem = "DefaultList";

// The name of the condition text ("查询条件：[查询条件]") in the default list's page header.
inline constexpr const char* kListConditionObject = "ListCondition";

// Marks window as a list printed from grid (its print menu gets "默认列表" first).
// emptyConditionLine false: a print with no condition leaves the condition line out,
// as the window shows none.
void OfferDefaultListPrint(TfrmRoot* window, TBrimGrid* grid, bool emptyConditionLine = true);
// False when the window's default list leaves an empty condition line out.
bool DefaultListPrintsEmptyCondition(const TfrmRoot* window);
// Takes the condition line out of a default list's page header.
void LeaveOutListCondition(ReportTemplate& t);
// The grid a window prints its default list from; nullptr when it offers none.
TBrimGrid* DefaultListGrid(const TfrmRoot* window);
// Puts "默认列表" at the top of a window's print menu when the window offers it.
void AddDefaultListItem(const TfrmRoot* window, QMenu* menu);

} // namespace report
