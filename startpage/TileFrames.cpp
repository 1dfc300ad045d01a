/*
 * Builds the tile frames and connects their tiles to the main window's commands. CreateTileFrame
 * turns a class name into a frame object; the frame's constructor looks the same name up in the
 * frame table, creates its tiles and then calls SetupTileControl, which fills in captions,
 * visibility, clicks, pictures and colours. The main window is reached by climbing the parent
 * widgets to a TTileHost, so a frame needs its owner at construction to find its page. Further
 * frames are built only when their tile is first clicked, with the opening frame as owner, so the
 * same climb works for them.
 */
#include "TileFrames.h"

#include "FrameTable.h"
#include "Globals.h"
#include "IniFile.h"
#include "Language.h"
#include "Main/MainCommands.h"
#include "MainForm.h"
#include "RootMDI.h"
#include "StartPageSupport.h"

#include <QAction>
#include <QHash>
#include <QMdiArea>
#include <QMenu>
#include <QVBoxLayout>

// Builds the nested panels that the derived frames fill: Panel1 covers the frame, and inside it
// pnlMain stands above pnlBotoom. The name is only stored here; TfrmTileFram uses it again as its
// key into the frame table.
TfrmRootFram::TfrmRootFram(const QString& className, QWidget* owner) : QFrame(owner), className_(className)
{
    setFrameShape(QFrame::NoFrame);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Without autoFillBackground a child widget does not paint its palette's Window colour, and
    // the parent would show through.
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, QColor(231, 231, 231));
    Panel1->setPalette(pal);
    lay->addWidget(Panel1);
    auto* inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    pnlMain = new QFrame(Panel1);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setAutoFillBackground(true);
    // The same palette copy is reused: Panel1 already holds the grey, so changing pal now affects
    // only pnlMain and pnlBotoom, which are both white.
    pal.setColor(QPalette::Window, Qt::white);
    pnlMain->setPalette(pal);
    // A layout constructed with a widget installs itself on it, so no pointer is kept.
    // TfrmTileFram adds its tile control through pnlMain->layout(), which must therefore exist
    // when this constructor returns.
    new QVBoxLayout(pnlMain);
    pnlMain->layout()->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives pnlMain all the height that is left, which is the whole panel while
    // pnlBotoom is hidden.
    inner->addWidget(pnlMain, 1);
    pnlBotoom = new QFrame(Panel1);
    pnlBotoom->setObjectName(QStringLiteral("pnlBotoom"));
    pnlBotoom->setAutoFillBackground(true);
    pnlBotoom->setPalette(pal);
    pnlBotoom->setFixedHeight(109);
    pnlBotoom->hide();   // no frame of the start page uses it
    inner->addWidget(pnlBotoom);
}

// Creates the tiles in table order and sets them up last, because SetupTileControl works on the
// finished list and looks at each tile's detailCaption and text.
TfrmTileFram::TfrmTileFram(const QString& className, QWidget* owner) : TfrmRootFram(className, owner)
{
    dtxTile1 = new TTileControl(pnlMain);
    dtxTile1->setObjectName(QStringLiteral("dtxTile1"));
    pnlMain->layout()->addWidget(dtxTile1);
    const FrameDef* def = FindFrameDef(className);
    // A class name without a table row leaves an empty tile control and an empty folder_; no setup
    // runs.
    if (!def)
        return;
    folder_ = QString::fromUtf8(def->folder);
    // A label tile heads a group: the tiles after it up to the next label, and those
    // before the first label, belong to it.
    int group = 0;
    // The first label does not start a new group, since the tiles before it belong with it. For
    // the order tile A, label L1, tile B, label L2, tile C, the groups are 0, 0, 0, 1, 1.
    bool labelSeen = false;
    for (const TileDef& d : def->tiles) {
        const QString name = QString::fromUtf8(d.name);
        const bool label = IsLabelTile(name);
        if (label && labelSeen)
            ++group;
        labelSeen = labelSeen || label;
        TTileItem* t = dtxTile1->addTile(name, d.large, group);
        t->heading = label;
        // Only the first character is tested, so designText must point to a string, if only an
        // empty one. An empty one leaves the tile's text as addTile made it.
        if (*d.designText)
            t->setText(QString::fromUtf8(d.designText));
        const QString sub = QString::fromUtf8(d.subFrame);
        if (!sub.isEmpty()) {
            // A filled detailCaption is also the mark by which SetupTileControl knows a tile that
            // opens a frame: it then keeps the tile enabled and leaves this onClick in place.
            t->detailCaption = sub;
            t->onClick = [this, sub](TTileItem* tile) { openSubFrame(tile, sub); };
        }
    }
    // The control already sits in pnlMain, so its parents lead through this frame to the owner,
    // and the main window can be found without passing it.
    SetupTileControl(folder_, dtxTile1);
}

// Builds the further frame at the first click and hangs it on the tile. Later clicks find
// detailControl set and return at once, so the same frame with its state is kept.
void TfrmTileFram::openSubFrame(TTileItem* tile, const QString& subClass)
{
    if (tile->detailControl)
        return;
    // This frame becomes the parent, so it deletes the further frame with itself. An unknown class
    // name gives null and leaves detailControl unset.
    TfrmRootFram* sub = CreateTileFrame(subClass, this);
    if (!sub)
        return;
    sub->setObjectName(tile->objectName() + QStringLiteral("DetailControl"));
    // An explicit hide keeps the new child from appearing along with its parent when that is
    // shown.
    sub->hide();
    tile->detailControl = sub;
}

// The names here must match those the classes pass to their base constructor and those the frame
// table gives as further frames. A new frame class needs an entry, or it cannot be opened by name.
TfrmRootFram* CreateTileFrame(const QString& className, QWidget* owner)
{
    using Make = TfrmRootFram* (*)(QWidget*);
    // Built once, at the first call. The lambdas capture nothing, so each converts to a plain
    // function pointer.
    static const QHash<QString, Make> makers = {
        {QStringLiteral("TfrmframYSCM"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframYSCM(o); }},
        {QStringLiteral("TfrmframQY"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframQY(o); }},
        {QStringLiteral("TfrmframFY"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframFY(o); }},
        {QStringLiteral("TfrmframOrtherBase"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframOrtherBase(o); }},
        {QStringLiteral("TfrmframQC"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframQC(o); }},
        {QStringLiteral("TfrmframType"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframType(o); }},
        {QStringLiteral("TfrmFramBaseInfo"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramBaseInfo(o); }},
        {QStringLiteral("TfrmframJHReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframJHReport(o); }},
        {QStringLiteral("TfrmframKHReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframKHReport(o); }},
        {QStringLiteral("TfrmFramKH"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramKH(o); }},
        {QStringLiteral("TfrmframWX"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframWX(o); }},
        {QStringLiteral("TfrmFramPOSInfo"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramPOSInfo(o); }},
        {QStringLiteral("TfrmFramXT"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramXT(o); }},
        {QStringLiteral("TfrmframBBCGReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBCGReport(o); }},
        {QStringLiteral("TfrmframBBXSDDReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBXSDDReport(o); }},
        {QStringLiteral("TfrmframBBXSReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBXSReport(o); }},
        {QStringLiteral("TfrmframBBCKReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBCKReport(o); }},
        {QStringLiteral("TfrmframBBXSMLReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBXSMLReport(o); }},
        {QStringLiteral("TfrmframBBJGReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBJGReport(o); }},
        {QStringLiteral("TfrmframBBDDReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBDDReport(o); }},
        {QStringLiteral("TfrmframBBSZReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBSZReport(o); }},
        {QStringLiteral("TfrmframBBYSYFReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBYSYFReport(o); }},
        {QStringLiteral("TfrmframBBSCReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBSCReport(o); }},
        {QStringLiteral("TfrmframBBQTReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframBBQTReport(o); }},
        {QStringLiteral("TfrmFramReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramReport(o); }},
        {QStringLiteral("TfrmFramJH"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramJH(o); }},
        {QStringLiteral("TfrmFramHelp"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramHelp(o); }},
        {QStringLiteral("TfrmframXSReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframXSReport(o); }},
        {QStringLiteral("TfrmFramXS"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramXS(o); }},
        {QStringLiteral("TfrmframPD"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframPD(o); }},
        {QStringLiteral("TfrmframCKReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframCKReport(o); }},
        {QStringLiteral("TfrmframCKLL"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframCKLL(o); }},
        {QStringLiteral("TfrmFramCK"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramCK(o); }},
        {QStringLiteral("TfrmframCWReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframCWReport(o); }},
        {QStringLiteral("TfrmFramCW"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramCW(o); }},
        {QStringLiteral("TfrmframSCPlan"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframSCPlan(o); }},
        {QStringLiteral("TfrmframSCReport"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframSCReport(o); }},
        {QStringLiteral("TfrmFramSC"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramSC(o); }},
        {QStringLiteral("TfrmframWLYX"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframWLYX(o); }},
        {QStringLiteral("TfrmframWL"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframWL(o); }},
        {QStringLiteral("TfrmframSJKHD"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframSJKHD(o); }},
        {QStringLiteral("TfrmframYD"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframYD(o); }},
        {QStringLiteral("TfrmFramSysMsg"), [](QWidget* o) -> TfrmRootFram* { return new TfrmFramSysMsg(o); }},
        {QStringLiteral("TfrmframFZGJ"), [](QWidget* o) -> TfrmRootFram* { return new TfrmframFZGJ(o); }},    };
    // For a name not in the table, value() returns a default Make, which is a null pointer; the
    // next line turns that into a null frame.
    const Make make = makers.value(className);
    return make ? make(owner) : nullptr;
}

// Tries the name as given first, then searches the command table without regard to case and asks
// again with the table's own spelling. The first match decides the result, even if the window has
// no action for it.
QAction* FindMainCommandAction(TfrmMain* mainWindow, const QString& name)
{
    if (!mainWindow || name.isEmpty())
        return nullptr;
    if (QAction* a = mainWindow->commandAction(name))
        return a;
    for (const MainCommand& c : MainCommandTable())
        if (QString::fromUtf8(c.name).compare(name, Qt::CaseInsensitive) == 0)
            return mainWindow->commandAction(QString::fromUtf8(c.name));
    return nullptr;
}

// Starts with the widget itself and climbs its parents, so the nearest host wins.
TTileHost* TTileHost::Of(QWidget* w)
{
    // TTileHost is not a QObject, so the cast from QWidget goes sideways through the object's real
    // class; that takes dynamic_cast, not qobject_cast.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* host = dynamic_cast<TTileHost*>(p))
            return host;
    return nullptr;
}

namespace {
// Reads the file at each call, so running SetupTileControl again picks up changed colours.
QColor tileSetting(const QString& key)
{
    return TextToColor(ReadIniString(GIniFileName, QStringLiteral("TileColor"), key));
}

// A host page decides alone, even if it returns null. Only a control outside any host falls back
// to the top-level window around the MDI area, and the cast gives null if that is not a TfrmMain.
TfrmMain* mainWindowOfControl(QWidget* control)
{
    if (TTileHost* page = TTileHost::Of(control))
        return page->mainWindow();
    QMdiArea* area = MainMdiArea();
    return area ? qobject_cast<TfrmMain*>(area->window()) : nullptr;
}
} // namespace

// Can be run again on the same control, since it assigns each tile's state anew. With no main
// window to be found, no command is found either, so only label tiles stay visible.
void SetupTileControl(const QString& folder, TTileControl* control, TfrmMain* mainWindow)
{
    if (!control)
        return;
    if (!mainWindow)
        mainWindow = mainWindowOfControl(control);
    const QColor btOne = tileSetting(QStringLiteral("BtOne"));
    const QColor btTwo = tileSetting(QStringLiteral("BtTwo"));
    const QColor btThree = tileSetting(QStringLiteral("BtThree"));
    const QColor btLOne = tileSetting(QStringLiteral("BtLOne"));
    const QColor btLTwo = tileSetting(QStringLiteral("BtLTwo"));
    const QColor btLThree = tileSetting(QStringLiteral("BtLThree"));
    const QColor btFont = tileSetting(QStringLiteral("BtFont"));
    control->setColors(tileSetting(QStringLiteral("DHForm1")), tileSetting(QStringLiteral("DHForm2")),
                       tileSetting(QStringLiteral("DHForm3")));
    control->setCursor(Qt::PointingHandCursor);
    QFont font(QStringLiteral("宋体"), 9);
    font.setStyleHint(QFont::SansSerif);
    const QList<TTileItem*>& items = control->items();
    for (int i = 0; i < items.size(); ++i) {
        TTileItem* t = items[i];
        const QString name = t->objectName();
        // A command comes before the label test, so a tile with a command is treated as a command
        // tile whatever its name.
        if (QAction* command = FindMainCommandAction(mainWindow, name)) {
            t->setTileVisible(command->isVisible());
            t->setText(PlainCaption(command->text()));
            // A command whose window is not built yet is disabled, and so is its tile; a
            // tile that opens a further frame runs no command of its own.
            t->setEnabled(!t->detailCaption.isEmpty() || command->isEnabled());
            // The click goes through the start page that holds the tile when it is
            // clicked: a page closed since then is never reached.
            if (t->detailCaption.isEmpty())
                t->onClick = [](TTileItem* tile) {
                    // The host is looked up from the clicked tile, not captured; without one the
                    // click does nothing.
                    if (TTileHost* page = TTileHost::Of(tile))
                        page->Myclick(tile);
                };
        } else if (IsLabelTile(name)) {
            t->setTileVisible(true);
            const FrameDef* def = nullptr;
            for (const FrameDef& f : TileFrameTable())
                if (QLatin1String(f.folder) == folder)
                    def = &f;
            // After a first setup text() holds a translated caption, so the design text is taken
            // from the table again and translated from there. The tile's own text serves only when
            // the table has none.
            QString design = t->text();
            if (def)
                for (const TileDef& d : def->tiles)
                    if (QLatin1String(d.name) == name && *d.designText)
                        design = QString::fromUtf8(d.designText);
            t->setText(TranslateText(design));
            t->onClick = nullptr;
        } else {
            t->setTileVisible(false);
        }
        // A missing or unreadable picture leaves this tile without one; the others go on.
        t->setPicture(LoadProgramPicture(QStringLiteral("Image/%1/%2.png").arg(folder).arg(i)));
        t->textFont = font;
        t->fontColor = btFont.isValid() ? btFont : QColor(Qt::black);
        t->gradientBegin = t->large ? btLOne : btOne;
        t->border = t->large ? btLTwo : btTwo;
        t->gradientEnd = t->large ? btLThree : btThree;
        t->update();
    }
    // Comes last because the loop has changed which tiles are visible.
    control->relayout();
}
