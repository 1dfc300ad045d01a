#pragma once
// Defaults of the mobile client, the one row of MB_SysSet.
#include "Session.h"

#include <optional>

struct MobileSettings {
    int addGoodsCount = 20;     // rows listed when searching goods to add
    int rptLines = 20;          // rows shown in a report
    bool chart2D = false;       // Chart3D "1"
    bool quantityTotal = false; // ChartQuantityTotal "1": totals by quantity, else by amount
    bool bar = true;            // ChartBar "1": bars, else lines
    bool monthly = false;       // ChartMonth "1": per month, else per day
};

class MobileSettingsService {
public:
    // The stored row; nothing when the table is empty.
    static std::optional<MobileSettings> load(const QSqlDatabase& db);
    // Writes the row (made when missing) in one transaction. Throws DbError; in a set
    // older than the program, the refusal (RequireCurrentSet) before anything.
    static void save(const Session& session, const MobileSettings& settings);
};
