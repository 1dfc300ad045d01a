#pragma once
// TfrmQryMaterialAny "物料需求分析": the components every MRP run needs, each against
// the stock of the planning stores (P_MrpRequirement).
#include "RootReport.h"

QueryDescriptor QryMaterialAnyDescriptor();
void InstallMaterialAnalysisWindow();
