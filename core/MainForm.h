#pragma once
// The main window as far as start-up and shut-down need it, and the application
// object whose one exception hook restores a lost connection.
#include <QApplication>
#include <QMainWindow>

class QMdiArea;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    // False: the program ends without showing the main window.
    bool IniMain();
    void IniForm();   // status bar

    QMdiArea* mdiArea = nullptr;
    bool messagePollOn = false;   // the internal-message poll; No to the exit question stops it

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// QApplication whose notify() passes exceptions that reach the event loop to the
// lost-connection handler instead of ending the program.
class TBrimApplication : public QApplication {
public:
    TBrimApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
