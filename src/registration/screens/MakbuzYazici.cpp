#include "registration/screens/MakbuzYazici.h"

#include "data/DataModule.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"
#include "report/screens/ReportPreviewDialog.h"

void MakbuzYazici::onizle(ReportComponent &report, TDataModule1 &dm, const QString &templateFile,
                          const QList<QPair<QString, QAbstractItemModel *>> &yerine, QWidget *parent)
{
    report.loadFromFile(templateFile);
    for (const auto &[name, model] : yerine)
        report.registerDataset(name, model, 0);
    report.prepare();
    ReportPreviewDialog::preview(report, parent);
    // the stand-ins belong to the caller; the wrappers take their names back
    if (!yerine.isEmpty())
        registerReportWrappers(report, dm);
}
