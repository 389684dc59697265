/*
 * Opens the data module's messaging datasets. Each function except openInterviewsDue replaces the
 * dataset's SQL with a fixed query, opens it and returns whether opening succeeded.
 * openInterviewsDue keeps the dataset's own query and only binds the day as its tarih parameter.
 */
#include "messaging/MessagingLists.h"

#include "data/DataModule.h"

using namespace Qt::StringLiterals;

namespace {

bool openAll(Dataset *d, const QString &sql)
{
    d->setSql(sql);
    return d->open();
}

} // namespace

bool openOffers(TDataModule1 &dm)
{
    return openAll(dm.ZQuery_firmalar_teklif, u"select * from firmalar_teklif"_s);
}

bool openOfferLines(TDataModule1 &dm)
{
    return openAll(dm.ZQuery_firmalar_teklif_detay, u"select * from firmalar_teklif_detay"_s);
}

bool openCandidates(TDataModule1 &dm)
{
    // By name, the sort the candidate panel starts with.
    return openAll(dm.ZQueryAdaylar, u"SELECT * FROM adaylar ORDER BY Adi_Soyadi, id"_s);
}

bool openCandidateInterviews(TDataModule1 &dm)
{
    return openAll(dm.ZQueryAdaylarGorusmeler, u"Select * from adaylar_gorusmeler"_s);
}

bool openInterviewsDue(TDataModule1 &dm, const QDate &day)
{
    Dataset *due = dm.ZQueryAdaylarGorusmelerFull_Hatirlatma;
    due->setParam(u"tarih"_s, day);
    return due->open();
}
