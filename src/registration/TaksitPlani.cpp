/*
 * Turns a course fee, a down payment and an instalment count into dated `odeme` rows and keeps the
 * trainee's stored totals in step. dogrula checks the input, and taksitTutari and vadeler give
 * each row's amount and due date. The writes lock the trainee's row, number new rows after its
 * highest OTaksitNo, insert them and call toplamlariHesapla before committing. planiKaydet runs
 * the down payment and the instalments in one transaction.
 */
#include "registration/TaksitPlani.h"

#include "data/Transaction.h"
#include "finance/Kasa.h"
#include "registration/OdemeKayitlari.h"
#include "text/LodraConUtil.h"

#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;
using namespace OdemeKayitlari;

// The one payment type that never gets a cash row: its instalments are stored as already paid, and
// Tahsilat skips the register for it.
const QString TaksitPlani::TKrediKarti = u"T. Kredi Kartı"_s;

QStringList TaksitPlani::odemeTurleri()
{
    return {u"Nakit"_s, u"Kredi Kartı"_s, u"Senet"_s, u"Çek"_s, u"Mail Order"_s, TKrediKarti, u"Havale"_s};
}

std::optional<int> TaksitPlani::tamSayi(const QString &text, QString *error)
{
    bool ok = false;
    // Surrounding blanks are ignored: " 12 " gives 12, while an empty text or "1,5" gives the
    // error.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        if (error)
            *error = u"'%1' geçerli bir tam sayı değil!"_s.arg(text);
        return std::nullopt;
    }
    return value;
}

QString TaksitPlani::dogrula(const TaksitPlaniGirdisi &g)
{
    if (g.taksitSayisi < 0)
        return u"Taksit Sayısı negatif olamaz!"_s;
    // The first failing check gives the message, so a zero total is caught here before the
    // negative check. A count of 0 ends the checks below before the date, day and per-row rules.
    if (!g.toplamKursUcreti.isNegative() && g.toplamKursUcreti.isZero())
        return u"Toplam Kurs Ücreti girilmeden taksitlendirme yapılamaz!"_s;
    if (g.toplamKursUcreti.isNegative())
        return u"Toplam Kurs Ücreti negatif olamaz!"_s;
    if (g.pesinat.isNegative())
        return u"Peşinat Miktarı negatif olamaz!"_s;
    if (g.pesinat > g.toplamKursUcreti)
        return u"Peşinat Miktarı Toplam Kurs Ücretinden büyük olamaz!"_s;
    if (g.pesinat > Money() && !g.pesinatTarihi.isValid())
        return u"Peşinat Ödeme Tarihi girilmelidir!"_s;
    if (g.taksitSayisi == 0)
        return {};
    if (!g.ilkTaksitTarihi.isValid())
        return u"İlk Taksit Tarihi girilmelidir!"_s;
    if (!g.aylik && g.sureGun <= 0)
        return u"Taksit Süresi (Gün) sıfırdan büyük olmalıdır!"_s;
    // Day 31 is refused so every monthly due date exists; vadeler keeps the first date's day in
    // every month except February.
    if (g.ilkTaksitTarihi.day() == 31)
        return u"Taksit günü ayın 31 i seçilemez!"_s;
    // A down payment equal to the whole fee passes only with 0 instalments.
    if (g.pesinat == g.toplamKursUcreti)
        return u"Peşinat tüm kurs ücretini karşılıyor; taksit sayısı 0 olmalıdır!"_s;
    if (taksitTutari(g.toplamKursUcreti, g.pesinat, g.taksitSayisi).isZero())
        return u"Taksit sayısı kalan tutardan fazla: taksit tutarı sıfır olur!"_s;
    return {};
}

Money TaksitPlani::taksitTutari(Money toplam, Money pesinat, int n)
{
    // A count of 0 or less gives 0. Otherwise the rest after the down payment is split evenly: a
    // total of 1000, 100 down and 3 instalments give 300 each.
    if (n <= 0)
        return {};
    // a part of an amount in range is in range
    return (toplam - pesinat).mulDiv(1, n).value_or(Money());
}

QList<QDate> TaksitPlani::vadeler(QDate ilk, int n, bool aylik, int sureGun)
{
    QList<QDate> out;
    if (n <= 0 || !ilk.isValid())
        return out;
    // With day counts, the first due date is ilk plus sureGun rather than ilk itself: 1 March with
    // 30 days and n 2 gives 31 March and 30 April.
    if (!aylik) {
        QDate d = ilk;
        for (int i = 0; i < n; ++i) {
            d = d.addDays(sureGun);
            out.append(d);
        }
        return out;
    }
    // By month, the first due date is ilk itself, and the later ones keep its day, with 29 or 30
    // moved to 28 in February. For example, 30 January for 3 rows gives 30 January, 28 February
    // and 30 March.
    const int d0 = ilk.day();
    auto gun = [d0](int month) { return (month == 2 && d0 >= 29) ? 28 : d0; };
    int year = ilk.year();
    int month = ilk.month();
    for (int i = 0; i < n; ++i) {
        out.append(QDate(year, month, gun(month)));
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return out;
}

QList<TaksitSatiri> TaksitPlani::satirlar(const TaksitPlaniGirdisi &g)
{
    QList<TaksitSatiri> out;
    const Money a = taksitTutari(g.toplamKursUcreti, g.pesinat, g.taksitSayisi);
    for (const QDate &d : vadeler(g.ilkTaksitTarihi, g.taksitSayisi, g.aylik, g.sureGun))
        out.append({d, a});
    return out;
}

QString TaksitPlani::pesinatSorusu(Money pesinat)
{
    // Trailing zeros, then a bare comma, are cut from the four-decimal text, so ",5000" ends as
    // ",5" and ",0000" disappears.
    QString sayi = pesinat.toTurkish(4, false);
    while (sayi.endsWith(u'0'))
        sayi.chop(1);
    if (sayi.endsWith(u','))
        sayi.chop(1);
    return sayi + u" TL Peşinat, Kasaya eklensin mi?"_s;
}

QString TaksitPlani::yaziyla(Money amount)
{
    return LodraConUtil::TutariYaziyaCevir(u" TL"_s, u" KR"_s, 2, amount);
}

std::optional<int> TaksitPlani::pesinatiKaydet(QSqlDatabase db, int kursiyerId, const TaksitPlaniGirdisi &g,
                                               const QString &kullanici, QString *error)
{
    std::optional<int> kasaId;
    Transaction::retryOnLockConflict(db, [&] {
        kasaId = pesinatiKaydetBirKez(db, kursiyerId, g, kullanici, error);
        return kasaId.has_value();
    });
    return kasaId;
}

std::optional<int> TaksitPlani::pesinatiKaydetBirKez(QSqlDatabase db, int kursiyerId,
                                                     const TaksitPlaniGirdisi &g, const QString &kullanici,
                                                     QString *error)
{
    // A zero or negative down payment is refused before any transaction is opened.
    if (g.pesinat <= Money()) {
        if (error)
            *error = u"Peşinat Miktarı sıfırdan büyük olmalıdır!"_s;
        return std::nullopt;
    }
    Transaction t(db);
    if (!t.isActive()) {
        if (error)
            *error = t.lastError();
        return std::nullopt;
    }
    // The lock comes before the numbering: siradakiTaksitNo relies on the trainee lock so that two
    // PCs cannot take the same OTaksitNo.
    if (!kursiyeriKilitle(db, kursiyerId, error))
        return std::nullopt;
    const auto k = kursiyer(db, kursiyerId, error);
    if (!k)
        return std::nullopt;
    const auto no = siradakiTaksitNo(db, kursiyerId, error);
    if (!no)
        return std::nullopt;
    const QString tur = g.pesinatTuru.trimmed().isEmpty() ? u"Nakit"_s : g.pesinatTuru;
    YeniOdeme o;
    o.kursiyerId = kursiyerId;
    o.tahsilatTuru = tur;
    o.odemeMiktari = g.pesinat;
    o.odemeTarihi = g.pesinatTarihi;
    o.yaziyla = yaziyla(g.pesinat);
    // The down payment row is paid at once: its brought amount and date equal the due ones, and
    // its status is "Evet".
    o.getirdigiMiktar = g.pesinat;
    o.getirdigiTarih = g.pesinatTarihi;
    o.odendiMi = u"Evet"_s;
    const auto okNo = odemeEkle(db, o, *no, kdvOrani(db), error);
    if (!okNo)
        return std::nullopt;
    YeniKasa c;
    c.tarih = g.pesinatTarihi;
    c.musid = kursiyerId;
    c.giris = g.pesinat;
    c.isimsoy = k->adiSoyadi;
    // The cash row points back at the payment through satislarId, and the payment row is then
    // pointed at the cash row through OTaksitKasaNo.
    c.satislarId = *okNo;
    c.aciklama = u"Peşinat Tahsilatı TC: "_s + k->tcKimlikNo;
    c.odemeTipi = tur;
    c.kullanici = kullanici;
    const auto kasaId = Kasa::ekle(db, c, error);
    if (!kasaId)
        return std::nullopt;
    QSqlQuery q(db);
    q.prepare(u"UPDATE odeme SET OTaksitKasaNo = ? WHERE OKNo = ?"_s);
    q.addBindValue(*kasaId);
    q.addBindValue(*okNo);
    // the trainee's stored totals follow its rows at once, not only at its next save
    if (!Transaction::exec(q, error) || !toplamlariHesapla(db, kursiyerId, error))
        return std::nullopt;
    if (!t.commit()) {
        if (error)
            *error = t.lastError();
        return std::nullopt;
    }
    return kasaId;
}

std::optional<int> TaksitPlani::planiKaydet(QSqlDatabase db, int kursiyerId, const TaksitPlaniGirdisi &g,
                                            bool pesinatKasaya, const QString &kullanici, QString *error)
{
    // The input is checked once, outside the retries. Each attempt clears kasaId first, so a
    // failed attempt returns nullopt.
    const QString hata = dogrula(g);
    if (!hata.isEmpty()) {
        if (error)
            *error = hata;
        return std::nullopt;
    }
    const bool pesinatYaz = pesinatKasaya && g.pesinat > Money();
    std::optional<int> kasaId;
    Transaction::retryOnLockConflict(db, [&] {
        kasaId.reset();
        Transaction t(db);
        if (!t.isActive()) {
            if (error)
                *error = t.lastError();
            return false;
        }
        // the steps below join this transaction: a failing instalment takes the
        // down payment and its cash row back with it
        const std::optional<int> pesinat =
            pesinatYaz ? pesinatiKaydetBirKez(db, kursiyerId, g, kullanici, error) : std::optional<int>(0);
        // With no down payment to write, pesinat is 0, which is then returned: 0 means no cash row
        // was made.
        if (!pesinat)
            return false;
        if (g.taksitSayisi > 0 && !taksitleriKaydetBirKez(db, kursiyerId, g, error))
            return false;
        if (!t.commit()) {
            if (error)
                *error = t.lastError();
            return false;
        }
        kasaId = pesinat;
        return true;
    });
    return kasaId;
}

bool TaksitPlani::taksitleriKaydet(QSqlDatabase db, int kursiyerId, const TaksitPlaniGirdisi &g,
                                   QString *error)
{
    const QString hata = dogrula(g);
    if (!hata.isEmpty()) {
        if (error)
            *error = hata;
        return false;
    }
    // A count of 0 returns success without touching the database, so kursiyerler's Pesinat and
    // TaksitSayisi stay unchanged.
    if (g.taksitSayisi == 0)
        return true;
    return Transaction::retryOnLockConflict(db,
                                            [&] { return taksitleriKaydetBirKez(db, kursiyerId, g, error); });
}

bool TaksitPlani::taksitleriKaydetBirKez(QSqlDatabase db, int kursiyerId, const TaksitPlaniGirdisi &g,
                                         QString *error)
{
    Transaction t(db);
    if (!t.isActive()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    if (!kursiyeriKilitle(db, kursiyerId, error))
        return false;
    QSqlQuery q(db);
    // Pesinat and TaksitSayisi are added to the stored values, with null counted as 0, so a second
    // plan adds to the first. OdemeTuru is overwritten, cut to 15 characters.
    q.prepare(u"UPDATE kursiyerler SET Pesinat = COALESCE(Pesinat, 0) + ?, "
              "TaksitSayisi = COALESCE(TaksitSayisi, 0) + ?, OdemeTuru = ? WHERE id = ?"_s);
    q.addBindValue(g.pesinat.toVariant());
    q.addBindValue(g.taksitSayisi);
    q.addBindValue(g.taksitTuru.left(15));
    q.addBindValue(kursiyerId);
    if (!Transaction::exec(q, error))
        return false;
    // Numbering continues after the highest existing row: a down payment stored as 1 makes the
    // instalments 2, 3 and onward.
    auto no = siradakiTaksitNo(db, kursiyerId, error);
    if (!no)
        return false;
    const int kdv = kdvOrani(db);
    const bool kredi = g.taksitTuru == TKrediKarti;
    for (const TaksitSatiri &s : satirlar(g)) {
        YeniOdeme o;
        o.kursiyerId = kursiyerId;
        o.tahsilatTuru = g.taksitTuru;
        o.odemeMiktari = s.tutar;
        o.odemeTarihi = s.vade;
        o.yaziyla = yaziyla(s.tutar);
        if (kredi) {
            // collected by the card company on the due date; never a cash row
            o.getirdigiMiktar = s.tutar;
            o.getirdigiTarih = s.vade;
        }
        // Other payment types start unpaid, with the brought columns null, until Tahsilat records
        // a payment.
        o.odendiMi = kredi ? u"Evet"_s : u"Hayır"_s;
        if (!odemeEkle(db, o, (*no)++, kdv, error))
            return false;
    }
    if (!toplamlariHesapla(db, kursiyerId, error))
        return false;
    if (!t.commit()) {
        if (error)
            *error = t.lastError();
        return false;
    }
    return true;
}

bool TaksitPlani::toplamlariHesapla(QSqlDatabase db, int kursiyerId, QString *error)
{
    QSqlQuery q(db);
    // The LEFT JOIN keeps a trainee with no payment rows and sets its totals to 0. Rows due 300
    // and 300 with 300 brought give 600 total, 300 paid and 300 remaining.
    q.prepare(u"UPDATE kursiyerler k LEFT JOIN (SELECT OHKNo, SUM(COALESCE(OOdemeMiktari, 0)) AS borc, "
              "SUM(COALESCE(OGetirdigiMiktar, 0)) AS odenen FROM odeme WHERE OHKNo = ? GROUP BY OHKNo) o "
              "ON o.OHKNo = k.id SET k.ToplamKursUcreti = COALESCE(o.borc, 0), "
              "k.OdenenKursUcreti = COALESCE(o.odenen, 0), "
              "k.KalanBakiye = COALESCE(o.borc, 0) - COALESCE(o.odenen, 0) WHERE k.id = ?"_s);
    q.addBindValue(kursiyerId);
    q.addBindValue(kursiyerId);
    return Transaction::exec(q, error);
}

QString TaksitPlani::odemeTuru(QSqlDatabase db, int kursiyerId)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT OdemeTuru FROM kursiyerler WHERE id = ?"_s);
    q.addBindValue(kursiyerId);
    // Returns empty when the query fails or the trainee does not exist; no error text is given.
    return (q.exec() && q.next()) ? q.value(0).toString().trimmed() : QString();
}
