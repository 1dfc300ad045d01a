#pragma once
// The WYSIWYG template designer: bands one under the other on the page, objects
// placed, moved, resized and aligned with the mouse, a property panel, the fields of
// the caller's sources, undo, and a preview on the caller's live rows.
#include "ReportEngine.h"
#include "ReportTemplate.h"

#include <QDialog>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGraphicsScene;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QToolBar;
class QUndoStack;

namespace report {

class ReportDesignerWindow;

// Scene units are millimetres.
class DesignBandItem : public QGraphicsRectItem {
public:
    DesignBandItem(ReportDesignerWindow* owner, int band, const QRectF& rect);
    int band() const { return band_; }
    enum { Type = UserType + 1 };
    int type() const override { return Type; }

protected:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    ReportDesignerWindow* owner_;
    int band_;
    bool resizing_ = false;
};

class DesignObjectItem : public QGraphicsRectItem {
public:
    DesignObjectItem(ReportDesignerWindow* owner, int band, int object, const QRectF& rect);
    int band() const { return band_; }
    int object() const { return object_; }
    enum { Type = UserType + 2 };
    int type() const override { return Type; }

protected:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool nearCorner(const QPointF& p) const;
    ReportDesignerWindow* owner_;
    int band_;
    int object_;
    bool resizing_ = false;
};

class ReportDesignerWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesignerWindow(QWidget* parent = nullptr);
    ~ReportDesignerWindow() override;

    // The template being designed and the caller's rows it is designed on.
    void setTemplate(const ReportTemplate& tmpl);
    const ReportTemplate& reportTemplate() const { return tmpl_; }
    void setInputs(const ReportInputs& inputs);
    // The report's file name: the template's name in the list while it is designed.
    void setFileName(const QString& name);
    QString fileName() const { return fileName_; }

    // Editing operations (also what the tool bar and the mouse do); each is one undo step.
    void addBand(BandType type);
    void removeBand(int band);
    void setBandHeight(int band, double height);
    int addObject(int band, ObjectKind kind, const QRectF& rect, const QString& text = {});
    void removeObject(int band, int object);
    void setObjectRect(int band, int object, const QRectF& rect);
    void moveObjects(const QList<QPair<int, int>>& objects, const QPointF& delta);
    enum class Align { Left, Right, Top, Bottom, SameWidth, SameHeight };
    void alignSelected(Align how);
    void editObject(int band, int object, const std::function<void(ReportObject&)>& change);
    void editBand(int band, const std::function<void(ReportBand&)>& change);
    void editPage(const std::function<void(ReportPage&)>& change);
    void insertField(const QString& field);

    void select(int band, int object);   // object -1: the band; band -1: the page
    QList<QPair<int, int>> selectedObjects() const;
    QUndoStack* undoStack() const { return undo_; }
    QGraphicsView* view() const { return view_; }
    bool isModified() const;

    // Prepares the template on the caller's rows (the preview uses it).
    PreparedReport prepare() const;
    void save();   // emits saveReport

signals:
    void saveReport(const QByteArray& xml, const QString& fileName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class DesignBandItem;
    friend class DesignObjectItem;
    friend class SnapshotCommand;
    void restore(const QByteArray& xml);
    void change(const QString& text, const std::function<void()>& edit);
    void rebuild();
    void showProperties();
    void applyProperties();
    double bandTop(int band) const;
    void onSelectionChanged();
    void preview();
    void buildToolBar(QToolBar* bar);
    QWidget* buildObjectPanel();
    QWidget* buildBandPanel();
    QWidget* buildPagePanel();

    ReportTemplate tmpl_;
    ReportInputs inputs_;
    QString fileName_;
    QGraphicsScene* scene_;
    QGraphicsView* view_;
    QUndoStack* undo_;
    QListWidget* fields_;
    QStackedWidget* panels_;
    int selBand_ = -1;
    int selObject_ = -1;
    bool updating_ = false;
    QByteArray savedXml_;

    // Property panel editors.
    QPlainTextEdit* pText_;
    QDoubleSpinBox *pX_, *pY_, *pW_, *pH_, *pFontSize_, *pLineWidth_;
    QComboBox *pFont_, *pHAlign_, *pVAlign_, *pBarcode_;
    QCheckBox *pBold_, *pItalic_, *pUnderline_, *pWrap_, *pStretch_, *pShowText_;
    QCheckBox *pFrameL_, *pFrameT_, *pFrameR_, *pFrameB_;
    QLineEdit *pFormat_, *pField_;
    QComboBox* bType_;
    QDoubleSpinBox* bHeight_;
    QLineEdit *bSource_, *bExpression_, *bMasterField_, *bDetailField_;
    QCheckBox* bNewPage_;
    QComboBox *gPaper_, *gOrientation_;
    QDoubleSpinBox *gWidth_, *gHeight_, *gLeft_, *gTop_, *gRight_, *gBottom_;
    QLineEdit* gName_;
};

} // namespace report
