#pragma once
// Version numbers of the upgrade-package maker: XTUpgrade.CurrVersion, compared as
// numbers (3.2 is above 3.15). The maker's own versions have at most two decimals.
#include <QString>

// The next version proposed after the newest: + 0.01, as the shortest number text;
// "0.01" when there is no version yet.
QString ProposedVersion(const QString& newest);
// Why a typed version cannot follow the newest, worded for the box; empty when it can.
QString NewVersionRefusal(const QString& typed, const QString& newest);
