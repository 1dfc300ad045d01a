#include "SeededValues.h"

#include <QList>

namespace {

struct SeededColumn {
    QStringList fields;
    QStringList values;
};

const QList<SeededColumn>& seededColumns()
{
    const QString admin = QStringLiteral("系统管理员");
    const QString mobile = QStringLiteral("手机端用户");
    const QString cashier = QStringLiteral("零售收银员");
    const QStringList audited = {QStringLiteral("未审核"), QStringLiteral("已审核")};
    static const QList<SeededColumn> columns = {
        {{QStringLiteral("CheckStatus"), QStringLiteral("ChkStatus")}, audited},
        // The kinds of goods received and delivered, and the kinds of other receipts and
        // issues every set is seeded with (a kind a firm adds shows as it was typed).
        {{QStringLiteral("InOutTypeName")},
         {QStringLiteral("进货入库"), QStringLiteral("退货出库"), QStringLiteral("销售出库"), QStringLiteral("退货入库"),
          QStringLiteral("其他入库"), QStringLiteral("其他出库"), QStringLiteral("赠品入库"), QStringLiteral("赠品出库")}},
        {{QStringLiteral("PayTypeName")},
         {QStringLiteral("应付款"), QStringLiteral("预付款"), QStringLiteral("预付冲应付"), QStringLiteral("应付转预付"),
          QStringLiteral("直接付款")}},
        // The stamps of the system's own users: the administrator, the mobile client and
        // the daily close of the counter; the same stamps where a window names who did it
        // otherwise (the follow-ups and sale chances of customer relations).
        {{QStringLiteral("Operator"), QStringLiteral("CheckMan"), QStringLiteral("UserName")}, {admin, mobile, cashier}},
        {{QStringLiteral("CashierName")}, {admin}},
        // The log of customers shared and handed over: its kind of change, and who gave
        // and who took them (the administrator among them).
        {{QStringLiteral("ChangeType")}, {QStringLiteral("共享"), QStringLiteral("转移")}},
        {{QStringLiteral("OldOpName"), QStringLiteral("NewOpName")}, {admin}},
        // Who paid an expense, and the accounts every set starts with.
        {{QStringLiteral("ExpenseType")}, {QStringLiteral("对方垫付"), QStringLiteral("我方垫付"), QStringLiteral("自营费用")}},
        // The categories of income and expense items every set starts with.
        {{QStringLiteral("TypeName")},
         {QStringLiteral("收入类"), QStringLiteral("支出类"), QStringLiteral("对方垫付"), QStringLiteral("我方垫付"),
          QStringLiteral("自营费用")}},
        {{QStringLiteral("AccSubjectName")}, {QStringLiteral("现金"), QStringLiteral("工商银行"), QStringLiteral("零售账户")}},
        // The kinds of stock movement, of payables and receivables rows and of account movements.
        {{QStringLiteral("Type")},
         {QStringLiteral("期初录入"), QStringLiteral("进货收货"), QStringLiteral("进货退货"), QStringLiteral("销售出货"),
          QStringLiteral("销售退货"), QStringLiteral("调拨出库"), QStringLiteral("调拨入库"), QStringLiteral("其他入库"),
          QStringLiteral("其他出库"), QStringLiteral("组装入库"), QStringLiteral("组装出库"), QStringLiteral("拆分出库"),
          QStringLiteral("拆分入库"), QStringLiteral("报损出库"), QStringLiteral("盘亏出库"), QStringLiteral("盘盈入库"),
          // production: material issued and returned, goods received from production
          QStringLiteral("领料出库"), QStringLiteral("退料入库"), QStringLiteral("生产入库"),
          QStringLiteral("期初应付"), QStringLiteral("进货退回"), QStringLiteral("对方垫付"), QStringLiteral("我方垫付"),
          QStringLiteral("应付款"), QStringLiteral("预付款"), QStringLiteral("预付冲应付"), QStringLiteral("应付转预付"),
          QStringLiteral("直接付款"), QStringLiteral("期初应收"), QStringLiteral("销售退回"), QStringLiteral("应收款"),
          QStringLiteral("预收款"), QStringLiteral("预收冲应收"), QStringLiteral("应收转预收"), QStringLiteral("直接收款"),
          // the cash and bank account movements and the debts
          QStringLiteral("期初结存"), QStringLiteral("销售收款"), QStringLiteral("采购付款"), QStringLiteral("其他收入"),
          QStringLiteral("其他费用"), QStringLiteral("转帐支出"), QStringLiteral("转帐收入"), QStringLiteral("采购入库"),
          QStringLiteral("销售出库")}},
        // The card editor's fixed choices, the shorter names the demonstration set's cards
        // carry, and the card list's stop mark.
        {{QStringLiteral("CardType")}, {QStringLiteral("普通会员卡"), QStringLiteral("储值卡"), QStringLiteral("会员卡")}},
        {{QStringLiteral("SalesType")},
         {QStringLiteral("会员价消费"), QStringLiteral("累计积分折扣"), QStringLiteral("固定折扣"), QStringLiteral("会员价"),
          QStringLiteral("折扣")}},
        {{QStringLiteral("Sex")}, {QStringLiteral("男"), QStringLiteral("女")}},
        {{QStringLiteral("IsStopName")}, {QStringLiteral("是"), QStringLiteral("否")}},
        // The entries the customer-relations lookups start with; a firm may rename them or
        // add its own, which show as typed.
        {{QStringLiteral("KHSoureceName")}, {QStringLiteral("客户介绍"), QStringLiteral("电话咨询"), QStringLiteral("网络推广")}},
        {{QStringLiteral("KHStatusName")}, {QStringLiteral("潜在客户"), QStringLiteral("意向客户"), QStringLiteral("成交客户")}},
        {{QStringLiteral("ClientKindName")}, {QStringLiteral("企业客户"), QStringLiteral("个人客户")}},
        {{QStringLiteral("IndustryName")}, {QStringLiteral("零售"), QStringLiteral("批发"), QStringLiteral("制造")}},
        {{QStringLiteral("CreaditNAme")}, {QStringLiteral("优"), QStringLiteral("良"), QStringLiteral("差")}},
        {{QStringLiteral("CMeansName")}, {QStringLiteral("电话"), QStringLiteral("上门拜访"), QStringLiteral("电子邮件")}},
        {{QStringLiteral("CKindNAme")}, {QStringLiteral("日常联系"), QStringLiteral("业务洽谈"), QStringLiteral("售后跟进")}},
        {{QStringLiteral("ChanceLeveName")}, {QStringLiteral("高"), QStringLiteral("中"), QStringLiteral("低")}},
        {{QStringLiteral("InteviewTypeName")}, {QStringLiteral("电话回访"), QStringLiteral("上门回访")}},
    };
    return columns;
}

} // namespace

QStringList SeededValuesOf(const QString& field)
{
    for (const SeededColumn& c : seededColumns())
        for (const QString& f : c.fields)
            if (field.compare(f, Qt::CaseInsensitive) == 0)
                return c.values;
    return {};
}
