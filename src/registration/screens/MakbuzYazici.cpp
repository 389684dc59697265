#include "registration/screens/MakbuzYazici.h"

#include "data/DataModule.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"
#include "report/screens/ReportPreviewDialog.h"
#include "session/Oturum.h"

#include <QPointer>

ReportComponent &MakbuzYazici::component(TDataModule1 &dm)
{
    if (ReportComponent *shared = ReportComponent::programComponent())
        return *shared;
    // without a main window (a screen on its own) a component of its own
    static QPointer<ReportComponent> report;
    if (!report) {
        report = new ReportComponent(&dm);
        if (!oturum().ProgramKlasoru.isEmpty())
            report->setProgramFolder(oturum().ProgramKlasoru);
        registerReportWrappers(*report, dm);
    }
    return *report;
}

void MakbuzYazici::onizle(TDataModule1 &dm, const QString &templateFile,
                          const QList<QPair<QString, QAbstractItemModel *>> &yerine, QWidget *parent)
{
    ReportComponent &report = component(dm);
    report.loadFromFile(templateFile);
    for (const auto &[name, model] : yerine)
        report.registerDataset(name, model, 0);
    report.prepare();
    ReportPreviewDialog::preview(report, parent);
    // the stand-ins belong to the caller; the wrappers take their names back
    if (!yerine.isEmpty())
        registerReportWrappers(report, dm);
}
