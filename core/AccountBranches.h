#pragma once
// Branches of the main menu that the account set in use switches on (its AccountInfo
// row, read at login), beside the login state of Globals.h.

extern bool GUseProduce;       // production
extern bool GUseCRM;           // customer relations
extern bool GUseReturnOrder;   // purchase and sales return orders and their reports
