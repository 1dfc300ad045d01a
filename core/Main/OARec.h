#pragma once
// The receive window of one internal message: stays on top and slides up from the
// bottom-right corner of the desktop.
#include <QWidget>

class QLabel;
class QTextBrowser;

class TfrmOARec : public QWidget {
    Q_OBJECT
public:
    explicit TfrmOARec(QWidget* parent = nullptr);

    QLabel* SendOperator = nullptr;
    QLabel* lblSendTime = nullptr;
    QLabel* lblSubject = nullptr;
    QTextBrowser* ReceiveMsg = nullptr;

    // Places the window just below the visible desktop at its right edge (310 pixels
    // in), shows it and lets it slide up.
    void showSliding();
};
