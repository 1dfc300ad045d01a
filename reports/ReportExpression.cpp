/*
 * Turns report expressions into trees and computes values from them. Parser reads the text one
 * token ahead and builds ExprNode trees; Evaluate walks a tree and asks the ExprContext for names
 * and for functions that are not built in. TextTemplate does this for texts with bracketed parts:
 * it parses on construction, and render then evaluates the kept trees against whatever context it
 * is given. The trees hold no row data, so one tree can serve many rows. Syntax errors, unknown
 * names and bad operands are raised as ReportError.
 */
#include "ReportExpression.h"

#include <QDate>

namespace report {

// The kind decides which of the other fields mean anything: literal for Literal, name for Ident
// and Call, op for Unary and Binary, args for everything with operands.
struct ExprNode {
    enum Kind { Literal, Ident, Call, Unary, Binary } kind = Literal;
    Value literal;
    QString name;        // identifier or function name (functions in upper case)
    QString op;          // operator for Unary / Binary
    QList<ExprPtr> args; // call arguments or operands
    // Runs parallel to args: raw[i] is the source text of args[i]. Only Call nodes fill it.
    QStringList raw;     // call arguments as written
};

namespace {

// A default Token is an End token, which is how next() reports the end of the text.
struct Token {
    enum Kind { End, Number, String, Ident, Op, LParen, RParen, Comma } kind = End;
    QString text;
    int pos = 0;
};

bool IsIdentStart(QChar c)
{
    // Everything from 0x80 up counts as a letter, so Chinese field names can be written without
    // brackets.
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#') || c.unicode() >= 0x80;
}

bool IsIdentPart(QChar c)
{
    // The dot is allowed after the first character, so a qualified name such as Goods.Price stays
    // one token.
    return IsIdentStart(c) || c.isDigit() || c == QLatin1Char('.');
}

// Recursive descent with one method per precedence level, loosest first: or, and, not, comparison,
// add, multiply, sign, primary. Each level calls the next tighter one for its operands and leaves
// tok_ on the first token it did not use.
class Parser {
public:
    explicit Parser(const QString& text) : s_(text) { next(); }

    ExprPtr parseAll()
    {
        ExprPtr e = parseOr();
        // Without this check "A B" would be accepted as just A. TextTemplate also relies on the
        // failure to recognise names with blanks.
        if (tok_.kind != Token::End) fail(QStringLiteral("多余的内容"));
        return e;
    }

private:
    [[noreturn]] void fail(const QString& why) const
    {
        throw ReportError(QStringLiteral("表达式错误 (%1): %2").arg(why, s_));
    }

    void next()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
        // The reset gives an End token when nothing is left. Its pos then equals the text length.
        tok_ = Token{};
        tok_.pos = pos_;
        if (pos_ >= s_.size()) return;
        const QChar c = s_[pos_];
        // isDigit also accepts digits of other scripts, hence the limit to '9'. A full-width digit
        // falls through to the identifier branch instead.
        if (c.isDigit() && c.unicode() <= '9') {
            int e = pos_;
            while (e < s_.size() && ((s_[e].isDigit() && s_[e].unicode() <= '9') || s_[e] == QLatin1Char('.'))) ++e;
            tok_ = {Token::Number, s_.mid(pos_, e - pos_), pos_};
            pos_ = e;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            int e = pos_ + 1;
            for (;;) {
                if (e >= s_.size()) fail(QStringLiteral("引号不配对"));
                if (s_[e] == c) {
                    // A doubled quote stands for one quote character: 'it''s' reads as it's. The
                    // other kind of quote needs no doubling.
                    if (e + 1 < s_.size() && s_[e + 1] == c) { text += c; e += 2; continue; }
                    break;
                }
                text += s_[e++];
            }
            tok_ = {Token::String, text, pos_};
            pos_ = e + 1;
        } else if (c == QLatin1Char('[')) {
            // A bracketed name inside an expression: [Amount], [Goods Name].
            int depth = 0, e = pos_;
            // Counting depth keeps nested brackets together: [SUM([Amount])] ends at the last
            // bracket and gives the name SUM([Amount]).
            for (; e < s_.size(); ++e) {
                if (s_[e] == QLatin1Char('[')) ++depth;
                else if (s_[e] == QLatin1Char(']') && --depth == 0) break;
            }
            if (e >= s_.size()) fail(QStringLiteral("方括号不配对"));
            tok_ = {Token::Ident, s_.mid(pos_ + 1, e - pos_ - 1).trimmed(), pos_};
            // The mark also keeps the name from matching a keyword, so a field called [and] or
            // [true] stays a field. parsePrimary strips it again.
            tok_.text.prepend(QChar(0x1));   // marks a bracketed name: it may be an expression itself
            pos_ = e + 1;
        } else if (IsIdentStart(c)) {
            int e = pos_;
            while (e < s_.size() && IsIdentPart(s_[e])) ++e;
            tok_ = {Token::Ident, s_.mid(pos_, e - pos_), pos_};
            pos_ = e;
        } else if (c == QLatin1Char('(')) { tok_ = {Token::LParen, c, pos_}; ++pos_; }
        else if (c == QLatin1Char(')')) { tok_ = {Token::RParen, c, pos_}; ++pos_; }
        else if (c == QLatin1Char(',')) { tok_ = {Token::Comma, c, pos_}; ++pos_; }
        else {
            // The two-character operators must be tried first, otherwise "<=" would split into "<"
            // and "=" and the comparison would find no right operand.
            static const QStringList two = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!=")};
            const QString pair = s_.mid(pos_, 2);
            if (two.contains(pair)) { tok_ = {Token::Op, pair, pos_}; pos_ += 2; }
            else if (QStringLiteral("+-*/=<>&").contains(c)) { tok_ = {Token::Op, c, pos_}; ++pos_; }
            else fail(QStringLiteral("无法识别的字符 %1").arg(c));
        }
    }

    // Keywords are ordinary identifiers to the tokenizer and are told apart only here. A quoted
    // 'and' is a String token and never matches.
    bool isKeyword(const char* kw) const
    {
        return tok_.kind == Token::Ident && tok_.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }

    static ExprPtr binary(const QString& op, ExprPtr a, ExprPtr b)
    {
        auto n = std::make_shared<ExprNode>();
        n->kind = ExprNode::Binary;
        n->op = op;
        n->args = {std::move(a), std::move(b)};
        return n;
    }

    ExprPtr parseOr()
    {
        ExprPtr e = parseAnd();
        // The loop makes operators of one level group from the left, here and in the levels below:
        // 10 - 4 - 3 is (10 - 4) - 3 = 3.
        while (isKeyword("or")) { next(); e = binary(QStringLiteral("OR"), e, parseAnd()); }
        return e;
    }
    ExprPtr parseAnd()
    {
        ExprPtr e = parseNot();
        while (isKeyword("and")) { next(); e = binary(QStringLiteral("AND"), e, parseNot()); }
        return e;
    }
    // NOT binds looser than a comparison, so "not A = B" means not (A = B). It calls itself, so
    // NOT may be repeated.
    ExprPtr parseNot()
    {
        if (isKeyword("not")) {
            next();
            auto n = std::make_shared<ExprNode>();
            n->kind = ExprNode::Unary;
            n->op = QStringLiteral("NOT");
            n->args = {parseNot()};
            return n;
        }
        return parseCompare();
    }
    ExprPtr parseCompare()
    {
        ExprPtr e = parseAdd();
        static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"),
                                        QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
        while (tok_.kind == Token::Op && ops.contains(tok_.text)) {
            // Both spellings of "not equal" become "<>", the only one Evaluate knows.
            const QString op = tok_.text == QLatin1String("!=") ? QStringLiteral("<>") : tok_.text;
            next();
            e = binary(op, e, parseAdd());
        }
        return e;
    }
    ExprPtr parseAdd()
    {
        ExprPtr e = parseMul();
        // "&" shares the level of "+" and "-", so A & B + C is (A & B) + C.
        while (tok_.kind == Token::Op && (tok_.text == QLatin1String("+") || tok_.text == QLatin1String("-") || tok_.text == QLatin1String("&"))) {
            const QString op = tok_.text;
            next();
            e = binary(op, e, parseMul());
        }
        return e;
    }
    ExprPtr parseMul()
    {
        ExprPtr e = parseUnary();
        while (tok_.kind == Token::Op && (tok_.text == QLatin1String("*") || tok_.text == QLatin1String("/"))) {
            const QString op = tok_.text;
            next();
            e = binary(op, e, parseUnary());
        }
        return e;
    }
    // A sign binds tighter than "*" and is allowed after an operator: 2 * -3 parses with -3 as the
    // right operand.
    ExprPtr parseUnary()
    {
        if (tok_.kind == Token::Op && (tok_.text == QLatin1String("-") || tok_.text == QLatin1String("+"))) {
            const QString op = tok_.text;
            next();
            auto n = std::make_shared<ExprNode>();
            n->kind = ExprNode::Unary;
            n->op = op;
            n->args = {parseUnary()};
            return n;
        }
        return parsePrimary();
    }
    ExprPtr parsePrimary()
    {
        auto n = std::make_shared<ExprNode>();
        switch (tok_.kind) {
        case Token::Number: {
            const std::optional<Decimal> d = ParsePlainNumber(tok_.text);
            if (!d) fail(QStringLiteral("数字格式不对"));
            n->kind = ExprNode::Literal;
            n->literal = Value::number(*d);
            next();
            return n;
        }
        case Token::String:
            n->kind = ExprNode::Literal;
            n->literal = Value::text(tok_.text);
            next();
            return n;
        case Token::LParen: {
            next();
            ExprPtr e = parseOr();
            if (tok_.kind != Token::RParen) fail(QStringLiteral("缺少右括号"));
            next();
            return e;
        }
        case Token::Ident: {
            QString name = tok_.text;
            // The name was copied first because next() replaces tok_. The token after it decides
            // between a call and a plain name.
            next();
            // Bracketed names return before the call test, so a parenthesis after one is never
            // taken as an argument list.
            if (name.startsWith(QChar(0x1))) {
                n->kind = ExprNode::Ident;
                n->name = name.mid(1);
                return n;
            }
            if (tok_.kind == Token::LParen) {
                n->kind = ExprNode::Call;
                // Upper case makes function names independent of case; built-ins and
                // ExpressionMentions compare against upper-case names.
                n->name = name.toUpper();
                next();
                if (tok_.kind != Token::RParen) {
                    for (;;) {
                        const int start = tok_.pos;
                        n->args << parseOr();
                        // After parseOr the current token is the comma or parenthesis behind the
                        // argument, so its pos marks the end. In SUM([Amount], 2) the first
                        // argument starts at 4 and the comma is at 12, giving the 8 characters
                        // [Amount].
                        n->raw << s_.mid(start, tok_.pos - start).trimmed();
                        if (tok_.kind == Token::Comma) { next(); continue; }
                        break;
                    }
                }
                if (tok_.kind != Token::RParen) fail(QStringLiteral("缺少右括号"));
                next();
                return n;
            }
            if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                n->kind = ExprNode::Literal;
                n->literal = Value::boolean(name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
                return n;
            }
            n->kind = ExprNode::Ident;
            n->name = name;
            return n;
        }
        // An operator, comma, closing parenthesis or the end where a value is due lands here, so
        // F(A,) fails while F() is accepted above.
        default:
            fail(QStringLiteral("缺少操作数"));
        }
    }

    QString s_;
    int pos_ = 0;
    Token tok_;
};

// Evaluate tries this before the context, so a built-in wins over a context function of the same
// name. handled turns false only when no name matched; too few arguments throw, and extra ones are
// ignored.
Value CallBuiltin(const ExprNode* node, ExprContext& ctx, bool& handled)
{
    handled = true;
    FunctionCall call(node, ctx);
    const QString& f = node->name;
    auto need = [&](int n) {
        if (call.argCount() < n) throw ReportError(QStringLiteral("函数 %1 的参数不够").arg(f));
    };
    if (f == QLatin1String("FORMATFLOAT")) {
        need(2);
        const Value v = call.arg(1);
        // A null value prints as nothing. The test must come before NumberOf, which would turn
        // null into a number.
        return v.isNull() ? Value::text(QString()) : Value::text(FormatFloat(call.arg(0).toText(), NumberOf(v)));
    }
    if (f == QLatin1String("FORMATDATETIME")) {
        need(2);
        const Value v = call.arg(1);
        return v.isNull() ? Value::text(QString()) : Value::text(FormatDateTime(call.arg(0).toText(), v.toDateTime()));
    }
    if (f == QLatin1String("IIF")) {
        need(3);
        // Only the chosen branch is evaluated, so IIF(Qty = 0, 0, Amount / Qty) does not raise the
        // division error when Qty is 0.
        return call.arg(0).toBool() ? call.arg(1) : call.arg(2);
    }
    if (f == QLatin1String("UPPERCASE") || f == QLatin1String("UPPER")) { need(1); return Value::text(call.arg(0).toText().toUpper()); }
    if (f == QLatin1String("LOWERCASE") || f == QLatin1String("LOWER")) { need(1); return Value::text(call.arg(0).toText().toLower()); }
    if (f == QLatin1String("TRIM")) { need(1); return Value::text(call.arg(0).toText().trimmed()); }
    if (f == QLatin1String("LENGTH") || f == QLatin1String("LEN")) { need(1); return Value::number(Decimal(call.arg(0).toText().size())); }
    if (f == QLatin1String("COPY")) {
        need(3);
        // Positions count from 1 in the template and from 0 in mid: COPY('ABCDE', 2, 3) becomes
        // mid(1, 3) and gives BCD.
        return Value::text(call.arg(0).toText().mid(int(NumberOf(call.arg(1)).toLongLong()) - 1, int(NumberOf(call.arg(2)).toLongLong())));
    }
    if (f == QLatin1String("STR")) { need(1); return Value::text(call.arg(0).toText()); }
    if (f == QLatin1String("ROUND")) {
        need(1);
        const int places = call.argCount() > 1 ? int(NumberOf(call.arg(1)).toLongLong()) : 0;
        // SQL Server's ROUND: the result keeps at least the asked places ("2.50").
        return Value::number(NumberOf(call.arg(0)).round(places).rescaled(places));
    }
    handled = false;
    return {};
}

} // namespace

// Returns a negative, zero or positive result. Numbers are tried first and need both sides to
// convert; one date-like side is enough for a date comparison; the rest compares as case-sensitive
// text.
int CompareValues(const Value& a, const Value& b)
{
    Decimal da, db;
    if (a.toNumber(da) && b.toNumber(db)) return da.compare(db);
    if (a.isDateLike() || b.isDateLike()) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return QString::compare(a.toText(), b.toText());
}

// Null becomes a default Decimal, so empty fields do not stop a calculation, while a value that
// does not convert throws.
Decimal NumberOf(const Value& v)
{
    if (v.isNull()) return Decimal();
    Decimal d;
    if (!v.toNumber(d)) throw ReportError(QStringLiteral("不是数值: %1").arg(v.toText()));
    return d;
}

int FunctionCall::argCount() const { return int(node_->args.size()); }
// Evaluates the argument anew on every call and caches nothing, so keep the result if it is needed
// twice. An index past the end gives a default Value; a negative one is not allowed.
Value FunctionCall::arg(int i) const { return i < argCount() ? Evaluate(node_->args.at(i).get(), ctx_) : Value(); }
// Hands out the unevaluated tree, which stays owned by the call node.
const ExprNode* FunctionCall::argNode(int i) const { return i < argCount() ? node_->args.at(i).get() : nullptr; }

QString FunctionCall::rawArg(int i) const
{
    if (i >= node_->raw.size()) return {};
    QString s = node_->raw.at(i);
    // Removes one outer pair of quotes; doubled quotes inside stay doubled.
    if (s.size() >= 2 && (s.front() == QLatin1Char('\'') || s.front() == QLatin1Char('"')) && s.back() == s.front())
        s = s.mid(1, s.size() - 2);
    return s;
}

ExprPtr ParseExpression(const QString& text)
{
    return Parser(text).parseAll();
}

Value Evaluate(const ExprNode* node, ExprContext& ctx)
{
    switch (node->kind) {
    case ExprNode::Literal:
        return node->literal;
    case ExprNode::Ident: {
        Value v;
        // The context comes first, so a field whose name contains parentheses wins over reading it
        // as an expression. Names without "(" or "[" are not parsed again and end in the error
        // below.
        if (ctx.lookup(node->name, v)) return v;
        // A bracketed text that names nothing may be an expression of its own: [SUM([Amount])].
        if (node->name.contains(QLatin1Char('(')) || node->name.contains(QLatin1Char('[')))
            return Evaluate(ParseExpression(node->name).get(), ctx);
        throw ReportError(QStringLiteral("未知的字段或变量: %1").arg(node->name));
    }
    case ExprNode::Call: {
        bool handled = false;
        Value v = CallBuiltin(node, ctx, handled);
        if (handled) return v;
        FunctionCall call(node, ctx);
        if (ctx.callFunction(node->name, call, v)) return v;
        throw ReportError(QStringLiteral("未知的函数: %1").arg(node->name));
    }
    case ExprNode::Unary: {
        const Value a = Evaluate(node->args.at(0).get(), ctx);
        if (node->op == QLatin1String("NOT")) return Value::boolean(!a.toBool());
        // Minus keeps null as null instead of making it a number; plus returns its operand
        // unchanged, even text.
        if (node->op == QLatin1String("-")) return a.isNull() ? a : Value::number(-NumberOf(a));
        return a;
    }
    case ExprNode::Binary: {
        const QString& op = node->op;
        // AND and OR skip the right side when the left one settles the result, so an error there
        // does not surface.
        if (op == QLatin1String("AND")) return Value::boolean(Evaluate(node->args.at(0).get(), ctx).toBool() && Evaluate(node->args.at(1).get(), ctx).toBool());
        if (op == QLatin1String("OR")) return Value::boolean(Evaluate(node->args.at(0).get(), ctx).toBool() || Evaluate(node->args.at(1).get(), ctx).toBool());
        const Value a = Evaluate(node->args.at(0).get(), ctx);
        const Value b = Evaluate(node->args.at(1).get(), ctx);
        if (op == QLatin1String("&")) return Value::text(a.toText() + b.toText());
        if (op == QLatin1String("+")) {
            Decimal x, y;
            const bool nx = a.isNull() || a.toNumber(x), ny = b.isNull() || b.toNumber(y);
            // Adds when each side is numeric or null and at least one is not null; otherwise the
            // texts are joined. Text that is no number therefore concatenates here, while "-", "*"
            // and "/" throw on it.
            if (nx && ny && !(a.isNull() && b.isNull())) return Value::number(x + y);
            return Value::text(a.toText() + b.toText());
        }
        if (op == QLatin1String("-")) return Value::number(NumberOf(a) - NumberOf(b));
        if (op == QLatin1String("*")) return Value::number(NumberOf(a) * NumberOf(b));
        if (op == QLatin1String("/")) {
            const Decimal d = NumberOf(b);
            if (d.isZero()) throw ReportError(QStringLiteral("除数为零"));
            return Value::number(Quotient(NumberOf(a), d));
        }
        const int c = CompareValues(a, b);
        if (op == QLatin1String("=")) return Value::boolean(c == 0);
        if (op == QLatin1String("<>")) return Value::boolean(c != 0);
        if (op == QLatin1String("<")) return Value::boolean(c < 0);
        if (op == QLatin1String(">")) return Value::boolean(c > 0);
        if (op == QLatin1String("<=")) return Value::boolean(c <= 0);
        if (op == QLatin1String(">=")) return Value::boolean(c >= 0);
        break;
    }
    }
    // Every operator the parser produces returns above. One added to the parser alone would end
    // here and yield a default Value.
    return {};
}

Value EvaluateExpression(const QString& text, ExprContext& ctx)
{
    Value v;
    // The whole text is tried as a name first, so a field called A-B is found before it can be
    // read as a subtraction.
    if (ctx.lookup(text.trimmed(), v)) return v;
    ExprPtr e = ParseExpression(text);
    return Evaluate(e.get(), ctx);
}

bool ExpressionMentions(const ExprNode* node, const QString& upperFunctionName)
{
    // Literal parts of a TextTemplate have no tree, so null is a normal input.
    if (!node) return false;
    if (node->kind == ExprNode::Call && node->name == upperFunctionName) return true;
    for (const ExprPtr& a : node->args)
        if (ExpressionMentions(a.get(), upperFunctionName)) return true;
    return false;
}

// Cuts the text into literals and bracketed parts in order: "Total: [SUM([Amount])] pcs" gives a
// literal, an expression and a literal.
TextTemplate::TextTemplate(const QString& text)
{
    QString literal;
    int i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('[')) { literal += text[i++]; continue; }
        int depth = 0, e = i;
        bool quoted = false;
        QChar quote;
        for (; e < text.size(); ++e) {
            const QChar c = text[e];
            // Brackets inside a quoted string do not count, so [IIF(A, ']', 'x')] ends at its last
            // bracket.
            if (quoted) { if (c == quote) quoted = false; continue; }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { if (depth > 0) { quoted = true; quote = c; } continue; }
            if (c == QLatin1Char('[')) ++depth;
            else if (c == QLatin1Char(']') && --depth == 0) break;
        }
        if (e >= text.size()) { literal += text.mid(i); break; }   // an unclosed bracket prints as it stands
        if (!literal.isEmpty()) { parts_.append({literal, {}, {}}); literal.clear(); }
        const QString source = text.mid(i + 1, e - i - 1).trimmed();
        Part p;
        p.source = source;
        // A parse error does not leave the constructor. A broken expression shows up when
        // rendering, as an unknown name or, if it contains "(" or "[", as the syntax error from
        // the second parse in Evaluate.
        try {
            p.expr = ParseExpression(source);
        } catch (const ReportError&) {
            // A name with blanks or symbols that reads as no expression: looked up as a name.
            auto n = std::make_shared<ExprNode>();
            n->kind = ExprNode::Ident;
            n->name = source;
            p.expr = n;
        }
        parts_.append(p);
        i = e + 1;
    }
    if (!literal.isEmpty()) parts_.append({literal, {}, {}});
}

// displayFormat is applied to each bracket's value separately; literal parts are copied untouched.
QString TextTemplate::render(ExprContext& ctx, const QString& displayFormat) const
{
    QString out;
    for (const Part& p : parts_) {
        if (!p.expr) { out += p.literal; continue; }
        Value v;
        // Plain names are left out because Evaluate looks them up itself.
        if (p.expr->kind != ExprNode::Ident && ctx.lookup(p.source, v)) {
            // the whole bracket names a field or variable ("[单价*数量]" as a field name)
        } else {
            v = Evaluate(p.expr.get(), ctx);
        }
        out += FormatValue(displayFormat, v);
    }
    return out;
}

// Inspects the parsed trees only, so it needs no context and evaluates nothing. The name must be
// passed in upper case.
bool TextTemplate::mentions(const QString& upperFunctionName) const
{
    for (const Part& p : parts_)
        if (ExpressionMentions(p.expr.get(), upperFunctionName)) return true;
    return false;
}

} // namespace report
