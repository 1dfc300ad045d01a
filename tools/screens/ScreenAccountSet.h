#pragma once
// A fresh account set and registry on the throw-away server for the pictures of
// windows that read one; message boxes are answered, never shown.
#include "DmBrim.h"
#include "RecordingMessageBoxes.h"
#include "ScratchSets.h"

#include <memory>

namespace screens {

class ScreenAccountSet {
public:
    ScreenAccountSet();
    ~ScreenAccountSet();
    ScreenAccountSet(const ScreenAccountSet&) = delete;
    ScreenAccountSet& operator=(const ScreenAccountSet&) = delete;

    bool ok() const { return ok_; }
    QSqlDatabase& db() { return dm_->PADOConnetion1; }
    void exec(const char* sql);   // demonstration rows; a failure is reported, not fatal

    QString accountDb;
    QString registryDb;

private:
    scratchsets::ScratchDatabases scratch_;
    std::unique_ptr<TDMFM> dm_;
    std::unique_ptr<RecordingMessageBoxes> boxes_;
    bool ok_ = false;
};

// The organisation code and operator the base-data windows expect of a logged-in session.
void LogInForBaseData();

} // namespace screens
