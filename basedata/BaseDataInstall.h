#pragma once
// Each group of base-data windows registers its editors, pickers, trees and main-menu
// commands in its own routine; InstallBaseDataWindows calls them all.
void InstallGoodsCardWindows();   // GoodsEdit.cpp
void InstallGoodsListWindows();   // GoodsInfo.cpp
void InstallPartnerWindows();     // ClientInfo.cpp
void InstallStaffWindows();       // EmployeeInfo.cpp
void InstallFinanceWindows();     // RePayTypeInfo.cpp
void InstallCounterWindows();     // CounterEdits.cpp
