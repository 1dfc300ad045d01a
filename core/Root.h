#pragma once
// TfrmRoot: the form every window of the program derives from. It gives a window its
// module identity, the operator's rights on the standard actions, the operation log
// on entering and leaving, the translation of every caption, the keyboard rules, grid
// columns from the module's column rows, the print menu of the module's templates and
// the query-condition dialog.
#include <QAction>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QVariantHash>
#include <functional>

class DataSet;
class TBrimGrid;
class TfrmRoot;
class QComboBox;

// An action of a window. Handlers connect to execute(), which runs only while the
// operator holds the action's right: a rights-bearing action without its right says
// so and does nothing, however it was reached (button, menu, key or code).
class TBrimAction : public QAction {
    Q_OBJECT
public:
    TBrimAction(const QString& name, const QString& caption, TfrmRoot* owner);

    int Tag = 1;                  // 1 while the operator holds the right, 0 otherwise
    bool rightsBearing = false;

    // Runs the action as a click would (the right is checked first). Returns whether
    // the handlers ran.
    bool run();

signals:
    void execute();

private:
    void fire();
    TfrmRoot* owner_;
};

// Hooks filled by the subsystems that own the windows and engines the root form opens;
// while a hook is empty its command does nothing.
struct TRootHooks {
    // Ctrl+Alt+Shift+A: the module SQL editor; Ctrl+Alt+Shift+Z: the upgrade-package
    // maker. Each creates its dialog owned by the window, shows it modally and frees it.
    std::function<void(TfrmRoot*)> openSqlEditor;
    std::function<void(TfrmRoot*)> openUpgradeMaker;
    // The template designer for the window's module, and printing one template.
    std::function<void(TfrmRoot*)> openReportDesigner;
    std::function<void(TfrmRoot*, const QString& reportNo)> printReport;
    // The condition dialog (condition and explanation in, both out; false on cancel).
    std::function<bool(TfrmRoot*, QString& condition, QString& explanation)> showFilterDialog;
    // Items of the print menu: one per template of the module ("Pm" + ReportNo), a
    // separator and "Designer". Empty: the root form reads XTReport itself.
    std::function<void(const QString& moduleNo, QMenu* menu)> loadReportMenu;
    // The column settings editor of a data number, shown modally; true when it saved.
    // Empty: the program has no such editor and "修改模块列" is disabled.
    std::function<bool(TfrmRoot*, const QString& dataNo)> openColumnEditor;
};
TRootHooks& RootHooks();

class TfrmRoot : public QDialog {
    Q_OBJECT
public:
    // name: the window's component name, which is its module number.
    explicit TfrmRoot(const QString& name, QWidget* parent = nullptr);
    ~TfrmRoot() override;

    QString ModuleNo() const { return strModuleNo; }
    QString ModuleCName() const { return strModuleCName; }
    QString MDataSQL() const { return strMDataSQL; }
    QString DDataSQL() const { return strDDataSQL; }
    QString MTableName() const { return strMTableName; }
    QString DTableName() const { return strDTableName; }
    bool opNoViewRight() const { return OpNoViewRight; }

    // The action list and its actions (components of every window).
    QList<TBrimAction*> brimAction;
    TBrimAction* bAdd;
    TBrimAction* bEdit;
    TBrimAction* bDeleteLine;
    TBrimAction* bDeleteOrder;
    TBrimAction* bSave;
    TBrimAction* bCancel;
    TBrimAction* bPrint;
    TBrimAction* bExport;
    TBrimAction* bExcel;
    TBrimAction* bRed;
    TBrimAction* bCheck;
    TBrimAction* bQuit;
    TBrimAction* bQuery;
    TBrimAction* bCopy;
    TBrimAction* bOtherA;
    TBrimAction* bOtherB;
    TBrimAction* bOtherC;
    TBrimAction* bOtherD;
    TBrimAction* bFirOrder;
    TBrimAction* bLastOrder;
    TBrimAction* bPreOrder;
    TBrimAction* bNextOrder;
    TBrimAction* bUnCheck;
    TBrimAction* actionByName(const QString& name) const;

    QMenu* suiDetailMenu;     // pop-up menu of grids
    QMenu* suiPrintMenu;      // pop-up menu of report templates
    DataSet* frDBDataSet1 = nullptr;   // rows a template prints; descendants point it at their data set
    DataSet* dtsQuery = nullptr;       // rows of the query-condition dialog

    // ---- virtual operations, in slot order
    virtual void initDbGrid(TBrimGrid* grid, const QString& dataNo);
    virtual void LoadPrintMenu();
    virtual void SetReportVariables(QVariantHash& variables);
    virtual bool CanPrint();
    virtual void PrintMenuClick(QAction* item);
    virtual void LoadModuleRights();
    virtual void IniForm();

    // ---- operations for descendants and other windows
    void WriteUserLog(const QString& operatorNo, const QString& text);
    bool ShowFilterDialog(QString& condition, QString& explanation);
    // "保存列界面": writes the grid's column order and widths back (system users only).
    void SaveGridColumns(TBrimGrid* grid, const QString& dataNo);
    // Right-clicks in the grid (its frozen part included) pop up suiDetailMenu.
    void AttachDetailMenu(TBrimGrid* grid);
    // Adds "修改模块列" for the window's data number to suiDetailMenu. A system user gets
    // the column settings editor; anyone else the window's own refusal. While the program
    // has no column settings editor the item is disabled and its tip says so.
    QAction* AddModuleColumnsItem(const QString& refusal);
    void EditModuleColumns(const QString& dataNo, const QString& refusal);
    // The stored column rows of a data number, as they are before a layout is written.
    void OpenModuleFieldsSnapshot(const QString& dataNo, DataSet& ds);
    void ClearInputControls();
    void ApplyImeName(const QString& imeName);
    // The same for one widget and its children (a part of the window made after its opening).
    static void ApplyImeNameTo(QWidget* root, const QString& imeName);
    void TranslateComponent();
    void TranslateDBGridEh(TBrimGrid* grid);
    static void TranslateComboBox(QComboBox* combo);
    // A combo box whose stored values are its key items (property "keyItems"): the
    // shown items are the translations of the key items, in either language.
    static void TranslateComboBoxEh(QComboBox* combo);
    // Running customer balance of a report data set sorted by ClientNo.
    static void CalcClientEndAmount(DataSet& ds);

    // What the show sequence did, step by step (kept for the window's own checks).
    const QStringList& showTrace() const { return showTrace_; }

    // Asks the window whether it may close, without closing it (the exit of the
    // program asks every open window before any of them closes).
    bool CloseQuery() { return FormCloseQuery(); }
    // The window already agreed to close: the next close does not ask again.
    void setCloseAgreed(bool agreed) { closeAgreed_ = agreed; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int r) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The show sequence of the window (rights, set-up, log line, translation).
    void FormShow();
    // Whether the window may close; a window that keeps unsaved work asks here.
    virtual bool FormCloseQuery() { return true; }
    // The close handler: the exit log line. Runs once the window really closed.
    virtual void FormClose();
    void FormActivate();
    // Key rules; returns true when the key was consumed.
    bool FormKeyDown(QWidget* focused, QKeyEvent* event);
    // Gives the keyboard to the window: the control that last had it, else its first
    // control (a tool button only when there is nothing else), else the window itself,
    // so that its keys (Esc, the command keys) work at once.
    void TakeKeyboardFocus();

    void trace(const QString& step) { showTrace_ << step; }

    QString strModuleNo;
    QString strModuleCName;
    QString strMDataSQL;
    QString strDDataSQL;
    QString strMTableName;
    QString strDTableName;
    bool OpNoViewRight = false;

private:
    TBrimAction* makeAction(const QString& name, const QString& caption, bool rightsBearing);
    void focusNeighbour(QWidget* from, bool forward);
    TfrmRoot* owningRoot(QObject* o) const;
    // True when a key belongs to one of the window's commands that can run now.
    bool isCommandKey(const QKeyEvent* event) const;
    void finishClose();
    void startCalendarOnToday(QWidget* calendar);

    QStringList showTrace_;
    bool closeAgreed_ = false;
    bool closedOnce_ = false;
    bool open_ = false;
};

// Process-wide date and time formats the windows show and parse.
constexpr const char* kDateFormat = "yyyy-MM-dd";
constexpr const char* kTimeFormat = "hh:mm:ss";
