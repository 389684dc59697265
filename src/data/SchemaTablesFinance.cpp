/*
 * Declares the finance tables (trainee payments, payment types, the cash register, invoice headers
 * and lines, products, stock entries and sales) as lists of column definitions handed to table()
 * with their key and indexes. The column builders in the anonymous namespace feed finance(), which
 * adds keys and indexes, so nothing here sends SQL; it only describes tables. The invoice header
 * carries two columns whose values come from SQL expressions over its direction and numbers, and
 * the unique indexes on those two columns keep invoice numbers from colliding.
 */
#include "data/SchemaTables.h"

using namespace Qt::StringLiterals;

namespace SchemaTables {

namespace {

// Payment rows. OKNo is drawn by the database, OHKNo ties a row to a trainee, and OTaksitNo
// numbers the instalment within that trainee; finance() makes that pair unique. Each row holds two
// date and amount pairs, OOdeme* and OGetirdigi*, and both amounts sit in the covering balance
// index. The flags ending in Mi are text of size 5, and the invoice, receipt and SMS state is kept
// on the payment row itself.
QList<ColumnDef> odemeColumns()
{
    return {
        autoKey(u"OKNo"_s, u"Ödeme No"_s),
        integer(u"OHKNo"_s, u"Kursiyer No"_s),
        integer(u"OTaksitNo"_s, u"Taksit No"_s),
        date(u"OOdemeTarihi"_s, u"Ödeme Tarihi"_s),
        decimal(u"OOdemeMiktari"_s, u"Ödeme Miktarı"_s),
        date(u"OGetirdigiTarih"_s, u"Getirdiği Tarih"_s),
        decimal(u"OGetirdigiMiktar"_s, u"Getirdiği Miktar"_s),
        text(u"OOdendiMi"_s, 5, u"Ödendi Mi"_s),
        text(u"OTahsilatTuruDurumu"_s, 20, u"Tahsilat Türü"_s),
        text(u"OOdemeTuru"_s, 20, u"Ödeme Türü"_s),
        text(u"OAciklama"_s, 100, u"Açıklama"_s),
        text(u"stok_adi"_s, 70, u"Stok Adı"_s),
        decimal(u"satis_fiyati"_s, u"Fiyatı"_s),
        decimal(u"miktar"_s, u"Miktar"_s),
        text(u"Oogretmen"_s, 35, u"Öğretmen"_s),
        integer(u"OTaksitKasaNo"_s, u"Kasa No"_s),
        text(u"OTahsilatMakbuzuSeri"_s, 5, u"Tahsilat Makbuzu Seri"_s),
        text(u"OTahsilatMakbuzuNo"_s, 20, u"Tahsilat Makbuzu No"_s),
        text(u"OFaturaKesilecekMi"_s, 5, u"Fatura Kesilecek Mi"_s),
        text(u"OFaturaSeri"_s, 5, u"Fatura Seri"_s),
        integer(u"OFaturaNo"_s, u"Fatura No"_s),
        date(u"OFaturaTarihi"_s, u"Fatura Tarihi"_s),
        decimal(u"OFaturaMiktari"_s, u"Fatura Miktarı"_s),
        integer(u"OKdvOrani"_s, u"Kdv Oranı"_s),
        text(u"OFaturaYazdirildiMi"_s, 5, u"Fatura Yazdırıldı Mı"_s),
        text(u"OYaziyla"_s, 100, u"Yazıyla"_s),
        text(u"OSMS"_s, 20, u"SMS Ödeme Gecikme"_s),
        text(u"OSMS_ILETIM"_s, 5, u"SMS Öde. Gec. Dur."_s),
        text(u"OSMS_GETIRDIGI_ID"_s, 20, u"SMS Öde.Getirdi"_s),
        text(u"OSMS_GETIRDIGI_ILETIM"_s, 5, u"SMS Öde.Getirdi Dur."_s),
    };
}

// Cash register rows, each with a date column and a separate time column. Money in and money out
// are kept in two columns, giris_tutari and cikis_tutari, rather than one signed amount, and rows
// carry a SilindiMi text flag. The carry-over index in finance() covers odeme_tipi, SilindiMi and
// both amounts, so a register total can filter on them without reading rows. satislar_id holds a
// satislar row's id and musid a customer number; both are indexed.
QList<ColumnDef> kasaColumns()
{
    return {
        autoKey(u"id"_s, u"ID"_s),
        date(u"tarih"_s, u"Tarih"_s),
        time(u"saat"_s, u"Saat"_s),
        integer(u"musid"_s, u"MüşteriID"_s),
        text(u"cari_kodu"_s, 10, u"Cari Kodu"_s),
        text(u"islem_tipi"_s, 20, u"İşlem Tipi"_s),
        text(u"islem_konusu"_s, 40, u"İşlem Konusu"_s),
        text(u"islem_aciklamasi"_s, 70, u"Açıklaması"_s),
        text(u"belge_no"_s, 20, u"Belge No"_s),
        text(u"odeme_tipi"_s, 20, u"Ödeme Tipi"_s),
        text(u"OdemeTuru"_s, 20, u"Ödeme Türü"_s),
        decimal(u"giris_tutari"_s, u"Giriş Tutarı"_s),
        decimal(u"cikis_tutari"_s, u"Çıkış Tutarı"_s),
        decimal(u"kalan_tutari"_s, u"Kalan Tutarı"_s),
        decimal(u"devir_miktar"_s, u"Devir Miktarı"_s),
        date(u"cek_tarih"_s, u"Çek Tarihi"_s),
        text(u"isimsoy"_s, 25, u"Adı Soyadı"_s),
        integer(u"satislar_id"_s, u"Satış Bağ No"_s),
        text(u"SilindiMi"_s, 5, u"Silindi Mi"_s),
        text(u"Ekleyen_Kullanici"_s, 20, u"Ekleyen Kullanıcı"_s),
    };
}

// Invoice headers. The two generated columns test gc = 1 and gc = -1, so a row with any other gc
// gets NULL in both and is bound by neither unique index. The purchase key is sized 31 to hold a
// 10-character cari_kodu, the slash and a 20-character fatura_belge_no. COALESCE turns a missing
// supplier code into an empty string, because CONCAT with a NULL gives NULL. With it, supplier
// NULL and number A7 still yield the key /A7 instead of a NULL that would escape the unique index.
QList<ColumnDef> faturaColumns()
{
    // Worked example: a sale numbered A7 gets satis_belge_no A7 and alis_belge_anahtari NULL.
    // Purchases numbered A7 from suppliers C1 and C2 get C1/A7 and C2/A7 and NULL sales numbers.
    // All three rows can coexist, while a second sale A7 or a second C1/A7 is refused by the
    // unique indexes in finance().
    return {
        autoKey(u"id"_s, u"Kayıt No"_s),
        decimal(u"gc"_s, u"Giriş - Çıkış"_s),
        text(u"fatura_belge_no"_s, 20, u"F.Belge No"_s),
        dateTime(u"fatura_tarihi"_s, u"Fatura Tarihi"_s),
        dateTime(u"tarih"_s, u"Tarih"_s),
        dateTime(u"vade_tarihi"_s, u"Vade Tarihi"_s),
        text(u"irsaliye_belge_no"_s, 20, u"İrsaliye Belge No"_s),
        dateTime(u"irsaliye_tarihi"_s, u"İrsaliye Tarihi"_s),
        text(u"cari_kodu"_s, 10, u"Cari Kodu"_s),
        text(u"cari_adi"_s, 50, u"Cari Adı"_s),
        text(u"fatura_adresi"_s, 100, u"Fatura Adresi"_s),
        text(u"vergi_dairesi"_s, 50, u"Vergi Dairesi"_s),
        text(u"vergi_numarasi"_s, 50, u"Vergi Numarası"_s),
        text(u"aciklama"_s, 50, u"Açıklama"_s),
        text(u"aciklama1"_s, 30, u"Açıklama 1"_s),
        text(u"aciklama2"_s, 30, u"Açıklama 2"_s),
        text(u"depcode"_s, 10, u"Depo Kodu"_s),
        text(u"depo_adi"_s, 20, u"Depo Adı"_s),
        text(u"loginname"_s, 20, u"Loginname"_s),
        text(u"user_date_time"_s, 40, u"Kullanıcı Tarih - Saat"_s),
        integer(u"indirim_yuzde_orani"_s, u"İndirim Oranı %"_s),
        decimal(u"brut_toplam"_s, u"Brüt Toplam"_s),
        decimal(u"toplam_iskonto"_s, u"Toplam İskonto"_s),
        decimal(u"iskontolu_ara_toplam"_s, u"İskontolu Ara Toplam"_s),
        decimal(u"kdv_toplami"_s, u"KDV Toplamı"_s),
        decimal(u"kdv_toplami_1"_s, u"KDV Toplamı 1"_s),
        decimal(u"kdv_toplami_2"_s, u"KDV Toplamı 2"_s),
        decimal(u"genel_toplam"_s, u"Genel Toplam"_s),
        text(u"yaziyla"_s, 100, u"Yazıyla"_s),
        text(u"kdv_dahil_mi"_s, 5, u"KDV Dahil Mi"_s),
        text(u"stok_giris_islendi_mi"_s, 5, u"Stok Girişi İşlendi Mi"_s),
        // The keys that keep two invoices from sharing a number (and so each other's
        // lines): a sales number once among sales, a purchase number once per supplier.
        generated(text(u"satis_belge_no"_s, 20, u"Satış Belge No"_s), u"IF(`gc` = 1, `fatura_belge_no`, NULL)"_s),
        generated(text(u"alis_belge_anahtari"_s, 31, u"Alış Belge Anahtarı"_s),
                  u"IF(`gc` = -1, CONCAT(COALESCE(`cari_kodu`, ''), '/', `fatura_belge_no`), NULL)"_s),
    };
}

// Invoice lines carry no header id. They relate to kpx_fatura_hareket through fatura_belge_no,
// with gc and cari_kodu repeated on the line as the only way to tell a sale from a purchase and
// one supplier's number from another's. Their fatura_tarihi is a date while the header's is a
// dateTime, and cari_adi here is sized 70 against 50 on the header. verilenKitaplarColumns in the
// trainee tables repeats most of this list, so a change here is not carried there by itself.
QList<ColumnDef> faturaDetayColumns()
{
    return {
        autoKey(u"id"_s, u"Kayıt No"_s),
        text(u"fatura_belge_no"_s, 20, u"F.Belge No"_s),
        text(u"stok_kodu"_s, 20, u"Stok Kodu"_s),
        text(u"stok_adi"_s, 70, u"Stok Adı"_s),
        decimal(u"miktar"_s, u"Miktar"_s),
        text(u"birimi"_s, 20, u"Birimi"_s),
        decimal(u"birim_fiyati"_s, u"Birim Fiyatı"_s),
        decimal(u"kdvsiz_birim_fiyati"_s, u"KDV'siz Birim Fiyatı"_s),
        decimal(u"kdv"_s, u"KDV"_s),
        decimal(u"kdv_tutari"_s, u"KDV Tutarı"_s),
        decimal(u"kdv_tutari_toplami"_s, u"KDV Tutarı Toplamı"_s),
        decimal(u"tutari"_s, u"Tutarı"_s),
        decimal(u"gc"_s, u"Giriş - Çıkış"_s),
        text(u"cari_adi"_s, 70, u"Cari Adı"_s),
        date(u"fatura_tarihi"_s, u"Fatura Tarihi"_s),
        text(u"cari_kodu"_s, 10, u"Cari Kodu"_s),
        text(u"depcode"_s, 10, u"Depo Kodu"_s),
        text(u"seri_no"_s, 30, u"Seri No"_s),
        text(u"user_date_time"_s, 40, u"Kullanıcı Tarih - Saat"_s),
        text(u"depo_adi"_s, 20, u"Depo Adı"_s),
        text(u"stok_giris_id"_s, 11, u"Stok Giriş No"_s),
        decimal(u"kalem_yuzde_indirimi"_s, u"Kalem İndirimi %"_s),
        decimal(u"indirimli_tutari"_s, u"İndirimli Tutarı"_s),
        decimal(u"satir_toplami"_s, u"Satır Toplamı"_s),
    };
}

} // namespace

// Returns the finance tables in a fixed order. Each table() call takes the name, the key columns,
// the columns and, where given, the indexes, with unique() for constraints and index() for plain
// lookups.
QList<TableDef> finance()
{
    // Shared key list for every table keyed by a single id column; odeme uses OKNo and urunler
    // uses stok_kodu instead.
    const QStringList id{u"id"_s};
    // In MySQL a unique index admits any number of NULLs. That is how the unique index on
    // satis_belge_no checks only sales and the one on alis_belge_anahtari checks only purchases,
    // while the plain fatura_belge_no index matches the one on the lines table. urunler makes
    // stok_kodu both required and the key. stok_giris and satislar share one shape, each indexed
    // on musid and on urun with depo, so a product's rows per store are found together.
    return {
        table(u"odeme"_s, {u"OKNo"_s}, odemeColumns(),
              {
                  // covers the balance sums, so they never read the table's rows
                  index({u"OHKNo"_s, u"OOdemeMiktari"_s, u"OGetirdigiMiktar"_s}),
                  // one instalment number per trainee, even when two PCs add at once
                  unique({u"OHKNo"_s, u"OTaksitNo"_s}),
                  index({u"OOdemeTarihi"_s}),
                  index({u"OGetirdigiTarih"_s}),
                  index({u"OTaksitKasaNo"_s}),
                  // a teacher's lessons and earnings are found by name: covers the sum
                  // and reads the lessons in date order
                  index({u"Oogretmen"_s, u"OOdemeTarihi"_s, u"OOdemeMiktari"_s}),
              }),
        // the number is typed by the user ("Sıra No"), not drawn by the database
        table(u"odeme_turu"_s, id,
              {
                  required(integer(u"id"_s, u"Sıra No"_s)),
                  text(u"Odeme_Turu_Aciklama"_s, 20, u"Ödeme Türü Açıklama"_s),
              }),
        table(u"kasa"_s, id, kasaColumns(),
              {
                  index({u"musid"_s}),
                  index({u"tarih"_s}),
                  index({u"cari_kodu"_s}),
                  index({u"cek_tarih"_s}),
                  index({u"satislar_id"_s}),
                  // the carry-over sums these four over the whole register from the index alone
                  index({u"odeme_tipi"_s, u"SilindiMi"_s, u"giris_tutari"_s, u"cikis_tutari"_s}),
              }),
        table(u"kpx_fatura_hareket"_s, id, faturaColumns(),
              {
                  index({u"fatura_belge_no"_s}),
                  unique({u"satis_belge_no"_s}),
                  unique({u"alis_belge_anahtari"_s}),
                  index({u"fatura_tarihi"_s}),
                  index({u"cari_kodu"_s}),
                  index({u"irsaliye_tarihi"_s}),
                  index({u"vade_tarihi"_s}),
              }),
        table(u"kpx_fatura_hareket_detay"_s, id, faturaDetayColumns(),
              {
                  index({u"fatura_belge_no"_s}),
                  index({u"stok_kodu"_s}),
                  index({u"cari_kodu"_s}),
              }),
        table(u"urunler"_s, {u"stok_kodu"_s},
              {
                  required(text(u"stok_kodu"_s, 20, u"Stok Kodu"_s)),
                  text(u"stok_adi"_s, 70, u"Stok Adı"_s),
                  text(u"birimi"_s, 10, u"Birimi"_s),
                  decimal(u"alis_fiyati"_s, u"Alış Fiyatı"_s),
                  decimal(u"satis_fiyati"_s, u"Satış Fiyatı"_s),
                  text(u"barkodu2"_s, 20, u"Barkodu 2"_s),
                  decimal(u"kdv"_s, u"KDV"_s),
                  decimal(u"indirim_yuzdesi"_s, u"İndirim %"_s),
                  text(u"stok_grup_kodu"_s, 15, u"Stok Grup"_s),
                  integer(u"min_stok"_s, u"Min Stok"_s),
              },
              {index({u"stok_adi"_s})}),
        // Only two list queries name these; the key is ours so rows can be told apart. Product
        // and store take the sizes of the invoice lines' `stok_adi` and `depo_adi`.
        table(u"stok_giris"_s, id,
              {
                  autoKey(u"id"_s, u"Kayıt No"_s),
                  date(u"tarih"_s, u"Tarih"_s),
                  decimal(u"tutari"_s, u"Tutarı"_s),
                  text(u"urun"_s, 70, u"Ürün"_s),
                  decimal(u"miktar"_s, u"Miktar"_s),
                  decimal(u"alfiyat"_s, u"Alış Fiyatı"_s),
                  integer(u"musid"_s, u"Müşteri No"_s),
                  text(u"depo"_s, 20, u"Depo"_s),
              },
              {index({u"musid"_s}), index({u"urun"_s, u"depo"_s})}),
        table(u"satislar"_s, id,
              {
                  autoKey(u"id"_s, u"Kayıt No"_s),
                  date(u"tarih"_s, u"Tarih"_s),
                  decimal(u"tutar"_s, u"Tutar"_s),
                  text(u"urun"_s, 70, u"Ürün"_s),
                  decimal(u"miktar"_s, u"Miktar"_s),
                  decimal(u"satfiyat"_s, u"Satış Fiyatı"_s),
                  integer(u"musid"_s, u"Müşteri No"_s),
                  text(u"depo"_s, 20, u"Depo"_s),
              },
              {index({u"musid"_s}), index({u"urun"_s, u"depo"_s})}),
    };
}

} // namespace SchemaTables
