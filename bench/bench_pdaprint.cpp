// The hand-held print server under a flood: 1,000 connections from one peer that send
// nothing, then a terminal's valid request from another address; measured is the time
// from the terminal's connect until its document is printed (prepared and handed to the
// printer), beside the same request on a quiet server. The server takes connections on
// a thread beside its loop, as they come: most of the flood is taken while this process
// makes it, and the loop refuses it before it reaches the terminal.
//
// The flood's connections are the system's own non-blocking sockets: on a network their
// side costs the server's process nothing, and 1,000 QTcpSockets in this process would
// put their clients' events into the server's own event loop. The same flood from
// QTcpSockets is measured beside it, for comparison with earlier runs.
//
// Run with a server of your own: BRIMTEK_TEST_SERVER=/socket/dir BRIMTEK_TEST_USER=postgres
//                                QT_QPA_PLATFORM=offscreen build/bin/bench_pdaprint [connections] [runs]
#include "BenchStats.h"
#include "DmBrim.h"
#include "Globals.h"
#include "IniFile.h"
#include "PDAPrint2.h"
#include "PdaPrintServer.h"
#include "SqlUtil.h"
#include "WindowBench.h"

#include <QApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int flood = args.size() > 1 ? args.at(1).toInt() : 1000;
    const int runs = args.size() > 2 ? args.at(2).toInt() : 5;

    bench::LoggedInFreshSet program;
    if (!program.ok())
        return 2;
    ExecPlain(DMFM->PADOConnetion1,
              QStringLiteral("insert into JBGoods (GoodsNo, GoodsCode, GoodsName) values ('G1', 'P1', 'Goods');"
                             "insert into CKXSCheck (OrderNo, OrderDate) values ('XS-1', now());"
                             "insert into CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) values ('XS-1', 1, 'G1', 1)"));
    QTemporaryDir dir;
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    GIniFileName = dir.filePath(QStringLiteral("ConfigServer.ini"));
    WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
    WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("Port"), QString::number(port));
    WriteIniString(GIniFileName, QStringLiteral("SysSet"), QStringLiteral("PDAPeers"), QStringLiteral("127.0.0.0/8"));

    TfrmPDAPrint2 w;
    int printed = 0;
    QEventLoop* waiting = nullptr;   // the request's, while it waits for its document
    w.printReport = [&](const report::PreparedReport&, QString*) {
        ++printed;
        if (waiting)
            waiting->quit();
        return true;
    };
    w.show();
    w.Timer1->stop();
    QObject::connect(w.TcpServer1, &PdaPrintServer::lineQueued, &w, [&] { w.Timer1Timer(); });

    enum class Flood { None, Sockets, QtSockets };
    auto request = [&](Flood kind) {
        std::vector<std::unique_ptr<QTcpSocket>> attackers;
        std::vector<int> plain;
        if (kind == Flood::QtSockets) {
            for (int i = 0; i < flood; ++i) {
                attackers.push_back(std::make_unique<QTcpSocket>());
                attackers.back()->connectToHost(QHostAddress::LocalHost, port);
            }
        } else if (kind == Flood::Sockets) {
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            for (int i = 0; i < flood; ++i) {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (fd < 0)
                    break;
                ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);   // completes in the kernel
                plain.push_back(fd);
            }
        }
        const int before = printed;
        QElapsedTimer t;
        t.start();
        QTcpSocket terminal;
        terminal.bind(QHostAddress(QStringLiteral("127.0.0.2")));
        terminal.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&terminal, &QTcpSocket::connected, [&] { terminal.write("1XS-1\r\n"); });
        // The clock stops as the document is handed to the printer, not at the next tick
        // of a timer: a tick of a millisecond is a quarter of the quiet request.
        QEventLoop loop;
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        waiting = &loop;
        if (printed == before)
            loop.exec();
        waiting = nullptr;
        const double ms = bench::Ms(t);
        attackers.clear();
        for (const int fd : plain)
            ::close(fd);
        // Let the server let go of the closed connections before the next side.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        return printed > before ? ms : -1;
    };
    // The system's own share of a flood: the same connections accepted on a bare
    // listening socket, no Qt, no checks; what a server taking them on its loop would do
    // before it reached the terminal's connection queued behind them. The server closes
    // what it refuses on a thread beside its loop, so the closes are measured apart, after.
    QList<double> bareCloses;
    auto bareAccepts = [&] {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0
            || ::listen(listener, 1024) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length) != 0)
            return -1.0;
        std::vector<int> clients;
        for (int i = 0; i < flood; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 || errno == EINPROGRESS)
                clients.push_back(fd);
            else
                ::close(fd);
        }
        std::vector<int> accepted;
        accepted.reserve(clients.size());
        QElapsedTimer t;
        t.start();
        for (size_t i = 0; i < clients.size(); ++i) {
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd >= 0)
                accepted.push_back(fd);
        }
        const double ms = bench::Ms(t);
        t.start();
        for (const int fd : accepted)
            ::close(fd);
        bareCloses << bench::Ms(t);
        for (const int fd : clients)
            ::close(fd);
        ::close(listener);
        return ms;
    };
    const bench::PairedMedians paired = bench::InterleavedPaired(runs, {[&] { return request(Flood::Sockets); },
                                                                        [&] { return request(Flood::None); },
                                                                        [&] { return request(Flood::QtSockets); },
                                                                        bareAccepts});
    const QList<double>& medians = paired.medians;
    std::printf("flood: %d connections, runs: %d, printed: %d\n", flood, runs, printed);
    std::printf("  the flood from QTcpSockets in this process: %.1f ms (%.2fx the quiet server)\n", medians.at(2),
                bench::Ratio(medians.at(2), medians.at(1)));
    std::sort(bareCloses.begin(), bareCloses.end());
    std::printf("  the same connections accepted on a bare socket: %.1f ms; their closes, apart: %.1f ms\n", medians.at(3),
                bareCloses.isEmpty() ? -1.0 : bareCloses.at(bareCloses.size() / 2));
    const int lines = w.Memo1->blockCount();
    std::printf("  lines in the window's log: %d\n", lines);
    // The run whose ratio of the flooded request to the quiet one, run right after it, is the median.
    bench::TableRow(QStringLiteral("print server: valid request under %1 connections").arg(flood), paired.now,
                    QStringLiteral("on a quiet server"), paired.floor);
    w.close();
    return 0;
}
