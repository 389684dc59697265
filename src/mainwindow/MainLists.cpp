#include "mainwindow/MainLists.h"

#include "data/DataModule.h"

using namespace Qt::StringLiterals;

bool openInstitution(TDataModule1 &dm)
{
    dm.ZQuery_Kurum->setSql(u"Select * from kurum"_s);
    return dm.ZQuery_Kurum->open();
}

bool openDocumentRegister(TDataModule1 &dm, const QString &direction)
{
    Dataset *e = dm.ZQuery_Evrak_Defteri;
    e->setSql(u"Select * from evrak_defteri where gelen_giden = :yon"_s);
    e->setParam(u"yon"_s, direction);
    return e->open();
}
