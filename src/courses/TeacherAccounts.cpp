/*
 * Runs the teachers' screen commands over the data module's shared datasets. ZQuery_Ogretmen holds
 * the teacher list and the current teacher, and the payments and lessons datasets hold that
 * teacher's rows. Each change to a payment ends with recomputeRow on the current teacher so its
 * totals match. The statement reads the same datasets.
 */
#include "courses/TeacherAccounts.h"

#include "data/DataModule.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"

using namespace Qt::StringLiterals;

namespace TeacherAccounts {

QString lessonsLayoutFile()
{
    return u"cxGridOgretmeninGirdigiDersler.ini"_s;
}

QString paymentsLayoutFile()
{
    return u"cxGridOgretmeneYapilanOdemeler.ini"_s;
}

QString teachersLayoutFile()
{
    return u"G_Ogretmenler.ini"_s;
}

QString statementTemplate()
{
    return u"OgretmenHesapEkstresi.fr3"_s;
}

bool openTeachers(TDataModule1 &dm)
{
    Dataset &d = *dm.ZQuery_Ogretmen;
    // Closing and clearing the parameters first drops any filter an earlier query left, so the
    // fixed SQL reads every teacher.
    d.close();
    d.clearParams();
    d.setSql(u"Select * from ogretmen"_s);
    return d.open();
}

bool openTeacherDetails(TDataModule1 &dm)
{
    bool ok = true;
    for (Dataset *d : {dm.ZQuery_ogretmen_yapilan_odemeler, dm.ZQuery_ogretmen_girdigi_dersler})
        if (!d->isEditing())
            ok = d->open() && ok;
    return ok;
}

bool appendPayment(TDataModule1 &dm)
{
    Dataset &t = *dm.ZQuery_Ogretmen;
    if (!t.isOpen() || t.currentRow() < 0)
        return false;
    if (t.isEditing() && !t.post())
        return false;
    Dataset &p = *dm.ZQuery_ogretmen_yapilan_odemeler;
    if (!p.isOpen() && !p.open())
        return false;
    return p.append();
}

bool removePayment(TDataModule1 &dm)
{
    Dataset &p = *dm.ZQuery_ogretmen_yapilan_odemeler;
    if (!p.isOpen() || p.currentRow() < 0 || !p.remove())
        return false;
    Dataset &t = *dm.ZQuery_Ogretmen;
    t.recomputeRow(t.currentRow());
    return true;
}

bool savePayment(TDataModule1 &dm)
{
    Dataset &p = *dm.ZQuery_ogretmen_yapilan_odemeler;
    if (!p.isOpen() || p.currentRow() < 0)
        return false;
    if (!p.edit() || !p.post())
        return false;
    // The list is re-read so it shows what the server stored for the posted row.
    p.refresh();
    Dataset &t = *dm.ZQuery_Ogretmen;
    t.recomputeRow(t.currentRow());
    return true;
}

bool prepareStatement(ReportComponent &report, TDataModule1 &dm)
{
    // The course's own row heads the statement; it is read once per run.
    if (!dm.ZQuery_Kurum->isOpen())
        dm.ZQuery_Kurum->open();
    for (Dataset *d : {dm.ZQuery_ogretmen_yapilan_odemeler, dm.ZQuery_ogretmen_girdigi_dersler})
        if (!d->isOpen())
            d->open();
    // Lessons may have been written since the list was read.
    dm.ZQuery_Ogretmen->recomputeRow(dm.ZQuery_Ogretmen->currentRow());
    registerReportWrappers(report, dm);
    // Only the template load decides the result. A dataset that failed to open above still lets
    // the statement prepare.
    const bool loaded = report.loadFromFile(statementTemplate());
    report.prepare();
    return loaded;
}

} // namespace TeacherAccounts
