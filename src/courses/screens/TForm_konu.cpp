/*
 * Defines the subject list by handing DefinitionScreen the subject dataset, a title and two
 * field/caption pairs.
 */
#include "courses/screens/TForm_konu.h"

#include "data/DataModule.h"

using namespace Qt::StringLiterals;

TForm_konu::TForm_konu(TDataModule1 &dm, QWidget *parent)
    : DefinitionScreen(dm.ZQuery_Konular, u"Konuları"_s, u"Yeni Kayıt"_s,
                       {{u"KKonusuKNo"_s, u"Sıra No"_s}, {u"KKonusu"_s, u"Konusu *"_s}}, parent)
{
    setObjectName(u"TForm_konu"_s);
}
