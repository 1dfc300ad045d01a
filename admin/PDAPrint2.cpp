/*
 * Turns request lines sent by PDA terminals into printed documents. startListening checks the
 * settings and opens the PdaPrintServer; Timer1 then fetches the queued lines once a second and
 * gives them to PrintPdaBill, which loads the SQL and template for the document kind, prepares the
 * report and hands it to printReport. spbtSaveClick goes through the same method to open the
 * template designer, so designing and printing share one data path. Refused connections are only
 * counted in refusals_ as they happen and reach the log with the next tick.
 */
#include "PDAPrint2.h"

#include "DbError.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "MessageBox.h"
#include "ModuleMeta.h"
#include "PdaPrintServer.h"
#include "ReportDesigner.h"
#include "ReportEngine.h"
#include "ReportFunctions.h"
#include "RowSource.h"
#include "SqlUtil.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString tr8(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

struct PdaKind {
    char kind;
    const char* layout;    // item of "打印样式"
    const char* table;
    const char* headerSql;
    const char* linesSql;
    const char* file;
};

// The kind character is the first character of a request line and also the item data of the style
// box. The SQL entries are names looked up with GetModuleSQL, not statements. A new kind also has
// to be accepted by CheckPdaLine, or its lines are refused before this table is consulted.
const PdaKind kKinds[] = {
    {'1', "销售出库单", "CKXSCheck", "SQLCKXSCheck", "SQLCKXSCheckeDetail", "CKXSCheck"},
    {'2', "调拨单", "CKMove", "SQLCKMove", "SQLCKMoveDetail", "CKMove"},
    {'3', "盘点单", "CKCheck", "SQLCKCheck", "SQLCKCheckeDetail", "CKCheck"},
};

// Returns a pointer into the static table, so nobody frees it; an unknown kind gives null.
const PdaKind* kindOf(QChar kind)
{
    for (const PdaKind& k : kKinds)
        if (kind == QLatin1Char(k.kind))
            return &k;
    return nullptr;
}

QString iniFile()
{
    return GIniFileName.isEmpty() ? DefaultIniFileName() : GIniFileName;
}

// Kind '2' gives CKMove.brpt when GLanguageFlag is 0 and CKMove_en.brpt for any other value.
QString templateName(const PdaKind& k)
{
    return QString::fromLatin1(k.file) + (GLanguageFlag != 0 ? QStringLiteral("_en.brpt") : QStringLiteral(".brpt"));
}

bool printOnDefaultPrinter(const report::PreparedReport& prepared, QString* error)
{
    if (QPrinterInfo::defaultPrinter().isNull()) {
        *error = tr8("没有默认打印机");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    // The page layout comes from the prepared report and has to be on the printer before painting
    // begins.
    report::ApplyPageLayout(prepared, printer);
    if (!report::PrintPreparedReport(prepared, printer)) {
        *error = tr8("打印失败");
        return false;
    }
    return true;
}

} // namespace

TfrmPDAPrint2::TfrmPDAPrint2(QWidget* parent) : TfrmRootMDI(QStringLiteral("frmPDAPrint2"), parent)
{
    setWindowTitle(QStringLiteral("PDA掌上电脑点货"));
    // Held as a replaceable function, so the output can be sent elsewhere without touching
    // PrintPdaBill.
    printReport = printOnDefaultPrinter;
    auto* all = new QVBoxLayout(this);
    all->addWidget(new QLabel(QStringLiteral("手持PDA可通过WIFI、3G点货并自动打印。"), this));
    auto* grid = new QGridLayout;
    suiEdit1 = new QLineEdit(this);
    suiEdit2 = new QLineEdit(this);
    suiButton1 = new QPushButton(QStringLiteral("保存"), this);
    suiComboBox1 = new QComboBox(this);
    for (const PdaKind& k : kKinds)
        suiComboBox1->addItem(QString::fromUtf8(k.layout), QString(QLatin1Char(k.kind)));
    spbtSave = new QPushButton(QStringLiteral("修改打印样式"), this);
    grid->addWidget(new QLabel(QStringLiteral("主机 IP"), this), 0, 0);
    grid->addWidget(suiEdit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("主机端口"), this), 0, 2);
    grid->addWidget(suiEdit2, 0, 3);
    grid->addWidget(suiButton1, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("打印样式"), this), 1, 0);
    grid->addWidget(suiComboBox1, 1, 1, 1, 3);
    grid->addWidget(spbtSave, 1, 4);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    all->addLayout(grid);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    // Beyond 5000 lines the oldest ones fall out, so a window left open for days does not grow
    // without limit.
    Memo1->setMaximumBlockCount(5000);
    all->addWidget(Memo1, 1);
    resize(640, 420);

    TcpServer1 = new PdaPrintServer(this);
    Timer1 = new QTimer(this);
    // Only the interval is set here; the timer starts once listening has succeeded.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmPDAPrint2::Timer1Timer);
    // A flood is refused by the thousand: laying out a line for each would cost the
    // window more than the refusals themselves, so they are counted here and said on
    // the next tick, a line per peer.
    connect(TcpServer1, &PdaPrintServer::refused, this, [this](const QString& peer, const QString& reason) {
        // Two linear searches, by peer and then by reason, keep the order first met. Three
        // refusals of one peer for the same reason leave one entry with count 3.
        auto it = std::find_if(refusals_.begin(), refusals_.end(), [&](const PeerRefusals& p) { return p.peer == peer; });
        if (it == refusals_.end())
            it = refusals_.insert(refusals_.end(), PeerRefusals{peer, {}});
        auto r = std::find_if(it->reasons.begin(), it->reasons.end(), [&](const auto& c) { return c.first == reason; });
        if (r == it->reasons.end())
            it->reasons.append({reason, 1});
        else
            ++r->second;
    });
    connect(suiButton1, &QPushButton::clicked, this, &TfrmPDAPrint2::suiButton1Click);
    connect(spbtSave, &QPushButton::clicked, this, &TfrmPDAPrint2::spbtSaveClick);
}

TfrmPDAPrint2::~TfrmPDAPrint2()
{
    // The server is a child object, deleted by the base class destructor after refusals_ is gone.
    // Closing it here stops its accepting thread and its sockets while this window is still whole.
    TcpServer1->close();
}

void TfrmPDAPrint2::logRefusals()
{
    for (const PeerRefusals& p : std::as_const(refusals_)) {
        QStringList reasons;
        // A reason met once is written bare; one met 12 times gets （12次） behind it. The reasons of
        // one peer share a line, parted by ；.
        for (const auto& [reason, count] : p.reasons)
            reasons << (count > 1 ? reason + tr8("（%1次）").arg(count) : reason);
        log(tr8("已拒绝") + QStringLiteral(" ") + p.peer + QStringLiteral("：") + reasons.join(QStringLiteral("；")));
    }
    refusals_.clear();
}

void TfrmPDAPrint2::log(const QString& text)
{
    Memo1->appendPlainText(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss ")) + text);
}

// The port, address and peer list are checked before the server is told to listen, so a failure in
// these checks leaves a listener that is already running as it was. The caller decides whether to
// close it.
bool TfrmPDAPrint2::startListening(const QString& ip, const QString& port, QString* error)
{
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok);
    // The range is checked before the cast to quint16 below, which would silently turn 70000 into
    // 4464. Port 0 is refused because the system would then pick a port no terminal knows.
    if (!ok || number == 0 || number > 65535) {
        *error = QStringLiteral("【") + tr8("端口") + QStringLiteral("】") + tr8("必须是数字");
        return false;
    }
    QHostAddress address;
    // setAddress takes numeric addresses only and does no name lookup; localhost is the one name
    // accepted.
    if (!address.setAddress(ip.trimmed())) {
        // A host name of this computer.
        if (ip.trimmed().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
            address = QHostAddress::LocalHost;
        else {
            *error = QStringLiteral("【IP】") + tr8("无效");
            return false;
        }
    }
    QString badPeer;
    // With PDAPeers empty the list is valid but admits only this computer's loopback addresses, so
    // terminals on the network must be entered there before they can print.
    if (!TcpServer1->setPeers(ReadIniString(iniFile(), QStringLiteral("SysSet"), QStringLiteral("PDAPeers")), &badPeer)) {
        *error = QStringLiteral("【PDAPeers】") + tr8("无效") + QStringLiteral("：") + badPeer;
        return false;
    }
    const QString encoding = ReadIniString(iniFile(), QStringLiteral("SysSet"), QStringLiteral("TextFileEncoding"));
    TcpServer1->setEncoding(encoding.isEmpty() ? QStringLiteral("GBK") : encoding);
    return TcpServer1->listen(address, quint16(number), error);
}

void TfrmPDAPrint2::IniForm()
{
    TfrmRootMDI::IniForm();
    const QString ip = ReadIniString(iniFile(), QStringLiteral("SysSet"), QStringLiteral("IP"));
    const QString port = ReadIniString(iniFile(), QStringLiteral("SysSet"), QStringLiteral("Port"));
    // Nothing listens until an address and a port are set; they are set in this window's
    // own boxes, so the message leads the clerk there.
    if (ip.isEmpty() || port.isEmpty()) {
        ShowInfoBox(TranslatePunctuation(tr8("请在【主机 IP】和【主机端口】中输入本机的地址和端口，然后按【保存】。")));
        suiEdit1->setFocus();
        return;
    }
    suiEdit1->setText(ip);
    suiEdit2->setText(port);
    QString error;
    // A failure at opening goes to the log and leaves the timer stopped; the boxes are already
    // filled, so the values can be corrected and saved.
    if (!startListening(ip, port, &error)) {
        log(tr8("出错原因") + QStringLiteral("：") + error);
        return;
    }
    log(tr8("开始监听") + QStringLiteral(" ") + ip + QLatin1Char(':') + port);
    Timer1->start();
}

void TfrmPDAPrint2::Timer1Timer()
{
    // A print, or a box shown during one, runs the event loop: the next tick waits.
    if (draining_)
        return;
    draining_ = true;
    logRefusals();
    // takeLines empties the server's queue, so requests arriving while these are printed wait for
    // the next tick.
    const QStringList lines = TcpServer1->takeLines();
    for (const QString& line : lines)
        PrintPdaBill(line, false);
    draining_ = false;
}

QString TfrmPDAPrint2::EditedTemplateFile(QChar kind)
{
    const PdaKind* k = kindOf(kind);
    return k ? QDir(DataDir()).filePath(QStringLiteral("PDAPrint/") + templateName(*k)) : QString();
}

QString TfrmPDAPrint2::TemplateFile(QChar kind)
{
    const PdaKind* k = kindOf(kind);
    if (!k)
        return {};
    const QString edited = EditedTemplateFile(kind);
    // Looked up anew at each call, so a template saved in the designer is used from the next print
    // on.
    if (QFileInfo::exists(edited))
        return edited;
    return QDir(AppDir()).filePath(QStringLiteral("PDAPrint/") + templateName(*k));
}

// The line "2DB001" is read as kind '2' and number "DB001". Failures are logged and answered with
// false, so one bad request does not keep the following ones from printing.
bool TfrmPDAPrint2::PrintPdaBill(const QString& line, bool design)
{
    PdaRequest request;
    const QString reason = CheckPdaLine(line, &request);
    if (!reason.isEmpty()) {
        log(reason + QStringLiteral("：") + line.left(40));
        return false;
    }
    // Not null here: CheckPdaLine lets through only '1', '2' and '3', and all three are in kKinds.
    const PdaKind* k = kindOf(request.kind);
    const QSqlDatabase& db = DMFM->PADOConnetion1;
    try {
        QString headerSql, linesSql;
        // Both statements need the mark %s where the condition goes, once each because a single
        // value is bound, and a table alias a that has OrderNo.
        if (GetModuleSQL(db, QString::fromLatin1(k->headerSql), headerSql) != MetaFailure::None
            || GetModuleSQL(db, QString::fromLatin1(k->linesSql), linesSql) != MetaFailure::None) {
            log(tr8("该模块没有SQL语句") + QStringLiteral("！"));
            return false;
        }
        // The number is a value, never part of the statement.
        QSqlQuery header = ExecQuery(db, QString(headerSql).replace(QStringLiteral("%s"), QStringLiteral("a.OrderNo = ?")),
                                     {request.number});
        report::SqlQueryRowSource master(header);
        // Designing goes on without a matching row, since a layout can be edited with no data.
        if (master.rowCount() == 0 && !design) {
            log(tr8("没有找到单据") + QStringLiteral("：") + request.number);
            return false;
        }
        QSqlQuery lines = ExecQuery(db, QString(linesSql).replace(QStringLiteral("%s"), QStringLiteral("a.OrderNo = ?")),
                                    {request.number});
        report::SqlQueryRowSource detail(lines);
        const QString file = TemplateFile(request.kind);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            log(tr8("打印样式文件不存在") + QStringLiteral("：") + file);
            return false;
        }
        report::ReportTemplate tmpl;
        QString error;
        if (!tmpl.fromXml(f.readAll(), &error)) {
            log(error);
            return false;
        }
        report::ReportInputs inputs;
        // The sources are passed by address and live in this scope, so inputs must not be used
        // after it ends.
        inputs.addSource(QStringLiteral("Master"), &master);
        inputs.addSource(QStringLiteral("Detail"), &detail);
        inputs.title = tmpl.name;
        report::AddStandardReportFunctions(inputs.functions);
        QString firm;
        QueryFirstValue(db, QStringLiteral("select OrganName from JBOrgan order by OrganNO limit 1"), firm);
        inputs.setVariable(QStringLiteral("公司名称"), firm);
        if (design) {
            report::ReportDesignerWindow designer(this);
            designer.setTemplate(tmpl);
            designer.setInputs(inputs);
            designer.setFileName(QFileInfo(file).fileName());
            // Saving goes to the edited copy even when the shipped template was opened, which
            // leaves the shipped file unchanged.
            const QString target = EditedTemplateFile(request.kind);
            connect(&designer, &report::ReportDesignerWindow::saveReport, this, [target](const QByteArray& xml, const QString&) {
                QDir().mkpath(QFileInfo(target).absolutePath());
                // QSaveFile replaces the target only at commit, so a failed save keeps the
                // previous template. commit also reports an earlier failed write, which is why
                // write is not checked by itself.
                QSaveFile out(target);
                if (out.open(QIODevice::WriteOnly)) {
                    out.write(xml);
                    if (!out.commit())
                        ShowErrorBox(tr8("保存失败") + QStringLiteral("：") + target);
                } else {
                    ShowErrorBox(tr8("保存失败") + QStringLiteral("：") + target);
                }
            });
            designer.exec();
            // In design mode printReport is not called; true means only that the designer was
            // opened and closed again.
            return true;
        }
        const report::PreparedReport prepared = report::PrepareReport(tmpl, inputs);
        if (!printReport(prepared, &error)) {
            log(error);
            return false;
        }
        log(tr8("已打印") + QStringLiteral("：") + request.number);
        return true;
    } catch (const DbError& e) {
        log(e.message());
    } catch (const std::exception& e) {
        log(QString::fromUtf8(e.what()));
    }
    // Reached only after a caught exception, which has been logged instead of escaping into the
    // timer's slot.
    return false;
}

void TfrmPDAPrint2::spbtSaveClick()
{
    const QString kind = suiComboBox1->currentData().toString();
    // With nothing selected the kind is a null character, which matches no entry, and the click
    // does nothing.
    const PdaKind* k = kindOf(kind.isEmpty() ? QChar() : kind.at(0));
    if (!k)
        return;
    // The smallest order number serves as sample data. If it stays empty, the line for kind '2'
    // becomes "2 ", whose single space counts as a number for CheckPdaLine.
    QString number;
    try {
        QueryFirstValue(DMFM->PADOConnetion1,
                        QStringLiteral("select min(OrderNo) from ") + QuotedTable(DMFM->PADOConnetion1, k->table), number);
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
        return;
    }
    // An empty table opens the designer without data.
    PrintPdaBill(kind + (number.isEmpty() ? QStringLiteral(" ") : number), true);
}

void TfrmPDAPrint2::suiButton1Click()
{
    if (suiEdit1->text().trimmed().isEmpty()) {
        ShowInfoBox(QStringLiteral("【") + tr8("IP") + QStringLiteral("】") + tr8("不能为空"));
        suiEdit1->setFocus();
        return;
    }
    if (suiEdit2->text().trimmed().isEmpty()) {
        ShowInfoBox(QStringLiteral("【") + tr8("Port") + QStringLiteral("】") + tr8("不能为空"));
        suiEdit2->setFocus();
        return;
    }
    Timer1->stop();
    QString error;
    if (!startListening(suiEdit1->text(), suiEdit2->text(), &error)) {
        // A check may have failed before the server was touched, leaving the old listener open
        // with no timer to fetch its lines; closing makes the state match the message.
        TcpServer1->close();
        ShowInfoBox(tr8("出错原因") + QStringLiteral("：") + error);
        return;
    }
    // Written only after listening succeeded, so an address or port that does not work never
    // replaces the stored one.
    WriteIniString(iniFile(), QStringLiteral("SysSet"), QStringLiteral("IP"), suiEdit1->text().trimmed());
    WriteIniString(iniFile(), QStringLiteral("SysSet"), QStringLiteral("Port"), suiEdit2->text().trimmed());
    log(tr8("开始监听") + QStringLiteral(" ") + suiEdit1->text().trimmed() + QLatin1Char(':') + suiEdit2->text().trimmed());
    Timer1->start();
}

void TfrmPDAPrint2::FormClose()
{
    Timer1->stop();
    TcpServer1->close();   // lines still waiting are dropped
    // The timer is stopped, so refusals counted since its last tick would otherwise not reach the
    // log.
    logRefusals();
    TfrmRootMDI::FormClose();
}
