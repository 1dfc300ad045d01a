/*
 * Checks report editing and previewing by acting on real widgets and reading back the results.
 * Each Designer test starts with a fresh window that holds a small goods list and a one-row
 * source, changes it through calls or synthetic mouse events, and then compares the template, the
 * undo stack, the prepared text or the emitted signal. The Preview tests build a report with
 * PrepareReport and hand it to a preview window. The interface language is process-wide state, so
 * the test that changes it sets it back to 0. The widgets need a QApplication that exists before
 * the fixtures are built.
 */
#include "ReportDesigner.h"
#include "TemplateFactory.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace report;

namespace {

// The tests look up the MasterData and Summary bands without adding them, so the list template
// must already contain both.
ReportTemplate SmallTemplate()
{
    return MakeListTemplate(QStringLiteral("商品"), {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName")});
}

// Returns the first band of the type, or -1 when there is none. Adding or removing a band can
// shift the positions, so an index has to be looked up again after that.
int IndexOf(const ReportTemplate& t, BandType type)
{
    for (int i = 0; i < t.bands.size(); ++i)
        if (t.bands.at(i).type == type) return i;
    return -1;
}

// The setup calls must leave the undo stack empty and the window unmodified, because the tests
// count their own changes from zero.
class Designer : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows.appendRow({QStringLiteral("G1"), QStringLiteral("可乐")});
        ReportInputs in;
        in.addSource(QStringLiteral("Main"), &rows);
        w.setInputs(in);
        w.setTemplate(SmallTemplate());
        w.setFileName(QStringLiteral("商品"));
    }
    // Runs the events already waiting, so that deferred work is done before a test looks at scene
    // items or coordinates.
    void settle() { QApplication::processEvents(); }
    QList<QGraphicsItem*> objectItems()
    {
        QList<QGraphicsItem*> out;
        // The type check is what makes the callers' static_cast to DesignObjectItem valid.
        for (QGraphicsItem* i : w.view()->scene()->items())
            if (i->type() == DesignObjectItem::Type) out << i;
        return out;
    }
    // Declared before the window, so it is built first and destroyed last: the window's inputs
    // were given its address.
    MemoryRowSource rows{{QStringLiteral("GoodsCode"), QStringLiteral("GoodsName")}};
    ReportDesignerWindow w;
};

TEST_F(Designer, BandsGoWhereTheEnginePrintsThem)
{
    w.addBand(BandType::GroupHeader);
    w.addBand(BandType::GroupFooter);
    w.addBand(BandType::MasterFooter);
    const ReportTemplate& t = w.reportTemplate();
    // The group bands must enclose the data band directly: header at n, data at n + 1, footer at n
    // + 2. The master footer may stand further down, but before the summary.
    EXPECT_EQ(IndexOf(t, BandType::GroupHeader) + 1, IndexOf(t, BandType::MasterData));
    EXPECT_EQ(IndexOf(t, BandType::MasterData) + 1, IndexOf(t, BandType::GroupFooter));
    EXPECT_LT(IndexOf(t, BandType::GroupFooter), IndexOf(t, BandType::MasterFooter));
    EXPECT_LT(IndexOf(t, BandType::MasterFooter), IndexOf(t, BandType::Summary));
    const int before = int(t.bands.size());
    w.removeBand(IndexOf(t, BandType::GroupFooter));
    EXPECT_EQ(w.reportTemplate().bands.size(), before - 1);
    w.setBandHeight(0, 20);
    EXPECT_EQ(w.reportTemplate().bands.at(0).height, 20);
}

TEST_F(Designer, ObjectsArePlacedMovedResizedAndAligned)
{
    const int data = IndexOf(w.reportTemplate(), BandType::MasterData);
    const int a = w.addObject(data, ObjectKind::Text, QRectF(10, 1, 20, 5), QStringLiteral("[GoodsCode]"));
    const int b = w.addObject(data, ObjectKind::Barcode, QRectF(40, 0, 30, 5), QStringLiteral("[GoodsCode]"));
    w.setObjectRect(data, b, QRectF(40, 2, 35, 4));
    // Moves by an offset, not to a position: left goes from 10 to 15 and top stays at 1.
    w.moveObjects({{data, a}}, QPointF(5, 0));
    EXPECT_EQ(w.reportTemplate().bands.at(data).objects.at(a).rect, QRectF(15, 1, 20, 5));
    // Unclamped, this would give 15 - 50 = -35 and 1 - 50 = -49; both coordinates stop at 0.
    w.moveObjects({{data, a}}, QPointF(-50, -50));   // never off the band's top-left
    EXPECT_EQ(w.reportTemplate().bands.at(data).objects.at(a).rect.topLeft(), QPointF(0, 0));
    settle();
    for (QGraphicsItem* i : objectItems()) {
        auto* o = static_cast<DesignObjectItem*>(i);
        i->setSelected(o->band() == data && (o->object() == a || o->object() == b));
    }
    w.select(data, b);   // the reference
    // The items are fetched afresh after select(), so no pointer from before the call is used.
    // Both objects are selected again, with b as the one the others follow.
    for (QGraphicsItem* i : objectItems()) {
        auto* o = static_cast<DesignObjectItem*>(i);
        i->setSelected(o->band() == data && (o->object() == a || o->object() == b));
    }
    // Object a takes its top from b (0 becomes 2) and then its width (20 becomes 35).
    w.alignSelected(ReportDesignerWindow::Align::Top);
    w.alignSelected(ReportDesignerWindow::Align::SameWidth);
    // This reference points into the template's object list, so it is read before removeObject
    // changes that list.
    const ReportObject& oa = w.reportTemplate().bands.at(data).objects.at(a);
    EXPECT_EQ(oa.rect.top(), 2);
    EXPECT_EQ(oa.rect.width(), 35);
    w.removeObject(data, b);
    // The two objects were appended as a and a + 1, so a + 1 objects remain once b is gone.
    EXPECT_EQ(w.reportTemplate().bands.at(data).objects.size(), a + 1);
}

TEST_F(Designer, UndoAndRedoWalkTheChanges)
{
    // Whole templates are compared as XML, so a change left behind by an undo shows up wherever it
    // is in the serialized template.
    const QByteArray start = w.reportTemplate().toXml();
    w.addBand(BandType::GroupHeader);
    const QByteArray withGroup = w.reportTemplate().toXml();
    w.editBand(IndexOf(w.reportTemplate(), BandType::GroupHeader), [](ReportBand& b) { b.expression = QStringLiteral("[GoodsCode]"); });
    w.editPage([](ReportPage& p) { p.landscape = true; });
    // Each of the three edits makes one undo entry, including those made through a callback.
    EXPECT_EQ(w.undoStack()->count(), 3);
    // Two undos take back the landscape page and the group expression, which leaves just the added
    // band.
    w.undoStack()->undo();
    w.undoStack()->undo();
    EXPECT_EQ(w.reportTemplate().toXml(), withGroup);
    w.undoStack()->undo();
    EXPECT_EQ(w.reportTemplate().toXml(), start);
    // Undoing back to the starting point also clears the modified state; no save is needed.
    EXPECT_FALSE(w.isModified());
    w.undoStack()->redo();
    EXPECT_EQ(w.reportTemplate().toXml(), withGroup);
    settle();
}

TEST_F(Designer, FieldListInsertsFieldsAndPreviewUsesTheRows)
{
    // Object index -1 selects the band itself, so the inserted field has a band to go into but no
    // selected object.
    w.select(IndexOf(w.reportTemplate(), BandType::MasterData), -1);
    w.insertField(QStringLiteral("GoodsName"));
    const ReportBand& data = w.reportTemplate().bands.at(IndexOf(w.reportTemplate(), BandType::MasterData));
    EXPECT_EQ(data.objects.last().text, QStringLiteral("[GoodsName]"));
    const PreparedReport r = w.prepare();
    EXPECT_TRUE(r.pageTexts(0).contains(QStringLiteral("可乐")));
    EXPECT_EQ(r.title, QStringLiteral("商品"));
}

TEST_F(Designer, PreviewWritesAmountsInWords)
{
    // The two calls are joined by a literal bar in one text object, so a single string checks both
    // the Chinese and the English wording of 12.5.
    w.editBand(IndexOf(w.reportTemplate(), BandType::Summary), [](ReportBand& b) {
        b.objects << MakeText(QRectF(0, 0, 120, 6), QStringLiteral("[ChangeToCh(12.5)]|[ChangeToEn(12.5, Dollars, Cents)]"));
    });
    const QStringList texts = w.prepare().pageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("拾贰元伍角|Twelve Dollars and Fifty Cents"))) << texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Designer, SaveHandsTheTemplateToTheManager)
{
    // The spy must be attached before save(), as it records only signals emitted after that.
    QSignalSpy spy(&w, &ReportDesignerWindow::saveReport);
    w.addBand(BandType::ReportTitle);
    EXPECT_TRUE(w.isModified());
    w.save();
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the template as XML first and the name second. It is compared with the
    // window's current template, so the added title band must be in it.
    EXPECT_EQ(spy.at(0).at(0).toByteArray(), w.reportTemplate().toXml());
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("商品"));
    EXPECT_FALSE(w.isModified());
}

} // namespace

#include "Language.h"
#include "ReportPreview.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>

namespace {

// The left button is the one reported as changed, while the buttons argument is what is held
// afterwards: left during press and move, none on release. sendEvent delivers at once, so the
// handler has finished on return.
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

TEST_F(Designer, DraggingAnObjectMovesItByWholeGridSteps)
{
    // The window is sized and shown first, because the drag is computed in viewport pixels.
    w.resize(1200, 800);
    w.show();
    settle();
    const int data = IndexOf(w.reportTemplate(), BandType::MasterData);
    const QRectF before = w.reportTemplate().bands.at(data).objects.at(0).rect;
    DesignObjectItem* item = nullptr;
    for (QGraphicsItem* i : objectItems()) {
        auto* o = static_cast<DesignObjectItem*>(i);
        if (o->band() == data && o->object() == 0) item = o;
    }
    ASSERT_NE(item, nullptr);
    QWidget* vp = w.view()->viewport();
    const QPoint start = w.view()->mapFromScene(item->mapToScene(item->rect().center()));
    // Maps a point 10 units to the right and subtracts the start, which turns the distance into
    // pixels at the current zoom.
    const QPoint by = w.view()->mapFromScene(item->mapToScene(item->rect().center() + QPointF(10, 0))) - start;
    SendMouse(vp, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The drag goes through a halfway point, so the object has to follow several moves and still
    // end at the full distance.
    SendMouse(vp, QEvent::MouseMove, start + by / 2, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, start + by, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
    settle();
    const QRectF after = w.reportTemplate().bands.at(data).objects.at(0).rect;
    // Whole pixels and the 0.5 grid can shift the result by up to a step, so the tolerance is just
    // above 0.5. The next check then requires an exact multiple of 0.5.
    EXPECT_NEAR(after.left() - before.left(), 10, 0.51);
    EXPECT_EQ(std::fmod(after.left(), 0.5), 0);
    EXPECT_EQ(after.top(), before.top());
    // Two moves and a release still count as one change to undo.
    EXPECT_EQ(w.undoStack()->count(), 1);
}

// The preview's caption, and the name "保存PDF" proposes for the file, are wholly in the
// operator's language, the report's own name included.
TEST(Preview, CaptionInTheOperatorsLanguage)
{
    MemoryRowSource rows({QStringLiteral("N")});
    ReportInputs in;
    in.addSource(QStringLiteral("M"), &rows);
    const struct {
        int language;
        const char* title;
        const char* caption;
        const char* proposed;
    } cases[] = {{0, "采购入库单", "打印预览 - 采购入库单", "采购入库单.pdf"},
                 {1, "采购入库单", "Print Preview - Goods Received", "Goods Received.pdf"},
                 {1, "采购入库单（英文）", "Print Preview - Goods Received (English)", "Goods Received (English).pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TranslationLanguage() = c.language;
        in.title = QString::fromUtf8(c.title);
        ReportPreviewWindow preview(PrepareReport(MakeListTemplate(QStringLiteral("清单"), {QStringLiteral("N")}), in));
        EXPECT_EQ(preview.windowTitle(), QString::fromUtf8(c.caption));
        // This marker stays in place if no dialog or name field is found, so the comparison below
        // fails with a readable value.
        QString proposed = QStringLiteral("<no dialog>");
        // Queued before the trigger, because a modal dialog blocks in its own event loop. The
        // timer fires inside that loop, reads the proposed name and rejects the dialog, which lets
        // trigger() return.
        QTimer::singleShot(0, &preview, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                proposed = name->text();
            dialog->reject();
        });
        auto* savePdf = preview.findChild<QAction*>(QStringLiteral("actSavePdf"));
        ASSERT_TRUE(savePdf);
        savePdf->trigger();
        EXPECT_EQ(proposed.toStdString(), std::string(c.proposed));
    }
    TranslationLanguage() = 0;
}

TEST(Preview, PagesZoomAndPdf)
{
    MemoryRowSource rows({QStringLiteral("N")});
    // Enough rows to fill more than three pages, which the page steps below depend on.
    for (int i = 0; i < 200; ++i) rows.appendRow({QStringLiteral("行%1").arg(i)});
    ReportInputs in;
    in.addSource(QStringLiteral("M"), &rows);
    ReportPreviewWindow preview(PrepareReport(MakeListTemplate(QStringLiteral("清单"), {QStringLiteral("N")}), in));
    preview.resize(900, 700);
    preview.show();
    QApplication::processEvents();
    const int pages = preview.report().pageCount();
    ASSERT_GT(pages, 3);
    EXPECT_EQ(preview.currentPage(), 0);
    preview.showPage(2);
    EXPECT_EQ(preview.currentPage(), 2);
    // A page past the end stops at the last one: with 5 pages, asking for index 10 gives 4.
    preview.showPage(pages + 5);
    EXPECT_EQ(preview.currentPage(), pages - 1);
    preview.setZoomPercent(200);
    EXPECT_EQ(preview.currentPage(), pages - 1);   // zooming keeps the page in view
    preview.showPage(1);
    preview.setZoomPercent(50);
    EXPECT_EQ(preview.currentPage(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("p.pdf"));
    ASSERT_TRUE(preview.saveAsPdf(pdf));
    QProcess p;
    // Needs the pdfinfo program on the path. If it cannot start, the output is empty and the check
    // on the page count fails.
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished();
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // The line break after the number keeps a count such as 7 from matching 70.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
}

} // namespace
