/*
 * Sets a fixed query on a dataset and opens it, for the group lists and for the term, subject and
 * programme definitions; each returns the dataset's open result and leaves closing and clearing
 * parameters to the caller.
 */
#include "courses/CourseLists.h"

#include "data/DataModule.h"

using namespace Qt::StringLiterals;

namespace {

bool openAll(Dataset &d, const QString &sql)
{
    d.setSql(sql);
    return d.open();
}

} // namespace

bool openGroupsInProgress(TDataModule1 &dm)
{
    return openAll(*dm.ZQuery_Grublar, u"select * from grub where GKursDurumu = 'Devam Ediyor'"_s);
}

bool openGroup(TDataModule1 &dm, const QVariant &groupNo)
{
    Dataset *g = dm.ZQuery_Grublar;
    // The group number is bound as a parameter, never spliced into the query text.
    g->setSql(u"SELECT * FROM grub WHERE GKNo = :gkno"_s);
    g->setParam(u"gkno"_s, groupNo);
    return g->open();
}

bool openAllGroups(Dataset &groups)
{
    return openAll(groups, u"select * from grub"_s);
}

bool openPeriods(Dataset &periods)
{
    return openAll(periods, u"Select * from grpdevre"_s);
}

bool openSubjects(Dataset &subjects)
{
    return openAll(subjects, u"Select * from konu"_s);
}

bool openProgrammes(Dataset &programmes)
{
    return openAll(programmes, u"Select * from grpprog"_s);
}
