/*
 * Reads, checks and stores the single record of the firm behind an account set, and shows it in a
 * dialog. The dialog fills its fields from LoadOrgan; OK gathers them into an OrganData, passes it
 * through CheckOrgan and only then to SaveOrgan. Saving touches the account set's database, the
 * registry row of GAccountNo and the global GOrgDptNo, in that order. Database failures travel as
 * DbError up to the dialog, which shows them, while CheckOrgan shows its own boxes.
 */
#include "Organ.h"

#include "FailureText.h"

#include "AccountRegistry.h"
#include "CurrentSession.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Language.h"
#include "MessageBox.h"
#include "Rights.h"
#include "ServerOps.h"
#include "SqlUtil.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

QString T(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

// Field and text are translated separately, so each needs its own dictionary entry. Untranslated,
// "机构标志" with "不能为空" gives 【机构标志】不能为空.
QString bracketed(const char* field, const char* text)
{
    return QStringLiteral("【") + T(field) + QStringLiteral("】") + T(text);
}

} // namespace

// Takes the row with the lowest OrganNO if there are several. Without a row every member comes
// back empty, and only the exists flag tells that from a row of blank fields.
OrganData LoadOrgan(bool* exists)
{
    QSqlQuery q = ExecQuery(DMFM->PADOConnetion1,
        QStringLiteral("Select OrganNO, OrganCode, OrganName, Telephone, Fax, LegMan, Address, Email, Url, Memo "
                       "From JBOrgan Order By OrganNO"));
    OrganData d;
    const bool found = q.next();
    if (found) {
        // The pointers stand in the order of the Select's columns, as value(i) goes into f[i]:
        // column 1, OrganCode, lands in organCode. A new column needs its place in both lists and
        // a higher loop bound.
        QString* f[] = {&d.organNo, &d.organCode, &d.organName, &d.telephone, &d.fax,
                        &d.legMan,  &d.address,   &d.email,     &d.url,       &d.memo};
        for (int i = 0; i < 10; ++i)
            *f[i] = q.value(i).toString();
    }
    if (exists)
        *exists = found;
    return d;
}

bool OrganCodeInUse()
{
    QSqlDatabase& db = DMFM->PADOConnetion1;
    // An account set without this view counts as not using the code; querying it unasked would
    // raise an error instead.
    if (!DBObjectExists(db, {}, QStringLiteral("V_CheckUsedFlag")))
        return false;
    return ScalarQuery(db, QStringLiteral("Select 1 From V_CheckUsedFlag Limit 1")).isValid();
}

// Stops at the first failed check, so the operator sees one box at a time and bad names the one
// field to correct.
bool CheckOrgan(const OrganData& d, OrganField* bad)
{
    // Always returns false, so a check can report and leave in one statement. An empty message
    // sets the field but shows no box.
    auto fail = [&](OrganField f, const QString& message) {
        if (bad)
            *bad = f;
        if (!message.isEmpty())
            ShowInfoBox(message);
        return false;
    };
    if (bad)
        *bad = OrganField::None;
    // Length and digits are judged without outer blanks, so " 1234 " passes as 1234; SaveOrgan
    // trims the same way before storing.
    const QString code = d.organCode.trimmed();
    if (d.organNo.trimmed().isEmpty())
        return fail(OrganField::No, bracketed("单位编号", "不能为空"));
    if (code.isEmpty())
        return fail(OrganField::Code, bracketed("机构标志", "不能为空"));
    if (d.organName.trimmed().isEmpty())
        return fail(OrganField::Name, bracketed("单位名称", "不能为空"));
    if (code.size() != 4)
        return fail(OrganField::Code, bracketed("机构标志", "长度必须是") + QStringLiteral(": 4 ！"));
    if (code.startsWith(QLatin1Char('0')))
        return fail(OrganField::Code, bracketed("机构标志", "不能以0开头") + QStringLiteral("！"));
    bool isNumber = false;
    const int value = code.toInt(&isNumber);
    // "1999" passes and "2000" is refused. A text such as "12a4" fails toInt, skips this box and
    // is turned down silently below.
    if (isNumber && value >= 2000)
        return fail(OrganField::Code, bracketed("机构标志", "不能大于") + QStringLiteral(" 1999") + QStringLiteral("！"));
    if (!isNumber)
        return fail(OrganField::Code, {});
    return true;
}

// Changes only the registry row of the current account; JBOrgan and GOrgDptNo are left to the
// caller.
void SaveOrgDptNo(const QString& code)
{
    RegistryLink reg;
    ExecQuery(reg.db(), QStringLiteral("Update AccountInfo Set OrgDptNo = ? Where AccountNo = ?"), {code, GAccountNo});
}

void SaveOrgan(const OrganData& d)
{
    // The window has no row in the module catalogue; the set's version is asked all the same.
    RequireCurrentSet(CurrentSession());
    QSqlDatabase& db = DMFM->PADOConnetion1;
    const QString code = d.organCode.trimmed();
    // The account set and the registry are two databases: both transactions stay
    // open until both statements went through, so a failure leaves neither changed.
    TransactionGuard tx(db);
    // Both statements bind these values by position, so the order must match their column lists.
    // The Update adds an eleventh value for its Where.
    const QVariantList values{d.organNo.trimmed(), code, d.organName, d.telephone, d.fax,
                              d.legMan, d.address, d.email, d.url, d.memo};
    bool exists = false;
    const OrganData old = LoadOrgan(&exists);
    if (exists) {
        QVariantList v = values;
        // The row is found by the number it had before the edit, because OrganNO itself may be
        // among the changes.
        v << old.organNo;
        ExecQuery(db, QStringLiteral("Update JBOrgan Set OrganNO=?, OrganCode=?, OrganName=?, Telephone=?, Fax=?, "
                                     "LegMan=?, Address=?, Email=?, Url=?, Memo=? Where OrganNO=?"),
                  v);
    } else {
        ExecQuery(db, QStringLiteral("Insert Into JBOrgan(OrganNO, OrganCode, OrganName, Telephone, Fax, LegMan, "
                                     "Address, Email, Url, Memo) Values(?,?,?,?,?,?,?,?,?,?)"),
                  values);
    }
    RegistryLink reg;
    // When the registry is reached through the very same connection object, its update joins the
    // transaction already open there; a second guard is needed only for a separate connection.
    if (&reg.db() == &db) {
        SaveOrgDptNo(code);
        tx.commit();
    } else {
        TransactionGuard regTx(reg.db());
        ExecQuery(reg.db(), QStringLiteral("Update AccountInfo Set OrgDptNo = ? Where AccountNo = ?"), {code, GAccountNo});
        tx.commit();
        regTx.commit();
    }
    // Set last: an exception from any step above leaves the session with its former code.
    GOrgDptNo = code;
}

std::function<void()> TfrmOrgan::toggleDesignMenu;

TfrmOrgan::TfrmOrgan(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmOrgan"), parent)
{
    setWindowTitle(T("本单位信息"));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Builds one captioned line of the form; the object name given is the same as the member's
    // name.
    auto edit = [&](const char* name, const char* caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        form->addRow(T(caption), e);
        return e;
    };
    suidbOrganNO = edit("suidbOrganNO", "单位编号");
    suidbOrganCode = edit("suidbOrganCode", "机构标识");
    // Only digits: other keys are dropped as they are typed.
    suidbOrganCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), suidbOrganCode));
    suidbOrganName = edit("suidbOrganName", "单位名称");
    suidbTelephone = edit("suidbTelephone", "电   话");
    suidbFax = edit("suidbFax", "传    真");
    suidbLegMan = edit("suidbLegMan", "法    人");
    suidbAddress = edit("suidbAddress", "地    址");
    suidbEmail = edit("suidbEmail", "Email");
    suidbUrl = edit("suidbUrl", "网    址");
    suidbMemo = new QPlainTextEdit(this);
    suidbMemo->setObjectName(QStringLiteral("suidbMemo"));
    suidbMemo->setFixedHeight(70);
    form->addRow(T("备    注"), suidbMemo);
    v->addLayout(form);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(T("确  定"), this);
    ok->setObjectName(QStringLiteral("suibtOk"));
    auto* cancel = new QPushButton(T("取 消"), this);
    cancel->setObjectName(QStringLiteral("suibtCancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &TfrmOrgan::suibtOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 400);

    // The error is caught here so that the window still opens, after the box, when the record
    // can't be read.
    try {
        const OrganData d = LoadOrgan();
        suidbOrganNO->setText(d.organNo);
        suidbOrganCode->setText(d.organCode);
        suidbOrganName->setText(d.organName);
        suidbTelephone->setText(d.telephone);
        suidbFax->setText(d.fax);
        suidbLegMan->setText(d.legMan);
        suidbAddress->setText(d.address);
        suidbEmail->setText(d.email);
        suidbUrl->setText(d.url);
        suidbMemo->setPlainText(d.memo);
        // Once data carries the code it can be seen but not retyped; the other fields stay
        // editable.
        suidbOrganCode->setReadOnly(OrganCodeInUse());
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
}

// The dialog closes with accept() only after a successful save; a failed check or save keeps it
// open with the typed text.
void TfrmOrgan::suibtOkClick()
{
    // Filled by position in the order OrganData declares its members. All are QString, so the
    // compiler would not notice two swapped fields.
    OrganData d{suidbOrganNO->text(), suidbOrganCode->text(), suidbOrganName->text(), suidbTelephone->text(),
                suidbFax->text(), suidbLegMan->text(), suidbAddress->text(), suidbEmail->text(), suidbUrl->text(),
                suidbMemo->toPlainText()};
    OrganField bad = OrganField::None;
    if (!CheckOrgan(d, &bad)) {
        QLineEdit* e = bad == OrganField::No ? suidbOrganNO : bad == OrganField::Name ? suidbOrganName : suidbOrganCode;
        e->setFocus();
        // A code that was typed but refused is selected, so the next key replaces it.
        if (bad == OrganField::Code && !d.organCode.trimmed().isEmpty())
            e->selectAll();
        return;
    }
    try {
        SaveOrgan(d);
    } catch (const DbError& e) {
        ShowErrorBox(FailureText(e, FailureContext{}));
        return;
    }
    accept();
}

void TfrmOrgan::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        // The hook is empty until it is assigned, and calling an empty std::function throws. F2 is
        // swallowed either way; other keys go on to the base dialog.
        if (toggleDesignMenu)
            toggleDesignMenu();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}
