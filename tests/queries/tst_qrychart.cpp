// The chart query window over the customer-level analysis on a fresh account set: a bar
// and a slice per level sized by its count, the chart type box, saving the chart shown
// by the box as a bitmap, the zoom, the grid toggle (double-click and tool button), the
// chart following a new query, and the designed title kept in English.
#include "BaseData.h"
#include "DataRoutines.h"
#include "DmBrim.h"
#include "Globals.h"
#include "Grid/BrimGrid.h"
#include "Main/MainCommands.h"
#include "QryClientLevel.h"
#include "QtTestMain.h"
#include "RecordingMessageBoxes.h"
#include "SqlUtil.h"
#include "TestServer.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <memory>

class TestQryChart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void barAndSlicePerLevel_data();
    void barAndSlicePerLevel();
    void menuCommandOpensTheChartWindow();
    void typeBoxShowsThePie();
    void saveWritesTheChartTheBoxNames_data();
    void saveWritesTheChartTheBoxNames();
    void cancelledSaveWritesNothing();
    void zoomShrinksBothChartsAndNoThreeDControls();
    void memberHidesItsButtonsAndPanels();
    void gridToggles_data();
    void gridToggles();
    void newQueryRedrawsAndKeepsTheGridHidden();
    void englishWindowKeepsTheDesignedTitle();
    void everyBarShowsItsNameAndValueReadably_data();
    void everyBarShowsItsNameAndValueReadably();

private:
    QSqlDatabase& db() { return dm->PADOConnetion1; }
    std::unique_ptr<TfrmQryClientLevel> openWindow()
    {
        auto w = std::make_unique<TfrmQryClientLevel>(QryClientLevelDescriptor());
        w->resize(900, 640);
        w->show();
        return w;
    }
    // The customers: 甲级 two, 乙级 one, 丙级 none; the stopped customer counts too.
    void seedLevels()
    {
        ExecPlain(db(), "insert into JBClientLevel (ClientLevelNo, LevelCode, LevelName) values "
                        "('L1', '01', '甲级'), ('L2', '02', '乙级'), ('L3', '03', '丙级');"
                        "insert into JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo, StopFlag) values "
                        "('C1', 'c1', '客户一', 'L1', 0), ('C2', 'c2', '客户二', 'L1', 1), "
                        "('C3', 'c3', '客户三', 'L2', 0), ('C4', 'c4', '客户四', null, 0)");
    }
    // Customers over every table the customer charts count by: three levels, the sources,
    // kinds, industries and statuses a fresh set starts with, and industries of a firm's
    // own with long names (six bars leave a narrow window too little room for them level).
    void seedCustomerSpread()
    {
        ExecPlain(db(), "insert into JBClientLevel (ClientLevelNo, LevelCode, LevelName) values "
                        "('L1', '01', '普通客户'), ('L2', '02', '重要客户'), ('L3', '03', 'VIP客户');"
                        "insert into KHBIndustry (IndustryNo, IndustryName, SysFlag) values "
                        "('0000000004', '交通运输及仓储物流', 0), ('0000000005', 'Hospitality and catering', 0), "
                        "('0000000006', 'Information technology', 0);"
                        "insert into JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo, KHSoureceNo, "
                        "ClientKindNo, IndustryNo, KHStatusNo) values "
                        "('C1', 'c1', '客户一', 'L1', '0000000001', '0000000001', '0000000001', '0000000001'), "
                        "('C2', 'c2', '客户二', 'L1', '0000000001', '0000000001', '0000000003', '0000000002'), "
                        "('C3', 'c3', '客户三', 'L2', '0000000002', '0000000002', '0000000003', '0000000002'), "
                        "('C4', 'c4', '客户四', null, '0000000001', '0000000001', '0000000003', '0000000003'), "
                        "('C5', 'c5', '客户五', 'L3', '0000000003', '0000000002', '0000000005', '0000000001')");
    }
    // A text the chart draws: what it reads and the outline it covers in the scene.
    struct DrawnText {
        QGraphicsItem* item;
        QString text;
        QPolygonF outline;
    };
    static QList<DrawnText> drawnTexts(const QChartView& view)
    {
        QList<DrawnText> out;
        for (QGraphicsItem* item : view.scene()->items()) {
            if (!item->isVisible())
                continue;
            QString text;
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(item))
                text = t->toPlainText();
            else if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                text = t->text();
            if (!text.isEmpty())
                out << DrawnText{item, text, item->mapToScene(item->boundingRect())};
        }
        return out;
    }
    // The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
    static double contrast(QRgb a, QRgb b)
    {
        const auto luminance = [](QRgb c) {
            const auto channel = [](int v) {
                const double s = v / 255.0;
                return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
        };
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    static QStringList barLabels(const TQryChartPanel& p) { return p.Series2Labels->categories(); }
    static QList<double> barValues(const TQryChartPanel& p)
    {
        QList<double> out;
        for (int i = 0; i < p.Series2Bars->count(); ++i)
            out << p.Series2Bars->at(i);
        return out;
    }
    static QStringList sliceLabels(const TQryChartPanel& p)
    {
        QStringList out;
        for (QPieSlice* s : p.Series1->slices())
            out << s->label();
        return out;
    }
    static QList<double> sliceValues(const TQryChartPanel& p)
    {
        QList<double> out;
        for (QPieSlice* s : p.Series1->slices())
            out << s->value();
        return out;
    }
    // Whether two pictures show the same pixels (a bitmap keeps every pixel).
    static bool samePicture(const QImage& a, const QImage& b)
    {
        return a.size() == b.size()
               && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<TDMFM> dm;
    std::unique_ptr<RecordingMessageBoxes> boxes;
    std::unique_ptr<testsupport::ScratchDatabases> scratch;
};

void TestQryChart::init()
{
    dm = std::make_unique<TDMFM>();
    boxes = std::make_unique<RecordingMessageBoxes>();
    scratch = std::make_unique<testsupport::ScratchDatabases>();
    ResetLoginState();
    QVERIFY(testsupport::Connect(db(), scratch->freshAccountSet()));
    testsupport::LogInOperator(db(), "001", "001", true);
    GLanguageFlag = 0;
    ExecPlain(db(), "delete from JBClient; delete from JBClientLevel");
}

void TestQryChart::cleanup()
{
    GLanguageFlag = 0;
    UnregisterQueryWindow(QStringLiteral("TfrmQryClientLevel"));
    db().close();
    scratch.reset();
    boxes.reset();
    dm.reset();
}

void TestQryChart::barAndSlicePerLevel_data()
{
    QTest::addColumn<bool>("seeded");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("counts");
    QTest::addColumn<QStringList>("slices");
    QTest::newRow("three levels") << true << QStringList{"甲级", "乙级", "丙级"} << QList<double>{2, 1, 0}
                                  << QStringList{"甲级  66.7%", "乙级  33.3%", "丙级  0.0%"};
    QTest::newRow("no levels") << false << QStringList{} << QList<double>{} << QStringList{};
}

void TestQryChart::barAndSlicePerLevel()
{
    QFETCH(bool, seeded);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, counts);
    QFETCH(QStringList, slices);
    if (seeded)
        seedLevels();
    auto w = openWindow();
    const TQryChartPanel& p = *w->pnlChart;
    QCOMPARE(w->rowCount(), int(counts.size()));
    QCOMPARE(barLabels(p), labels);
    QCOMPARE(barValues(p), counts);
    QCOMPARE(sliceLabels(p), slices);
    QCOMPARE(sliceValues(p), counts);
    // Bars first; both charts carry the window's caption.
    QCOMPARE(p.PageControl1->currentIndex(), 0);
    QCOMPARE(p.cmbChartType->currentText(), QStringLiteral("柱状图"));
    QCOMPARE(p.DBChart1->chart()->title(), QStringLiteral("客户等级分析统计"));
    QCOMPARE(p.DBChart2->chart()->title(), QStringLiteral("客户等级分析统计"));
    // The grid shows the same rows.
    for (int row = 0; row < counts.size(); ++row) {
        QCOMPARE(w->value(row, QStringLiteral("LevelName")).toString(), labels.at(row));
        QCOMPARE(w->value(row, QStringLiteral("Qty")).toDouble(), counts.at(row));
    }
}

void TestQryChart::menuCommandOpensTheChartWindow()
{
    InstallChartQueryWindows();
    seedLevels();
    QVERIFY(bool(WindowFactoryFor(QStringLiteral("TfrmQryClientLevel"))));
    std::unique_ptr<TfrmRootReport> w(CreateQueryWindow(QStringLiteral("TfrmQryClientLevel"), nullptr));
    auto* chart = qobject_cast<TfrmQryClientLevel*>(w.get());
    QVERIFY(chart);
    QCOMPARE(chart->ModuleNo(), QStringLiteral("frmQryClientLevel"));
    chart->show();
    QCOMPARE(barValues(*chart->pnlChart), (QList<double>{2, 1, 0}));
}

void TestQryChart::typeBoxShowsThePie()
{
    seedLevels();
    auto w = openWindow();
    TQryChartPanel& p = *w->pnlChart;
    p.cmbChartType->setCurrentIndex(1);
    QCOMPARE(p.PageControl1->currentIndex(), 1);
    QCOMPARE(p.PageControl1->currentWidget(), p.TabSheet2);
    QVERIFY(p.DBChart1->isVisible());
    p.cmbChartType->setCurrentIndex(0);
    QCOMPARE(p.PageControl1->currentWidget(), p.TabSheet1);
    QVERIFY(p.DBChart2->isVisible());
}

void TestQryChart::saveWritesTheChartTheBoxNames_data()
{
    QTest::addColumn<int>("chartType");
    QTest::addColumn<QString>("typed");
    QTest::newRow("pie, typed with its ending") << 1 << QStringLiteral("chart.bmp");
    QTest::newRow("bars, ending added") << 0 << QStringLiteral("chart");
}

void TestQryChart::saveWritesTheChartTheBoxNames()
{
    QFETCH(int, chartType);
    QFETCH(QString, typed);
    seedLevels();
    auto w = openWindow();
    TQryChartPanel& p = *w->pnlChart;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int asked = 0;
    p.askBitmapFile = [&](QWidget*) {
        ++asked;
        return dir.filePath(typed);
    };
    p.cmbChartType->setCurrentIndex(chartType);
    QTest::qWait(0);
    p.SpeedButton1->click();
    QCOMPARE(asked, 1);
    const QString file = dir.filePath(QStringLiteral("chart.bmp"));
    QImage saved;
    QVERIFY2(saved.load(file, "BMP"), qPrintable(file));
    QChartView* shown = chartType == 1 ? p.DBChart1 : p.DBChart2;
    QChartView* other = chartType == 1 ? p.DBChart2 : p.DBChart1;
    QVERIFY(samePicture(saved, shown->grab().toImage()));
    QVERIFY(!samePicture(saved, other->grab().toImage()));
    QVERIFY(boxes->asked.isEmpty());
    // The pop-up item of the page control saves the same way.
    QFile::remove(file);
    p.N11->trigger();
    QCOMPARE(asked, 2);
    QVERIFY(QFile::exists(file));
}

void TestQryChart::cancelledSaveWritesNothing()
{
    seedLevels();
    auto w = openWindow();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The cancel happens with the folder as the working folder: a picture saved under
    // some default name without a folder would land in it.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    int asked = 0;
    w->pnlChart->askBitmapFile = [&](QWidget*) {
        ++asked;
        return QString();
    };
    const bool saved = w->pnlChart->saveChart();
    QDir::setCurrent(before);
    QVERIFY(!saved);
    QCOMPARE(asked, 1);
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(boxes->asked.isEmpty());
}

void TestQryChart::zoomShrinksBothChartsAndNoThreeDControls()
{
    seedLevels();
    auto w = openWindow();
    TQryChartPanel& p = *w->pnlChart;
    QCOMPARE(p.suiTrackBar1->value(), 100);
    QCOMPARE(p.suiTrackBar1->minimum(), 0);
    QCOMPARE(p.suiTrackBar1->maximum(), 100);
    QVERIFY(p.suiTrackBar1->isVisible());
    p.suiTrackBar1->setValue(40);
    QCOMPARE(p.DBChart1->transform().m11(), 0.4);
    QCOMPARE(p.DBChart2->transform().m22(), 0.4);
    p.suiTrackBar1->setValue(100);
    QVERIFY(p.DBChart2->transform().isIdentity());
    // Qt Charts draws no 3D: the box and both rotations are not offered.
    for (QWidget* hidden : {static_cast<QWidget*>(p.suiCheckBox1), static_cast<QWidget*>(p.suiTrackBar2),
                            static_cast<QWidget*>(p.suiTrackBar3), static_cast<QWidget*>(p.lblRotateLR),
                            static_cast<QWidget*>(p.lblRotateUD)})
        QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
}

void TestQryChart::memberHidesItsButtonsAndPanels()
{
    seedLevels();
    auto w = openWindow();
    QTest::qWait(0);
    for (const char* name : {"suitbAdd", "bbtCC", "bbtBB", "bbtAA", "tbC", "pnlSimpleQuery", "pnlQueryExplain"}) {
        auto* c = w->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(c, name);
        QVERIFY2(!c->isVisible(), name);
    }
    for (const char* name : {"tbB", "suitbPrint", "suitbExcel", "suitbQuit"}) {
        auto* c = w->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(c && c->isVisible(), name);
    }
}

void TestQryChart::gridToggles_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("double-click on the grid") << true;
    QTest::newRow("tool button") << false;
}

void TestQryChart::gridToggles()
{
    QFETCH(bool, byDoubleClick);
    seedLevels();
    auto w = openWindow();
    QVERIFY(w->tbB);
    QVERIFY(w->tbB->isVisible());
    QVERIFY(w->tbB->isEnabled());
    QCOMPARE(w->tbB->text(), QStringLiteral("隐藏网格"));
    QVERIFY(w->pnlReport->isVisible());
    const auto toggle = [&] {
        if (byDoubleClick) {
            QWidget* vp = w->dbgReport->viewport();
            int column = 0;
            while (w->dbgReport->isColumnHidden(column))
                ++column;
            const QModelIndex cell = w->dbgReport->model()->index(0, column);
            QVERIFY(cell.isValid());
            const QPoint at = w->dbgReport->visualRect(cell).center();
            // A view takes a double-click only on the cell its press went to.
            QTest::mousePress(vp, Qt::LeftButton, {}, at);
            QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
            QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
        } else {
            w->tbB->click();
        }
    };
    toggle();
    QVERIFY(!w->pnlReport->isVisible());
    QCOMPARE(w->tbB->text(), QStringLiteral("显示网格"));
    QVERIFY(w->pnlChart->isVisible());
    // Hidden, the grid can only come back through the button.
    w->tbB->click();
    QVERIFY(w->pnlReport->isVisible());
    QCOMPARE(w->tbB->text(), QStringLiteral("隐藏网格"));
    // A chart window never drills: no other window opened.
    const QWidgetList tops = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(tops.begin(), tops.end(),
                           [](QWidget* t) { return t->isVisible() && qobject_cast<TfrmRoot*>(t); }),
             1);
}

void TestQryChart::newQueryRedrawsAndKeepsTheGridHidden()
{
    seedLevels();
    auto w = openWindow();
    QVERIFY(w->tbB);
    w->tbB->click();
    QVERIFY(!w->pnlReport->isVisible());
    ExecPlain(db(), "insert into JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo) values "
                    "('C5', 'c5', '客户五', 'L3'), ('C6', 'c6', '客户六', 'L3'), ('C7', 'c7', '客户七', 'L3')");
    w->openQuery(w->conditionInForce());
    QCOMPARE(barValues(*w->pnlChart), (QList<double>{2, 1, 3}));
    QCOMPARE(sliceLabels(*w->pnlChart), (QStringList{"甲级  33.3%", "乙级  16.7%", "丙级  50.0%"}));
    QVERIFY(!w->pnlReport->isVisible());
    QCOMPARE(w->tbB->text(), QStringLiteral("显示网格"));
}

void TestQryChart::englishWindowKeepsTheDesignedTitle()
{
    seedLevels();
    ExecPlain(db(), "update JBClientLevel set LevelName = '普通客户' where ClientLevelNo = 'L1'");
    GLanguageFlag = 1;
    auto w = openWindow();
    const TQryChartPanel& p = *w->pnlChart;
    QVERIFY(w->tbB);
    // Stored level names read in the operator's language; a name without a pair stays.
    QCOMPARE(barLabels(p), (QStringList{"Ordinary Customer", "乙级", "丙级"}));
    QCOMPARE(sliceLabels(p).first(), QStringLiteral("Ordinary Customer  66.7%"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Customer Level Analysis"));
    QCOMPARE(p.DBChart1->chart()->title(), QStringLiteral("客户等级分析统计"));
    // The grid shows the same names in English; the stored value stays Chinese.
    const int nameColumn = w->dbgReport->columnIndexOf(QStringLiteral("LevelName"));
    QVERIFY(nameColumn >= 0);
    const QAbstractItemModel* shown = w->dbgReport->model();
    QCOMPARE(shown->index(0, w->dbgReport->modelColumnOf(nameColumn)).data().toString(), QStringLiteral("Ordinary Customer"));
    QCOMPARE(shown->index(1, w->dbgReport->modelColumnOf(nameColumn)).data().toString(), QStringLiteral("乙级"));
    QCOMPARE(w->value(0, QStringLiteral("LevelName")).toString(), QStringLiteral("普通客户"));
    QCOMPARE(p.DBChart2->chart()->title(), QStringLiteral("客户等级分析统计"));
    QCOMPARE(w->tbB->text(), QStringLiteral("Hide grid"));
    QCOMPARE(p.cmbChartType->itemText(0), QStringLiteral("Bar chart"));
    QCOMPARE(p.cmbChartType->itemText(1), QStringLiteral("Pie chart"));
    QCOMPARE(p.SpeedButton1->text(), QStringLiteral("Save chart"));
    QCOMPARE(p.lblZoom->text(), QStringLiteral("Zoom"));
    w->tbB->click();
    QCOMPARE(w->tbB->text(), QStringLiteral("Show grid"));
}

void TestQryChart::everyBarShowsItsNameAndValueReadably_data()
{
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("width");
    const char* names[] = {"level", "source", "kind", "industry", "status"};
    // Each chart wide in Chinese and narrow in English, where its names are longest.
    for (int chart = 0; chart < 5; ++chart) {
        QTest::addRow("%s, zh, 1280", names[chart]) << chart << 0 << 1280;
        QTest::addRow("%s, en, 700", names[chart]) << chart << 1 << 700;
    }
}

// Each of the customer charts, in either language, narrow or wide: every bar's count is
// drawn above it in a colour that stands out from what lies behind it (the plot, not the
// bar), the pointer on a bar tells its name and count, and every name under the bars is
// drawn whole, none over another.
void TestQryChart::everyBarShowsItsNameAndValueReadably()
{
    QFETCH(int, chart);
    QFETCH(int, language);
    QFETCH(int, width);
    seedCustomerSpread();
    GLanguageFlag = language;
    const QueryDescriptor descriptor = chart == 0 ? QryClientLevelDescriptor() : CustomerChartDescriptors().at(chart - 1);
    TfrmQryClientLevel w(descriptor);
    w.resize(width, 640);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const TQryChartPanel& p = *w.pnlChart;
    QChartView& view = *p.DBChart2;
    QChart& bars = *view.chart();
    const QStringList names = p.labels();
    const QList<double> counts = barValues(p);
    QVERIFY(counts.size() >= 2);
    QVERIFY(std::accumulate(counts.begin(), counts.end(), 0.0) > 0);
    const QRectF plot = bars.plotArea();
    const double step = plot.width() / counts.size();
    const QList<DrawnText> texts = drawnTexts(view);
    const QPoint origin = view.viewport()->geometry().topLeft();
    const QRect seen(QPoint(0, 0), view.viewport()->size());
    for (int i = 0; i < counts.size(); ++i) {
        if (counts.at(i) == 0)
            continue;   // a bar of nothing: no bar and no mark (Qt Charts leaves it out)
        const QString count = QString::number(counts.at(i));
        const QPointF top = bars.mapToPosition(QPointF(i, counts.at(i)), p.Series2);
        // The count: in the bar's column, over the plot.
        const auto mark = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) {
            const QPointF c = t.outline.boundingRect().center();
            return t.text == count && std::abs(c.x() - top.x()) < step / 2 && c.y() < plot.bottom();
        });
        QVERIFY2(mark != texts.end(), qPrintable(names.at(i) + " " + count));
        const QRect box = view.mapFromScene(mark->outline).boundingRect();
        QVERIFY2(seen.contains(box), qPrintable(names.at(i)));
        // Drawn, the count's pixels against the same pixels without it.
        const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        mark->item->setVisible(false);
        const QImage behind = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        mark->item->setVisible(true);
        double best = 1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QPoint at = origin + QPoint(x, y);
                best = std::max(best, contrast(drawn.pixel(at), behind.pixel(at)));
            }
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("%1 %2: contrast %3").arg(names.at(i), count).arg(best)));
        // The pointer on the bar: its name and its count.
        const QPoint middle = view.mapFromScene(QPointF(top.x(), (top.y() + plot.bottom()) / 2));
        QMouseEvent move(QEvent::MouseMove, middle, view.viewport()->mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QCOMPARE(QToolTip::text(), names.at(i) + QStringLiteral("  ") + count);
    }
    // The names: each drawn whole (on one line or more), inside the chart, none over another.
    QList<DrawnText> shownNames;
    for (const DrawnText& t : texts)
        if (const QPointF c = t.outline.boundingRect().center(); c.y() > plot.bottom() && c.x() >= plot.left())
            shownNames << t;
    // Every letter of a name, however many lines it takes.
    const auto letters = [](QString text) {
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    };
    QStringList read;
    for (const DrawnText& t : shownNames)
        read << letters(t.text);
    read.sort();
    QStringList expected;
    for (const QString& n : names)
        expected << letters(n);
    expected.sort();
    QCOMPARE(read, expected);
    for (int i = 0; i < shownNames.size(); ++i) {
        QVERIFY2(view.sceneRect().contains(shownNames.at(i).outline.boundingRect()), qPrintable(shownNames.at(i).text));
        for (int j = i + 1; j < shownNames.size(); ++j)
            QVERIFY2(!shownNames.at(i).outline.intersects(shownNames.at(j).outline),
                     qPrintable(shownNames.at(i).text + " over " + shownNames.at(j).text));
    }
}

BRIMTEK_QTEST_MAIN(TestQryChart)
#include "tst_qrychart.moc"
