// The hand-held print server on loopback: what a terminal's line prints, and what
// hostile input gets (closed, logged, nothing printed, the next valid request still
// printed). Prints go to a recording sink, one case to a PDF file.
#include "BaseDataTest.h"
#include "IniFile.h"
#include "PDAPrint2.h"
#include "PdaPrintServer.h"
#include "PdfText.h"
#include "ReportEngine.h"
#include "TestHelpers.h"

#include <QComboBox>
#include <algorithm>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Port 0 lets the system pick an unused port. The probe closes when the function returns, which
// leaves the port for the window to listen on.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Fixture for the print window: open() starts a window on a port of its own, send() delivers one
// request over a real socket, and drain() plays the timer tick that prints what is waiting. Three
// members tie these together: port, the clock value now, and printed, which the recording sink
// fills.
class PdaPrint : public testsupport::BaseDataTest {
public:   // the cases of a table reach the helpers through a reference
    void SetUp() override
    {
        BaseDataTest::SetUp();
        port = freePort();
        // The settings must be in the file before a window is shown, since open() expects the
        // server to be listening straight after show().
        GIniFileName = dir.filePath("ConfigServer.ini");
        WriteIniString(GIniFileName, "SysSet", "IP", "127.0.0.1");
        WriteIniString(GIniFileName, "SysSet", "Port", QString::number(port));
        // One document of each kind, sharing one article and one store: XS-1 is reached by kind 1,
        // DB-1 by kind 2 and PD-1 by kind 3.
        ExecPlain(db(), "insert into JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) values ('G1', 'P001', '手持货品', '个');"
                        "insert into JBStore (StoreNo, StoreCode, StoreName) values ('S1', '01', '一号仓');"
                        "insert into CKXSCheck (OrderNo, OrderDate, StoreNo) values ('XS-1', now(), 'S1');"
                        "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, Quantity, Price, Amount) "
                        "values ('XS-1', 1, 'G1', '个', 2, 5, 10);"
                        "insert into CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo) values ('DB-1', now(), 'S1', 'S1');"
                        "insert into CKMoveDetail (OrderNo, SerialNo, GoodsNo, Unit, Quantity) values ('DB-1', 1, 'G1', '个', 3);"
                        "insert into CKCheck (OrderNo, OrderDate, StoreNo) values ('PD-1', now(), 'S1');"
                        "insert into CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity) "
                        "values ('PD-1', 1, 'G1', 5, 4, -1)");
        // Anything an earlier test left in this directory is removed, so each test starts without
        // it.
        QDir(QDir(DataDir()).filePath("PDAPrint")).removeRecursively();
    }
    void TearDown() override
    {
        // Language and ini path are globals that outlive the fixture, so they are put back before
        // the next test can see them.
        GLanguageFlag = 0;
        GIniFileName.clear();
        BaseDataTest::TearDown();
    }

    // A window listening on loopback whose prints are recorded; the clock stands still.
    std::unique_ptr<TfrmPDAPrint2> open()
    {
        auto w = std::make_unique<TfrmPDAPrint2>();
        // Each report becomes one string, its page texts joined by blanks, so the size of printed
        // is the number of print-outs. Returning true reports the print as successful. The lambda
        // holds this, so the window must not outlive the fixture.
        w->printReport = [this](const report::PreparedReport& r, QString*) {
            QStringList texts;
            for (int p = 0; p < r.pageCount(); ++p)
                texts << r.pageTexts(p);
            printed << texts.join(' ');
            return true;
        };
        // The server reads now afresh at each call. Until a test raises it, all requests fall into
        // the same instant, which makes the per-second limit exact however slowly the test runs.
        w->TcpServer1->setClock([this] { return now; });
        w->show();
        w->Timer1->stop();   // the test drains itself
        EXPECT_TRUE(w->TcpServer1->isListening()) << s(w->Memo1->toPlainText());
        return w;
    }
    // Runs the event loop until the condition holds (false after timeoutMs).
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        // The timeout runs on real time, not on now, since it guards against a hang of the test
        // itself.
        QElapsedTimer t;
        t.start();
        // WaitForMoreEvents blocks until something arrives. Without the 20 ms timer a quiet loop
        // would never get back to the timeout check.
        QTimer wake;   // the loop wakes even when nothing else happens
        wake.start(20);
        while (!condition()) {
            if (t.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
    // Sends bytes on a connection of its own (from the given loopback address) and
    // waits until the server has dealt with it.
    void send(TfrmPDAPrint2& w, const QByteArray& bytes, const QHostAddress& from = QHostAddress(QHostAddress::LocalHost))
    {
        // The count is read before connecting, so a request dealt with quickly cannot be missed.
        // Refused requests raise it too, which lets the same helper serve good and bad input.
        const int before = w.TcpServer1->handled();
        QTcpSocket socket;
        ASSERT_TRUE(socket.bind(from)) << s(from.toString());
        socket.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write(bytes);
        // write() only buffers. disconnectFromHost() sends what is pending before it closes, so
        // the whole request still goes out.
        socket.disconnectFromHost();
        ASSERT_TRUE(waitFor([&] { return w.TcpServer1->handled() > before; })) << bytes.left(20).constData();
    }
    // The old record is dropped first, so the result holds the prints of this one tick only. The
    // list is complete on return because the tick prints before it returns.
    QStringList drain(TfrmPDAPrint2& w)
    {
        printed.clear();
        w.Timer1Timer();
        return printed;
    }

    QTemporaryDir dir;
    quint16 port = 0;
    // In milliseconds: adding 1000 moves the server's clock on by one second.
    qint64 now = 100000;
    QStringList printed;
};

TEST_F(PdaPrint, EachKindPrintsItsDocumentWithItsTemplate)
{
    struct Case {
        QByteArray line;
        bool english;
        QStringList expected;   // texts of the print-out
    } cases[] = {
        {"1XS-1\r\n", false, {"销售出库单", "XS-1", "手持货品", "一号仓"}},
        {"2DB-1\r\n", false, {"仓库调拨单", "DB-1", "手持货品"}},
        {"3PD-1\r\n", false, {"盘点单", "PD-1", "手持货品"}},
        {"2DB-1\r\n", true, {"Stock Transfer", "DB-1"}},
    };
    for (const Case& c : cases) {
        GLanguageFlag = c.english ? 1 : 0;
        auto w = open();
        send(*w, c.line);
        const QStringList out = drain(*w);
        ASSERT_EQ(out.size(), 1) << c.line.constData() << s(w->Memo1->toPlainText());
        for (const QString& t : c.expected)
            EXPECT_TRUE(out.first().contains(t)) << c.line.constData() << " lacks " << s(t) << ": " << s(out.first());
        EXPECT_TRUE(w->Memo1->toPlainText().contains(c.english ? "Printed" : "已打印")) << s(w->Memo1->toPlainText());
    }
}

TEST_F(PdaPrint, LinesPrintOnceInArrivalOrderAndBlankOrUnknownNumbersPrintNothing)
{
    auto w = open();
    send(*w, "3PD-1\r\n");
    send(*w, "1XS-1\r\n");
    send(*w, "2DB-1\r\n");
    // Sent as kinds 3, 1, 2, so an order by kind or by number would show up here as well as a lost
    // line.
    QStringList out = drain(*w);
    ASSERT_EQ(out.size(), 3);
    EXPECT_TRUE(out[0].contains("PD-1"));
    EXPECT_TRUE(out[1].contains("XS-1"));
    EXPECT_TRUE(out[2].contains("DB-1"));
    // The first tick emptied the queue; a second one must not print the same lines again.
    EXPECT_TRUE(drain(*w).isEmpty());

    // Comparing the whole log text catches any line the empty request might add, whatever its
    // wording.
    const QString before = w->Memo1->toPlainText();
    send(*w, "\r\n");   // an empty line: nothing queued, nothing logged
    EXPECT_TRUE(drain(*w).isEmpty());
    EXPECT_EQ(w->Memo1->toPlainText(), before);

    send(*w, "1XS-1 \r\n");   // the blank is part of the number
    EXPECT_TRUE(drain(*w).isEmpty());
    // The expected text ends in a blank: the number is looked up and reported as it was sent, not
    // trimmed to the existing XS-1.
    EXPECT_TRUE(w->Memo1->toPlainText().contains("没有找到单据：XS-1 ")) << s(w->Memo1->toPlainText());
}

TEST_F(PdaPrint, APrintReachesAPdfPrinter)
{
    auto w = open();
    const QString pdf = dir.filePath("print.pdf");
    // Replaces the recorder set by open(), so the real PDF writer runs; printed stays empty here
    // and the text is read back from the file instead.
    w->printReport = [&](const report::PreparedReport& r, QString* error) { return report::WriteReportPdf(r, pdf, error); };
    send(*w, "1XS-1\r\n");
    w->Timer1Timer();
    const QString text = testsupport::PdfText(pdf);
    EXPECT_TRUE(text.contains("XS-1")) << s(text);
    EXPECT_TRUE(text.contains("手持货品")) << s(text);
}

TEST_F(PdaPrint, HostileInputIsRefusedLoggedAndTheNextValidRequestStillPrints)
{
    struct Case {
        const char* name;
        std::function<void(PdaPrint&, TfrmPDAPrint2&)> attack;
        const char* logged;   // a text of the log line
    };
    const QList<Case> cases = {
        {"10 KB line", [](PdaPrint& t, TfrmPDAPrint2& w) { t.send(w, QByteArray(10240, '1') + "\r\n"); }, "请求行过长"},
        {"silent connection",
         [](PdaPrint& t, TfrmPDAPrint2& w) {
             // The server's clock stands still in this case, so the refusal can only come from a
             // timeout that runs on real time; 50 ms keeps the wait short.
             w.TcpServer1->limits.lineTimeoutMs = 50;
             // The spy must exist before the connection is made, or an early refusal would go
             // uncounted.
             QSignalSpy refused(w.TcpServer1, &PdaPrintServer::refused);
             QTcpSocket socket;
             socket.connectToHost(QHostAddress::LocalHost, t.port);
             ASSERT_TRUE(waitFor([&] { return refused.count() > 0; }));
         },
         "未在限定时间内收到完整的请求"},
        {"1,000 connections at once",
         [](PdaPrint& t, TfrmPDAPrint2& w) {
             // The sockets are kept in the vector because destroying one would end its connection,
             // and the connections would no longer be open together.
             std::vector<std::unique_ptr<QTcpSocket>> sockets;
             QSignalSpy refused(w.TcpServer1, &PdaPrintServer::refused);
             for (int i = 0; i < 1000; ++i) {
                 sockets.push_back(std::make_unique<QTcpSocket>());
                 sockets.back()->connectToHost(QHostAddress::LocalHost, t.port);
             }
             int mostOpen = 0;
             EXPECT_TRUE(waitFor(
                 [&] {
                     // The highest count is sampled on each pass of the event loop, so the limit
                     // is checked during the burst and not just after it.
                     mostOpen = std::max(mostOpen, w.TcpServer1->openConnections());
                     // With the clock at a standstill all 1000 fall into one second. At most
                     // maxPerSecond of them can pass the rate check, so at least the rest must be
                     // refused.
                     return refused.count() >= 1000 - w.TcpServer1->limits.maxPerSecond;
                 },
                 60000))
                 << refused.count();
             EXPECT_LE(mostOpen, w.TcpServer1->limits.maxConnections);
             // Destroying the clients ends whatever connections were let in; the server has to
             // notice and get back to none.
             sockets.clear();
             EXPECT_TRUE(waitFor([&] { return w.TcpServer1->openConnections() == 0; }));
         },
         "请求过于频繁"},
        {"1,000 lines a second from one peer",
         [](PdaPrint& t, TfrmPDAPrint2& w) {
             // Unlike the burst above, each request is complete and finished before the next
             // begins, so only the rate limit can stop them. Exactly maxPerSecond lines are then
             // waiting.
             for (int i = 0; i < 1000; ++i)
                 t.send(w, "1XS-1\r\n");
             EXPECT_EQ(w.TcpServer1->waiting(), w.TcpServer1->limits.maxPerSecond);
             // The accepted lines are valid and would print, so they are taken out here; the loop
             // expects its own drain to find nothing.
             t.drain(w);
         },
         "请求过于频繁"},
        {"line without CR LF", [](PdaPrint& t, TfrmPDAPrint2& w) { t.send(w, "1XS-1"); }, "请求行不完整，未打印"},
        {"line ended by CR alone", [](PdaPrint& t, TfrmPDAPrint2& w) { t.send(w, "1XS-1\r"); }, "请求行不完整，未打印"},
        {"line ended by LF alone", [](PdaPrint& t, TfrmPDAPrint2& w) { t.send(w, "1XS-1\n"); }, "请求行不完整，未打印"},
        {"twenty idle connections from one peer",
         [](PdaPrint& t, TfrmPDAPrint2& w) {
             WriteIniString(GIniFileName, "SysSet", "PDAPeers", "127.0.0.1, 127.0.0.2");
             // Writing the file alone does not reach the running server; pressing the button puts
             // the new list into effect.
             QTest::mouseClick(w.suiButton1, Qt::LeftButton);
             w.TcpServer1->limits.maxPerSecond = 1000;   // the share, not the rate, stops them
             w.TcpServer1->limits.lineTimeoutMs = 600000;   // idle for as long as the case runs
             QSignalSpy refused(w.TcpServer1, &PdaPrintServer::refused);
             std::vector<std::unique_ptr<QTcpSocket>> idle;
             for (int i = 0; i < 20; ++i) {
                 idle.push_back(std::make_unique<QTcpSocket>());
                 idle.back()->connectToHost(QHostAddress::LocalHost, t.port);
             }
             const int share = w.TcpServer1->limits.maxPerPeer;
             // The test means something only while one peer's share is smaller than the total,
             // since the room left over is what the second terminal uses.
             ASSERT_LT(share, w.TcpServer1->limits.maxConnections);
             // Of the 20 connections the server keeps as many as the share allows and refuses the
             // others, so 20 minus the share is the number to wait for.
             ASSERT_TRUE(waitFor([&] { return refused.count() >= 20 - share; })) << refused.count();
             EXPECT_EQ(w.TcpServer1->openConnections(), share);
             // Another terminal still gets in while the idle ones stand open, and prints.
             t.send(w, "1XS-1\r\n", QHostAddress("127.0.0.2"));
             EXPECT_EQ(w.TcpServer1->waiting(), 1);
             EXPECT_EQ(t.drain(w).size(), 1);
             // The second terminal's request came and went without costing an idle connection its
             // place.
             EXPECT_EQ(w.TcpServer1->openConnections(), share);
             idle.clear();
             EXPECT_TRUE(waitFor([&] { return w.TcpServer1->openConnections() == 0; }));
             // The empty list is put back because the file is shared by all cases, and the next
             // one relies on it. The default rate is restored for the request that the loop sends
             // on this same window.
             WriteIniString(GIniFileName, "SysSet", "PDAPeers", "");
             QTest::mouseClick(w.suiButton1, Qt::LeftButton);
             w.TcpServer1->limits.maxPerSecond = PdaPrintServer::Limits().maxPerSecond;
         },
         "该终端同时连接过多"},
        {"127.0.0.2 with an empty allow-list",
         [](PdaPrint& t, TfrmPDAPrint2& w) {
             ASSERT_TRUE(ReadIniString(GIniFileName, "SysSet", "PDAPeers").isEmpty());
             t.send(w, "1XS-1\r\n", QHostAddress("127.0.0.2"));
             EXPECT_EQ(w.TcpServer1->waiting(), 0);
         },
         "该地址不在允许的终端之列"},
        {"quote in the number", [](PdaPrint& t, TfrmPDAPrint2& w) { t.send(w, "1XS-1' or '1'='1\r\n"); }, "没有找到单据"},
        {"control character", [](PdaPrint& t, TfrmPDAPrint2& w) { t.send(w, "1XS\x01-1\r\n"); }, "单号含有控制字符"},
        {"unknown kind", [](PdaPrint& t, TfrmPDAPrint2& w) { t.send(w, "9XS-1\r\n"); }, "单据类型无效"},
        {"number too long", [](PdaPrint& t, TfrmPDAPrint2& w) { t.send(w, "1" + QByteArray(31, 'X') + "\r\n"); },
         "单号过长"},
        {"peer outside PDAPeers",
         [](PdaPrint& t, TfrmPDAPrint2& w) {
             WriteIniString(GIniFileName, "SysSet", "PDAPeers", "10.9.9.0/24");
             QTest::mouseClick(w.suiButton1, Qt::LeftButton);
             t.send(w, "1XS-1\r\n");
             EXPECT_EQ(w.TcpServer1->waiting(), 0);
             // The subnet stays and this computer is added, so the loop's closing request is let
             // in.
             WriteIniString(GIniFileName, "SysSet", "PDAPeers", "10.9.9.0/24, 127.0.0.1");
             QTest::mouseClick(w.suiButton1, Qt::LeftButton);
         },
         "该地址不在允许的终端之列"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new window with default limits and an empty log, so the expected text
        // cannot stem from an earlier case. The ini file and now carry over.
        auto w = open();
        c.attack(*this, *w);
        EXPECT_TRUE(drain(*w).isEmpty()) << c.name;
        EXPECT_TRUE(w->Memo1->toPlainText().contains(QString::fromUtf8(c.logged))) << c.name << s(w->Memo1->toPlainText());
        // The order is still there and still the only one, so the number with quotes was looked up
        // as plain text and changed no data.
        EXPECT_EQ(ScalarQuery(db(), "select count(*) from CKXSCheck").toInt(), 1);
        // A second later the peer may ask again, and its request prints.
        now += 1000;
        // Two cases altered this limit, to 50 ms and to 600000 ms; the closing request needs time
        // enough to arrive, but not an endless wait.
        w->TcpServer1->limits.lineTimeoutMs = 5000;
        send(*w, "1XS-1\r\n");
        EXPECT_EQ(drain(*w).size(), 1) << c.name << s(w->Memo1->toPlainText());
    }
}

// A refused connection is closed by the server, not left open: each peer of a burst of
// refused ones sees its connection end, and those still being closed when the window
// goes are closed then.
TEST_F(PdaPrint, RefusedConnectionsAreClosed)
{
    for (const bool closeWindow : {false, true}) {
        SCOPED_TRACE(closeWindow ? "window closed at once" : "window open");
        auto w = open();
        QSignalSpy refused(w->TcpServer1, &PdaPrintServer::refused);
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < 50; ++i) {
            sockets.push_back(std::make_unique<QTcpSocket>());
            // The address decides the refusal here, so all 50 are turned away whatever the limits
            // are.
            ASSERT_TRUE(sockets.back()->bind(QHostAddress("127.0.0.2")));   // outside the empty allow-list
            sockets.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        ASSERT_TRUE(waitFor([&] { return refused.count() >= 50; })) << refused.count();
        // Destroys the window right after the last refusal, when some connections may still be
        // closing; the sockets on the test's side live on to see what becomes of them.
        if (closeWindow)
            w.reset();
        // The test never disconnects these sockets, so they can reach the unconnected state only
        // if the other side ended the connection.
        EXPECT_TRUE(waitFor([&] {
            return std::all_of(sockets.cbegin(), sockets.cend(),
                               [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
        }));
        // After reset() there is no window left to ask.
        if (w) {
            EXPECT_EQ(w->TcpServer1->openConnections(), 0);
        }
    }
}

// A server out of descriptors leaves the connections waiting in the system's queue and
// takes them once descriptors are free again, instead of no longer taking any.
TEST_F(PdaPrint, ATerminalWaitingWhileTheServerIsOutOfDescriptorsPrintsOnceSomeAreFree)
{
    auto w = open();
    // The terminal's socket is made while descriptors can still be had. It is a plain non-blocking
    // one because test and server share a thread, and a blocking call would keep the server from
    // running.
    const int terminal = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(terminal, 0);
    // Descriptors used up: the limit a little above the highest open, the rest taken.
    int highest = 0;
    // Each entry is named after an open descriptor. The limit bounds the number of a descriptor
    // and not how many are open, so it must be set from the highest: if that is 40, the limit
    // becomes 56 and 55 is the last number that can be given out.
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
        highest = std::max(highest, name.toInt());
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again afterwards.
    rlimit tight = before;
    tight.rlim_cur = rlim_t(highest + 16);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<int> taken;
    // Each dup takes the lowest free number, so gaps below the highest are filled as well, until
    // none is left for the server to accept with.
    for (int fd; (fd = ::dup(terminal)) >= 0;)
        taken.push_back(fd);
    // Confirms that the loop ended for want of descriptors and not for another error; errno has to
    // be read before another call can change it.
    ASSERT_EQ(errno, EMFILE);
    // Run ahead of the checks on the outcome, because a failing ASSERT leaves the test at once and
    // the process would go on under the tight limit.
    const auto freeAll = [&] {
        for (const int fd : taken)
            ::close(fd);
        taken.clear();
        ::setrlimit(RLIMIT_NOFILE, &before);
    };
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // EINPROGRESS is the usual answer of a non-blocking connect. The system completes the
    // connection in the listen queue by itself, so this works although the server cannot accept.
    const bool connected = ::connect(terminal, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 || errno == EINPROGRESS;
    const QByteArray line = "1XS-1\r\n";
    // A short send counts as failed, since the server needs the full line with its CR LF.
    // MSG_NOSIGNAL turns a broken connection into an error instead of a signal that would end the
    // test.
    const bool sent = connected && ::send(terminal, line.constData(), size_t(line.size()), MSG_NOSIGNAL) == line.size();
    const int handled = w->TcpServer1->handled();
    // Gives the server several chances to try the waiting connection and fail, so the later
    // success shows that it tries again.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // Read while descriptors are still used up, but compared only after they have been freed.
    const int handledWhileOut = w->TcpServer1->handled();
    freeAll();
    ASSERT_TRUE(sent);
    EXPECT_EQ(handledWhileOut, handled);
    EXPECT_TRUE(waitFor([&] { return w->TcpServer1->waiting() > 0; }));
    EXPECT_EQ(drain(*w).size(), 1);
    ::close(terminal);
}

// A flood is counted, not laid out line by line: after it the log holds one line per
// peer, naming each reason with how often it was given.
TEST_F(PdaPrint, AFloodLeavesOneLogLinePerPeerWithItsCounts)
{
    WriteIniString(GIniFileName, "SysSet", "PDAPeers", "127.0.0.1");
    auto w = open();
    QSignalSpy refused(w->TcpServer1, &PdaPrintServer::refused);
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < 300; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    for (int i = 0; i < 3; ++i)
        send(*w, "1XS-1\r\n", QHostAddress("127.0.0.2"));   // outside PDAPeers
    // With the clock at a standstill at most maxPerSecond of the 300 pass, so the others are
    // refused, and the 3 from the second address come on top.
    ASSERT_TRUE(waitFor([&] { return refused.count() >= 300 - w->TcpServer1->limits.maxPerSecond + 3; })) << refused.count();
    // The counts are taken only once no connection is open, so that no further refusal can slip in
    // between the tally and the log.
    sockets.clear();
    ASSERT_TRUE(waitFor([&] { return w->TcpServer1->openConnections() == 0; }));
    QMap<QString, QMap<QString, int>> counted;   // peer -> reason -> refusals
    // Argument 0 of the signal is the peer and argument 1 the reason. This tally is made
    // independently of the log and is what the log is measured against.
    for (const QList<QVariant>& signal : refused)
        ++counted[signal.at(0).toString()][signal.at(1).toString()];
    ASSERT_EQ(counted.size(), 2);
    // The summary is written by the timer tick, so the log is read only after this call.
    drain(*w);
    const QStringList lines = w->Memo1->toPlainText().split('\n').filter("已拒绝");
    ASSERT_EQ(lines.size(), 2) << s(w->Memo1->toPlainText());
    for (auto peer = counted.cbegin(); peer != counted.cend(); ++peer) {
        const QStringList own = lines.filter("已拒绝 " + peer.key() + "：");
        ASSERT_EQ(own.size(), 1) << s(peer.key()) << s(lines.join('\n'));
        // A count is written only above 1: three refusals for one reason add （3次）, while a single
        // one leaves the reason bare.
        for (auto reason = peer->cbegin(); reason != peer->cend(); ++reason)
            EXPECT_TRUE(own.first().contains(reason.value() > 1 ? reason.key() + QString("（%1次）").arg(reason.value())
                                                                : reason.key()))
                << s(reason.key()) << reason.value() << s(own.first());
    }
    EXPECT_TRUE(lines.filter("已拒绝 127.0.0.2：该地址不在允许的终端之列（3次）").size() == 1) << s(lines.join('\n'));
    // Said once: the next tick adds nothing.
    drain(*w);
    // Still one line for each of the two peers, so the counts were cleared when they were written.
    EXPECT_EQ(w->Memo1->toPlainText().split('\n').filter("已拒绝").size(), 2);
    WriteIniString(GIniFileName, "SysSet", "PDAPeers", "");
}

TEST_F(PdaPrint, NothingListensWithoutSettingsAndClosingDropsWaitingLines)
{
    WriteIniString(GIniFileName, "SysSet", "IP", "");
    // Takes away the address that SetUp wrote. The file made anew below holds a port but no IP,
    // and one of the two is not enough to listen.
    QFile::remove(GIniFileName);
    WriteIniString(GIniFileName, "SysSet", "Port", QString::number(port));
    {
        TfrmPDAPrint2 w;
        w.show();
        EXPECT_FALSE(w.TcpServer1->isListening());
        EXPECT_EQ(boxes->messages().last(), QString("请在【主机 IP】和【主机端口】中输入本机的地址和端口，然后按【保存】。"));
        // In English the same hint writes English brackets and stop.
        GLanguageFlag = 1;
        {
            // Opened beside the first window, which keeps its Chinese texts; the hint follows the
            // language set at the moment of opening.
            TfrmPDAPrint2 english;
            english.show();
            EXPECT_EQ(boxes->messages().last(),
                      QString("Type this computer's address and port into [Host IP] and [Host port], then press [Save]."));
        }
        GLanguageFlag = 0;
        // Typed and saved, the address is kept for the next opening.
        QTest::keyClicks(w.suiEdit1, "127.0.0.1");
        QTest::keyClicks(w.suiEdit2, QString::number(port));
        QTest::mouseClick(w.suiButton1, Qt::LeftButton);
        // Saving starts the server in the window that is already open, without opening it again.
        EXPECT_TRUE(w.TcpServer1->isListening());
        EXPECT_EQ(ReadIniString(GIniFileName, "SysSet", "IP"), QString("127.0.0.1"));
    }
    // The first window is gone with its block, so the port is free, and this one listens on the
    // address that was typed and saved there.
    auto w = open();
    send(*w, "1XS-1\r\n");
    EXPECT_EQ(w->TcpServer1->waiting(), 1);
    w->close();
    // The window object still exists after close(), so a tick can be run on it; the line that was
    // waiting is no longer there to print.
    EXPECT_TRUE(drain(*w).isEmpty());
}

TEST(PdaLine, ChecksKindAndNumber)
{
    // The line is given without its CR LF. The first character must be 1, 2 or 3 and the rest is
    // the number, 1 to 30 characters long: 30 x pass, 31 do not, and "1" alone has no number. A
    // tab and the invisible U+200B are refused, while Chinese characters are allowed.
    struct Case {
        QString line;
        bool valid;
    } cases[] = {{"1A", true},          {"3" + QString(30, 'x'), true}, {"2" + QString(31, 'x'), false},
                 {"4A", false},         {"1", false},                   {"1A\tB", false},
                 {"1A\u200bB", false},  {"2号码", true},                {"", false}};
    // CheckPdaLine returns the reason for a refusal, so an empty result means that the line is
    // valid.
    for (const Case& c : cases)
        EXPECT_EQ(CheckPdaLine(c.line).isEmpty(), c.valid) << s(c.line);
}

TEST(PdaPeers, AllowListTakesAddressesAndSubnets)
{
    // A server on its own is enough, because the address check needs neither a window nor a
    // listening socket.
    PdaPrintServer server;
    // An empty list: this computer's own two loopback addresses, no other of 127/8.
    EXPECT_TRUE(server.peerAllowed(QHostAddress("127.0.0.1")));
    EXPECT_TRUE(server.peerAllowed(QHostAddress("::1")));
    // An IPv4 address in its IPv6-mapped form counts as the IPv4 address; a socket that serves
    // both protocols reports its peers this way.
    EXPECT_TRUE(server.peerAllowed(QHostAddress("::ffff:127.0.0.1")));
    EXPECT_FALSE(server.peerAllowed(QHostAddress("127.0.0.2")));
    EXPECT_FALSE(server.peerAllowed(QHostAddress("127.1.2.3")));
    EXPECT_FALSE(server.peerAllowed(QHostAddress("192.168.1.20")));
    // Entries may be parted by a semicolon, as here, or by a comma, as below; blanks around them
    // do not count.
    ASSERT_TRUE(server.setPeers("192.168.1.0/24; 10.0.0.5"));
    EXPECT_TRUE(server.peerAllowed(QHostAddress("192.168.1.20")));
    EXPECT_TRUE(server.peerAllowed(QHostAddress("::ffff:192.168.1.20")));
    EXPECT_TRUE(server.peerAllowed(QHostAddress("10.0.0.5")));
    EXPECT_FALSE(server.peerAllowed(QHostAddress("10.0.0.6")));
    // A list replaces the loopback default instead of adding to it, so this computer must be
    // listed too if it is to print.
    EXPECT_FALSE(server.peerAllowed(QHostAddress("127.0.0.1")));
    QString bad;
    // One unreadable entry makes the whole call fail although the subnet before it is valid, and
    // that entry is handed back so that it can be named to the user.
    EXPECT_FALSE(server.setPeers("192.168.1.0/24, nonsense", &bad));
    EXPECT_EQ(bad, QString("nonsense"));
}

} // namespace
