/*
 * Maintains ten small lookup lists of customer data in one window: a combo picks the list, a stack
 * shows its grid, and add, change, open and delete act on the page shown. One index links the
 * combo, the stack and pageList, whose entries hold the table, key, statement and editor of each
 * list. IniForm fetches the statements, and a page is read when it is first shown. showEditor
 * hands the page's settings to a new editor; when that editor saves, a refresh event leads back to
 * reloadPage, which selects the saved row again.
 */
#include "KHBaseData.h"

#include "BaseData.h"
#include "ClientLevel.h"
#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DmBrim.h"
#include "FailureText.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Language.h"
#include "MessageBox.h"
#include "records/RecordService.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------- editors

TfrmKHTypeEdit::TfrmKHTypeEdit(const QString& name, const Columns& c, QWidget* owner) : TfrmRootSet(name, owner)
{
    setWindowTitle(QString::fromUtf8(c.caption));
    strModuleCName = QString::fromUtf8(c.moduleName);
    intCodeWidth = 0;   // codes are typed
    auto* form = new QFormLayout(pnlBody);
    // Lists without a code column pass null here: they get no code row, and the base class's code
    // field is left as it was.
    if (c.codeField) {
        strCodeField = QString::fromUtf8(c.codeField);
        strCodeCaption = QString::fromUtf8(c.codeCaption);
        edtCode = addEdit(form, "edtCode", strCodeCaption, strCodeField);
    }
    strNameField = QString::fromUtf8(c.nameField);
    strNameCaption = QString::fromUtf8(c.nameCaption);
    edtName = addEdit(form, "edtName", strNameCaption, strNameField);
    edtMemo = addEdit(form, "edtMemo", QStringLiteral("备注"), QStringLiteral("Memo"));
}

// The trailing arguments fill Columns member by member, so their order must follow that struct.
// Only the source and status lists have a code column; the other seven pass nullptr for both the
// code column and its caption.
#define KH_TYPE_EDITOR_DEF(Cls, name, ...)                                                                             \
    Cls::Cls(QWidget* owner) : TfrmKHTypeEdit(QStringLiteral(name), Columns{__VA_ARGS__}, owner) {}
KH_TYPE_EDITOR_DEF(TfrmClientSoureEdit, "frmClientSoureEdit", "客户来源", "客户来源编辑", "KHSoureceCode", "客户来源编号",
                   "KHSoureceName", "客户来源名称")
KH_TYPE_EDITOR_DEF(TfrmClientStatusEdit, "frmClientStatusEdit", "客户状态", "客户状态编辑", "KHStatusCode", "客户状态编号",
                   "KHStatusNAme", "客户状态名称")
KH_TYPE_EDITOR_DEF(TfrmCllientKindEdit, "frmCllientKindEdit", "客户类型", "客户类型编辑", nullptr, nullptr,
                   "ClientKindName", "客户类型名称")
KH_TYPE_EDITOR_DEF(TfrmIndustryEdit, "frmIndustryEdit", "行业类型", "行业类型编辑", nullptr, nullptr, "IndustryName",
                   "行业类型名称")
KH_TYPE_EDITOR_DEF(TfrmCreditLevelEdit, "frmCreditLevelEdit", "信用等级", "信用等级编辑", nullptr, nullptr, "CreaditNAme",
                   "信用等级名称")
KH_TYPE_EDITOR_DEF(TfrmContactMeansEdit, "frmContactMeansEdit", "联系方式", "联系方式编辑", nullptr, nullptr, "CMeansName",
                   "联系方式名称")
KH_TYPE_EDITOR_DEF(TfrmContactKindEdit, "frmContactKindEdit", "联系性质", "联系性质编辑", nullptr, nullptr, "CKindNAme",
                   "联系性质名称")
KH_TYPE_EDITOR_DEF(TfrmSaleChanceLevelEdit, "frmSaleChanceLevelEdit", "机会等级", "销售机会等级编辑", nullptr, nullptr,
                   "ChanceLeveName", "机会等级名称")
KH_TYPE_EDITOR_DEF(TfrmInterviewType, "frmInterviewType", "回访类型", "客户回访类型编辑", nullptr, nullptr,
                   "InteviewTypeName", "回访类型名称")
#undef KH_TYPE_EDITOR_DEF

// ---------------------------------------------------------------- the window

namespace {
// Wraps each editor's constructor in the same function type, so that pageList can hold different
// classes side by side.
template <class T>
std::function<TfrmRootSet*(QWidget*)> typeEditorOf()
{
    return [](QWidget* owner) -> TfrmRootSet* { return new T(owner); };
}
} // namespace

TfrmKHBaseData::TfrmKHBaseData(QWidget* parent) : TfrmRootMDI(QStringLiteral("frmKHBaseData"), parent)
{
    setWindowTitle(QStringLiteral("客户基础数据"));
    strModuleCName = QStringLiteral("客户基础数据");
    auto page = [](const char* item, const char* dataNo, const char* table, const char* key,
                   std::function<TfrmRootSet*(QWidget*)> editor) {
        Page p;
        p.item = QString::fromUtf8(item);
        p.dataNo = QString::fromUtf8(dataNo);
        p.table = QString::fromUtf8(table);
        p.key = QString::fromUtf8(key);
        p.editor = std::move(editor);
        return p;
    };
    // The position in this list is the page index everywhere else. The combo and the stack are
    // filled by loops over it, so a further list needs just one more entry and an editor class.
    pageList = {
        page("客户等级", "KH_SQLBClientLevel", "JBClientLevel", "ClientLevelNo", typeEditorOf<TfrmClientLevelEdit>()),
        page("客户来源", "KH_SQLBSource", "KHBSourece", "KHSoureceNo", typeEditorOf<TfrmClientSoureEdit>()),
        page("客户状态", "KH_SQLBStatus", "KHBStatus", "KHStatusNo", typeEditorOf<TfrmClientStatusEdit>()),
        page("客户类型", "KH_SQLBClientKind", "KHBClientKind", "ClientKindNo", typeEditorOf<TfrmCllientKindEdit>()),
        page("行业类型", "KH_SQLBIndustry", "KHBIndustry", "IndustryNo", typeEditorOf<TfrmIndustryEdit>()),
        page("信用等级", "KH_SQLBCreditLevel", "KHBCreditLevel", "CreditNo", typeEditorOf<TfrmCreditLevelEdit>()),
        page("联系方式", "KH_SQLBContactMeans", "KHContactMeans", "CMeansNo", typeEditorOf<TfrmContactMeansEdit>()),
        page("联系性质", "KH_SQLBContactKind", "KHContactKind", "CKindNo", typeEditorOf<TfrmContactKindEdit>()),
        page("机会等级", "KH_SQLBChanceLevel", "KHBChanceLevel", "ChanceLevelNo", typeEditorOf<TfrmSaleChanceLevelEdit>()),
        page("回访类型", "KH_SQLBInterviewType", "KHBInterviewType", "InteviewTypeNo", typeEditorOf<TfrmInterviewType>()),
    };

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("suitbHead"));
    auto* label = new QLabel(QStringLiteral("选择编辑的数据类型"), this);
    suicmbDataType = new QComboBox(this);
    suicmbDataType->setObjectName(QStringLiteral("suicmbDataType"));
    for (const Page& p : pageList)
        suicmbDataType->addItem(p.item);
    bAdd->setText(QStringLiteral("新 增"));
    bEdit->setText(QStringLiteral("修 改"));
    bDeleteOrder->setText(QStringLiteral("删 除"));
    bQuit->setText(QStringLiteral("退 出"));
    toolbar->addWidget(label);
    toolbar->addWidget(suicmbDataType);
    toolbar->addSeparator();
    for (QAction* a : {static_cast<QAction*>(bAdd), static_cast<QAction*>(bEdit),
                       static_cast<QAction*>(bDeleteOrder), static_cast<QAction*>(bQuit)})
        toolbar->addAction(a);

    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("suiPageControl1"));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("suipopDetail"));
    QAction* nAdd = menu->addAction(QStringLiteral("新增"));
    QAction* nEdit = menu->addAction(QStringLiteral("修改"));
    QAction* nDelete = menu->addAction(QStringLiteral("删除"));
    QAction* nOpen = menu->addAction(QStringLiteral("打开"));
    // The menu runs the toolbar's action instead of calling the slot, so both ways pass through
    // the same TBrimAction. 打开 has no toolbar action and goes to its slot directly.
    connect(nAdd, &QAction::triggered, bAdd, [this] { bAdd->run(); });
    connect(nEdit, &QAction::triggered, bEdit, [this] { bEdit->run(); });
    connect(nDelete, &QAction::triggered, bDeleteOrder, [this] { bDeleteOrder->run(); });
    connect(nOpen, &QAction::triggered, this, &TfrmKHBaseData::NOpenClick);
    for (int i = 0; i < pageList.size(); ++i) {
        Page& p = pageList[i];
        p.rows = new DataSet(this);
        p.grid = new TBrimGrid(pages);
        p.grid->setObjectName(QStringLiteral("dbgPage%1").arg(i));
        p.grid->setReadOnly(true);
        p.grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The grid pointer is captured by value because p is a reference that ends with each pass
        // of the loop. The position arrives in viewport coordinates and is mapped to the screen
        // for the menu.
        connect(p.grid, &QWidget::customContextMenuRequested, this,
                [this, menu, grid = p.grid](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
        connect(p.grid, &QAbstractItemView::doubleClicked, this, &TfrmKHBaseData::NOpenClick);
        // Added in list order, which makes the stack index equal to the index in pageList.
        pages->addWidget(p.grid);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(toolbar);
    v->addWidget(pages, 1);
    resize(720, 480);

    connect(bAdd, &TBrimAction::execute, this, &TfrmKHBaseData::NAddClick);
    connect(bEdit, &TBrimAction::execute, this, &TfrmKHBaseData::NEditClick);
    connect(bDeleteOrder, &TBrimAction::execute, this, &TfrmKHBaseData::NDeleteClick);
    connect(bQuit, &TBrimAction::execute, this, &QWidget::close);
    // Connected only now: adding the first item already moves the combo from -1 to 0, and showPage
    // would then have run before the stack existed. The test also passes over the -1 of a combo
    // without a selection.
    connect(suicmbDataType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && !suicmbDataType->currentText().isEmpty())
            showPage(index);
    });
}

void TfrmKHBaseData::IniForm()
{
    TfrmRootMDI::IniForm();
    for (Page& p : pageList) {
        QString sql;
        // A page whose statement cannot be fetched keeps an empty one; reloadPage then returns at
        // once and the grid stays empty.
        if (GetModuleSQL(p.dataNo, sql))
            p.sql = sql;
        initDbGrid(p.grid, p.dataNo);
    }
    suicmbDataType->setCurrentIndex(0);
    // Needed besides the line above: the combo normally stands at 0 since it was filled, so
    // setting 0 again sends no signal and nothing would be read.
    showPage(0);
}

int TfrmKHBaseData::currentPage() const { return pages->currentIndex(); }

// Can be reached from the combo or from code. With the combo at 0, showPage(3) turns the stack and
// sets the combo to 3, whose signal calls showPage(3) once more. That inner call finds the combo
// already right, so the recursion ends there, and it loads the page. The outer loadPage then finds
// the rows and returns.
void TfrmKHBaseData::showPage(int index)
{
    if (index < 0 || index >= pageList.size())
        return;
    pages->setCurrentIndex(index);
    if (suicmbDataType->currentIndex() != index)
        suicmbDataType->setCurrentIndex(index);
    loadPage(index);
}

void TfrmKHBaseData::loadPage(int index)
{
    Page& p = pageList[index];
    // Rows already read are kept when the operator comes back to a page. An empty list is read
    // again each time it is shown.
    if (p.rows->isActive() && !p.rows->isEmpty())
        return;
    reloadPage(index);
}

// Reads the page anew and selects the row with the given key. With no key, or a key no longer in
// the list, the first row is selected.
void TfrmKHBaseData::reloadPage(int index, const QVariant& key)
{
    Page& p = pageList[index];
    if (p.sql.isEmpty())
        return;
    try {
        p.rows->close();
        // The condition 1=1 lets every row of the statement through. The sort by the first column
        // is appended, so the stored statement must not end in an order by of its own.
        p.rows->open(DMFM->PADOConnetion1, FillCondition(p.sql, QStringLiteral("1=1")) + QStringLiteral(" order by 1"));
        ++p.loads;
    } catch (const DbError& e) {
        FailureContext context;
        context.action = FailedAction::Read;
        ShowErrorBox(FailureText(e, context));
        return;
    }
    // Made once, after the first successful read, and kept for later ones because p.rows stays the
    // same object. Until then p.model is null, which setCurrentRow tests for.
    if (!p.model) {
        p.model = new DataSetModel(p.rows, this);
        p.model->setReadOnly(true);
        p.grid->setSourceModel(p.model);
    }
    if (!key.isNull() && locate(p, key))
        return;
    if (!p.rows->isEmpty())
        p.grid->setCurrentIndex(p.grid->model()->index(0, 0));
}

// Returns a row of the data set, not the position on screen. When the grid sits on a proxy model,
// the first line shown may be data set row 5, and mapToSource gives 5. Without a current cell, row
// 0 stands in if there are rows, otherwise -1.
int TfrmKHBaseData::currentRowOf(const Page& p) const
{
    QModelIndex i = p.grid->currentIndex();
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(p.grid->model()))
        i = proxy->mapToSource(i);
    if (i.isValid())
        return i.row();
    return p.rows->isActive() && !p.rows->isEmpty() ? 0 : -1;
}

// Expects a data set row, as currentRowOf returns it, and maps it the other way to the line shown.
void TfrmKHBaseData::setCurrentRow(int row)
{
    Page& p = pageList[currentPage()];
    if (!p.model || row < 0)
        return;
    QModelIndex i = p.model->index(row, 0);
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(p.grid->model()))
        i = proxy->mapFromSource(i);
    p.grid->setCurrentIndex(i);
}

// Compares as text, so a numeric key 7 in the table matches the "7" an editor holds in
// strKeyValue. If the key column is missing, f is negative, the loop does not start and the result
// is false.
bool TfrmKHBaseData::locate(Page& p, const QVariant& key)
{
    const int f = p.rows->fieldIndex(p.key);
    for (int r = 0; f >= 0 && r < p.rows->recordCount(); ++r)
        if (p.rows->valueAt(r, f).toString() == key.toString()) {
            QModelIndex i = p.model->index(r, 0);
            if (auto* proxy = qobject_cast<QAbstractProxyModel*>(p.grid->model()))
                i = proxy->mapFromSource(i);
            p.grid->setCurrentIndex(i);
            return true;
        }
    return false;
}

// A closed data set, an unknown column and an empty list all give a null value; the commands take
// a null key to mean that no record is selected.
QVariant TfrmKHBaseData::currentValue(const QString& field) const
{
    const Page& p = pageList[currentPage()];
    const int row = currentRowOf(p);
    const int f = p.rows->isActive() ? p.rows->fieldIndex(field) : -1;
    if (row < 0 || f < 0)
        return {};
    return p.rows->valueAt(row, f);
}

void TfrmKHBaseData::showEditor(int editFlag)
{
    Page& p = pageList[currentPage()];
    // The previous editor is deleted only here, not when it closes, because event() and the lines
    // after ShowModal still read its strKeyValue.
    delete frmRootSet;
    frmRootSet = p.editor(this);
    frmRootSet->strTableName = p.table;
    frmRootSet->strTableKey = p.key;
    // For a new record 1=2 matches no row, so the statement yields the columns only.
    frmRootSet->strBaseSQL = FillCondition(p.sql, editFlag == 1 ? QStringLiteral("1=2") : QStringLiteral("1=1"));
    frmRootSet->baseValues.clear();
    frmRootSet->strKeyValue = editFlag == 1 ? QString() : currentValue(p.key).toString();
    frmRootSet->intEdit = editFlag;
    // Taken before the dialog opens, because a refresh during it can move the selection.
    const QVariant key = currentValue(p.key);
    ShowModal(frmRootSet);
    // After a save the editor's key leads to the stored row. If that is not found, a change or
    // view returns to the former row, while an abandoned new record leaves the selection alone.
    if (!frmRootSet->strKeyValue.isEmpty() && locate(p, frmRootSet->strKeyValue))
        return;
    if (editFlag != 1)
        locate(p, key);
}

void TfrmKHBaseData::NAddClick()
{
    // Asked only when adding; records already stored can be changed and opened without it.
    if (GOrgDptNo.isEmpty()) {
        ShowInfoBox(TranslateText(QStringLiteral("请在本单位信息中设置机构标志")));
        return;
    }
    showEditor(1);
}

void TfrmKHBaseData::NEditClick()
{
    if (currentValue(pageList[currentPage()].key).isNull())
        return;
    showEditor(2);
}

void TfrmKHBaseData::NOpenClick()
{
    if (currentValue(pageList[currentPage()].key).isNull())
        return;
    showEditor(3);
}

void TfrmKHBaseData::NDeleteClick()
{
    Page& p = pageList[currentPage()];
    const QVariant key = currentValue(p.key);
    if (key.isNull())
        return;
    // A list without a SysFlag column gives a null value here, which toInt turns into 0, so its
    // records are not held back by this test.
    if (currentValue(QStringLiteral("SysFlag")).toInt() == 1) {
        ShowErrorBox(TranslateText(QStringLiteral("系统默认，不能删除")));
        return;
    }
    if (AskQuestionBox(TranslateText(QStringLiteral("确实要删除该资料吗？"))) != mrYes)
        return;
    try {
        DeleteRecord(CurrentSession(), p.table, p.key, key, {}, strModuleNo);
    } catch (const DbError& e) {
        FailureContext context;
        context.action = FailedAction::Delete;
        const QString text = FailureText(e, context);
        // A record still used elsewhere is an expected refusal and is shown as information; other
        // failures appear as errors. Either way the page is not read again and the selection
        // stays.
        if (e.kind() == DbFailure::StillReferenced)
            ShowInfoBox(text);
        else
            ShowErrorBox(text);
        return;
    }
    // Logged once the delete is committed; a refused delete is no deletion.
    ::WriteUserLog(GOperatorNo, TranslateText(QStringLiteral("删除")) + QLatin1Char(' ') + strModuleCName + p.item
                                    + key.toString());
    // Noted before the reload, which moves the selection to the first row. With five rows and the
    // last (4) deleted, four remain and min(4, 3) selects row 3; after deleting row 1, the row
    // that followed it is selected.
    const int row = currentRowOf(p);
    reloadPage(currentPage());
    if (p.rows->recordCount() > 0)
        setCurrentRow(qMin(row, p.rows->recordCount() - 1));
}

bool TfrmKHBaseData::event(QEvent* e)
{
    if (e->type() == RefreshListEventType()) {
        // An editor saved: the page shows the saved row.
        const QString key = frmRootSet ? frmRootSet->strKeyValue : QString();
        // An empty key is turned into a null QVariant on purpose: one holding an empty string need
        // not count as null, and reloadPage would then search for it.
        reloadPage(currentPage(), key.isEmpty() ? QVariant() : QVariant(key));
        return true;
    }
    return TfrmRootMDI::event(e);
}
