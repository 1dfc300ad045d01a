/*
 * Builds the start page: a banner with link pictures, a navigation bar and a stack of tile frames.
 * The constructor creates the widgets once, and the first show event fills in what depends on the
 * main menu, the settings file and the picture folders. Clicking a group brings its frame forward
 * and rebuilds its tree from the live main menu; a double-click on a tree leaf or a tile ends in
 * ClickMenuItem, which triggers the matching main-menu action. Lists indexed by group follow the
 * row order of kGuidGroups. Colour commands write the settings file first and then restyle the
 * page.
 */
#include "GuidForm.h"

#include "FrameTable.h"
#include "Globals.h"
#include "ImageEx.h"
#include "IniFile.h"
#include "Language.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "StartPageSupport.h"
#include "TileFrames.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// One row per navigation group. The row number is also the index into trees, groups and
// groupFrames_, so rows cannot be moved without checking the fixed indexes used further down.
struct GuidGroupDef {
    const char* name;
    const char* caption;
    // Row 0 is empty here as well, but groupClick handles it apart and mirrors the whole menu bar.
    const char* branch;      // main-menu branch mirrored ("" for the whole menu)
    // An empty name makes buildFrames store a null frame for the group, and groupClick then leaves
    // the current frame in front.
    const char* frameName;   // "" for none
    const char* frameClass;
};
// clang-format off
const GuidGroupDef kGuidGroups[] = {
    {"bgSysMsg", "我的工作台", "", "frmframsysmsg1", "TfrmFramSysMsg"},
    {"bgJB", "资料管理", "NJB", "frmFramBaseInfo1", "TfrmFramBaseInfo"},
    {"bgQT", "前台管理", "NQT", "frmFramPOSInfo1", "TfrmFramPOSInfo"},
    {"bgCK", "采购管理", "NJH", "frmFramJH1", "TfrmFramJH"},
    {"bgXS", "销售管理", "NXS", "frmFramXS1", "TfrmFramXS"},
    {"bgKC", "仓库管理", "NCK", "frmFramCK1", "TfrmFramCK"},
    {"bgKH", "客户关系管理", "NKH", "frmFramKH1", "TfrmFramKH"},
    {"bgCW", "财务管理", "NCW", "frmFramCW1", "TfrmFramCW"},
    {"bgBB", "报表中心", "NReport", "frmFramReport1", "TfrmFramReport"},
    {"bgWL", "网络营销", "", "", ""},
    {"bgYD", "移动互联网办公", "NMobile", "frmframyd1", "TfrmframYD"},
    {"bgXT", "系统管理", "NXT", "frmFramXT1", "TfrmFramXT"},
    {"bgFZ", "辅助工具", "NFZ", "frmframFZGJ1", "TfrmframFZGJ"},
};
// clang-format on
constexpr int kGuidGroupCount = int(std::size(kGuidGroups));
// Counted from 0 in kGuidGroups. A row inserted above bgWL shifts this number, and also the 2 and
// 6 that showEvent uses for bgQT and bgKH.
constexpr int kGuidWebGroup = 9;   // bgWL: hidden, its click does nothing

// Frames of the page that no group brings forward.
const char* const kGuidOtherFrames[][2] = {
    {"frmFramSC1", "TfrmFramSC"}, {"frmFramHelp1", "TfrmFramHelp"}, {"frmframWL1", "TfrmframWL"}};

// Tree node data: the main-menu item's component name and the two picture numbers.
constexpr int kGuidNameRole = Qt::UserRole;
constexpr int kGuidImageRole = Qt::UserRole + 1;
constexpr int kGuidSelectedImageRole = Qt::UserRole + 2;

// Picture numbers used by the trees: 0 is a closed branch, 1 an open branch, and everything else,
// in practice 2, a command.
QIcon guidTreeIcon(int index)
{
    QStyle* s = QApplication::style();
    switch (index) {
    case 0: return s->standardIcon(QStyle::SP_DirClosedIcon);
    case 1: return s->standardIcon(QStyle::SP_DirOpenIcon);
    default: return s->standardIcon(QStyle::SP_FileIcon);
    }
}

// Stores both numbers on the node, but the icon shown comes from image alone.
void guidSetNodeImage(QTreeWidgetItem* node, int image, int selected)
{
    node->setData(0, kGuidImageRole, image);
    node->setData(0, kGuidSelectedImageRole, selected);
    node->setIcon(0, guidTreeIcon(image));
}

// Our own addresses unless this workstation was given others.
const char kGuidWebSite[] = "https://www.brimtek.com/";
const char kGuidForum[] = "https://www.brimtek.com/forum/";
const char kGuidSupport[] = "https://www.brimtek.com/support/";

// Reads the settings file afresh on each call, so a value written by a colour command is seen by
// the next reader. Callers treat an empty or unusable text as not set.
QString guidSetting(const QString& section, const QString& key)
{
    return ReadIniString(GIniFileName, section, key);
}

// One entry of the tile colour menu; key is the entry's key in the TileColor section of the
// settings file.
struct GuidColorItem {
    const char* name;
    const char* caption;
    const char* key;
};
} // namespace

// ---------------------------------------------------------------- banner

TBannerPanel::TBannerPanel(QWidget* parent) : QWidget(parent) {}

// update() only schedules the repaint, so the new picture appears once control returns to the
// event loop.
void TBannerPanel::setPicture(const QPixmap& p)
{
    picture_ = p;
    update();
}

void TBannerPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Until a picture is set, a left-to-right blue gradient stands in, so the banner is never
    // blank.
    if (picture_.isNull()) {
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0x1F, 0x5F, 0x99));
        g.setColorAt(1, QColor(0x4F, 0x95, 0xD0));
        p.fillRect(rect(), g);
        return;
    }
    // The picture is stretched to the whole panel without keeping its proportions.
    p.drawPixmap(rect(), picture_);
}

// ---------------------------------------------------------------- the page

TfrmGuidForm::TfrmGuidForm(TfrmMain* mainWindow, QWidget* parent)
    : TfrmRootMDI(QStringLiteral("frmGuidForm"), parent), main_(mainWindow)
{
    setWindowTitle(QStringLiteral("导航窗体"));
    // Both choosers are function members, so a caller can replace the dialogs. The commands that
    // use them take an empty function as a cancelled dialog.
    chooseColor = [this](const QColor& initial) { return QColorDialog::getColor(initial, this); };
    choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            FileDialogFilter(QStringLiteral("图片文件"),
                                                             QStringLiteral("*.jpg *.jpeg *.png *.bmp *.gif")));
    };
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The order of the build steps matters: each layout call needs its widget made first,
    // buildFrames needs TabSheet1, and applyNavStyles needs ZCDHMain. The banner's handlers may
    // mention pmColor before buildColorMenu creates it, because they read the member only when
    // clicked.
    buildBanner();
    lay->addWidget(suiImagePanel1);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    buildNavigation();
    body->addWidget(ZCDHMain);
    MainForm = new QStackedWidget(this);
    MainForm->setObjectName(QStringLiteral("MainForm"));
    MainForm->setAutoFillBackground(true);
    TabSheet1 = new QWidget(MainForm);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    MainForm->addWidget(TabSheet1);
    body->addWidget(MainForm, 1);
    lay->addLayout(body, 1);
    buildFrames();
    buildColorMenu();
    applyNavStyles();
    resize(1000, 640);
}

TfrmGuidForm::~TfrmGuidForm() = default;

TfrmGuidForm* TfrmGuidForm::StartPageOf(QWidget* w)
{
    // The search starts at w itself, so a page passed in finds itself; for a null w the loop does
    // not run and the result is null.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* page = qobject_cast<TfrmGuidForm*>(p))
            return page;
    return nullptr;
}

void TfrmGuidForm::buildBanner()
{
    suiImagePanel1 = new TBannerPanel(this);
    suiImagePanel1->setObjectName(QStringLiteral("suiImagePanel1"));
    suiImagePanel1->setFixedHeight(72);
    auto* bl = new QHBoxLayout(suiImagePanel1);
    bl->setContentsMargins(8, 4, 8, 4);
    bl->setSpacing(4);
    imgLogo = new TImageEx(suiImagePanel1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->Proportional = true;
    imgLogo->Center = true;
    imgLogo->setFixedSize(200, 64);
    bl->addWidget(imgLogo);
    bl->addStretch(1);
    // Each row holds the address of the member to fill, so the loop below creates the picture and
    // sets, for example, imgGS in one go.
    const struct {
        TImageEx** target;
        const char* name;
        const char* hint;
    } buttons[] = {{&imgGS, "imgGS", "公司网站"}, {&imgLT, "imgLT", "用户论坛"}, {&imgQQ, "imgQQ", "在线客服"},
                   {&imgHelp, "imgHelp", "帮助说明"}, {&imgYS, "imgYS", "颜色设置"}};
    for (const auto& b : buttons) {
        auto* img = new TImageEx(suiImagePanel1);
        img->setObjectName(QLatin1String(b.name));
        img->Center = true;
        img->setFixedSize(64, 64);
        img->setToolTip(QString::fromUtf8(b.hint));
        bl->addWidget(img);
        *b.target = img;
    }
    // The address is worked out at click time, not here, so a changed setting takes effect without
    // rebuilding the banner.
    connect(imgGS, &TImageEx::clicked, this, [this] { openAddress(webSiteUrl()); });
    connect(imgLT, &TImageEx::clicked, this, [this] { openAddress(forumUrl()); });
    connect(imgQQ, &TImageEx::clicked, this, [this] { openAddress(supportUrl()); });
    connect(imgHelp, &TImageEx::clicked, this, [this] { ClickMenuItem(QStringLiteral("NHelpDocunment")); });
    // The colour menu opens on pressing the left button, not on a completed click as with the
    // other four pictures.
    connect(imgYS, &TImageEx::mouseDown, this, [this](Qt::MouseButton button, const QPoint& at) {
        if (button == Qt::LeftButton)
            pmColor->popup(at);
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* n118 = PopupMenu1->addAction(QStringLiteral("更换图片"));
    n118->setObjectName(QStringLiteral("N118"));
    connect(n118, &QAction::triggered, this, &TfrmGuidForm::bannerReplacement);
    suiImagePanel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(suiImagePanel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(suiImagePanel1->mapToGlobal(at)); });
}

void TfrmGuidForm::buildNavigation()
{
    ZCDHMain = new QFrame(this);
    ZCDHMain->setObjectName(QStringLiteral("ZCDHMain"));
    ZCDHMain->setFixedWidth(232);
    auto* nl = new QVBoxLayout(ZCDHMain);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->setSpacing(1);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(0);
    navHeader_ = new QLabel(ZCDHMain);
    navHeader_->setObjectName(QStringLiteral("lblNavHeader"));
    navHeader_->setMinimumHeight(26);
    navHeader_->setIndent(6);
    navToggle_ = new QToolButton(ZCDHMain);
    navToggle_->setObjectName(QStringLiteral("btnNavCollapse"));
    navToggle_->setAutoRaise(true);
    navToggle_->setArrowType(Qt::LeftArrow);
    // Reads collapsed_ at each click and passes its opposite; setNavCollapsed stores the new
    // state.
    connect(navToggle_, &QToolButton::clicked, this, [this] { setNavCollapsed(!collapsed_); });
    head->addWidget(navHeader_, 1);
    head->addWidget(navToggle_);
    nl->addLayout(head);
    navTrees_ = new QStackedWidget(ZCDHMain);
    nl->addWidget(navTrees_, 1);
    // Tree and button of a group are made in the same pass, so trees[i], groups[i] and page i of
    // navTrees_ belong together.
    for (int i = 0; i < kGuidGroupCount; ++i) {
        auto* tree = new QTreeWidget(navTrees_);
        // Object names count from 1 while indexes count from 0: trees[0] is suiTreeView1 and
        // trees[12] is suiTreeView13.
        tree->setObjectName(QStringLiteral("suiTreeView%1").arg(i + 1));
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        auto* root = new QTreeWidgetItem(tree, QStringList(QStringLiteral("菜单树")));
        guidSetNodeImage(root, 1, 1);
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree] { treeDoubleClick(tree); });
        // The two handlers keep a branch's folder icon in step with its state, also when code
        // expands it, as groupClick does with the new root.
        connect(tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* node) { guidSetNodeImage(node, 0, 0); });
        connect(tree, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* node) { guidSetNodeImage(node, 1, 1); });
        navTrees_->addWidget(tree);
        trees << tree;

        auto* group = new QToolButton(ZCDHMain);
        group->setObjectName(QLatin1String(kGuidGroups[i].name));
        group->setText(QString::fromUtf8(kGuidGroups[i].caption));
        group->setCheckable(true);
        // Exclusive among the checkable buttons of the same parent, so checking one group releases
        // the previous one. The collapse button shares the parent but is not checkable and takes
        // no part.
        group->setAutoExclusive(true);
        group->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        group->setIconSize(QSize(24, 24));
        group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->setMinimumHeight(26);
        connect(group, &QToolButton::clicked, this, [this, i] { groupClick(i); });
        nl->addWidget(group);
        groups << group;
    }
    // setChecked does not emit clicked, so groupClick does not run here; the first tree is filled
    // in showEvent.
    groups[0]->setChecked(true);
    // The web-marketing group has no branch in this program.
    groups[kGuidWebGroup]->hide();
}

void TfrmGuidForm::buildFrames()
{
    frameStack_ = new QStackedLayout(TabSheet1);
    frameStack_->setContentsMargins(0, 0, 0, 0);
    // Creates a frame by class name, puts it on the stack and records it in frames. Adding it does
    // not bring it forward unless the stack was empty.
    auto add = [this](const char* name, const char* cls) {
        TfrmRootFram* f = CreateTileFrame(QLatin1String(cls), TabSheet1);
        f->setObjectName(QLatin1String(name));
        frameStack_->addWidget(f);
        frames << f;
        return f;
    };
    // A group without a frame still gets a null entry, which keeps groupFrames_ in step with the
    // group indexes: entry 9 is null and entry 10 is still bgYD's frame.
    for (int i = 0; i < kGuidGroupCount; ++i)
        groupFrames_ << (*kGuidGroups[i].frameName ? add(kGuidGroups[i].frameName, kGuidGroups[i].frameClass) : nullptr);
    for (const auto& other : kGuidOtherFrames)
        add(other[0], other[1]);
    // The cast gives null if the first frame were of another class, which is why tileColorSetting
    // tests the pointer before using it.
    frmframsysmsg1 = qobject_cast<TfrmFramSysMsg*>(groupFrames_[0]);
    frameStack_->setCurrentWidget(groupFrames_[0]);
}

void TfrmGuidForm::buildColorMenu()
{
    pmColor = new QMenu(this);
    pmColor->setObjectName(QStringLiteral("pmColor"));
    // Adds one entry to the given menu and names it, so that menuItem can find it by its object
    // name later.
    auto item = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    const GuidColorItem tiles[] = {
        {"MenuItem1", "小按钮背景色", "BtOne"},       {"MenuItem2", "小按钮渐变开始颜色", "BtTwo"},
        {"MenuItem3", "小按钮渐变结束颜色", "BtThree"}, {"MenuItem5", "大按钮背景色", "BtLOne"},
        {"MenuItem6", "大按钮渐变开始颜色", "BtLTwo"},  {"MenuItem7", "大按钮渐变结束颜色", "BtLThree"},
        {"MenuItem9", "按钮字体颜色", "BtFont"},       {"MenuItem15", "导航图背景色", "DHForm1"},
        {"MenuItem16", "导航图渐变开始颜色", "DHForm2"}, {"MenuItem17", "导航图渐变结束颜色", "DHForm3"},
    };
    for (const GuidColorItem& t : tiles) {
        const QString key = QLatin1String(t.key);
        // The tile control's own colours fall back to white, the tiles' to black.
        const QColor cancelled = key.startsWith(QLatin1String("DHForm")) ? QColor(Qt::white) : QColor(Qt::black);
        // These keys each begin a block, so a separator goes in first: small tiles, large tiles,
        // font, tile control. Reordering the table means rechecking these three names.
        if (key == QLatin1String("BtLOne") || key == QLatin1String("BtFont") || key == QLatin1String("DHForm1"))
            pmColor->addSeparator();
        // key and cancelled are captured by value because both end with this pass of the loop,
        // long before the command runs.
        connect(item(pmColor, t.name, t.caption), &QAction::triggered, this,
                [this, key, cancelled] { tileColorSetting(key, cancelled); });
    }
    pmColor->addSeparator();
    connect(item(pmColor, "MenuItem13", "导航窗体背景颜色"), &QAction::triggered, this, &TfrmGuidForm::pageColorSetting);
    pmColor->addSeparator();
    const struct {
        const char* caption;
        const char* items[2][2];
    } nav[] = {
        {"Title颜色设置", {{"N3", "TitleColor1"}, {"N4", "TitleColor2"}}},
        {"Button背景颜色设置", {{"N5", "ButtonColor1"}, {"N6", "ButtonColor2"}}},
        {"HitButton颜色设置", {{"N7", "HitButtonColor1"}, {"N8", "HitButtonColor2"}}},
        {"HotButton颜色设置", {{"N9", "HotButtonColor1"}, {"N10", "HotButtonColor2"}}},
    };
    // Each row becomes a submenu with two commands, the first for the plain colour and the second
    // for the gradient colour. The last digit of the key tells navColorSetting which of the two to
    // change.
    for (const auto& n : nav) {
        QMenu* sub = pmColor->addMenu(QString::fromUtf8(n.caption));
        sub->menuAction()->setObjectName(QString::fromUtf8(n.caption));
        for (int k = 0; k < 2; ++k) {
            const QString key = QLatin1String(n.items[k][1]);
            connect(item(sub, n.items[k][0], k == 0 ? "颜色" : "渐变颜色"), &QAction::triggered, this,
                    [this, key] { navColorSetting(key); });
        }
    }
    pmColor->addSeparator();
    connect(item(pmColor, "MenuItem19", "左侧导航栏默认最小化"), &QAction::triggered, this, &TfrmGuidForm::collapsedBarSetting);
    connect(item(pmColor, "N11", "窗体是否默认自动组合？"), &QAction::triggered, this, &TfrmGuidForm::tabbedStartSetting);
    pmColor->addSeparator();
    connect(item(pmColor, "MenuItem11", "广告栏图片替换"), &QAction::triggered, this, &TfrmGuidForm::bannerReplacement);
    connect(item(pmColor, "N1", "广告栏按钮图替换"), &QAction::triggered, this, &TfrmGuidForm::LoadBannerPictures);
}

QAction* TfrmGuidForm::menuItem(const QString& name) const
{
    // Searches all descendants of the page, submenus included, but not the main window's menu; the
    // first match wins and an unknown name gives null.
    for (QAction* a : findChildren<QAction*>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// ---------------------------------------------------------------- menu trees

bool TfrmGuidForm::BuildMenuTree(QAction* item, QTreeWidgetItem* parent)
{
    // A null action or one without a submenu gives false and adds nothing, so callers may pass the
    // result of a failed lookup.
    return item && item->menu() ? BuildMenuTree(item->menu()->actions(), parent) : false;
}

// Copies the items below parent and prunes the menu itself on the way. The result is true if some
// entry, at any depth, is neither a separator nor a filled submenu. Example: a submenu holding
// only two separators returns false and is hidden in the main menu.
bool TfrmGuidForm::BuildMenuTree(const QList<QAction*>& items, QTreeWidgetItem* parent)
{
    bool result = false;
    for (QAction* i : items) {
        const QString caption = i->isSeparator() ? QStringLiteral("-") : i->text();
        // A submenu with no entries does not count as one: it gets the command icon and makes the
        // result true like a command.
        const bool hasSub = i->menu() && !i->menu()->actions().isEmpty();
        QTreeWidgetItem* node = nullptr;
        // Without a parent, or for a hidden or nameless item, no node is made, yet the code below
        // still runs so that the menu is pruned.
        if (parent && !caption.isEmpty() && caption != QLatin1String("-") && i->isVisible()) {
            node = new QTreeWidgetItem(parent, QStringList(PlainCaption(caption)));
            // The object name is the link back to the menu: treeDoubleClick hands it to
            // ClickMenuItem.
            node->setData(0, kGuidNameRole, i->objectName());
            guidSetNodeImage(node, hasSub ? 0 : 2, hasSub ? 0 : 2);
            // A command whose window is not built yet is disabled here as in the menu.
            if (!i->isEnabled())
                node->setDisabled(true);
        }
        if (hasSub) {
            // node may be null here. The recursion then adds no nodes for the whole branch but
            // still hides its separators and empty submenus.
            if (!BuildMenuTree(i->menu()->actions(), node))
                i->setVisible(false);
            else
                result = true;
        } else if (caption == QLatin1String("-")) {
            // Hides the separator in the real menu, not just in the tree, since the items are the
            // main menu's own actions.
            i->setVisible(false);
        } else {
            result = true;
        }
    }
    return result;
}

void TfrmGuidForm::ClickMenuItem(const QString& name)
{
    // Trees and tiles both come through here, so a command runs from the menu's own action
    // whichever way it was started. An unknown name or an action that opens a submenu is ignored.
    QAction* a = FindMainCommandAction(main_, name);
    if (!a || a->menu())
        return;
    a->trigger();
}

void TfrmGuidForm::Myclick(TTileItem* tile)
{
    if (tile)
        ClickMenuItem(tile->objectName());
}

QAction* TfrmGuidForm::branchOf(int index) const
{
    // Null for groups without a branch name, rows 0 and 9, and when the page has no main window.
    if (!main_ || !*kGuidGroups[index].branch)
        return nullptr;
    return FindMainCommandAction(main_, QLatin1String(kGuidGroups[index].branch));
}

// Empties the group's tree and returns a new root. clear() deletes the old nodes, so no pointer to
// one may be kept across this call.
QTreeWidgetItem* TfrmGuidForm::resetTree(int index)
{
    QTreeWidget* tree = trees[index];
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList(TranslateText(QStringLiteral("菜单树"))));
    guidSetNodeImage(root, 1, 1);
    return root;
}

// Shows a group: button, frame, header and tree together. The tree is rebuilt at every click, so
// items hidden or disabled in the menu since the last time are shown as they now stand.
void TfrmGuidForm::groupClick(int index)
{
    if (index < 0 || index >= kGuidGroupCount || index == kGuidWebGroup)
        return;
    activeGroup_ = index;
    // Needed when the call does not come from the button itself; a real click has already checked
    // it.
    groups[index]->setChecked(true);
    if (groupFrames_[index])
        frameStack_->setCurrentWidget(groupFrames_[index]);
    navTrees_->setCurrentIndex(index);
    // The first group shows no header text; the others show their translated caption.
    navHeader_->setText(index == 0 ? QString() : TranslateText(QString::fromUtf8(kGuidGroups[index].caption)));
    QTreeWidgetItem* root = resetTree(index);
    if (index == 0) {
        if (main_)
            BuildMenuTree(main_->menuBar()->actions(), root);
    } else {
        // When the branch is not found, BuildMenuTree returns at once and the tree shows only its
        // root.
        BuildMenuTree(branchOf(index), root);
    }
    // Expanded only after filling; the itemExpanded handler then sets the open-folder icon again.
    root->setExpanded(true);
}

void TfrmGuidForm::treeDoubleClick(QTreeWidget* tree)
{
    QTreeWidgetItem* node = tree->currentItem();
    // A node with children is a branch: the double-click only opens or closes it, which the tree
    // widget does by itself.
    if (!node || node->childCount() > 0)
        return;
    node->setData(0, kGuidSelectedImageRole, 2);
    ClickMenuItem(node->data(0, kGuidNameRole).toString());
}

QWidget* TfrmGuidForm::activeFrame() const { return frameStack_->currentWidget(); }

// ---------------------------------------------------------------- show

void TfrmGuidForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and must not use up the one-time set-up.
    const bool first = !shownOnce_ && !event->spontaneous();
    if (first) {
        shownOnce_ = true;
        // The workbench mirrors the whole menu; this pass prunes the whole menu.
        QTreeWidgetItem* root = trees[0]->topLevelItem(0);
        // Must come before the group buttons are checked below: this pass may hide the NQT or NKH
        // branch, and their buttons follow that.
        if (main_)
            BuildMenuTree(main_->menuBar()->actions(), root);
        root->setExpanded(true);
    }
    TfrmRootMDI::showEvent(event);
    if (!first)
        return;
    frameStack_->setCurrentWidget(groupFrames_[0]);
    // The tooltip is its own source text, so this may run only once; a second pass would try to
    // translate text already translated.
    for (TImageEx* img : {imgGS, imgLT, imgQQ, imgHelp, imgYS})
        img->setToolTip(TranslateText(img->toolTip()));
    LoadBannerPictures();

    // Files are taken in name order and the order decides which group gets which icon, so renaming
    // a file in this folder can move icons.
    suiImageList1.clear();
    if (const QString dir = FindProgramFile(QStringLiteral("image/Dico")); !dir.isEmpty())
        for (const QString& f : QDir(dir).entryList(QDir::Files, QDir::Name))
            AddGroupIcon(QDir(dir).filePath(f));
    imgAction.clear();
    if (const QString dir = FindProgramFile(QStringLiteral("image/DTico")); !dir.isEmpty())
        for (const QString& f : QDir(dir).entryList(QDir::Files, QDir::Name))
            AddActionIcon(QDir(dir).filePath(f));

    // A missing or unreadable colour gives a white page.
    const QColor page = TextToColor(guidSetting(QStringLiteral("TileColor"), QStringLiteral("MainForm")));
    QPalette pal = MainForm->palette();
    pal.setColor(QPalette::Window, page.isValid() ? page : QColor(Qt::white));
    MainForm->setPalette(pal);
    // Only the exact text True collapses the bar; a missing value leaves it open.
    setNavCollapsed(guidSetting(QStringLiteral("ZCDHColor"), QStringLiteral("ZCDHForm")) == QLatin1String("True"));

    // Without the counter or customer relations their groups go as well.
    const QAction* nqt = FindMainCommandAction(main_, QStringLiteral("NQT"));
    // Index 2 is bgQT and index 6 below is bgKH. A button is hidden only if its branch is found
    // and hidden; when the lookup fails the button stays.
    groups[2]->setVisible(!nqt || nqt->isVisible());
    const QAction* nkh = FindMainCommandAction(main_, QStringLiteral("NKH"));
    groups[6]->setVisible(!nkh || nkh->isVisible());

    const struct {
        NavStyle* style;
        const char* key1;
        const char* key2;
    } navKeys[] = {{&stThirdGroupHeader, "TitleColor1", "TitleColor2"},
                   {&stThirdGroupBackGround, "ButtonColor1", "ButtonColor2"},
                   {&stThirdGroupHeaderPressed, "HitButtonColor1", "HitButtonColor2"},
                   {&stThirdGroupHeaderHotTracked, "HotButtonColor1", "HotButtonColor2"}};
    // The two colours of a style are taken separately, and only if valid. With ButtonColor1 set
    // and ButtonColor2 missing, just the first changes and the second keeps its present value.
    for (const auto& k : navKeys) {
        const QString c1 = guidSetting(QStringLiteral("ZCDHColor"), QLatin1String(k.key1));
        const QString c2 = guidSetting(QStringLiteral("ZCDHColor"), QLatin1String(k.key2));
        if (!c1.isEmpty() && TextToColor(c1).isValid())
            k.style->color = TextToColor(c1);
        if (!c2.isEmpty() && TextToColor(c2).isValid())
            k.style->color2 = TextToColor(c2);
    }
    // The constructor already applied the styles once without stored colours; this second call
    // brings in those just read.
    applyNavStyles();

    // The source is optional: an empty function leaves the logo picture unset.
    if (const auto& logo = StartPageLogoSource())
        imgLogo->setPicture(logo(GAppTitle));

    // The start page fills the area while module windows stand as separate windows.
    if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea() && sub->mdiArea()->viewMode() == QMdiArea::SubWindowView)
        sub->showMaximized();
}

bool TfrmGuidForm::eventFilter(QObject* watched, QEvent* event)
{
    // No keyboard rules of the root form here: keys reach the focused control as usual.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        // isAncestorOf is false for the widget itself, hence the separate test for this. Keys sent
        // to widgets outside the page still go through the root form's filter.
        if (w && (w == this || isAncestorOf(w)))
            return QDialog::eventFilter(watched, event);
    }
    return TfrmRootMDI::eventFilter(watched, event);
}

// ---------------------------------------------------------------- pictures

void TfrmGuidForm::LoadBannerPictures()
{
    // With the flag at 1 the file for NET becomes Image/NET_en.png; with other values it is
    // Image/NET.png.
    const QString suffix = GLanguageFlag == 1 ? QStringLiteral("_en") : QString();
    // All normal pictures come before the hot ones. If NET1 cannot be loaded, for example, the
    // five normal pictures are already in place.
    const struct {
        TImageEx* target;
        const char* file;
        bool hot;
    } pictures[] = {{imgGS, "NET", false},  {imgLT, "bbs", false},  {imgQQ, "QQ", false},  {imgHelp, "Help", false},
                    {imgYS, "Color", false}, {imgGS, "NET1", true}, {imgLT, "bbs1", true}, {imgQQ, "QQ1", true},
                    {imgHelp, "Help1", true}, {imgYS, "Color1", true}};
    // The first picture that cannot be loaded ends the loading: the rest keep theirs.
    for (const auto& p : pictures) {
        const QPixmap pic = LoadProgramPicture(QStringLiteral("Image/") + QLatin1String(p.file) + suffix + QStringLiteral(".png"));
        // This leaves the whole function, so the banner below is not loaded in this call either.
        if (pic.isNull())
            return;
        if (p.hot)
            p.target->setHotPicture(pic);
        else
            p.target->setPicture(pic);
    }
    // The user's own picture comes first; if it is missing or unreadable the program's picture is
    // tried, and if that fails too the banner stays as it is.
    QPixmap banner;
    if (QFileInfo::exists(replacedBannerFile()))
        banner.load(replacedBannerFile());
    if (banner.isNull())
        banner = LoadProgramPicture(QStringLiteral("Image/MainTop.jpg"));
    if (!banner.isNull())
        suiImagePanel1->setPicture(banner);
}

namespace {
// An icon of the image lists' height; null when unreadable, size zero when of another height.
QPixmap guidListIcon(const QString& file, bool& passOver)
{
    QImageReader reader(file);
    const QImage image = reader.read();
    // Set only for a readable picture that is not 24 pixels high. An unreadable file leaves it
    // false and returns a null pixmap, so callers can tell the two cases apart.
    passOver = !image.isNull() && image.height() != 24;
    return QPixmap::fromImage(image);
}
} // namespace

void TfrmGuidForm::AddGroupIcon(const QString& file)
{
    bool passOver = false;
    const QPixmap icon = guidListIcon(file, passOver);
    // A picture of the wrong height takes no place in the list, so the next file gets the group
    // this one would have had.
    if (passOver)
        return;
    // An unreadable file keeps its place empty: the groups after it keep their own icons.
    suiImageList1 << icon;
    // The icon's place in the list is its group index: the third accepted file goes to groups[2].
    // Files beyond the last group are kept in the list only.
    const int k = int(suiImageList1.size()) - 1;
    if (k < groups.size())
        groups[k]->setIcon(icon.isNull() ? QIcon() : QIcon(icon));
}

void TfrmGuidForm::AddActionIcon(const QString& file)
{
    bool passOver = false;
    const QPixmap icon = guidListIcon(file, passOver);
    // An unreadable file is added as a null pixmap, which keeps the positions of the icons after
    // it.
    if (!passOver)
        imgAction << icon;
}

QString TfrmGuidForm::replacedBannerFile()
{
    // Lies under the data folder, not the program folder; LoadBannerPictures and bannerReplacement
    // both prefer it to the picture delivered with the program.
    return QDir(DataDir()).filePath(QStringLiteral("Image/MainTop.jpg"));
}

QString TfrmGuidForm::webSiteUrl()
{
    // Trimmed first, so a setting of blanks counts as empty and gives the built-in address.
    const QString s = guidSetting(QStringLiteral("MainForm"), QStringLiteral("WebSiteUrl")).trimmed();
    return s.isEmpty() ? QLatin1String(kGuidWebSite) : s;
}

QString TfrmGuidForm::forumUrl()
{
    const QString s = guidSetting(QStringLiteral("MainForm"), QStringLiteral("ForumUrl")).trimmed();
    return s.isEmpty() ? QLatin1String(kGuidForum) : s;
}

QString TfrmGuidForm::supportUrl()
{
    const QString s = TfrmMain::supportChatUrl();
    return s.isEmpty() ? QLatin1String(kGuidSupport) : s;
}

void TfrmGuidForm::openAddress(const QString& url)
{
    // A browser that cannot be started is passed over without a word.
    if (main_ && main_->openUrl)
        main_->openUrl(QUrl::fromUserInput(url));
}

// ---------------------------------------------------------------- settings commands

void TfrmGuidForm::tileColorSetting(const QString& key, const QColor& whenCancelled)
{
    // The dialog starts from the stored colour. An invalid colour, the result of a cancelled
    // dialog, is replaced by whenCancelled and still written.
    const QColor chosen = chooseColor ? chooseColor(TextToColor(guidSetting(QStringLiteral("TileColor"), key))) : QColor();
    WriteIniString(GIniFileName, QStringLiteral("TileColor"), key, ColorToText(chosen.isValid() ? chosen : whenCancelled));
    // The workbench shows it at once; other frames when they are next created.
    if (frmframsysmsg1)
        SetupTileControl(QStringLiteral("ZDH"), frmframsysmsg1->dtxTile1, main_);
}

QColor TfrmGuidForm::pageColor() const { return MainForm->palette().color(QPalette::Window); }

void TfrmGuidForm::pageColorSetting()
{
    const QColor chosen = chooseColor ? chooseColor(pageColor()) : QColor();
    // Cancelling sets the page back to white and stores that; it does not keep the old colour.
    const QColor c = chosen.isValid() ? chosen : QColor(Qt::white);
    WriteIniString(GIniFileName, QStringLiteral("TileColor"), QStringLiteral("MainForm"), ColorToText(c));
    QPalette pal = MainForm->palette();
    pal.setColor(QPalette::Window, c);
    MainForm->setPalette(pal);
}

void TfrmGuidForm::navColorSetting(const QString& key)
{
    // The key's beginning selects the style, and whatever matches none of the three is the
    // background. HitButtonColor1 does not fall under ButtonColor, since only the start of the key
    // is compared.
    NavStyle* style = key.startsWith(QLatin1String("Title"))       ? &stThirdGroupHeader
                      : key.startsWith(QLatin1String("HitButton")) ? &stThirdGroupHeaderPressed
                      : key.startsWith(QLatin1String("HotButton")) ? &stThirdGroupHeaderHotTracked
                                                                    : &stThirdGroupBackGround;
    // For TitleColor2 this is true, so color2 of the header style is offered, stored and replaced;
    // TitleColor1 works on color.
    const bool second = key.endsWith(QLatin1Char('2'));
    const QColor chosen = chooseColor ? chooseColor(second ? style->color2 : style->color) : QColor();
    // Cancelling stores and shows black.
    const QColor c = chosen.isValid() ? chosen : QColor(Qt::black);
    WriteIniString(GIniFileName, QStringLiteral("ZCDHColor"), key, ColorToText(c));
    (second ? style->color2 : style->color) = c;
    applyNavStyles();
}

void TfrmGuidForm::collapsedBarSetting()
{
    const bool yes = AskQuestionBox(TranslateText(QStringLiteral("是否确定默认最小化左侧菜单导航栏？"))) == mrYes;
    // Both answers are written, so answering no also clears an earlier yes. The bar follows at
    // once, and showEvent reads the same key at the next start.
    WriteIniString(GIniFileName, QStringLiteral("ZCDHColor"), QStringLiteral("ZCDHForm"),
                   yes ? QStringLiteral("True") : QStringLiteral("False"));
    setNavCollapsed(yes);
}

void TfrmGuidForm::tabbedStartSetting()
{
    const bool yes = AskQuestionBox(TranslateText(QStringLiteral("是否确定打开软件默认组合窗体界面？"))) == mrYes;
    // Only stores the choice; nothing on the page changes now.
    WriteIniString(GIniFileName, QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"),
                   yes ? QStringLiteral("True") : QStringLiteral("False"));
}

void TfrmGuidForm::bannerReplacement()
{
    const QString chosen = choosePicture ? choosePicture() : QString();
    // An empty name means the dialog was cancelled; the banner is then just reloaded from what is
    // already there.
    if (!chosen.isEmpty()) {
        // The program's folder is read-only: the replacement goes to the user's data folder.
        const QString target = replacedBannerFile();
        QDir().mkpath(QFileInfo(target).absolutePath());
        // If the user picks the stored replacement itself, removing the target first would delete
        // the very picture to be copied.
        if (QFileInfo(chosen).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
            // QFile::copy does not overwrite an existing file, so the old replacement has to go
            // first.
            QFile::remove(target);
            QFile::copy(chosen, target);
        }
    }
    QPixmap banner;
    if (QFileInfo::exists(replacedBannerFile()))
        banner.load(replacedBannerFile());
    // Falls back to the program's picture when the copied file cannot be read as an image, so a
    // bad choice does not blank the banner.
    if (banner.isNull())
        banner = LoadProgramPicture(QStringLiteral("Image/MainTop.jpg"));
    if (!banner.isNull())
        suiImagePanel1->setPicture(banner);
}

// ---------------------------------------------------------------- navigation bar

void TfrmGuidForm::setNavCollapsed(bool collapsed)
{
    // Stored here and nowhere else in these methods, so the toggle button, the settings command
    // and the first show all leave the same state behind.
    collapsed_ = collapsed;
    navTrees_->setVisible(!collapsed);
    navHeader_->setVisible(!collapsed);
    navToggle_->setArrowType(collapsed ? Qt::RightArrow : Qt::LeftArrow);
    for (QToolButton* g : std::as_const(groups)) {
        g->setToolButtonStyle(collapsed ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        // With the captions gone the tooltip takes over the group's name; it is cleared again when
        // the captions return.
        g->setToolTip(collapsed ? g->text() : QString());
    }
    // 40 pixels leave room for the 24-pixel icon and its padding. 232 is the same width that
    // buildNavigation sets, so the two must be changed together.
    ZCDHMain->setFixedWidth(collapsed ? 40 : 232);
}

// Rebuilds the whole style sheet from the four styles, so any change to one of them needs a call
// to this method to become visible.
void TfrmGuidForm::applyNavStyles()
{
    // An unset colour is invalid and gives way to the built-in one; name() yields the #rrggbb text
    // the style sheet needs.
    auto pick = [](const QColor& c, const QColor& fallback) { return (c.isValid() ? c : fallback).name(); };
    const QString header1 = pick(stThirdGroupHeader.color, QColor(0xF3, 0xF6, 0xFA));
    const QString header2 = pick(stThirdGroupHeader.color2, QColor(0xDC, 0xE4, 0xEE));
    const QString back1 = pick(stThirdGroupBackGround.color, QColor(0xFF, 0xFF, 0xFF));
    const QString back2 = pick(stThirdGroupBackGround.color2, QColor(0xEE, 0xF2, 0xF7));
    const QString pressed1 = pick(stThirdGroupHeaderPressed.color, QColor(0xFC, 0xE9, 0xB6));
    const QString pressed2 = pick(stThirdGroupHeaderPressed.color2, QColor(0xF7, 0xD4, 0x7A));
    const QString hot1 = pick(stThirdGroupHeaderHotTracked.color, QColor(0xFF, 0xF6, 0xD8));
    const QString hot2 = pick(stThirdGroupHeaderHotTracked.color2, QColor(0xFB, 0xE3, 0xA0));
    // A top-to-bottom gradient with two places to fill; each use below makes its own copy through
    // arg().
    const QString grad = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)");
    // The four gradients fill %1 bar, %2 header and buttons, %3 hover and %4 checked or pressed.
    // The rules go by the object names ZCDHMain and lblNavHeader, so renaming those widgets would
    // lose their colours.
    ZCDHMain->setStyleSheet(
        QStringLiteral("QFrame#ZCDHMain { background: %1; border-right: 1px solid #B8C4D2; }"
                       "QLabel#lblNavHeader { background: %2; font-weight: bold; }"
                       "QFrame#ZCDHMain > QToolButton { background: %2; border: 1px solid #C3CDD8; text-align: left; padding: 2px 6px; }"
                       "QFrame#ZCDHMain > QToolButton:hover { background: %3; }"
                       "QFrame#ZCDHMain > QToolButton:checked, QFrame#ZCDHMain > QToolButton:pressed { background: %4; }"
                       "QTreeWidget { background: transparent; border: none; }")
            .arg(grad.arg(back1, back2), grad.arg(header1, header2), grad.arg(hot1, hot2), grad.arg(pressed1, pressed2)));
}

// ---------------------------------------------------------------- logo

std::function<QPixmap(const QString&)>& StartPageLogoSource()
{
    // One function object for the whole program, created at the first call and handed out by
    // reference so that it can be assigned. It has to be set before the page is first shown, since
    // showEvent asks for the logo only then.
    static std::function<QPixmap(const QString&)> source;
    return source;
}
