/*
 * Reads and writes the cash register table `kasa`. Text values pass through fit, which cuts them
 * to the column's definition in Schema before binding, and every statement runs through
 * Transaction::exec, which reports a failure in *error. geciciSil joins the pieces inside one
 * transaction run by Transaction::retryOnLockConflict: silinmisMi locks the row, odemeyeAitMi
 * refuses rows a payment points at, and silindiYap marks the row before the commit. kalanTutari,
 * makbuzSablonu, firmaIsmi and DevirTutariniHesapla compute or look up values without writing.
 */
#include "finance/Kasa.h"

#include "data/Schema.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

QVariant fit(QStringView column, const QString &value)
{
    const ColumnDef *c = Schema::column(u"kasa", column);
    // A column unknown to Schema gets the text unchanged.
    return c ? Schema::fitToColumn(*c, value) : QVariant(value);
}

} // namespace

std::optional<int> Kasa::ekle(QSqlDatabase db, const YeniKasa &k, QString *error)
{
    QSqlQuery q(db);
    // The placeholders are positional, so the addBindValue calls must follow the column list
    // exactly; `cikis_tutari`, `islem_tipi` and `SilindiMi` are fixed in the SQL.
    q.prepare(
        u"INSERT INTO kasa (tarih, saat, musid, giris_tutari, cikis_tutari, kalan_tutari, isimsoy, "
        "satislar_id, islem_aciklamasi, odeme_tipi, OdemeTuru, islem_tipi, SilindiMi, Ekleyen_Kullanici) "
        "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 'Kasa Girişi', 'Hayır', ?)"_s);
    q.addBindValue(k.tarih);
    q.addBindValue(QTime::currentTime());
    q.addBindValue(k.musid);
    // The amount is bound twice, as `giris_tutari` and `kalan_tutari`: with nothing paid out, the
    // remainder equals the amount.
    q.addBindValue(k.giris.toVariant());
    q.addBindValue(k.giris.toVariant());
    q.addBindValue(fit(u"isimsoy", k.isimsoy));
    q.addBindValue(k.satislarId);
    q.addBindValue(fit(u"islem_aciklamasi", k.aciklama));
    q.addBindValue(fit(u"odeme_tipi", k.odemeTipi));
    q.addBindValue(fit(u"OdemeTuru", k.odemeTuru));
    q.addBindValue(fit(u"Ekleyen_Kullanici", k.kullanici));
    if (!Transaction::exec(q, error))
        return std::nullopt;
    // An id the driver does not report becomes 0 through toInt().
    return q.lastInsertId().toInt();
}

std::optional<int> Kasa::devirEkle(QSqlDatabase db, const QString &aciklama, Money devir,
                                   const QString &kullanici, QString *error)
{
    QSqlQuery q(db);
    // Both money columns are 0; the till's amount goes only into `devir_miktar`, on a cash row
    // with an empty `cari_kodu`.
    q.prepare(u"INSERT INTO kasa (tarih, saat, cari_kodu, islem_tipi, islem_aciklamasi, giris_tutari, "
              "cikis_tutari, devir_miktar, odeme_tipi, SilindiMi, Ekleyen_Kullanici) "
              "VALUES (?, ?, '', 'Kasa Devir', ?, 0, 0, ?, 'Nakit', 'Hayır', ?)"_s);
    q.addBindValue(QDate::currentDate());
    q.addBindValue(QTime::currentTime());
    q.addBindValue(fit(u"islem_aciklamasi", aciklama));
    q.addBindValue(devir.toVariant());
    q.addBindValue(fit(u"Ekleyen_Kullanici", kullanici));
    if (!Transaction::exec(q, error))
        return std::nullopt;
    return q.lastInsertId().toInt();
}

bool Kasa::girisiDuzelt(QSqlDatabase db, int id, const YeniKasa &k, QString *error)
{
    QSqlQuery q(db);
    // The time is restamped to now, and `cikis_tutari` is reset to 0 so that `kalan_tutari` equal
    // to the amount stays consistent.
    q.prepare(u"UPDATE kasa SET tarih = ?, saat = ?, giris_tutari = ?, kalan_tutari = ?, cikis_tutari = 0, "
              "odeme_tipi = ?, OdemeTuru = ?, islem_aciklamasi = ? WHERE id = ?"_s);
    q.addBindValue(k.tarih);
    q.addBindValue(QTime::currentTime());
    q.addBindValue(k.giris.toVariant());
    q.addBindValue(k.giris.toVariant());
    q.addBindValue(fit(u"odeme_tipi", k.odemeTipi));
    q.addBindValue(fit(u"OdemeTuru", k.odemeTuru));
    q.addBindValue(fit(u"islem_aciklamasi", k.aciklama));
    q.addBindValue(id);
    return Transaction::exec(q, error);
}

bool Kasa::silindiYap(QSqlDatabase db, int id, QString *error)
{
    QSqlQuery q(db);
    q.prepare(u"UPDATE kasa SET SilindiMi = 'Evet' WHERE id = ?"_s);
    q.addBindValue(id);
    return Transaction::exec(q, error);
}

std::optional<bool> Kasa::silinmisMi(QSqlDatabase db, int id, bool *failed, QString *error)
{
    QSqlQuery q(db);
    // FOR UPDATE holds the row until the caller's transaction ends, so the check and the later
    // mark see the same state.
    q.prepare(u"SELECT SilindiMi FROM kasa WHERE id = ? FOR UPDATE"_s);
    q.addBindValue(id);
    *failed = !Transaction::exec(q, error);
    if (*failed || !q.next())
        return std::nullopt;
    return q.value(0).toString() == u"Evet"_s;
}

std::optional<bool> Kasa::odemeyeAitMi(QSqlDatabase db, int id, QString *error)
{
    QSqlQuery q(db);
    // each test by its own key, so neither reads the whole instalment table
    q.prepare(u"SELECT EXISTS (SELECT 1 FROM odeme o WHERE o.OTaksitKasaNo = k.id) "
              "OR (k.satislar_id > 0 AND EXISTS (SELECT 1 FROM odeme o WHERE o.OKNo = k.satislar_id)) "
              "FROM kasa k WHERE k.id = ?"_s);
    q.addBindValue(id);
    if (!Transaction::exec(q, error))
        return std::nullopt;
    // A missing row reads as false.
    return q.next() && q.value(0).toBool();
}

QString Kasa::odemeyeAitMesaji()
{
    return u"Bu kasa kaydı bir kursiyerin taksit ödemesine aittir. Düzeltmek ya da silmek için "
           "kursiyerin Taksit / Ödeme Bilgileri bölümünü kullanınız."_s;
}

Kasa::GeciciSilme Kasa::geciciSil(QSqlDatabase db, int id, QString *error)
{
    // Stays Hata whenever the callback returns false.
    GeciciSilme sonuc = GeciciSilme::Hata;
    Transaction::retryOnLockConflict(db, [&] {
        Transaction t(db);
        if (!t.isActive()) {
            if (error)
                *error = t.lastError();
            return false;
        }
        bool failed = false;
        const auto silinmis = silinmisMi(db, id, &failed, error);
        if (failed)
            return false;
        // No value without a failure means the row does not exist.
        if (!silinmis) {
            sonuc = GeciciSilme::Yok;
            return true;
        }
        // These outcomes return true without a commit; the transaction ends with nothing written.
        if (*silinmis) {
            sonuc = GeciciSilme::ZatenSilinmis;
            return true;
        }
        const auto odeme = odemeyeAitMi(db, id, error);
        if (!odeme)
            return false;
        if (*odeme) {
            sonuc = GeciciSilme::OdemeyeAit;
            return true;
        }
        if (!silindiYap(db, id, error) || !t.commit()) {
            // Keeps the reason already given by silindiYap; only a failed commit supplies its own.
            if (error && error->isEmpty())
                *error = t.lastError();
            return false;
        }
        sonuc = GeciciSilme::Silindi;
        return true;
    });
    return sonuc;
}

Money Kasa::kalanTutari(std::optional<Money> giris, std::optional<Money> cikis)
{
    // Example: 100 in and no out gives 100; 100 in and 30 out gives 70.
    return giris.value_or(Money()) - cikis.value_or(Money());
}

QString Kasa::makbuzSablonu(const QString &islemTipi)
{
    // Exact text match; any other kind, such as "Kasa Devir", gets no template.
    if (islemTipi == u"Kasa Girişi"_s)
        return u"TahsilatMakbuzu.fr3"_s;
    if (islemTipi == u"Kasa Çıkışı"_s)
        return u"OdemeMakbuzu.fr3"_s;
    return {};
}

std::optional<QString> Kasa::firmaIsmi(QSqlDatabase db, const QString &kod)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT firma_adi FROM firmalar WHERE id = ?"_s);
    q.addBindValue(kod.trimmed());
    // Short-circuit: a blank code returns nullopt without running the query. Without a column
    // definition the name is cut to 25 characters.
    if (kod.trimmed().isEmpty() || !q.exec() || !q.next())
        return std::nullopt;
    const QString ad = q.value(0).toString();
    const ColumnDef *c = Schema::column(u"kasa", u"isimsoy");
    return c ? Schema::fitToColumn(*c, ad).toString() : ad.left(25);
}

std::optional<Money> Kasa::DevirTutariniHesapla(QSqlDatabase db, bool krediKartiDahil, QString *error)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A row without a deletion mark is a live row, not an unknown one.
    q.prepare(u"SELECT COALESCE(SUM(giris_tutari), 0) - COALESCE(SUM(cikis_tutari), 0) FROM kasa "
              "WHERE (SilindiMi IS NULL OR SilindiMi <> 'Evet') AND odeme_tipi IN (?, ?)"_s);
    q.addBindValue(u"Nakit"_s);
    // Without credit cards both placeholders are "Nakit", so the IN list matches cash rows only.
    q.addBindValue(krediKartiDahil ? u"Kredi Kartı"_s : u"Nakit"_s);
    if (!q.exec() || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    return Money::fromVariant(q.value(0));
}
