#pragma once

#include <QString>

class ReportComponent;
class TDataModule1;

// The prints of the trainee toolbar's "Listeler" menu: both run over the trainee list
// as it is loaded, with the current group and the institution row beside it.
class TraineePrints
{
public:
    enum class List { DevamDevamsizlik, GrupTelefon };

    static QString templateName(List list);
    // Loads the template and prepares it; false when the template is missing (the
    // report is then empty, as for any print).
    static bool prepare(ReportComponent &report, TDataModule1 &dm, List list);
};
