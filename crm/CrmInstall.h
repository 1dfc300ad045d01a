#pragma once
// Registers the customer-relation windows with the main window's commands.
void InstallCrmWindows();
