#pragma once
// The splash window of start-up and the language switch.
#include "RootDialog.h"

#include <functional>

class QLabel;
class QProgressBar;
class QRadioButton;
class QTimer;

class TfrmSplash : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* lblMsg = nullptr;
    QProgressBar* Animate1 = nullptr;
    QLabel* lblTime = nullptr;   // kept hidden; the timer writes it all the same
    QTimer* Timer1 = nullptr;

private:
    void Timer1Timer();
};

// The welcome picture of the splash, drawn rather than shipped.
QPixmap WelcomePicture(const QSize& size);

class TfrmSwitchLanguage : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSwitchLanguage(QWidget* parent = nullptr);

    QRadioButton* rbChinese = nullptr;
    QRadioButton* rbEnglish = nullptr;

    // "确    定": stores the choice and offers the restart.
    void suibtSaveClick();

    // Starts the program again; tests replace it. Default: starts the program file of
    // the program's folder and leaves the event loop.
    static std::function<void()> restartProgram;
};

// Closes every module window before a restart; a window with unsaved changes asks
// its own question and a refusal keeps the program as it is.
bool CloseModuleWindowsForRestart();
