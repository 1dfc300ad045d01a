#pragma once
// TfrmRootOrder: the window of one business document, a header (dtsMain) and its
// lines (dtsDetail), shown one document at a time. It owns the tool bar and its three
// states (1 new, 2 edit, 3 browse), the opening of a document by number, the footer
// sums of the line grid and the commands (save, audit, red reversal, un-audit,
// delete, copy, navigation, print, export, close). Each document kind overrides the
// virtual operations; every write goes through the documents engine (DocumentStore,
// PostingService), which owns its transaction and words its failures: the window
// asks, calls one service and shows the outcome.
#include "RootMDI.h"
#include "posting/DocumentKind.h"
#include "posting/PostingService.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class DataSet;
class DataSetModel;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TBrimGrid;
struct TBrimGridColumn;

// A document's module statement with its condition: in place of its %s, or after the
// statement's own text when it has none.
QString ModuleStatementWhere(const QString& sql, const QString& condition);

class TfrmRootOrder : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmRootOrder(const QString& name, QWidget* parent = nullptr);
    ~TfrmRootOrder() override;

    // ---- fields (a descendant sets them after the base constructor)
    QString strJBBillName;       // JBBill counter row; empty: no number is drawn on add
    QString strMsql;             // header statement read from XTSqlData by strMDataSQL
    QString strDSql;             // line statement read by strDDataSQL
    QString strMTableID;         // header key field (OrderNo)
    QString strDTableID;         // line field holding the header's key
    QString strMTableIDValue;    // number of the document to show; empty: none
    QStringList slstFieldNames;  // footer: first gets the label, the others their sums
    int intEdit = 0;             // 1 after NewBill, 2 after EditBill; never reset by browsing

    // Takes tables, keys, counter, module SQL keys and footer from the kind.
    void setDocumentKind(const QString& moduleNo);
    const DocumentKind* documentKind() const { return kind_; }

    // ---- components
    QWidget* pnlMain;
    QLabel* lblTitle;
    QLabel* imgRed;
    QLineEdit* dbOrderNo;
    QDateTimeEdit* dbOrderDate;
    QLineEdit* suidbOperator;
    QWidget* pnlMainFields;      // where a document places its own header edits (a grid layout)
    QWidget* pnlBottom;
    QLabel* imgCheck;
    QLabel* imgHasRed;
    QDateTimeEdit* dbCheckDate;
    QLineEdit* suidbCheckMan;
    QWidget* pnlDetail;
    TBrimGrid* dbgDetail;
    QWidget* pnlSum;
    QLabel* lbRecordCount;
    QToolBar* suitbHead;
    QToolButton* suitbAdd;
    QToolButton* suitbEdit;
    QToolButton* suitbDeleteLine;
    QToolButton* suitbDeleteOrder;
    QToolButton* suitbCancel;
    QToolButton* suitbSave;
    QToolButton* suitbPrc;
    QToolButton* suitbUnCheck;
    QToolButton* suitbCopyOrder;
    QToolButton* suitbRed;
    QToolButton* suitbQuery;
    QToolButton* suitbPrint;
    QToolButton* suitbExcel;
    QToolButton* btAA;
    QToolButton* btBB;
    QToolButton* suitbQuit;
    QMenu* suiOrderMenu;
    QAction* btSaveDesk;
    QAction* N15;
    DataSet* dtsMain;
    DataSet* dtsDetail;
    DataSetModel* dsDetail;

    // A header or footer control shows and edits a field of the header (dtsMain). Its
    // "dataField" property names the field. Line edits, date edits, check boxes and
    // plain-text edits are supported; a control with the property "stamp" set stays
    // read-only in every state (operator, audit stamps).
    void bindField(QWidget* control, const QString& field);
    QWidget* controlOfField(const QString& field) const;
    // Puts the keyboard on a value the save refused: the header control bound to field
    // (when it takes typing) or, for a line (1-based), that line's cell of field.
    void focusRefusedValue(const QString& field, int line);
    // A command that read the document anew (a save, an audit) left the lines without a
    // current cell: the keyboard in them goes on from the first line's first cell.
    void keepLinesCursor();
    // Shows the header's current values in the bound controls.
    void loadControls();

    // ---- virtual operations, in slot order
    // Save, delete, audit, red reversal and un-audit belong to the document kinds: the
    // base does none of them and says so (an error text, and a box where the command
    // shows none), so a kind without its override never logs work that was not done.
    // The base's check before a save is the engine's check of the window's kind.
    virtual void OpenBill();
    virtual void NewBill();
    virtual void EditBill();
    virtual void ValidateBill(DataSet& master, DataSet& detail, QString& errorText);
    virtual void SaveBill(int flag, QString& errorText);
    virtual void DeleteBill(const QString& orderNo, int flag, QString& errorText);
    virtual void ReloadBill();
    virtual void SetFooterSums();
    virtual void AuditBill(DataSet& master, DataSet& detail, QString& errorText);
    virtual void RedBill(DataSet& master, DataSet& detail, QString& errorText);
    virtual void UnAuditBill(DataSet& master, DataSet& detail, QString& errorText);
    virtual void SetsuiToolar(int kind);

    bool CanPrint() override;
    void PrintMenuClick(QAction* item) override;
    void IniForm() override;

    // The tool-bar state last set: 1 new, 2 edit, 3 browse.
    int toolbarKind() const { return toolbarKind_; }
    // Number of the shown document (the header's key), empty when none.
    QString shownOrderNo() const;

    // ---- operations the document kinds use in their virtual operations
    // The save recipe on the kind's DocumentStore: blank lines left out, header
    // totals from the footer sums, ValidateBill, one store call. Success: browse on
    // the saved number. Failure: shown in an error box, the entry state and the
    // typed data stay. Returns the failure text (empty on success).
    QString SaveDocument();
    // An audit, red reversal or un-audit through the PostingService with the kind's
    // own steps; the refusals of the shown document are said in an information box, a
    // failure in an error box; the document is shown as stored afterwards.
    QString PostDocument(PostingAction action);
    // The red reversal through PostDocument; once it went through, the window goes on
    // with the red copy. A refused reversal stays on the document. The failure text.
    QString RedDocument();
    // Deletes the document through the kind's DocumentStore; the refusal text.
    QString DeleteDocument(const QString& orderNo);

public slots:
    // ---- commands
    virtual void bAddExecute();
    virtual void bEditExecute();
    virtual void bCancelExecute();
    void bDeleteLineExecute();
    void bSaveExecute();
    void bCheckExecute();
    void bRedExecute();
    void bUnCheckExecute();
    void bDeleteOrderExecute();
    void bCopyExecute();
    // The copied header is in place: a window shows what its fields do not show
    // themselves (the settlement boxes).
    virtual void CopyTaken();
    void bFirOrderExecute();
    void bPreOrderExecute();
    void bNextOrderExecute();
    void bLastOrderExecute();
    virtual void bQueryExecute();
    void bExcelExecute();
    void bQuitExecute();

protected:
    bool FormCloseQuery() override;
    // A new document begins where the clerk types first: the first line cell here, the
    // header's first field in a document with one.
    virtual void FocusFirstEntry();

    // Data-set handlers.
    // The header's own row (number, date, operator) and the document's header grid
    // share their caption columns, so that the edits of both start at one line.
    void AlignHeaderColumns();
    void showEvent(QShowEvent* event) override;
    virtual void dtsMainAfterOpen();
    virtual void dtsMainAfterInsert();
    virtual void dtsDetailAfterOpen();
    virtual void dtsDetailAfterInsert();
    virtual void dtsDetailAfterPost();

    // A document's check refuses: the text is the check's result, shown in an error
    // box, and the focus goes to the control to correct.
    void RefuseBill(const QString& text, QWidget* focus, QString& errorText);
    // "【caption】不能为空！" in the operator's language.
    static QString EmptyFieldText(const char* caption);
    // Lines whose field holds a value (the others are the blank lines of the grid).
    static int FilledLineCount(const DataSet& lines, const QString& field);

    // The three stamps hidden (add, save, cancel ...).
    void HideStamps();
    // Opens the header on a number (empty: an empty document).
    void OpenMaster(const QString& orderNo);
    // The header fields of a kind's totals take the footer sums of the lines.
    void SetHeaderTotals();
    // Lines without goods dropped / padded to 30 again.
    void DropBlankLines();
    void PadBlankLines();
    // Digits after the point of a sum column's footer: the column's or field's number
    // format, else the field's scale; -1 shows the sum as it is.
    int FooterDecimals(const TBrimGridColumn& column) const;
    // The field that tells a blank line: GoodsNo when the lines have it, else the line key.
    QString BlankLineField() const;
    // Whether the line in row is one of the document's, as 合计记录 counts it: a line
    // holding its BlankLineField (a document whose lines are marked only at the save
    // tells them by what the clerk typed).
    virtual bool LineIsFilled(int row) const;
    // Grid title marks become the lines' order (browse only).
    void SortLinesByMarks();
    // The operation-log line of a command.
    QString LogLine(const QString& verb, bool ok, const QString& number, const QString& error) const;
    void WriteCommandLog(const QString& verb, bool ok, const QString& number, const QString& error);
    void UpdateRecordCount();

    const DocumentKind* kind_ = nullptr;
    // Set by AuditBill when the operator cancelled it: the command then logs nothing
    // and shows no stamp.
    bool auditCancelled_ = false;

private:
    void buildWindow();
    void buildToolbar(QVBoxLayout* root);
    void buildHeaderPanel(QVBoxLayout* root);
    void buildLinesGrid(QVBoxLayout* root);
    void buildRecordCountLine(QVBoxLayout* root);
    void buildAuditFooter(QVBoxLayout* root);
    void bindCommonFields();
    void buildOrderMenu();
    void buildLinesMenu();
    QToolButton* addToolButton(const char* name, TBrimAction* action, const QString& caption,
                               const QString& shortcut);
    void writeControl(QWidget* control);
    void ensureHeaderEditing();
    void applyControlModes(bool writable);
    // Puts on the copies handed to the store the captions the clerk sees (a header
    // field's label, a line field's column title), by which a refused save names a field.
    void captionFields(DataSet& header, DataSet& lines) const;
    DocumentKind effectiveKind() const;
    void openNavigated(const QString& orderNo);
    // PostDocument with the engine's whole result: a red reversal's copy number with it.
    PostingResult PostShownDocument(PostingAction action);

    struct OrderBinding {
        QPointer<QWidget> control;
        QString field;
    };
    QList<OrderBinding> bindings_;
    bool loading_ = false;
    int toolbarKind_ = 3;
    QList<QPair<QToolButton*, QString>> hints_;
};

// Number of blank lines a document in entry offers.
constexpr int kDocumentBlankLines = 30;
// Appends blank lines (each posted) until the lines hold rowCount rows; then the first.
void AppendBlankLines(DataSet& lines, int rowCount);
