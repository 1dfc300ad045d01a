#pragma once
// Registers the tool windows of the administration menu: base-data import, label
// printing, the hand-held print server, mobile settings, vouchers, the upgrade
// package maker and the about box.
void InstallToolWindows();
