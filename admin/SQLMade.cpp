#include "SQLMade.h"

#include "CurrentSession.h"
#include "DataRoutines.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "IniFile.h"
#include "MessageBox.h"
#include "ModuleSqlStore.h"
#include "Rights.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QStringList& sqlMadeKinds()
{
    static const QStringList kinds = {QStringLiteral("单据"), QStringLiteral("基本资料"), QStringLiteral("报表"),
                                      QStringLiteral("资料选择")};
    return kinds;
}

const QString kSqlMadeSection = QStringLiteral("frmSQLMade");
const QString kSqlMadeSearchKey = QStringLiteral("搜索框");

QList<TBrimGridColumn> sqlMadeFieldColumns()
{
    struct Def {
        const char* field;
        const char* title;
        int width;
    };
    static const Def defs[] = {{"SerialNo", "序号", 35},    {"SqFieldName", "字段名", 126}, {"SqCFieldName", "中文名", 119},
                               {"FieldWidth", "宽度", 46},  {"ReadFlag", "只读", 58},       {"VisibleFlag", "可见", 58},
                               {"FixFlag", "固定", 41},     {"KeyFlag", "主键", 62}};
    QList<TBrimGridColumn> columns;
    for (const Def& d : defs) {
        TBrimGridColumn c;
        c.fieldName = QString::fromLatin1(d.field);
        c.title = QString::fromUtf8(d.title);
        c.width = d.width;
        if (c.fieldName.endsWith(QLatin1String("Flag"))) {
            // Flags are picked as yes or no and stored as 1 or 0.
            c.editor = TBrimGridColumn::ComboEditor;
            c.pickList = {QStringLiteral("是"), QStringLiteral("否")};
            c.keyList = {QStringLiteral("1"), QStringLiteral("0")};
            c.alignment = Qt::AlignCenter;
        } else if (c.fieldName == QLatin1String("SerialNo") || c.fieldName == QLatin1String("FieldWidth")) {
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        columns << c;
    }
    return columns;
}

} // namespace

TfrmSQLMade::TfrmSQLMade(QWidget* parent) : TfrmRoot(QStringLiteral("frmSQLMade"), parent)
{
    setWindowTitle(QStringLiteral("frmSQLMade"));
    dtsMaster = new DataSet(this);
    dtsMaster->setObjectName(QStringLiteral("dtsMaster"));
    dtsDetail = new DataSet(this);
    dtsDetail->setObjectName(QStringLiteral("dtsDetail"));

    auto* top = new QHBoxLayout;
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->addItems(sqlMadeKinds());
    suiEditKeyword = new QLineEdit(this);
    suiEditKeyword->setObjectName(QStringLiteral("suiEditKeyword"));
    suiEditKeyword->setPlaceholderText(QStringLiteral("标志或名称"));
    suiEditKeyword->setMouseTracking(true);
    btnSearch = new QPushButton(QStringLiteral("查询"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnNew = new QPushButton(QStringLiteral("新  增(F1)"), this);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnDelete = new QPushButton(QStringLiteral("删  除(F2)"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDeleteRow = new QPushButton(QStringLiteral("删除行(F3)"), this);
    btnDeleteRow->setObjectName(QStringLiteral("btnDeleteRow"));
    btnSave = new QPushButton(QStringLiteral("保 存(F4)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    suiButton5 = new QPushButton(QStringLiteral("取 消(Esc)"), this);
    suiButton5->setObjectName(QStringLiteral("suiButton5"));
    top->addWidget(new QLabel(QStringLiteral("类型"), this));
    top->addWidget(cmbType);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("标志或名称"), this));
    top->addWidget(suiEditKeyword, 1);
    top->addWidget(btnSearch);
    top->addSpacing(12);
    for (QPushButton* b : {btnNew, btnDelete, btnDeleteRow, btnSave, suiButton5}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    btnSearch->setAutoDefault(false);

    auto* fields = new QHBoxLayout;
    txtViewID = new QLineEdit(this);
    txtViewID->setObjectName(QStringLiteral("txtViewID"));
    txtViewID->setMouseTracking(true);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    DBComboBoxType = new QComboBox(this);
    DBComboBoxType->setObjectName(QStringLiteral("DBComboBoxType"));
    DBComboBoxType->setEditable(true);
    DBComboBoxType->addItems(sqlMadeKinds());
    suiDBCheckBox1 = new QCheckBox(QStringLiteral("允许用户设置列"), this);
    suiDBCheckBox1->setObjectName(QStringLiteral("suiDBCheckBox1"));
    fields->addWidget(new QLabel(QStringLiteral("标志"), this));
    fields->addWidget(txtViewID, 2);
    fields->addWidget(new QLabel(QStringLiteral("名称"), this));
    fields->addWidget(txtName, 2);
    fields->addWidget(new QLabel(QStringLiteral("类型"), this));
    fields->addWidget(DBComboBoxType, 1);
    fields->addWidget(suiDBCheckBox1);

    DBGrid21 = new TBrimGrid(this);
    DBGrid21->setObjectName(QStringLiteral("DBGrid21"));
    masterModel_ = new DataSetModel(dtsMaster, this);
    masterModel_->setReadOnly(true);
    DBGrid21->setSourceModel(masterModel_);
    TBrimGridColumn nameColumn;
    nameColumn.fieldName = QStringLiteral("Name");
    nameColumn.title = QStringLiteral("名称");
    nameColumn.width = 150;
    nameColumn.readOnly = true;
    DBGrid21->setColumns({nameColumn});
    DBGrid21->setReadOnly(true);
    DBGrid21->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid21->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid21->horizontalHeader()->setSectionsClickable(false);
    DBGrid21->setIndicatorVisible(false);

    txtSql = new QPlainTextEdit(this);
    txtSql->setObjectName(QStringLiteral("txtSql"));
    txtSql->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    DBGrid1 = new TBrimGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    detailModel_ = new DataSetModel(dtsDetail, this);
    DBGrid1->setSourceModel(detailModel_);
    DBGrid1->setColumns(sqlMadeFieldColumns());
    DBGrid1->setIndicatorVisible(false);   // the serial number is a column of its own
    // The position of a row is its column order: the grid is never sorted by a title.
    DBGrid1->horizontalHeader()->setSectionsClickable(false);

    popFields = new QMenu(this);
    popFields->setObjectName(QStringLiteral("popFields"));
    actInsertRow = popFields->addAction(QStringLiteral("插入行(&I)"));
    actDeleteRow = popFields->addAction(QStringLiteral("删除行(&X)"));
    actMoveUp = popFields->addAction(QStringLiteral("上移(&U)"));
    actMoveDown = popFields->addAction(QStringLiteral("下移(&D)"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popFields->popup(DBGrid1->viewport()->mapToGlobal(pos)); });

    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(txtSql);
    right->addWidget(DBGrid1);
    right->setStretchFactor(0, 2);
    right->setStretchFactor(1, 3);
    auto* body = new QSplitter(Qt::Horizontal, this);
    body->addWidget(DBGrid21);
    body->addWidget(right);
    body->setStretchFactor(0, 0);
    body->setStretchFactor(1, 1);
    body->setSizes({220, 760});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addWidget(body, 1);
    resize(1000, 640);

    connect(btnSearch, &QPushButton::clicked, this, &TfrmSQLMade::btnSearchClick);
    connect(suiEditKeyword, &QLineEdit::returnPressed, btnSearch, &QPushButton::click);
    connect(btnNew, &QPushButton::clicked, this, &TfrmSQLMade::btnNewClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmSQLMade::btnDeleteClick);
    connect(btnDeleteRow, &QPushButton::clicked, this, &TfrmSQLMade::btnDeleteRowClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmSQLMade::btnSaveClick);
    connect(suiButton5, &QPushButton::clicked, this, &TfrmSQLMade::suiButton5Click);
    connect(actInsertRow, &QAction::triggered, this, &TfrmSQLMade::InsertRowClick);
    connect(actDeleteRow, &QAction::triggered, this, &TfrmSQLMade::btnDeleteRowClick);
    connect(actMoveUp, &QAction::triggered, this, &TfrmSQLMade::MoveUpClick);
    connect(actMoveDown, &QAction::triggered, this, &TfrmSQLMade::MoveDownClick);
    connect(cmbType, &QComboBox::activated, this, &TfrmSQLMade::cmbTypeChange);

    // F1 to F4 run the buttons wherever the focus is (F2 would otherwise edit a cell).
    const struct {
        Qt::Key key;
        QPushButton* button;
    } keys[] = {{Qt::Key_F1, btnNew}, {Qt::Key_F2, btnDelete}, {Qt::Key_F3, btnDeleteRow}, {Qt::Key_F4, btnSave}};
    for (const auto& k : keys) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(k.key));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, k.button, &QPushButton::click);
    }

    // The boxes of the current module write into its row as they are edited.
    connect(txtViewID, &QLineEdit::textEdited, this,
            [this](const QString& t) { setMasterValue(QStringLiteral("DataNo"), t); });
    connect(txtName, &QLineEdit::textEdited, this, [this](const QString& t) { setMasterValue(QStringLiteral("Name"), t); });
    connect(DBComboBoxType, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { setMasterValue(QStringLiteral("DataType"), t); });
    connect(suiDBCheckBox1, &QCheckBox::toggled, this,
            [this](bool on) { setMasterValue(QStringLiteral("ClientUseFlag"), on ? 1 : 0); });
    connect(txtSql, &QPlainTextEdit::textChanged, this,
            [this] { setMasterValue(QStringLiteral("DataSql"), txtSql->toPlainText()); });

    connect(dtsMaster, &DataSet::afterScroll, this, &TfrmSQLMade::currentModuleChanged);
    connect(dtsMaster, &DataSet::afterOpen, this, &TfrmSQLMade::currentModuleChanged);
    connect(dtsMaster, &DataSet::afterClose, this, &TfrmSQLMade::currentModuleChanged);
    connect(dtsDetail, &DataSet::newRecord, this, &TfrmSQLMade::InitNewFieldRow);
    connect(DBGrid21->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && !loading_)
                    selectModule(current.row());
            });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && dtsDetail->isActive() && current.row() != dtsDetail->recNo()
                    && current.row() < dtsDetail->recordCount())
                    dtsDetail->setRecNo(current.row());
            });
}

TfrmSQLMade::~TfrmSQLMade() = default;

bool TfrmSQLMade::OperatorMayOpen()
{
    bool system = false;
    try {
        system = IsSystemUser(GOperatorCode);
    } catch (const DbError&) {
        system = false;   // an operator who cannot be checked is no system user
    }
    if (!system)
        ShowInfoBox(QStringLiteral("对不起，只有系统管理员有该权限！"));
    return system;
}

QString TfrmSQLMade::UserSettingFile()
{
    return QDir(ConfigDir()).filePath(QStringLiteral("UserSetting.ini"));
}

void TfrmSQLMade::showEvent(QShowEvent* event)
{
    // Not the root form's show: no module rights, no log line, no translation.
    QDialog::showEvent(event);
    if (event->spontaneous() || shownOnce_)
        return;
    shownOnce_ = true;
    openModules(false);
    const QString file = UserSettingFile();
    if (QFileInfo::exists(file)) {
        suiEditKeyword->setText(ReadIniString(file, kSqlMadeSection, kSqlMadeSearchKey));
        btnSearchClick();
    }
}

void TfrmSQLMade::done(int r)
{
    const QString file = UserSettingFile();
    if (QFileInfo::exists(file))
        WriteIniString(file, kSqlMadeSection, kSqlMadeSearchKey, suiEditKeyword->text());
    shownOnce_ = false;
    TfrmRoot::done(r);
}

bool TfrmSQLMade::eventFilter(QObject* watched, QEvent* event)
{
    if (TfrmRoot::eventFilter(watched, event))
        return true;
    if (event->type() == QEvent::MouseMove && (watched == txtViewID || watched == suiEditKeyword)) {
        static_cast<QWidget*>(watched)->setFocus(Qt::MouseFocusReason);
    } else if (event->type() == QEvent::Enter && (watched == txtSql || watched == txtSql->viewport())) {
        txtSql->setFocus(Qt::MouseFocusReason);
        txtSql->selectAll();
    } else if (event->type() == QEvent::KeyPress && (watched == DBGrid1 || watched == DBGrid1->viewport())) {
        // Down on the last column row starts a new one, as the grid of a document does.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && dtsDetail->isActive()
            && dtsMaster->recordCount() > 0
            && (dtsDetail->isEmpty() || DBGrid1->currentIndex().row() == dtsDetail->recordCount() - 1)) {
            dtsDetail->append();
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(dtsDetail->recNo(), 1));
            return true;
        }
    }
    return false;
}

QString TfrmSQLMade::currentDataNo() const
{
    if (!dtsMaster->isActive() || dtsMaster->isEmpty())
        return {};
    return dtsMaster->value(QStringLiteral("DataNo")).toString();
}

void TfrmSQLMade::openModules(bool search)
{
    try {
        dtsDetail->close();
        if (search)
            OpenModulesBySearch(DMFM->PADOConnetion1, *dtsMaster, suiEditKeyword->text());
        else
            OpenModulesOfKind(DMFM->PADOConnetion1, *dtsMaster, cmbType->currentText());
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    shownModule_ = 0;
    currentModuleChanged();
}

void TfrmSQLMade::btnSearchClick() { openModules(true); }

void TfrmSQLMade::cmbTypeChange() { openModules(false); }

void TfrmSQLMade::selectModule(int row)
{
    if (!dtsMaster->isActive() || row < 0 || row >= dtsMaster->recordCount())
        return;
    if (row != dtsMaster->recNo()) {
        dtsMaster->checkBrowseMode();
        dtsMaster->setRecNo(row);
    }
    currentModuleChanged();
}

void TfrmSQLMade::currentModuleChanged()
{
    const bool any = dtsMaster->isActive() && !dtsMaster->isEmpty();
    const quint64 module = any ? dtsMaster->bookmark() : 0;
    showMasterFields();
    if (any) {
        const QModelIndex at = DBGrid21->model()->index(dtsMaster->recNo(), 0);
        if (DBGrid21->currentIndex().row() != at.row()) {
            loading_ = true;
            DBGrid21->setCurrentIndex(at);
            loading_ = false;
        }
    }
    if (module == shownModule_ && dtsDetail->isActive())
        return;
    // Another module: its column rows replace the grid, unsaved ones are dropped.
    shownModule_ = module;
    MaxSerialNo = 0;
    try {
        if (!any) {
            dtsDetail->close();
            return;
        }
        OpenModuleFieldRows(DMFM->PADOConnetion1, *dtsDetail, currentDataNo());
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    if (!dtsDetail->isEmpty()) {
        dtsDetail->last();
        MaxSerialNo = dtsDetail->value(QStringLiteral("SerialNo")).toInt();
        dtsDetail->first();
    }
}

void TfrmSQLMade::showMasterFields()
{
    const bool any = dtsMaster->isActive() && !dtsMaster->isEmpty();
    loading_ = true;
    txtViewID->setText(any ? dtsMaster->value(QStringLiteral("DataNo")).toString() : QString());
    txtName->setText(any ? dtsMaster->value(QStringLiteral("Name")).toString() : QString());
    DBComboBoxType->setCurrentText(any ? dtsMaster->value(QStringLiteral("DataType")).toString() : QString());
    suiDBCheckBox1->setChecked(any && dtsMaster->value(QStringLiteral("ClientUseFlag")).toInt() == 1);
    txtSql->setPlainText(any ? dtsMaster->value(QStringLiteral("DataSql")).toString() : QString());
    loading_ = false;
}

void TfrmSQLMade::setMasterValue(const QString& field, const QVariant& value)
{
    if (loading_ || !dtsMaster->isActive())
        return;
    if (dtsMaster->state() == DataSet::State::Browse)
        dtsMaster->edit();   // on no module at all: a new one
    dtsMaster->setValue(field, value);
}

void TfrmSQLMade::InitNewFieldRow()
{
    ++MaxSerialNo;
    dtsDetail->setValue(QStringLiteral("DataNo"), currentDataNo());
    dtsDetail->setValue(QStringLiteral("SerialNo"), MaxSerialNo);
    dtsDetail->setValue(QStringLiteral("FieldWidth"), 80);
    dtsDetail->setValue(QStringLiteral("VisibleFlag"), 1);
}

void TfrmSQLMade::btnNewClick()
{
    if (!dtsMaster->isActive())
        openModules(false);
    txtViewID->setFocus();
    dtsMaster->checkBrowseMode();
    dtsMaster->append();
    // A brand-new module stays in the list as a row of its own even before it is typed.
    dtsMaster->post();
    currentModuleChanged();
}

void TfrmSQLMade::btnDeleteClick()
{
    const QString dataNo = currentDataNo();
    if (!dtsMaster->isActive() || dtsMaster->isEmpty())
        return;
    if (AskQuestionBox(QStringLiteral("被删除的数据将无法恢复。确定要删除吗？")) != mrYes)
        return;
    try {
        DeleteModuleSql(CurrentSession(), dataNo);
    } catch (const DbError& e) {
        ShowErrorBox(IsOlderSetError(e) ? e.message() : QStringLiteral("删除数据失败！"));
    }
    // Requeried either way, so the list shows what the database holds.
    try {
        dtsDetail->close();
        dtsMaster->reopen();
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    shownModule_ = 0;
    currentModuleChanged();
}

void TfrmSQLMade::btnDeleteRowClick()
{
    if (!dtsDetail->isActive() || dtsDetail->isEmpty())
        return;
    dtsDetail->deleteRecord();
}

void TfrmSQLMade::btnSaveClick()
{
    if (!dtsMaster->isActive() || dtsMaster->isEmpty())
        return;
    if (QWidget* f = QApplication::focusWidget(); f && DBGrid1->viewport()->isAncestorOf(f))
        DBGrid1->setFocus();   // commits the cell being typed
    dtsMaster->checkBrowseMode();
    const Bookmark module = dtsMaster->bookmark();
    try {
        SaveModuleSql(CurrentSession(), *dtsMaster, *dtsDetail, currentDataNo());
    } catch (const DbError& e) {
        ShowErrorBox(IsOlderSetError(e) ? e.message() : QStringLiteral("保存数据失败！"));
    } catch (const DataSetError&) {
        ShowErrorBox(QStringLiteral("保存数据失败！"));
    }
    dtsMaster->gotoBookmark(module);
    shownModule_ = dtsMaster->isEmpty() ? 0 : dtsMaster->bookmark();
    showMasterFields();
    MaxSerialNo = 0;
    for (int r = 0; r < dtsDetail->recordCount(); ++r)
        MaxSerialNo = std::max(MaxSerialNo, dtsDetail->valueAt(r, dtsDetail->fieldIndex(QStringLiteral("SerialNo"))).toInt());
}

void TfrmSQLMade::suiButton5Click()
{
    if (dtsMaster->isActive())
        dtsMaster->cancel();
    if (dtsDetail->isActive())
        dtsDetail->cancel();
    close();
}

void TfrmSQLMade::InsertRowClick()
{
    if (!dtsDetail->isActive() || !dtsMaster->isActive() || dtsMaster->isEmpty())
        return;
    const int at = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : dtsDetail->recNo();
    if (dtsDetail->isEmpty()) {
        dtsDetail->append();
    } else {
        dtsDetail->checkBrowseMode();
        dtsDetail->setRecNo(std::clamp(at, 0, dtsDetail->recordCount() - 1));
        dtsDetail->insert();   // before the current row, which moves down with all after it
    }
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(dtsDetail->recNo(), 1));
}

void TfrmSQLMade::swapWithRow(int other)
{
    if (!dtsDetail->isActive() || dtsDetail->isEmpty())
        return;
    dtsDetail->checkBrowseMode();
    const int here = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : dtsDetail->recNo();
    if (here < 0 || other < 0 || other >= dtsDetail->recordCount() || here >= dtsDetail->recordCount())
        return;
    // The two rows exchange every value but their keys, so each stored row takes the
    // values now at its place; the cursor stays where it was.
    const int fieldCount = dtsDetail->fieldCount();
    QVector<QVariant> a(fieldCount), b(fieldCount);
    for (int f = 0; f < fieldCount; ++f) {
        a[f] = dtsDetail->valueAt(here, f);
        b[f] = dtsDetail->valueAt(other, f);
    }
    const int id = dtsDetail->fieldIndex(QStringLiteral("FieldID"));
    ControlsDisabled frozen(*dtsDetail);
    const auto write = [&](int row, const QVector<QVariant>& values) {
        dtsDetail->setRecNo(row);
        dtsDetail->edit();
        for (int f = 0; f < fieldCount; ++f)
            if (f != id)
                dtsDetail->setValue(f, values[f]);
        dtsDetail->post();
    };
    write(here, b);
    write(other, a);
    dtsDetail->setRecNo(here);
}

void TfrmSQLMade::MoveUpClick()
{
    const int here = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : dtsDetail->recNo();
    swapWithRow(here - 1);
}

void TfrmSQLMade::MoveDownClick()
{
    const int here = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : dtsDetail->recNo();
    swapWithRow(here + 1);
}
