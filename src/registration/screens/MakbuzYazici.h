#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QAbstractItemModel;
class QWidget;
class ReportComponent;
class TDataModule1;

// The money prints (receipts, instalment and cash lists): a template from
// "Raporlar" filled with the data module's report datasets and previewed.
class MakbuzYazici
{
public:
    // Loads the template into `report` (whose datasets are the data module's report
    // wrappers), lets the given models stand in for wrappers of the same name during
    // this print (each read at its row 0), prepares and previews it.
    static void onizle(ReportComponent &report, TDataModule1 &dm, const QString &templateFile,
                       const QList<QPair<QString, QAbstractItemModel *>> &yerine = {},
                       QWidget *parent = nullptr);

    // The receipt of the cash movement at the current row of `ZQuery_Kasa`, with the
    // values being edited: "frxDBDatasetZQuery_Kasa" reads it, the variable
    // "TutarYaziyla" holds its amount in words. A template shared with the trainee's
    // collection receipt keeps the movement in a band over "frxDBDatasetKasaMakbuzu",
    // which has one row here and none in every other print; the trainee's band
    // (over "frxDBDatasetZQuery_Kursiyerler") has none here.
    static void kasaMakbuzu(ReportComponent &report, TDataModule1 &dm, const QString &templateFile,
                            QWidget *parent = nullptr);
};
