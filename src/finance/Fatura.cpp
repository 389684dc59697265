/*
 * Saves, deletes and issues invoices against the invoice header table and its line table, which
 * are tied by the document number rather than by the header's id. kaydet, sil and taksittenKes
 * each do their writes inside one Transaction and return early with a Sonuc built by hata or
 * sqlHatasi. An early return leaves the transaction uncommitted, so nothing of that call stays.
 * ekleBaslik and ekleSatir share the caller's QSqlQuery and only prepare, bind and run one insert
 * each, with the totals and lines computed by FaturaHesap.
 */
#include "finance/Fatura.h"

#include "data/RunningNumbers.h"
#include "data/Transaction.h"
#include "finance/FaturaHesap.h"
#include "text/AmountInWords.h"
#include "text/LodraConUtil.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// A failed result: ok stays false and the text goes to the user.
Fatura::Sonuc hata(const QString &text)
{
    Fatura::Sonuc s;
    s.hata = text;
    return s;
}

Fatura::Sonuc sqlHatasi(const QSqlQuery &q)
{
    return hata(Transaction::errorText(q.lastError()));
}

// A null string becomes an empty one, so the column receives '' and not NULL.
QVariant metin(const QString &s)
{
    return s.isNull() ? QVariant(QString(u""_s)) : QVariant(s);
}

bool ekleBaslik(QSqlQuery &q, const FaturaBaslik &b, const FaturaHesap::Toplamlar &t, const QString &yaziyla)
{
    // Both fatura_tarihi and tarih take :ft. The discount percent is always written as 0 and the
    // stock-entry flag as 'Hayır'.
    q.prepare(
        u"INSERT INTO kpx_fatura_hareket (gc, fatura_belge_no, fatura_tarihi, tarih, vade_tarihi, cari_kodu, "
        u"cari_adi, fatura_adresi, vergi_dairesi, vergi_numarasi, aciklama, aciklama1, aciklama2, depo_adi, "
        u"loginname, user_date_time, indirim_yuzde_orani, brut_toplam, toplam_iskonto, iskontolu_ara_toplam, "
        u"kdv_toplami, kdv_toplami_1, kdv_toplami_2, genel_toplam, yaziyla, kdv_dahil_mi, "
        u"stok_giris_islendi_mi) "
        u"VALUES (:gc, :no, :ft, :ft, :vade, :ck, :ca, :adres, :vd, :vn, :a, :a1, :a2, :depo, :login, :udt, "
        u"0, "
        u":brut, :isk, :ara, :kdv, :kdv1, :kdv2, :genel, :yazi, :dahil, 'Hayır')"_s);
    q.bindValue(u":gc"_s, b.gc);
    q.bindValue(u":no"_s, b.faturaBelgeNo);
    q.bindValue(u":ft"_s, b.faturaTarihi);
    // Without a valid due date, the due date is today at midnight.
    q.bindValue(u":vade"_s, b.vadeTarihi.isValid() ? b.vadeTarihi : QDateTime(QDate::currentDate(), QTime()));
    // Each text is cut to a fixed length before binding, e.g. a 60-character customer name keeps
    // its first 50.
    q.bindValue(u":ck"_s, metin(b.cariKodu.left(10)));
    q.bindValue(u":ca"_s, metin(b.cariAdi.left(50)));
    q.bindValue(u":adres"_s, metin(b.faturaAdresi.left(100)));
    q.bindValue(u":vd"_s, metin(b.vergiDairesi.left(50)));
    q.bindValue(u":vn"_s, metin(b.vergiNumarasi.left(50)));
    q.bindValue(u":a"_s, metin(b.aciklama.left(50)));
    q.bindValue(u":a1"_s, metin(b.aciklama1.left(30)));
    q.bindValue(u":a2"_s, metin(b.aciklama2.left(30)));
    q.bindValue(u":depo"_s, metin(b.depoAdi.left(20)));
    q.bindValue(u":login"_s, metin(b.loginname.left(20)));
    // The entry time is stored as text in day.month.year hour:minute:second form, not as a date
    // value.
    q.bindValue(u":udt"_s, QDateTime::currentDateTime().toString(u"dd.MM.yyyy HH:mm:ss"_s));
    q.bindValue(u":brut"_s, t.brutToplam.toVariant());
    q.bindValue(u":isk"_s, t.toplamIskonto.toVariant());
    q.bindValue(u":ara"_s, t.iskontoluAraToplam.toVariant());
    q.bindValue(u":kdv"_s, t.kdvToplami.toVariant());
    q.bindValue(u":kdv1"_s, t.kdvToplami1.toVariant());
    q.bindValue(u":kdv2"_s, t.kdvToplami2.toVariant());
    q.bindValue(u":genel"_s, t.genelToplam.toVariant());
    q.bindValue(u":yazi"_s, yaziyla.left(100));
    q.bindValue(u":dahil"_s, b.kdvDahil ? u"Evet"_s : u"Hayır"_s);
    return Transaction::exec(q);
}

bool ekleSatir(QSqlQuery &q, const FaturaBaslik &b, const FaturaSatiri &s, const FaturaHesap::Satir &h)
{
    // The line carries its header's document number, kind, customer and date, which is how it is
    // found again; kdv_tutari and kdv_tutari_toplami both take :kdvt.
    q.prepare(
        u"INSERT INTO kpx_fatura_hareket_detay (fatura_belge_no, stok_kodu, stok_adi, miktar, birimi, "
        u"birim_fiyati, kdvsiz_birim_fiyati, kdv, kdv_tutari, kdv_tutari_toplami, tutari, gc, cari_adi, "
        u"fatura_tarihi, cari_kodu, depo_adi, kalem_yuzde_indirimi, indirimli_tutari, satir_toplami) "
        u"VALUES (:no, :kod, :ad, :miktar, :birim, :fiyat, :kdvsiz, :kdv, :kdvt, :kdvt, :tutar, :gc, :ca, "
        u":ft, "
        u":ck, :depo, :ind, :indirimli, :satir)"_s);
    q.bindValue(u":no"_s, b.faturaBelgeNo);
    q.bindValue(u":kod"_s, metin(s.stokKodu));
    q.bindValue(u":ad"_s, metin(s.stokAdi.left(70)));
    q.bindValue(u":miktar"_s, h.miktar.toVariant());
    q.bindValue(u":birim"_s, metin(s.birimi.left(20)));
    q.bindValue(u":fiyat"_s, h.birimFiyati.toVariant());
    q.bindValue(u":kdvsiz"_s, h.kdvsizBirimFiyati.toVariant());
    q.bindValue(u":kdv"_s, h.kdv.toVariant());
    q.bindValue(u":kdvt"_s, h.kdvTutari.toVariant());
    q.bindValue(u":tutar"_s, h.tutari.toVariant());
    q.bindValue(u":gc"_s, b.gc);
    // Here the customer name is cut to 70, not to 50 as in the header.
    q.bindValue(u":ca"_s, metin(b.cariAdi.left(70)));
    // Only the date part is stored; an invalid invoice date is written as NULL.
    q.bindValue(u":ft"_s, b.faturaTarihi.isValid() ? QVariant(b.faturaTarihi.date()) : QVariant());
    q.bindValue(u":ck"_s, metin(b.cariKodu.left(10)));
    q.bindValue(u":depo"_s, metin(b.depoAdi.left(20)));
    q.bindValue(u":ind"_s, s.kalemYuzdeIndirimi.toVariant());
    q.bindValue(u":indirimli"_s, h.indirimliTutari.toVariant());
    q.bindValue(u":satir"_s, h.satirToplami.toVariant());
    return Transaction::exec(q);
}

} // namespace

// Customer details for the header: gc 1 reads the trainee, -1 the company, and any other kind
// gives nothing. A failed query and a missing row also give nothing, so the caller cannot tell
// these cases apart.
std::optional<Fatura::Cari> Fatura::cari(QSqlDatabase db, int gc, const QString &kod)
{
    QSqlQuery q(db);
    if (gc == 1)
        q.prepare(
            u"SELECT FaturaAdresi, FaturaVergiDairesi, FaturaVergiNo, EvTel1 FROM kursiyerler WHERE id = :id"_s);
    else if (gc == -1)
        q.prepare(u"SELECT adres, VergiDairesi, VergiNumarasi, telefon FROM firmalar WHERE id = :id"_s);
    else
        return std::nullopt;
    q.bindValue(u":id"_s, kod);
    if (!Transaction::exec(q) || !q.next())
        return std::nullopt;
    return Cari{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

QString Fatura::alisBelgeNoMesaji()
{
    return u"Alış Faturası belge numarası girmeniz gerekiyor!"_s;
}

QString Fatura::numaraKullanimdaMesaji(int gc)
{
    return gc == 1
               ? u"Bu fatura numarası başka bir satış faturasında kayıtlı! Lütfen başka bir numara giriniz."_s
               : u"Bu firmanın bu numaralı bir alış faturası zaten kayıtlı!"_s;
}

QString Fatura::kursUcretiYokMesaji()
{
    return u"Fatura kesilemedi: \"KURS ÜCRETİ\" adlı ürün tanımlı değil. Lütfen önce \"Fatura İçeriği\" "
           u"ekranında "
           u"bu ürünü KDV oranıyla birlikte tanımlayın."_s;
}

Fatura::Sonuc Fatura::kaydet(QSqlDatabase db, FaturaBaslik baslik, QList<FaturaSatiri> satirlar)
{
    // Checks run before any transaction opens, so a rejected invoice writes nothing. A purchase
    // needs the supplier's number, while an empty sales number is drawn later.
    baslik.faturaBelgeNo = baslik.faturaBelgeNo.trimmed();
    if (baslik.gc == -1 && baslik.faturaBelgeNo.isEmpty())
        return hata(alisBelgeNoMesaji());
    if (satirlar.isEmpty())
        return hata(u"Faturada hiç satır yok!"_s);

    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Stops at the first bad line, numbering from 1: a zero amount on the third line reports "3.
    // satırın ...". A line whose trimmed stock code is empty is a free-text line and is not looked
    // up.
    for (int i = 0; i < satirlar.size(); ++i) {
        FaturaSatiri &s = satirlar[i];
        const QString satirNo = QString::number(i + 1);
        if (s.miktar.isZero() || s.miktar.isNegative())
            return hata(u"%1. satırın miktarı sıfırdan büyük olmalıdır!"_s.arg(satirNo));
        if (!FaturaHesap::kdvOraniGecerli(s.kdv))
            return hata(u"%1. satırın KDV oranı 0 ile 100 arasında olmalıdır!"_s.arg(satirNo));
        s.stokKodu = s.stokKodu.trimmed();
        if (s.stokKodu.isEmpty())
            continue;
        q.prepare(u"SELECT stok_adi, birimi FROM urunler WHERE stok_kodu = :kod"_s);
        q.bindValue(u":kod"_s, s.stokKodu);
        if (!Transaction::exec(q))
            return sqlHatasi(q);
        if (!q.next())
            return hata(u"\"%1\" stok kodlu ürün bulunamadı!"_s.arg(s.stokKodu));
        // The product fills the name and unit only where the line left them empty.
        if (s.stokAdi.isEmpty())
            s.stokAdi = q.value(0).toString();
        if (s.birimi.isEmpty())
            s.birimi = q.value(1).toString();
    }

    // hesap keeps the order of satirlar, so hesap[i] is the computed form of line i in the insert
    // loop below. The header's kdvDahil decides whether prices are read with VAT or without.
    QList<FaturaHesap::Satir> hesap;
    for (const FaturaSatiri &s : satirlar)
        hesap.append(baslik.kdvDahil ? FaturaHesap::kdvDahilSatir(s.miktar, s.birimFiyati, s.kdv)
                                     : FaturaHesap::kdvHaricSatir(s.miktar, s.birimFiyati, s.kdv));
    const FaturaHesap::Toplamlar toplam = FaturaHesap::toplamlar(hesap);
    // An out-of-range sum in any line or total stops the save before the transaction opens.
    if (toplam.tasma)
        return hata(Money::rangeMessage());

    // Within an outer transaction this one joins it, and any return before commit() leaves the
    // writes to be rolled back.
    Transaction t(db);
    if (!t.isActive())
        return hata(t.lastError());
    // The sales number is drawn only after every check has passed and inside the transaction, so a
    // rejected invoice never draws one.
    if (baslik.gc == 1 && baslik.faturaBelgeNo.isEmpty()) {
        QString error;
        const auto no = RunningNumbers::next(db, RunningNumbers::Counter::FaturaNo, &error);
        if (!no)
            return hata(error);
        baslik.faturaBelgeNo = QString::number(*no);
    }
    // 1062 is the server's duplicate-key error: the number is already on another header, reported
    // with the kind's own message. Other failures give the server's text.
    if (!ekleBaslik(q, baslik, toplam, RakamiYTLKurusYaziyaCevir(toplam.genelToplam)))
        return Transaction::lastErrorCode() == 1062 ? hata(numaraKullanimdaMesaji(baslik.gc)) : sqlHatasi(q);
    // Lines go in only after the header; the first failing line ends the save.
    for (int i = 0; i < satirlar.size(); ++i)
        if (!ekleSatir(q, baslik, satirlar[i], hesap[i]))
            return sqlHatasi(q);
    if (!t.commit())
        return hata(t.lastError());
    // belgeNo returns the drawn number for a sales invoice that came without one.
    Sonuc s;
    s.ok = true;
    s.belgeNo = baslik.faturaBelgeNo;
    return s;
}

// Deletes the header by id; the FOR UPDATE lock holds the row until the transaction ends, so a
// second deletion of the same invoice waits.
Fatura::Sonuc Fatura::sil(QSqlDatabase db, qint64 faturaId)
{
    Transaction t(db);
    if (!t.isActive())
        return hata(t.lastError());
    QSqlQuery q(db);
    q.prepare(u"SELECT fatura_belge_no FROM kpx_fatura_hareket WHERE id = :id FOR UPDATE"_s);
    q.bindValue(u":id"_s, faturaId);
    if (!Transaction::exec(q))
        return sqlHatasi(q);
    if (!q.next())
        return hata(u"Fatura kaydı bulunamadı!"_s);
    const QString no = q.value(0).toString();
    // lines go only with the last header of that number, so another invoice that
    // carries the same supplier number keeps its lines
    q.prepare(u"SELECT COUNT(*) FROM kpx_fatura_hareket WHERE fatura_belge_no = :no"_s);
    q.bindValue(u":no"_s, no);
    if (!Transaction::exec(q) || !q.next())
        return sqlHatasi(q);
    // The count includes this header, so 1 means no other header has the number. For example, two
    // purchase headers with "A12" give 2, and only this header is deleted.
    if (q.value(0).toInt() == 1) {
        q.prepare(u"DELETE FROM kpx_fatura_hareket_detay WHERE fatura_belge_no = :no"_s);
        q.bindValue(u":no"_s, no);
        if (!Transaction::exec(q))
            return sqlHatasi(q);
    }
    q.prepare(u"DELETE FROM kpx_fatura_hareket WHERE id = :id"_s);
    q.bindValue(u":id"_s, faturaId);
    if (!Transaction::exec(q))
        return sqlHatasi(q);
    if (!t.commit())
        return hata(t.lastError());
    Sonuc s;
    s.ok = true;
    // belgeNo reports the number of the deleted invoice.
    s.belgeNo = no;
    return s;
}

// Does the whole instalment invoice in one transaction. It locks the row, checks it has no invoice
// yet, finds the course-fee product and the trainee, and draws the number. It then marks the row,
// writes header and line, and records the number on the trainee.
Fatura::Sonuc Fatura::taksittenKes(QSqlDatabase db, qint64 okno, const QString &loginname,
                                   const FaturaBaslik *ekrandaki)
{
    Transaction t(db);
    if (!t.isActive())
        return hata(t.lastError());
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);

    // The row lock keeps a second PC from invoicing the same instalment meanwhile.
    q.prepare(
        u"SELECT OHKNo, OFaturaNo, OFaturaMiktari, OFaturaTarihi FROM odeme WHERE OKNo = :okno FOR UPDATE"_s);
    q.bindValue(u":okno"_s, okno);
    if (!Transaction::exec(q))
        return sqlHatasi(q);
    if (!q.next())
        return hata(u"Taksit kaydı bulunamadı!"_s);
    const qint64 kursiyerId = q.value(0).toLongLong();
    // A nonzero OFaturaNo means the instalment was invoiced before. The result carries that number
    // and dahaOnceKesilmis with ok false, and nothing is written.
    if (q.value(1).toLongLong() != 0) {
        Sonuc s;
        s.dahaOnceKesilmis = true;
        s.belgeNo = QString::number(q.value(1).toLongLong());
        s.hata =
            u"Fatura Daha önceden kaydedilmiş! Tekrar kaydetmek için, İlgili Faturayı ve Kursiyer ekranından "
            u"Fatura Numarasını silin! "_s;
        return s;
    }
    const Money miktar = Money::fromVariant(q.value(2));
    // Without a stored invoice date the invoice is dated today.
    const QDate tarih = q.value(3).isNull() ? QDate::currentDate() : q.value(3).toDate();

    // The product is found by its name; with several of that name the lowest stock code wins.
    q.prepare(
        u"SELECT stok_kodu, stok_adi, birimi, kdv FROM urunler WHERE stok_adi = :ad ORDER BY stok_kodu LIMIT 1"_s);
    q.bindValue(u":ad"_s, u"KURS ÜCRETİ"_s);
    if (!Transaction::exec(q))
        return sqlHatasi(q);
    if (!q.next())
        return hata(kursUcretiYokMesaji());
    FaturaSatiri satir;
    satir.stokKodu = q.value(0).toString();
    satir.stokAdi = q.value(1).toString();
    satir.birimi = q.value(2).toString();
    satir.kdv = Money::fromVariant(q.value(3));
    // One unit priced at the instalment's amount, later read as VAT included.
    satir.miktar = Money::fromLira(1);
    satir.birimFiyati = miktar;
    // A rate outside 0-100 in the product's record stops the invoice before any write.
    if (!FaturaHesap::kdvOraniGecerli(satir.kdv))
        return hata(u"\"KURS ÜCRETİ\" ürününün KDV oranı 0 ile 100 arasında olmalıdır!"_s);

    q.prepare(u"SELECT id, FaturaUnvani, FaturaAdresi, FaturaVergiDairesi, FaturaVergiNo, CepTel1 "
              u"FROM kursiyerler WHERE id = :id"_s);
    q.bindValue(u":id"_s, kursiyerId);
    if (!Transaction::exec(q))
        return sqlHatasi(q);
    if (!q.next())
        return hata(u"Taksitin kursiyeri bulunamadı!"_s);
    FaturaBaslik b;
    b.gc = 1;
    // The customer code is the trainee's id, and the mobile phone goes into aciklama1.
    b.cariKodu = q.value(0).toString();
    b.cariAdi = q.value(1).toString();
    b.faturaAdresi = q.value(2).toString();
    b.vergiDairesi = q.value(3).toString();
    b.vergiNumarasi = q.value(4).toString();
    b.aciklama1 = q.value(5).toString();
    // Only these five fields come from the form; the customer code and everything else stay as
    // read.
    if (ekrandaki) {
        b.cariAdi = ekrandaki->cariAdi;
        b.faturaAdresi = ekrandaki->faturaAdresi;
        b.vergiDairesi = ekrandaki->vergiDairesi;
        b.vergiNumarasi = ekrandaki->vergiNumarasi;
        b.aciklama1 = ekrandaki->aciklama1;
    }
    b.faturaTarihi = QDateTime(tarih, QTime());
    b.loginname = loginname;

    QString error;
    const auto no = RunningNumbers::next(db, RunningNumbers::Counter::FaturaNo, &error);
    if (!no)
        return hata(error);
    b.faturaBelgeNo = QString::number(*no);
    QString seri;
    // The series comes from the first kurum row. When that query fails or finds nothing, the row
    // is marked with an empty series.
    if (q.exec(u"SELECT KSeri FROM kurum ORDER BY id LIMIT 1"_s) && q.next())
        seri = q.value(0).toString();

    q.prepare(u"UPDATE odeme SET OFaturaYazdirildiMi = 'Evet', OFaturaNo = :no, OFaturaSeri = :seri, "
              u"OYaziyla = :yazi WHERE OKNo = :okno"_s);
    q.bindValue(u":no"_s, *no);
    q.bindValue(u":seri"_s, seri);
    // The instalment's amount in words, with two decimal places, cut to 100 characters.
    q.bindValue(u":yazi"_s, LodraConUtil::TutariYaziyaCevir(u"TL"_s, u"Krş"_s, 2, miktar).left(100));
    q.bindValue(u":okno"_s, okno);
    if (!Transaction::exec(q))
        return sqlHatasi(q);

    // Always priced as VAT included, whatever b.kdvDahil holds.
    const FaturaHesap::Satir h = FaturaHesap::kdvDahilSatir(satir.miktar, satir.birimFiyati, satir.kdv);
    const FaturaHesap::Toplamlar toplam = FaturaHesap::toplamlar({h});
    if (toplam.tasma)
        return hata(Money::rangeMessage());
    // Unlike kaydet, a duplicate number here is reported with the server's own text.
    if (!ekleBaslik(q, b, toplam, RakamiYTLKurusYaziyaCevir(toplam.genelToplam)))
        return sqlHatasi(q);
    if (!ekleSatir(q, b, satir, h))
        return sqlHatasi(q);

    // The trainee's Fatura_No gets the same number as the invoice.
    q.prepare(u"UPDATE kursiyerler SET Fatura_No = :no WHERE id = :id"_s);
    q.bindValue(u":no"_s, b.faturaBelgeNo);
    q.bindValue(u":id"_s, kursiyerId);
    if (!Transaction::exec(q))
        return sqlHatasi(q);
    if (!t.commit())
        return hata(t.lastError());
    Sonuc s;
    s.ok = true;
    s.belgeNo = b.faturaBelgeNo;
    return s;
}
