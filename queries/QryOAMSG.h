#pragma once
// TfrmQryOAMSG "OA信息查询": the internal messages sent, with sender and receiver.
#include "RootReport.h"

QueryDescriptor QryOAMSGDescriptor();
void InstallOAQueryWindow();
