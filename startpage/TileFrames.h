#pragma once
// The frames of tiles on the start page's right-hand side. TfrmRootFram is the panel
// every frame derives from; each tile frame is a small class configured from the one
// frame table (FrameTable.h): its picture folder and its tiles in number order. A tile
// marked with a further frame opens it in the same tile control at its first click and
// shows the same one at every later click.
#include "TileControl.h"

#include <QFrame>

class TfrmMain;

// What the tile frames need of the page that holds them: the main window whose commands
// the tiles run, and the click of a command tile. The start page is that page; the
// frames know it only through this, so they do not depend on the page's class.
class TTileHost {
public:
    virtual ~TTileHost() = default;
    virtual TfrmMain* mainWindow() const = 0;
    virtual void Myclick(TTileItem* tile) = 0;
    // The host that holds a control (a tile, a frame), or null.
    static TTileHost* Of(QWidget* w);
};

class TfrmRootFram : public QFrame {
    Q_OBJECT
public:
    explicit TfrmRootFram(const QString& className, QWidget* owner = nullptr);
    QString frameClass() const { return className_; }

    QFrame* Panel1;
    QFrame* pnlBotoom;
    QFrame* pnlMain;

private:
    QString className_;
};

// A frame holding one tile control set up from its row of the frame table.
class TfrmTileFram : public TfrmRootFram {
    Q_OBJECT
public:
    TfrmTileFram(const QString& className, QWidget* owner);
    TTileControl* dtxTile1;
    QString pictureFolder() const { return folder_; }

private:
    void openSubFrame(TTileItem* tile, const QString& subClass);
    QString folder_;
};

// The frame without tiles.
class TfrmFramHelp : public TfrmRootFram {
    Q_OBJECT
public:
    explicit TfrmFramHelp(QWidget* owner = nullptr) : TfrmRootFram(QStringLiteral("TfrmFramHelp"), owner) {}
};

class TfrmframYSCM : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframYSCM(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframYSCM"), owner) {}
};
class TfrmframQY : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframQY(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframQY"), owner) {}
};
class TfrmframFY : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframFY(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframFY"), owner) {}
};
class TfrmframOrtherBase : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframOrtherBase(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframOrtherBase"), owner) {}
};
class TfrmframQC : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframQC(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframQC"), owner) {}
};
class TfrmframType : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframType(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframType"), owner) {}
};
class TfrmFramBaseInfo : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramBaseInfo(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramBaseInfo"), owner) {}
};
class TfrmframJHReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframJHReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframJHReport"), owner) {}
};
class TfrmframKHReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframKHReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframKHReport"), owner) {}
};
class TfrmFramKH : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramKH(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramKH"), owner) {}
};
class TfrmframWX : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframWX(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframWX"), owner) {}
};
class TfrmFramPOSInfo : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramPOSInfo(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramPOSInfo"), owner) {}
};
class TfrmFramXT : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramXT(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramXT"), owner) {}
};
class TfrmframBBCGReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBCGReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBCGReport"), owner) {}
};
class TfrmframBBXSDDReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBXSDDReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBXSDDReport"), owner) {}
};
class TfrmframBBXSReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBXSReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBXSReport"), owner) {}
};
class TfrmframBBCKReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBCKReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBCKReport"), owner) {}
};
class TfrmframBBXSMLReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBXSMLReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBXSMLReport"), owner) {}
};
class TfrmframBBJGReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBJGReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBJGReport"), owner) {}
};
class TfrmframBBDDReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBDDReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBDDReport"), owner) {}
};
class TfrmframBBSZReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBSZReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBSZReport"), owner) {}
};
class TfrmframBBYSYFReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBYSYFReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBYSYFReport"), owner) {}
};
class TfrmframBBSCReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBSCReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBSCReport"), owner) {}
};
class TfrmframBBQTReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframBBQTReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframBBQTReport"), owner) {}
};
class TfrmFramReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramReport"), owner) {}
};
class TfrmFramJH : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramJH(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramJH"), owner) {}
};
class TfrmframXSReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframXSReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframXSReport"), owner) {}
};
class TfrmFramXS : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramXS(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramXS"), owner) {}
};
class TfrmframPD : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframPD(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframPD"), owner) {}
};
class TfrmframCKReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframCKReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframCKReport"), owner) {}
};
class TfrmframCKLL : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframCKLL(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframCKLL"), owner) {}
};
class TfrmFramCK : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramCK(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramCK"), owner) {}
};
class TfrmframCWReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframCWReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframCWReport"), owner) {}
};
class TfrmFramCW : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramCW(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramCW"), owner) {}
};
class TfrmframSCPlan : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframSCPlan(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframSCPlan"), owner) {}
};
class TfrmframSCReport : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframSCReport(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframSCReport"), owner) {}
};
class TfrmFramSC : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramSC(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramSC"), owner) {}
};
class TfrmframWLYX : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframWLYX(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframWLYX"), owner) {}
};
class TfrmframWL : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframWL(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframWL"), owner) {}
};
class TfrmframSJKHD : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframSJKHD(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframSJKHD"), owner) {}
};
class TfrmframYD : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframYD(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframYD"), owner) {}
};
class TfrmFramSysMsg : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmFramSysMsg(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmFramSysMsg"), owner) {}
};
class TfrmframFZGJ : public TfrmTileFram {
    Q_OBJECT
public:
    explicit TfrmframFZGJ(QWidget* owner = nullptr) : TfrmTileFram(QStringLiteral("TfrmframFZGJ"), owner) {}
};

// A frame of the class named, owned by owner; null for a name of no frame.
TfrmRootFram* CreateTileFrame(const QString& className, QWidget* owner);

// Sets up the tiles of a frame's tile control from the main window's commands (caption,
// visibility, enabled state, click), the pictures Image/<folder>/<number>.png and the
// colours of section TileColor. A tile without a command is hidden, but for the three
// label tiles. A missing or unreadable picture leaves that tile without a picture. The
// main window is that of the start page holding the control when none is given.
void SetupTileControl(const QString& folder, TTileControl* control, TfrmMain* mainWindow = nullptr);

// The main window's command of a name, compared without regard to case (null for none).
class QAction;
QAction* FindMainCommandAction(TfrmMain* mainWindow, const QString& name);
