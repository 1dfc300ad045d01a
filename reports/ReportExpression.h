#pragma once
// Expressions of report templates: the text of an object holds literal text with
// expressions in square brackets ("合计：[SUM([Amount])]"). An expression is a field,
// a variable, a literal, a function call or an arithmetic / comparison of these.
#include "ReportValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace report {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

struct ExprNode;
using ExprPtr = std::shared_ptr<const ExprNode>;

class ExprContext;

// A function call as a function sees it: arguments are evaluated only when asked,
// and each argument's source text is there as written.
class FunctionCall {
public:
    FunctionCall(const ExprNode* node, ExprContext& ctx) : node_(node), ctx_(ctx) {}
    int argCount() const;
    Value arg(int i) const;          // evaluated
    QString rawArg(int i) const;     // as written, surrounding quotes removed
    const ExprNode* argNode(int i) const;
    ExprContext& context() const { return ctx_; }

private:
    const ExprNode* node_;
    ExprContext& ctx_;
};

// What an expression reads from the report being printed.
class ExprContext {
public:
    virtual ~ExprContext() = default;
    // Fields, variables and the engine's own names; false when there is no such name.
    virtual bool lookup(const QString& name, Value& out) = 0;
    // Functions other than the built-in ones (aggregates, registered functions);
    // upperName is the name in upper case. False when there is no such function.
    virtual bool callFunction(const QString& upperName, const FunctionCall& call, Value& out) = 0;
};

// A value as a number: 0 for null; ReportError ("不是数值") for anything else that is
// not numeric.
Decimal NumberOf(const Value& v);
// Orders two values: as numbers when both are numeric, as times when either is a
// date, otherwise as texts.
int CompareValues(const Value& a, const Value& b);

// Parses one expression (the text between brackets); throws ReportError.
ExprPtr ParseExpression(const QString& text);
Value Evaluate(const ExprNode* node, ExprContext& ctx);
Value EvaluateExpression(const QString& text, ExprContext& ctx);

// A text with embedded [expressions], parsed once.
class TextTemplate {
public:
    explicit TextTemplate(const QString& text);
    bool isConstant() const { return parts_.size() <= 1 && (parts_.isEmpty() || !parts_.first().expr); }
    bool isSingleExpression() const { return parts_.size() == 1 && parts_.first().expr; }
    const ExprNode* singleExpression() const { return isSingleExpression() ? parts_.first().expr.get() : nullptr; }
    // Evaluates every expression and joins the pieces; format applies to each value.
    QString render(ExprContext& ctx, const QString& displayFormat = {}) const;
    // Calls visit for every expression node of the text (the designer's checks, aggregate discovery).
    bool mentions(const QString& upperFunctionName) const;

private:
    struct Part {
        QString literal;
        QString source;   // the expression text, for a name lookup before parsing
        ExprPtr expr;
    };
    QList<Part> parts_;
};

bool ExpressionMentions(const ExprNode* node, const QString& upperFunctionName);

} // namespace report
