#pragma once
// The customer-relation lists: sale chances per chance and per goods line, the
// interviews, and the contact records per customer and one by one. They open on all
// rows; the customer code and name narrow them, and a summary row opens its detail
// with the row's customer in the detail's edits.
#include "RootReport.h"

QList<QueryDescriptor> ClientRelationQueryDescriptors();
void InstallClientRelationQueryWindows();
