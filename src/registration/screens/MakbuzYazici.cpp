#include "registration/screens/MakbuzYazici.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "report/ReportComponent.h"
#include "report/ReportWrappers.h"
#include "report/screens/ReportPreviewDialog.h"
#include "text/AmountInWords.h"

#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace {

const QString kasaMakbuzuKapisi = u"frxDBDatasetKasaMakbuzu"_s;

// A model of `rows` empty rows owned by the report component, made once.
QAbstractItemModel *makbuzKapiModeli(ReportComponent &report, int rows)
{
    const QString name = u"kasaMakbuzuKapisi%1"_s.arg(rows);
    auto *m = report.findChild<QStandardItemModel *>(name, Qt::FindDirectChildrenOnly);
    if (!m) {
        m = new QStandardItemModel(rows, 1, &report);
        m->setObjectName(name);
    }
    return m;
}

void kasaMakbuzunuHazirla(ReportComponent &report, TDataModule1 &dm, const QString &templateFile)
{
    report.loadFromFile(templateFile);
    Dataset *kasa = dm.ZQuery_Kasa;
    const bool satir = kasa->isOpen() && (kasa->currentRow() >= 0 || kasa->isEditing());
    report.registerDataset(kasaMakbuzuKapisi, makbuzKapiModeli(report, satir ? 1 : 0));
    // no trainee on a cash movement's paper
    report.registerDataset(u"frxDBDatasetZQuery_Kursiyerler"_s, makbuzKapiModeli(report, 0));
    if (satir) {
        const QString alan =
            kasa->text(u"islem_tipi"_s) == u"Kasa Çıkışı"_s ? u"cikis_tutari"_s : u"giris_tutari"_s;
        const QVariant tutar = kasa->value(alan);
        if (!tutar.isNull())
            report.setVariable(u"TutarYaziyla"_s, RakamiYTLKurusYaziyaCevir(Money::fromVariant(tutar)));
    }
    report.prepare();
}

// Puts the registrations a cash receipt changed back as every other print expects.
void kasaMakbuzunuBitir(ReportComponent &report, TDataModule1 &dm)
{
    registerReportWrappers(report, dm);
    report.registerDataset(kasaMakbuzuKapisi, makbuzKapiModeli(report, 0));
}

} // namespace

void MakbuzYazici::onizle(ReportComponent &report, TDataModule1 &dm, const QString &templateFile,
                          const QList<QPair<QString, QAbstractItemModel *>> &yerine, QWidget *parent)
{
    report.loadFromFile(templateFile);
    // no cash movement is printed here: its section of a shared template stays empty
    report.registerDataset(kasaMakbuzuKapisi, makbuzKapiModeli(report, 0));
    for (const auto &[name, model] : yerine)
        report.registerDataset(name, model, 0);
    report.prepare();
    ReportPreviewDialog::preview(report, parent);
    // the stand-ins belong to the caller; the wrappers take their names back
    if (!yerine.isEmpty())
        registerReportWrappers(report, dm);
}

void MakbuzYazici::kasaMakbuzu(ReportComponent &report, TDataModule1 &dm, const QString &templateFile,
                               QWidget *parent)
{
    kasaMakbuzunuHazirla(report, dm, templateFile);
    ReportPreviewDialog::preview(report, parent);
    kasaMakbuzunuBitir(report, dm);
}
