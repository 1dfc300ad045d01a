#pragma once
// The program's own message dialog: kind picture, message, optional detail,
// the buttons of its kind, an optional "remember" box and an optional count-down
// that presses OK by itself. Shown through the presenter of MessageBox.h.
#include "MessageBox.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TfrmMessageBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMessageBoxDialog(QWidget* parent = nullptr);

    // Takes kind, title, message, detail, count-down and remember box from a request.
    void setup(const MessageBoxRequest& request);

    int DialogType = mbkInfo;      // 0 hint, 1 question, 2 warning, 3 error
    int SecondsCountdown = 0;      // seconds before OK presses itself; 0 for none
    int intReturn = mrNo;          // 6 for Yes, 7 otherwise
    QString strbtnOKCaption;       // OK's caption when the count-down started

    QFrame* pnlTop;
    QLabel* imgRemind;
    QLabel* imgAsk;
    QLabel* imgAlarm;
    QLabel* imgErr;
    QLabel* lblTitle;
    QPlainTextEdit* txtMessage;
    QFrame* pnlSetting;
    QCheckBox* suiCheckBoxNoNote;
    QFrame* pnlBottom;
    QPushButton* btnYes;
    QPushButton* btnOK;
    QPushButton* btnNo;
    QTimer* Timer1;

    static constexpr int kWidth = 424;
    static constexpr int kTopDesignHeight = 100;
    static constexpr int kMemoHeight = 120;
    static constexpr int kSettingHeight = 25;
    static constexpr int kBottomHeight = 50;
    static constexpr int kCaptionHeight = 23;   // the frame's caption, drawn by the window manager

    // Lays the window out for showing; runs once, on the first show.
    void FormShow();

    // A kind picture, drawn rather than loaded (0 hint, 1 question, 2 warning, 3 error).
    static QPixmap kindPicture(int kind, int size);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnYesClick();
    void btnNoClick();
    void btnOKClick();
    void Timer1Timer();
    bool previewKey(QKeyEvent* event);

    bool shown_ = false;
};

// Shows every box in a TfrmMessageBoxDialog, modally.
class DialogMessageBoxPresenter final : public MessageBoxPresenter {
public:
    MessageBoxAnswer present(const MessageBoxRequest& request) override;
};
