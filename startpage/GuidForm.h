#pragma once
// TfrmGuidForm: the start page inside the main window. A navigation bar of thirteen
// groups, each with a tree that mirrors one branch of the main menu; a page of tile
// frames, one per group; and a banner with picture buttons. Every road ends in a click
// on a main-menu command, so a module opens the same way from everywhere. While it
// builds its trees the page prunes the main menu of separators and empty sub-menus.
#include "MainForm.h"
#include "RootMDI.h"
#include "TileFrames.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStackedLayout;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TImageEx;
class TfrmMain;
class TfrmRootFram;
class TTileItem;
class TfrmFramSysMsg;

// The banner across the top: its picture stretched over its whole width.
class TBannerPanel : public QWidget {
    Q_OBJECT
public:
    explicit TBannerPanel(QWidget* parent = nullptr);
    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap& p);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// The logo of an application title, filled by the subsystem that draws the logos; while
// empty the start page shows no logo.
std::function<QPixmap(const QString& title)>& StartPageLogoSource();

class TfrmGuidForm : public TfrmRootMDI, public TTileHost {
    Q_OBJECT
public:
    explicit TfrmGuidForm(TfrmMain* mainWindow, QWidget* parent = nullptr);
    ~TfrmGuidForm() override;

    TfrmMain* mainWindow() const override { return main_; }
    // The start page that holds a control (a tile, a frame), or null.
    static TfrmGuidForm* StartPageOf(QWidget* w);

    // Mirrors the sub-items of a menu item under the parent node (none: no nodes, the
    // pruning all the same); hides separators and sub-menus without a command in the
    // main menu. True when the branch holds a command.
    bool BuildMenuTree(QAction* item, QTreeWidgetItem* parent);
    bool BuildMenuTree(const QList<QAction*>& items, QTreeWidgetItem* parent);
    // Clicks the main window's command of that name (case ignored); nothing for a name
    // without a command.
    void ClickMenuItem(const QString& name);
    // The click of a command tile.
    void Myclick(TTileItem* tile) override;
    void LoadBannerPictures();
    void AddGroupIcon(const QString& file);
    void AddActionIcon(const QString& file);

    // The group of that index (table order) clicked, and a double-click in a tree.
    void groupClick(int index);
    void treeDoubleClick(QTreeWidget* tree);

    // Settings commands (the colour dialog is asked through chooseColor).
    void tileColorSetting(const QString& key, const QColor& whenCancelled);
    void pageColorSetting();
    void navColorSetting(const QString& key);
    void collapsedBarSetting();
    void tabbedStartSetting();
    void bannerReplacement();

    // Replaceable for tests. The colour dialog: an invalid colour when cancelled.
    std::function<QColor(const QColor& initial)> chooseColor;
    // The picture dialog: an empty name when cancelled.
    std::function<QString()> choosePicture;
    // Where a replaced banner is written (the user's data folder by default).
    static QString replacedBannerFile();
    // The addresses the banner buttons open (section MainForm, else ours).
    static QString webSiteUrl();
    static QString forumUrl();
    static QString supportUrl();

    // Navigation-bar style items: colour and second colour.
    struct NavStyle {
        QColor color;
        QColor color2;
    };
    NavStyle stThirdGroupHeader;
    NavStyle stThirdGroupBackGround;
    NavStyle stThirdGroupHeaderPressed;
    NavStyle stThirdGroupHeaderHotTracked;
    bool navCollapsed() const { return collapsed_; }
    void setNavCollapsed(bool collapsed);
    int activeGroup() const { return activeGroup_; }
    QWidget* activeFrame() const;
    QColor pageColor() const;

    // Components (names of the window definition).
    QFrame* ZCDHMain = nullptr;
    QList<QToolButton*> groups;          // bgSysMsg ... bgFZ, in table order
    QList<QTreeWidget*> trees;           // suiTreeView1 ... suiTreeView13
    QStackedWidget* MainForm = nullptr;  // the page control on the right
    QWidget* TabSheet1 = nullptr;
    QList<TfrmRootFram*> frames;         // the fifteen fixed frames
    TfrmFramSysMsg* frmframsysmsg1 = nullptr;
    TBannerPanel* suiImagePanel1 = nullptr;
    TImageEx* imgGS = nullptr;
    TImageEx* imgLT = nullptr;
    TImageEx* imgQQ = nullptr;
    TImageEx* imgHelp = nullptr;
    TImageEx* imgYS = nullptr;
    TImageEx* imgLogo = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* pmColor = nullptr;
    QList<QPixmap> suiImageList1;        // navigation group pictures, 24 by 24
    QList<QPixmap> imgAction;            // action pictures, 24 by 24
    QAction* menuItem(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildNavigation();
    void buildBanner();
    void buildFrames();
    void buildColorMenu();
    void applyNavStyles();
    QTreeWidgetItem* resetTree(int index);
    QAction* branchOf(int index) const;
    void openAddress(const QString& url);

    QPointer<TfrmMain> main_;
    QStackedLayout* frameStack_ = nullptr;
    QStackedWidget* navTrees_ = nullptr;
    QLabel* navHeader_ = nullptr;
    QToolButton* navToggle_ = nullptr;
    QList<TfrmRootFram*> groupFrames_;   // per group; null for none
    int activeGroup_ = 0;
    bool collapsed_ = false;
    bool shownOnce_ = false;
};
