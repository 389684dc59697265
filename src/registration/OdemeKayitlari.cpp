#include "registration/OdemeKayitlari.h"

#include "data/Schema.h"

#include "data/Transaction.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QThread>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace OdemeKayitlari {

namespace {
thread_local int t_sonHataKodu = 0;
constexpr int Denemeler = 6;
} // namespace

bool run(QSqlQuery &q, QString *error)
{
    if (q.exec())
        return true;
    t_sonHataKodu = q.lastError().nativeErrorCode().toInt();
    if (error)
        *error = q.lastError().text();
    return false;
}

int sonHataKodu()
{
    return t_sonHataKodu;
}

bool kilitCakismasindaTekrarla(QSqlDatabase db, const std::function<bool()> &is)
{
    const bool icIce = Transaction::isOpen(db);
    for (int deneme = 1;; ++deneme) {
        t_sonHataKodu = 0;
        if (is())
            return true;
        const bool cakisma = t_sonHataKodu == 1213 || t_sonHataKodu == 1205;
        if (!cakisma || icIce || deneme == Denemeler)
            return false;
        // a short, growing, uneven pause so the two sides do not meet again at once
        QThread::msleep(5 * deneme + QRandomGenerator::global()->bounded(10));
    }
}

bool kursiyeriKilitle(QSqlDatabase db, int kursiyerId, QString *error)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT id FROM kursiyerler WHERE id = ? FOR UPDATE"_s);
    q.addBindValue(kursiyerId);
    if (!run(q, error))
        return false;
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
    if (!run(q, error))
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
    if (q.exec(u"SELECT KKdvOrani FROM kurum ORDER BY id LIMIT 1"_s) && q.next())
        return q.value(0).toInt();
    return 0;
}

std::optional<int> siradakiTaksitNo(QSqlDatabase db, int kursiyerId, QString *error)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT COUNT(*) FROM odeme WHERE OHKNo = ?"_s);
    q.addBindValue(kursiyerId);
    if (!run(q, error) || !q.next())
        return std::nullopt;
    return q.value(0).toInt() + 1;
}

std::optional<int> odemeEkle(QSqlDatabase db, const YeniOdeme &o, int taksitNo, int kdv, QString *error)
{
    QSqlQuery q(db);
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
    q.addBindValue(yaziyla ? Schema::fitToColumn(*yaziyla, o.yaziyla) : QVariant(o.yaziyla));
    q.addBindValue(u"KURS ÜCRETİ"_s);
    q.addBindValue(o.odemeMiktari.toVariant());
    q.addBindValue(o.getirdigiMiktar ? QVariant(o.getirdigiTarih) : QVariant(QMetaType::fromType<QDate>()));
    q.addBindValue(o.getirdigiMiktar ? o.getirdigiMiktar->toVariant()
                                     : QVariant(QMetaType::fromType<QString>()));
    q.addBindValue(o.odendiMi);
    if (!run(q, error))
        return std::nullopt;
    return q.lastInsertId().toInt();
}

std::optional<int> kasaEkle(QSqlDatabase db, const YeniKasa &k, QString *error)
{
    QSqlQuery q(db);
    q.prepare(
        u"INSERT INTO kasa (tarih, saat, musid, giris_tutari, cikis_tutari, kalan_tutari, isimsoy, "
        "satislar_id, islem_aciklamasi, odeme_tipi, OdemeTuru, islem_tipi, SilindiMi, Ekleyen_Kullanici) "
        "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 'Kasa Girişi', 'Hayır', ?)"_s);
    auto fit = [](QStringView column, const QString &value) {
        const ColumnDef *c = Schema::column(u"kasa", column);
        return c ? Schema::fitToColumn(*c, value) : QVariant(value);
    };
    q.addBindValue(k.tarih);
    q.addBindValue(QTime::currentTime());
    q.addBindValue(k.musid);
    q.addBindValue(k.giris.toVariant());
    q.addBindValue(k.giris.toVariant());
    q.addBindValue(fit(u"isimsoy", k.isimsoy));
    q.addBindValue(k.satislarId);
    q.addBindValue(fit(u"islem_aciklamasi", k.aciklama));
    q.addBindValue(fit(u"odeme_tipi", k.odemeTipi));
    q.addBindValue(fit(u"OdemeTuru", k.odemeTuru));
    q.addBindValue(fit(u"Ekleyen_Kullanici", k.kullanici));
    if (!run(q, error))
        return std::nullopt;
    return q.lastInsertId().toInt();
}

} // namespace OdemeKayitlari
