/*
 * Defines the programme list by handing DefinitionScreen the data module's programme dataset, a
 * title and two field/caption pairs.
 */
#include "courses/screens/TForm_gruplar.h"

#include "data/DataModule.h"

using namespace Qt::StringLiterals;

TForm_gruplar::TForm_gruplar(TDataModule1 &dm, QWidget *parent)
    : DefinitionScreen(dm.ZQuery_Grpprog, u"Grup Kartı"_s, u"Yeni Kayıt"_s,
                       {{u"GrupProgramiKNo"_s, u"Grup Kodu*"_s}, {u"GrupProgrami"_s, u"Grup Adı"_s}}, parent)
{
    setObjectName(u"TForm_gruplar"_s);
}
