/*
 * Builds the instalment-list queries as SQL text plus named parameters, all over the base query of
 * instalments with their trainees. uygula() loads such a query into a Dataset. kip, baslik and
 * satirRengi turn a list mode and a paid state into titles and row colours. pesinatlariIsle
 * records each trainee's down payment as a paid instalment, one transaction per trainee, and
 * recomputes the trainee's stored totals after each one.
 */
#include "mainwindow/InstalmentLists.h"

#include "data/Dataset.h"
#include "data/ListQueries.h"
#include "data/Money.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace InstalmentLists {

namespace {

// Clauses are appended in the order WHERE, ORDER BY. Callers that page a query add their LIMIT
// after this, which keeps the clause order SQL requires.
Sorgu taban(const QString &kosul, const QString &sira = {}, const QVariantMap &p = {})
{
    QString sql = ListQueries::taksitlerCarili();
    if (!kosul.isEmpty())
        sql += u" WHERE "_s + kosul;
    if (!sira.isEmpty())
        sql += u" ORDER BY "_s + sira;
    return {sql, p};
}

// Always returns false; the error text is set only when a pointer is given. Callers use it in a
// comma expression, return fail(q, error), std::nullopt, to record the message and return nullopt
// in one statement.
bool fail(QSqlQuery &q, QString *error)
{
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

// Tumu, and any value outside the enum, leave the switch and give Tümü.
QString kip(Durum d)
{
    switch (d) {
    case Durum::Odenenler:
        return u"Ödenenler"_s;
    case Durum::Odenmeyenler:
        return u"Ödenmeyenler"_s;
    case Durum::Eksik:
        return u"Eksik"_s;
    case Durum::Tumu:
        break;
    }
    return u"Tümü"_s;
}

Sorgu durumListesi(Durum d)
{
    switch (d) {
    case Durum::Odenenler:
        return taban(u"o.OOdendiMi = 'Evet'"_s, u"o.OOdemeTarihi DESC"_s);
    case Durum::Odenmeyenler:
        // A NULL paid state counts as unpaid, both here and in the Eksik and overdue lists.
        return taban(u"(o.OOdendiMi IS NULL OR o.OOdendiMi = 'Hayır')"_s, u"o.OOdemeTarihi"_s);
    case Durum::Eksik:
        return taban(u"(o.OOdendiMi IS NULL OR o.OOdendiMi = 'Eksik')"_s, u"o.OOdemeTarihi"_s);
    case Durum::Tumu:
        break;
    }
    return taban({}, u"o.OOdemeTarihi DESC"_s);
}

Sorgu gunListesi(QDate gun)
{
    // Dates are bound as ISO text, yyyy-MM-dd.
    return taban(u"o.OOdemeTarihi = :gun"_s, {}, {{u"gun"_s, gun.toString(Qt::ISODate)}});
}

Sorgu gecikenler(QDate bugun)
{
    // Only due dates strictly before today count as overdue; an instalment due today is not
    // listed.
    return taban(u"(o.OOdendiMi IS NULL OR o.OOdendiMi IN ('Hayır', 'Eksik')) AND o.OOdemeTarihi < :bugun"_s,
                 u"o.OOdemeTarihi"_s, {{u"bugun"_s, bugun.toString(Qt::ISODate)}});
}

Sorgu pencereli(int baslangic, int adet)
{
    Sorgu s = taban({});
    // Negative values are clamped to 0: a start of -5 with a count of 20 gives LIMIT 0, 20.
    s.sql += u" LIMIT %1, %2"_s.arg(qMax(0, baslangic)).arg(qMax(0, adet));
    return s;
}

Sorgu adAramasi(const QString &deger, Eslesme e, int baslangic, int adet)
{
    // IcindeOlan wraps the value in %, so "Ali" becomes "%Ali%". IleBaslayan only appends one,
    // giving "Ali%". Any other match kind passes the value unchanged for an exact LIKE.
    QString v = deger;
    if (e == Eslesme::IcindeOlan)
        v = u"%"_s + deger + u"%"_s;
    else if (e == Eslesme::IleBaslayan)
        v = deger + u"%"_s;
    Sorgu s = taban(u"k.CuzdanAdiSoyadi LIKE :deger"_s, {}, {{u"deger"_s, v}});
    s.sql += u" LIMIT %1, %2"_s.arg(qMax(0, baslangic)).arg(qMax(0, adet));
    return s;
}

Sorgu tarihAramasi(AramaKolonu kolon, QDate bas, QDate bit)
{
    // OdendigiTarih searches the date the payment was brought; every other column choice searches
    // the due date. BETWEEN includes both end dates.
    const QString c = kolon == AramaKolonu::OdendigiTarih ? u"o.OGetirdigiTarih"_s : u"o.OOdemeTarihi"_s;
    return taban(c + u" BETWEEN :bas AND :bit"_s, {},
                 {{u"bas"_s, bas.toString(Qt::ISODate)}, {u"bit"_s, bit.toString(Qt::ISODate)}});
}

bool uygula(Dataset &d, const Sorgu &s)
{
    // The dataset is closed before its SQL and parameters change, and reopened with them. The
    // result of open() is the result of the call.
    d.close();
    d.setSql(s.sql);
    for (auto it = s.params.begin(); it != s.params.end(); ++it)
        d.setParam(it.key(), it.value());
    return d.open();
}

// An unknown mode gives only the count line. Only Tarihli and Eksik put the selected day into the
// title.
QString baslik(const QString &kip, QDate seciliGun, int adet)
{
    const QString n = QString::number(adet);
    const QString gun = seciliGun.toString(u"dd.MM.yyyy"_s);
    if (kip == u"Ödenenler"_s)
        return u"Taksitlerini Ödeyen Kursiyerler : "_s + n + u" Adet"_s;
    if (kip == u"Ödenmeyenler"_s)
        return u"Taksitlerini Ödemeyen Kursiyerler : "_s + n + u" Adet"_s;
    if (kip == u"Tümü"_s)
        return u"Taksitlerini Ödeyen ve Ödemeyen Kursiyerler : "_s + n + u" Adet"_s;
    if (kip == u"Tarihli"_s)
        return u"Taksit günü : "_s + gun + u" olan Kursiyerler : "_s + n + u" Adet"_s;
    if (kip == u"Eksik"_s)
        return u"Eksik Ödeyen Kursiyerler: "_s + gun + u" olan Kursiyerler : "_s + n + u" Adet"_s;
    return u"Görüntülenen Taksit Sayısı : "_s + n;
}

// Evet gives white on green and Eksik black on yellow. Anything else, including Hayır and an empty
// value, gives white on red.
Renk satirRengi(const QString &odendiMi)
{
    if (odendiMi == u"Evet"_s)
        return {Qt::white, QColor(0, 128, 0)};
    if (odendiMi == u"Eksik"_s)
        return {Qt::black, Qt::yellow};
    return {Qt::white, Qt::red};
}

std::optional<PesinatSonucu> pesinatlariIsle(QSqlDatabase db, const QList<int> &grupNolari, QDate bugun,
                                             QString *error)
{
    PesinatSonucu r;
    QSqlQuery kdvQ(db);
    // The VAT rate comes from the first kurum row by id; when the query fails or returns no row, 0
    // is stored.
    const int kdv = kdvQ.exec(u"SELECT KKdvOrani FROM kurum ORDER BY id LIMIT 1"_s) && kdvQ.next()
                        ? kdvQ.value(0).toInt()
                        : 0;
    for (int grup : grupNolari) {
        QSqlQuery k(db);
        // HighPrecision makes the driver hand decimal columns over as strings rather than doubles,
        // so Money reads the down payment without rounding.
        k.setNumericalPrecisionPolicy(QSql::HighPrecision);
        k.prepare(u"SELECT id, Pesinat FROM kursiyerler WHERE GrupKayitNo = ? AND COALESCE(KaydiSilindi, '') "
                  u"<> 'Evet' "
                  "AND Pesinat > 0 ORDER BY id"_s);
        k.addBindValue(grup);
        // A failure aborts the whole run, but trainees already committed keep their rows, because
        // each one commits on its own. The counts gathered so far are lost with the nullopt.
        if (!k.exec()) {
            fail(k, error);
            return std::nullopt;
        }
        while (k.next()) {
            const int id = k.value(0).toInt();
            const Money pesinat = Money::fromVariant(k.value(1));
            // One transaction per trainee; every early return below leaves it uncommitted.
            Transaction t(db);
            if (!t.isActive()) {
                if (error)
                    *error = t.lastError();
                return std::nullopt;
            }
            QSqlQuery q(db);
            // the trainee's row first, as every payment write locks it: the number
            // drawn below is then the trainee's own until the commit
            q.prepare(u"SELECT id FROM kursiyerler WHERE id = ? FOR UPDATE"_s);
            q.addBindValue(id);
            if (!q.exec())
                return fail(q, error), std::nullopt;
            // a paid row of exactly the down payment means an earlier run (or the
            // plan's down payment) recorded it already
            q.prepare(
                u"SELECT COUNT(*) FROM odeme WHERE OHKNo = ? AND OOdendiMi = 'Evet' AND OOdemeMiktari = ? "
                "AND OGetirdigiMiktar = ?"_s);
            q.addBindValue(id);
            q.addBindValue(pesinat.toVariant());
            q.addBindValue(pesinat.toVariant());
            if (!q.exec() || !q.next())
                return fail(q, error), std::nullopt;
            // An already-recorded down payment is counted as skipped. A second run over the same
            // groups therefore adds nothing.
            if (q.value(0).toInt() > 0) {
                ++r.atlanan;
                continue;
            }
            // The instalment number is one above the trainee's highest, or 1 when there are none.
            // It is read while the row lock taken above is still held.
            q.prepare(
                u"INSERT INTO odeme (OHKNo, OTaksitNo, OTahsilatTuruDurumu, OOdemeMiktari, OOdemeTarihi, "
                "OFaturaMiktari, OFaturaTarihi, OKdvOrani, OGetirdigiTarih, OGetirdigiMiktar, OOdendiMi, "
                "OTaksitKasaNo, miktar, stok_adi, OSMS, OSMS_ILETIM, OSMS_GETIRDIGI_ID, "
                "OSMS_GETIRDIGI_ILETIM) "
                "SELECT ?, COALESCE(MAX(OTaksitNo), 0) + 1, 'Nakit', ?, ?, ?, ?, ?, ?, ?, 'Evet', 0, 1, "
                "'KURS ÜCRETİ', '', '', "
                "'', '' "
                "FROM odeme WHERE OHKNo = ?"_s);
            const QString gun = bugun.toString(Qt::ISODate);
            // The bind order follows the placeholders: trainee, amount due, due date, invoice
            // amount, invoice date, VAT rate, date paid, amount paid, then the trainee again for
            // the MAX subquery.
            for (const QVariant &v :
                 {QVariant(id), pesinat.toVariant(), QVariant(gun), pesinat.toVariant(), QVariant(gun),
                  QVariant(kdv), QVariant(gun), pesinat.toVariant(), QVariant(id)})
                q.addBindValue(v);
            if (!q.exec())
                return fail(q, error), std::nullopt;
            // all three stored totals follow the rows, not the amount paid alone
            q.prepare(u"UPDATE kursiyerler k JOIN (SELECT COALESCE(SUM(OOdemeMiktari), 0) AS borc, "
                      "COALESCE(SUM(OGetirdigiMiktar), 0) AS odenen FROM odeme WHERE OHKNo = ?) o "
                      "SET k.ToplamKursUcreti = o.borc, k.OdenenKursUcreti = o.odenen, "
                      "k.KalanBakiye = o.borc - o.odenen WHERE k.id = ?"_s);
            q.addBindValue(id);
            q.addBindValue(id);
            if (!q.exec())
                return fail(q, error), std::nullopt;
            if (!t.commit()) {
                if (error)
                    *error = t.lastError();
                return std::nullopt;
            }
            // Counted only after the commit succeeds.
            ++r.eklenen;
        }
    }
    return r;
}

} // namespace InstalmentLists
