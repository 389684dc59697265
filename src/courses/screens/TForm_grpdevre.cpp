/*
 * Opens the group-period list on ZQuery_GrpDevre through DefinitionScreen, with a number and the
 * short and full period names as its three columns and editors.
 */
#include "courses/screens/TForm_grpdevre.h"

#include "data/DataModule.h"

using namespace Qt::StringLiterals;

TForm_grpdevre::TForm_grpdevre(TDataModule1 &dm, QWidget *parent)
    : DefinitionScreen(dm.ZQuery_GrpDevre, u"Grup Devreleri ( Zamanları )"_s, u"Yeni Devre"_s,
                       {{u"GrupDevresiKno"_s, u"Sıra No"_s},
                        {u"GrupKisaAdDevresi"_s, u"Kısa Ad Devresi *"_s},
                        {u"GrupDevresi"_s, u"Ad Devresi *"_s}},
                       parent)
{
    setObjectName(u"TForm_grpdevre"_s);
}
