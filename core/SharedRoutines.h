#pragma once
// Small routines of the shared library: customer visibility, the least width of grid
// titles, text checks of the condition dialog, the caption a form shows for a control
// and the name of the system.
#include <QString>

class QWidget;

// The least width the windows give a grid column for its title: characters x 6.
int CaptionPixelWidth(const QString& text);

// Numeric condition text: a 32-bit integer not below -99999998, or two such parts
// around the first "." (each part trimmed).
bool IsNumberText(const QString& text);
// A date in the short date format "YYYY-MM-DD".
bool IsDateText(const QString& text);

// The caption a form shows for a control, as the clerk reads it: its form label, a label
// naming it as buddy (in its parent or further up), or the label left of it in a grid;
// "&", colons and the padding spaces between Chinese characters go. Empty: none.
QString FormCaptionOf(const QWidget* control);

// Name of the operating system.
QString GetWindowsName();

// Customer visibility. JBClient.OperatorRight holds one mark "P" + operator number + "P"
// per operator who may see the customer; a customer without marks (null or empty) is
// visible to every operator, and a system user sees every customer.
//
// The condition to append to customer lists for an operator: " 1=1 " for a system
// user. With quoted 1 the condition is written for a place inside a quoted SQL text
// (its quotes doubled). Operator numbers are codes from JBUser; quotes in them are
// doubled all the same.
QString ClientRightFilter(const QString& operatorNo, const QString& operatorCode, int quoted);
// Mode 1 removes the given operator's mark; any other mode adds it when it is
// missing. On the main connection; server errors are raised (DbError).
void SetClientOperatorRight(const QString& clientNo, const QString& operatorNo, int mode);
