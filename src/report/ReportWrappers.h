#pragma once

class ReportComponent;
class TDataModule1;

// Hands every report wrapper of the data module to the report component under
// its user name; a template then reads each dataset at its current row, or all
// its rows in a band. When two wrappers share a name the first one keeps it.
void registerReportWrappers(ReportComponent &report, const TDataModule1 &dataModule);
