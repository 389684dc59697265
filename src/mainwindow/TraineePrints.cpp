/*
 * Picks the report template for a trainee list print and readies a ReportComponent with the data
 * module's datasets. Each wrapper from reportWrappers() is registered under its user name with a
 * callback giving that dataset's current row; the template is then loaded and prepared.
 */
#include "mainwindow/TraineePrints.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "report/ReportComponent.h"

using namespace Qt::StringLiterals;

QString TraineePrints::templateName(List list)
{
    switch (list) {
    case List::DevamDevamsizlik:
        return u"SorgulanmisListesi.fr3"_s;
    case List::GrupTelefon:
        break;
    }
    // GrupTelefon, and any value the switch does not name, gets the phone list template.
    return u"GrupTelefonListesi.fr3"_s;
}

bool TraineePrints::prepare(ReportComponent &report, TDataModule1 &dm, List list)
{
    // The institution row is read once per run; the lists are printed as they stand.
    if (!dm.ZQuery_Kurum->isOpen())
        dm.ZQuery_Kurum->open();
    for (const auto &[userName, dataset] : dm.reportWrappers()) {
        Dataset *d = dataset;
        report.registerDataset(userName, d, [d] { return d->currentRow(); });
    }
    const bool loaded = report.loadFromFile(templateName(list));
    // prepare() runs even when loading failed, so the caller still gets a prepared, empty report.
    report.prepare();
    return loaded;
}
