/*
 * SQL helpers for the trainee and payment tables. Each runs a prepared statement on the caller's
 * connection through Transaction::exec and reports failure through *error. The FOR UPDATE reads
 * keep their locks only inside the caller's open transaction: kursiyeriKilitle is taken first,
 * then siradakiTaksitNo picks the number that odemeEkle inserts.
 */
#include "registration/OdemeKayitlari.h"

#include "data/Schema.h"
#include "data/Transaction.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace OdemeKayitlari {

bool kursiyeriKilitle(QSqlDatabase db, int kursiyerId, QString *error)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT id FROM kursiyerler WHERE id = ? FOR UPDATE"_s);
    q.addBindValue(kursiyerId);
    if (!Transaction::exec(q, error))
        return false;
    // exec succeeded but found no row, which means the trainee id does not exist, so the error
    // text is set here.
    if (!q.next()) {
        if (error)
            *error = u"Kursiyer kaydı bulunamadı!"_s;
        return false;
    }
    return true;
}

std::optional<Kursiyer> kursiyer(QSqlDatabase db, int id, QString *error)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT id, CuzdanAdiSoyadi, CuzdanTCKimlikNo FROM kursiyerler WHERE id = ?"_s);
    q.addBindValue(id);
    if (!Transaction::exec(q, error))
        return std::nullopt;
    if (!q.next()) {
        if (error)
            *error = u"Kursiyer kaydı bulunamadı!"_s;
        return std::nullopt;
    }
    return Kursiyer{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
}

int kdvOrani(QSqlDatabase db)
{
    QSqlQuery q(db);
    // The rate comes from the first kurum row by id. A failed query or an empty table gives 0,
    // with no error reported.
    if (q.exec(u"SELECT KKdvOrani FROM kurum ORDER BY id LIMIT 1"_s) && q.next())
        return q.value(0).toInt();
    return 0;
}

std::optional<int> siradakiTaksitNo(QSqlDatabase db, int kursiyerId, QString *error)
{
    // a locking read: the newest rows count, not the transaction's first view
    QSqlQuery q(db);
    q.prepare(u"SELECT COALESCE(MAX(OTaksitNo), 0) FROM odeme WHERE OHKNo = ? FOR UPDATE"_s);
    q.addBindValue(kursiyerId);
    if (!Transaction::exec(q, error) || !q.next())
        return std::nullopt;
    // No rows yet gives 1; rows numbered 1, 2 and 5 give 6.
    return q.value(0).toInt() + 1;
}

std::optional<int> odemeEkle(QSqlDatabase db, const YeniOdeme &o, int taksitNo, int kdv, QString *error)
{
    QSqlQuery q(db);
    // Fixed values are miktar 1, OTaksitKasaNo 0 until a cash row is linked, and empty SMS
    // columns. The due amount is also bound as the invoice amount and as satis_fiyati, and the due
    // date as the invoice date.
    q.prepare(u"INSERT INTO odeme (OHKNo, OTaksitNo, OTahsilatTuruDurumu, OOdemeMiktari, OOdemeTarihi, "
              "OFaturaMiktari, OFaturaTarihi, OKdvOrani, OYaziyla, stok_adi, miktar, satis_fiyati, "
              "OGetirdigiTarih, OGetirdigiMiktar, OOdendiMi, OTaksitKasaNo, OSMS, OSMS_ILETIM, "
              "OSMS_GETIRDIGI_ID, OSMS_GETIRDIGI_ILETIM) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, 0, '', '', '', '')"_s);
    const ColumnDef *yaziyla = Schema::column(u"odeme", u"OYaziyla");
    q.addBindValue(o.kursiyerId);
    q.addBindValue(taksitNo);
    q.addBindValue(o.tahsilatTuru);
    q.addBindValue(o.odemeMiktari.toVariant());
    q.addBindValue(o.odemeTarihi);
    q.addBindValue(o.odemeMiktari.toVariant());
    q.addBindValue(o.odemeTarihi);
    q.addBindValue(kdv);
    // OYaziyla is fitted to its column when the schema knows the column; otherwise it is bound as
    // given.
    q.addBindValue(yaziyla ? Schema::fitToColumn(*yaziyla, o.yaziyla) : QVariant(o.yaziyla));
    q.addBindValue(u"KURS ÜCRETİ"_s);
    q.addBindValue(o.odemeMiktari.toVariant());
    // Without a brought amount, both brought columns are bound as typed nulls.
    q.addBindValue(o.getirdigiMiktar ? QVariant(o.getirdigiTarih) : QVariant(QMetaType::fromType<QDate>()));
    q.addBindValue(o.getirdigiMiktar ? o.getirdigiMiktar->toVariant()
                                     : QVariant(QMetaType::fromType<QString>()));
    q.addBindValue(o.odendiMi);
    if (!Transaction::exec(q, error))
        return std::nullopt;
    // The generated OKNo, which callers use to link a cash row to this payment.
    return q.lastInsertId().toInt();
}

} // namespace OdemeKayitlari
