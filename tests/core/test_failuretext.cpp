// The words of failed saves and deletes: one table of the server's errors as the
// driver reports them and the message each becomes.
#include "FailureText.h"

#include <gtest/gtest.h>

namespace {

// Turns server errors into the sentence an operator reads and compares the whole sentence. Each
// row holds the driver's text, its SQLSTATE, the action that failed and the expected words. The
// test classifies the state, builds the error and words it with a context that differs between
// rows only in its action. A row therefore fails if the classification, the reading of the
// server's text or the wording goes wrong.
struct WordingCase {
    const char* name;
    const char* message;   // the server's text as the driver gives it
    const char* state;
    FailedAction action;
    const char* expected;
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const WordingCase& c, std::ostream* os) { *os << c.name; }

// The captions are keyed in mixed case while the server reports its columns in lower case, so
// storename in an error has to find StoreName here.
FailureContext storeContext(FailedAction action)
{
    FailureContext c;
    c.action = action;
    c.caption(QStringLiteral("StoreCode"), QStringLiteral("仓库编号"));
    c.caption(QStringLiteral("StoreName"), QStringLiteral("仓库名称"));
    c.caption(QStringLiteral("Place"), QStringLiteral("仓库地址"));
    // A duplicate in this field gets the short sentence about an equal code. A duplicate in
    // another captioned field, such as StoreName, is named by its caption.
    c.codeField = QStringLiteral("StoreCode");
    // This field has no caption in the context, yet the barcode rows expect 【条码】 with the clashing
    // value after it.
    c.barcodeField = QStringLiteral("BarCode");
    // The server's text for 22001 gives the type and its length but no column, so the caller has
    // to say which field is meant. The lower-case name must still find the caption of Place.
    c.tooLongField = QStringLiteral("place");
    return c;
}

class FailureWording : public ::testing::TestWithParam<WordingCase> {};

TEST_P(FailureWording, EachKindHasItsOwnWords)
{
    const WordingCase& c = GetParam();
    const QString state = QString::fromLatin1(c.state);
    // The kind is derived from the state and not written in the table, so a state put in the wrong
    // class shows up as a wrong sentence.
    const DbError error(QString::fromUtf8(c.message), state, ClassifySqlState(state));
    EXPECT_EQ(FailureText(error, storeContext(c.action)), QString::fromUtf8(c.expected));
}

// In the first row the key lower(storecode::text) has to be reduced to storecode before it matches
// the code field. The barcode value comes either from the message itself, 690123, or from the
// DETAIL line, x-1. Where the server's reason is passed on, the ERROR prefix and the HINT or
// CONTEXT lines are dropped. 40P01 and 40001 share one reason, and only the words before it follow
// the action.
const WordingCase kCases[] = {
    {"duplicate_code", "ERROR:  duplicate key value violates unique constraint \"jbstore_code_ci\"\n"
                       "DETAIL:  Key (lower(storecode::text))=(001) already exists.\n(23505)",
     "23505", FailedAction::Save, "保存失败，已存在相同编号"},
    {"duplicate_of_another_captioned_field", "ERROR:  duplicate key value violates unique constraint \"x\"\n"
                                             "DETAIL:  Key (storename)=(Main) already exists.\n(23505)",
     "23505", FailedAction::Save, "保存失败！出错原因：【仓库名称】已存在"},
    {"barcode_clash_names_the_barcode", "ERROR:  duplicate barcode 690123\n(23505)", "23505", FailedAction::Save,
     "保存失败！出错原因：【条码】690123已存在"},
    {"barcode_clash_through_an_index", "ERROR:  duplicate key value violates unique constraint \"b\"\n"
                                       "DETAIL:  Key (lower(barcode::text))=(x-1) already exists.\n(23505)",
     "23505", FailedAction::Save, "保存失败！出错原因：【条码】x-1已存在"},
    {"not_null_names_the_field", "ERROR:  null value in column \"storename\" of relation \"jbstore\" violates not-null "
                                 "constraint\n(23502)",
     "23502", FailedAction::Save, "保存失败！出错原因：【仓库名称】不能为空"},
    {"too_long_names_the_field", "ERROR:  value too long for type character varying(200)\n(22001)", "22001",
     FailedAction::Save, "保存失败！出错原因：【仓库地址】内容太长"},
    {"lost_connection", "server closed the connection unexpectedly", "08006", FailedAction::Save,
     "保存失败！出错原因：与服务器的连接已断开"},
    {"refused_by_a_posting_function", "ERROR:  goods G9 does not exist\nHINT:  G9\n(BR002)", "BR002",
     FailedAction::Save, "保存失败！出错原因：goods G9 does not exist"},
    {"anything_else_gives_the_reason", "ERROR:  refused\nCONTEXT:  PL/pgSQL function refuse() line 1 at RAISE\n(P0001)",
     "P0001", FailedAction::Save, "保存失败！出错原因：refused"},
    {"still_referenced_delete", "ERROR:  update or delete on table \"jbstore\" violates foreign key constraint\n(23503)",
     "23503", FailedAction::Delete, "该记录可能已经发生业务关系！不能删除"},
    {"lost_connection_on_delete", "terminating connection due to administrator command", "57P01", FailedAction::Delete,
     "删除失败！出错原因：与服务器的连接已断开"},
    {"refused_delete_by_a_rule", "ERROR:  refused\n(P0001)", "P0001", FailedAction::Delete, "删除失败！出错原因：refused"},
    // A service refused for a right the operator lacks: the window's own refusal, alone.
    {"no_right_to_save", "对不起，您没有权限使用该功能，请与后台管理员联系", "BR004", FailedAction::Save,
     "对不起，您没有权限使用该功能，请与后台管理员联系"},
    {"no_right_to_delete", "对不起，您没有权限使用该功能，请与后台管理员联系", "BR004", FailedAction::Delete,
     "对不起，您没有权限使用该功能，请与后台管理员联系"},
    // Another clerk's work on the same rows came first: what to do, never the server's text.
    {"deadlock_on_save", "ERROR:  deadlock detected\nDETAIL:  Process 4711 waits for ShareLock on transaction 99; "
                         "blocked by process 4712.\n(40P01)",
     "40P01", FailedAction::Save, "保存失败！出错原因：其他用户正在同时处理相同的数据，操作发生冲突，请重试"},
    {"serialization_on_delete", "ERROR:  could not serialize access due to concurrent update\n(40001)", "40001",
     FailedAction::Delete, "删除失败！出错原因：其他用户正在同时处理相同的数据，操作发生冲突，请重试"},
    {"deadlock_on_audit", "ERROR:  deadlock detected\nDETAIL:  Process 4711 waits for ShareLock.\n(40P01)", "40P01",
     FailedAction::Audit, "审核失败！出错原因：其他用户正在同时处理相同的数据，操作发生冲突，请重试"},
    {"serialization_on_unaudit", "ERROR:  could not serialize access due to concurrent update\n(40001)", "40001",
     FailedAction::UnAudit, "反审核失败！出错原因：其他用户正在同时处理相同的数据，操作发生冲突，请重试"},
    {"deadlock_on_reading", "ERROR:  deadlock detected\n(40P01)", "40P01", FailedAction::Read,
     "打开数据失败！出错原因：其他用户正在同时处理相同的数据，操作发生冲突，请重试"},
};
// The names go into the test names unchanged, so a new row needs a unique name made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FailureWording, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
