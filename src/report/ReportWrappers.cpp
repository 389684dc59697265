/*
 * Registers each non-null wrapper with the report under its name, skipping later wrappers whose
 * name matches an earlier one ignoring case.
 */
#include "report/ReportWrappers.h"

#include "data/DataModule.h"
#include "report/ReportComponent.h"

#include <QSet>

void registerReportWrappers(ReportComponent &report, const TDataModule1 &dataModule)
{
    QSet<QString> seen;
    const auto wrappers = dataModule.reportWrappers();
    for (const auto &[name, dataset] : wrappers) {
        if (!dataset || seen.contains(name.toLower()))
            continue;
        seen.insert(name.toLower());
        // The guarded pointer makes the row getter return -1 once the dataset is destroyed.
        QPointer<Dataset> ds(dataset);
        report.registerDataset(name, dataset, [ds] { return ds ? ds->currentRow() : -1; });
    }
}
