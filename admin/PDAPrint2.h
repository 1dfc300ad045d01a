#pragma once
// TfrmPDAPrint2 "PDA掌上电脑点货": while open, hand-held terminals on the network have
// deliveries, transfers and stock-takings printed with the templates of PDAPrint.
// The listener binds only to the address and port of the settings (SysSet IP, Port)
// and takes only the peers of PDAPeers; the window prints the waiting lines once a
// second on the main thread.
#include "RootMDI.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class PdaPrintServer;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
namespace report {
struct PreparedReport;
}

class TfrmPDAPrint2 : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmPDAPrint2(QWidget* parent = nullptr);
    ~TfrmPDAPrint2() override;

    QComboBox* suiComboBox1;   // "打印样式"
    QLineEdit* suiEdit1;       // "主机 IP"
    QLineEdit* suiEdit2;       // "主机端口"
    QPushButton* suiButton1;   // "保存"
    QPushButton* spbtSave;     // "修改打印样式"
    QPlainTextEdit* Memo1;     // the log
    QTimer* Timer1;
    PdaPrintServer* TcpServer1;

    // Where a prepared document goes; the default prints on the default printer.
    // False with a reason when it could not be printed.
    std::function<bool(const report::PreparedReport&, QString*)> printReport;

    void IniForm() override;
    void Timer1Timer();
    // Prints (or designs) the document a request line names; false when nothing printed.
    bool PrintPdaBill(const QString& line, bool design);
    void suiButton1Click();
    void spbtSaveClick();

    // Template file of a kind ("1", "2", "3") for the language in use: the edited copy
    // in the user's data folder wins over the one shipped beside the program.
    static QString TemplateFile(QChar kind);
    static QString EditedTemplateFile(QChar kind);

protected:
    void FormClose() override;

private:
    void log(const QString& text);
    // Says the refusals counted since the last tick, a line per peer, and forgets them.
    void logRefusals();
    bool startListening(const QString& ip, const QString& port, QString* error);
    bool draining_ = false;
    struct PeerRefusals {
        QString peer;
        QList<std::pair<QString, int>> reasons;   // in the order first met, with their counts
    };
    QList<PeerRefusals> refusals_;   // since the last tick, peers in the order first met
};
