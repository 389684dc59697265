/*
 * Each function sets the SQL of one of the data module's shared datasets, binds parameters by name
 * and returns the result of open(). Each call replaces whatever query that dataset held before, so
 * the cash lists, which all use `ZQuery_Kasa`, replace one another. Dates are bound as
 * `yyyy-MM-dd` text.
 */
#include "finance/FinanceLists.h"

#include "data/DataModule.h"

using namespace Qt::StringLiterals;

bool openInvoices(TDataModule1 &dm, int direction)
{
    Dataset *f = dm.ZQuery_Fatura;
    // Only 0 leaves the query unfiltered; any other value is bound as `gc` and matches that exact
    // value.
    if (direction == 0) {
        f->setSql(u"select * from kpx_fatura_hareket ORDER BY fatura_tarihi DESC"_s);
    } else {
        f->setSql(u"select * from kpx_fatura_hareket where gc = :gc ORDER BY fatura_tarihi DESC"_s);
        f->setParam(u"gc"_s, direction);
    }
    return f->open();
}

bool openInvoiceLineReport(TDataModule1 &dm)
{
    Dataset *h = dm.ZQuery_Fatura_Hareket;
    h->setSql(u"select * from kpx_fatura_hareket_detay order by fatura_belge_no"_s);
    return h->open();
}

bool openProducts(TDataModule1 &dm)
{
    dm.ZQuery_Urunler->setSql(u"Select * from urunler"_s);
    return dm.ZQuery_Urunler->open();
}

bool openPaymentTypes(TDataModule1 &dm)
{
    dm.ZQueryOdemeTurleri->setSql(u"Select * from odeme_turu"_s);
    return dm.ZQueryOdemeTurleri->open();
}

bool openCompanies(TDataModule1 &dm)
{
    dm.ZQuery_firmalar->setSql(u"select * from firmalar"_s);
    return dm.ZQuery_firmalar->open();
}

bool openCashOfDay(TDataModule1 &dm, const QDate &day)
{
    Dataset *c = dm.ZQuery_Kasa;
    // COALESCE makes a row with a null mark count as live; a plain `<>` would drop it, as a
    // comparison with NULL is never true.
    c->setSql(u"SELECT * from kasa WHERE tarih = :bugun AND COALESCE(SilindiMi, '') <> 'Evet' "
              u"ORDER BY saat DESC"_s);
    c->setParam(u"bugun"_s, day.toString(u"yyyy-MM-dd"_s));
    return c->open();
}

bool openCashView(TDataModule1 &dm, CashView view, const QDate &today)
{
    Dataset *c = dm.ZQuery_Kasa;
    const QString canli = u"COALESCE(SilindiMi, '') <> 'Evet'"_s;
    const QString gunun = u"tarih = :bugun AND "_s;
    const QString tipi = u"odeme_tipi = :tip AND "_s;
    QString tip;
    // Bugun, Tumu and Silinen set their SQL in the switch; the three type views only choose `tip`
    // and get their shared query after it.
    switch (view) {
    case CashView::Bugun:
        c->setSql(u"SELECT * from kasa WHERE "_s + gunun + canli);
        break;
    case CashView::Tumu:
        // Dates run oldest first, with times newest first within each day.
        c->setSql(u"SELECT * from kasa WHERE "_s + canli + u" ORDER BY tarih, saat DESC"_s);
        break;
    case CashView::BugunNakit:
        tip = u"Nakit"_s;
        break;
    case CashView::BugunKrediKarti:
        tip = u"Kredi Kartı"_s;
        break;
    case CashView::BugunVeresiye:
        tip = u"Veresiye"_s;
        break;
    case CashView::Silinen:
        // Only rows explicitly marked 'Evet'; null marks count as live and are left out.
        c->setSql(u"SELECT * from kasa WHERE SilindiMi = 'Evet' ORDER BY tarih, saat DESC"_s);
        break;
    }
    if (!tip.isEmpty()) {
        c->setSql(u"SELECT * from kasa WHERE "_s + gunun + tipi + canli);
        c->setParam(u"tip"_s, tip);
    }
    // `:bugun` is bound only for the views whose SQL contains it; Tumu and Silinen have none.
    if (view != CashView::Tumu && view != CashView::Silinen)
        c->setParam(u"bugun"_s, today.toString(u"yyyy-MM-dd"_s));
    return c->open();
}

bool openCashOfTrainee(TDataModule1 &dm, const QVariant &traineeId)
{
    Dataset *c = dm.ZQuery_Kasa;
    c->setSql(u"SELECT * from kasa WHERE musid = :musid AND COALESCE(SilindiMi, '') <> 'Evet' "
              u"ORDER BY tarih DESC"_s);
    c->setParam(u"musid"_s, traineeId);
    return c->open();
}

bool openCashRow(TDataModule1 &dm, int id)
{
    Dataset *c = dm.ZQuery_Kasa;
    c->setSql(u"SELECT * from kasa WHERE id = :id"_s);
    c->setParam(u"id"_s, id);
    return c->open();
}
