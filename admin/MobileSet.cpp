/*
 * Lets an operator view and change the default settings of the mobile client. The constructor
 * builds the controls, IniForm fills them from the stored settings, and btnOKClick reads them back
 * into a fresh MobileSettings and saves it. The controls hold the values between load and save, so
 * a new setting needs a line in both methods or its edit is lost.
 */
#include "MobileSet.h"

#include "CurrentSession.h"
#include "DbError.h"
#include "DmBrim.h"
#include "Language.h"
#include "MessageBox.h"
#include "Rights.h"
#include "system/MobileSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmMobileSet::TfrmMobileSet(QWidget* parent) : TfrmRootDialog(QStringLiteral("frmMobileSet"), parent)
{
    setWindowTitle(QStringLiteral("手机端参数设置"));
    auto* all = new QVBoxLayout(this);
    auto* report = new QGroupBox(QStringLiteral("手机报表默认设置"), this);
    auto* form = new QFormLayout(report);
    edtAddGoodsCount = new QLineEdit(report);
    edtRptLines = new QLineEdit(report);
    for (QLineEdit* e : {edtAddGoodsCount, edtRptLines}) {
        // The field is the parent of its validator, so the two are freed together.
        e->setValidator(new QIntValidator(1, 100000, e));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    form->addRow(QStringLiteral("添加商品查询行数"), edtAddGoodsCount);
    form->addRow(QStringLiteral("报表显示查询行数"), edtRptLines);
    all->addWidget(report);
    auto* chart = new QGroupBox(QStringLiteral("手机图表统计设置"), this);
    auto* cv = new QVBoxLayout(chart);
    chkChart3D = new QCheckBox(QStringLiteral("2D"), chart);
    cv->addWidget(chkChart3D);
    // Sets the two buttons through references to the member pointers, so both members are valid
    // once the call returns. Each pair gets its own group box as parent: radio buttons exclude one
    // another among siblings, so in one shared box the three pairs would act as a single group of
    // six.
    auto pair = [&](const char* title, QRadioButton*& a, const char* aText, QRadioButton*& b, const char* bText) {
        auto* box = new QGroupBox(QString::fromUtf8(title), chart);
        auto* h = new QHBoxLayout(box);
        a = new QRadioButton(QString::fromUtf8(aText), box);
        b = new QRadioButton(QString::fromUtf8(bText), box);
        h->addWidget(a);
        h->addWidget(b);
        h->addStretch();
        a->setChecked(true);
        cv->addWidget(box);
    };
    pair("图表默认汇总方式", rbAmount, "按金额汇总", rbQuantity, "按数量汇总");
    pair("图表默认显示方式", rbLine, "线状图", rbBar, "柱状图");
    pair("默认日期汇总方式", rbDay, "按日期汇总", rbMonth, "按月汇总");
    all->addWidget(chart);
    auto* row = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    all->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &TfrmMobileSet::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmMobileSet::IniForm()
{
    TfrmRootDialog::IniForm();
    MobileSettings s;
    try {
        // When nothing is stored, s keeps the defaults of MobileSettings. A DbError leads to the
        // same defaults after its message, so the controls are filled either way.
        if (const auto stored = MobileSettingsService::load(DMFM->PADOConnetion1))
            s = *stored;
    } catch (const DbError& e) {
        ShowErrorBox(e.message());
    }
    edtAddGoodsCount->setText(QString::number(s.addGoodsCount));
    edtRptLines->setText(QString::number(s.rptLines));
    // Ticked means 2D, whatever the member's name suggests. In the pairs below only the chosen
    // button is set; its sibling clears by itself.
    chkChart3D->setChecked(s.chart2D);
    (s.quantityTotal ? rbQuantity : rbAmount)->setChecked(true);
    (s.bar ? rbBar : rbLine)->setChecked(true);
    (s.monthly ? rbMonth : rbDay)->setChecked(true);
}

void TfrmMobileSet::btnOKClick()
{
    MobileSettings s;
    s.addGoodsCount = edtAddGoodsCount->text().toInt();
    s.rptLines = edtRptLines->text().toInt();
    s.chart2D = chkChart3D->isChecked();
    s.quantityTotal = rbQuantity->isChecked();
    s.bar = rbBar->isChecked();
    s.monthly = rbMonth->isChecked();
    try {
        MobileSettingsService::save(CurrentSession(), s);
    } catch (const DbError& e) {
        // A set older than the program is refused in its own words.
        ShowErrorBox(IsOlderSetError(e) ? e.message() : TranslateText(QStringLiteral("保存失败")));
        // Leaving before accept() keeps the dialog open with the entries intact.
        return;
    }
    accept();
}
