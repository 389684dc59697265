/*
 * Declares the trainee tables: the wide kursiyerler record and the child tables for pictures,
 * items given, exam results and absent days. kursiyerlerColumns assembles the main record block by
 * block, mixing fixed columns with series() groups that are each built from one template column.
 * trainee() hands every column list to table() with its key and indexes. Child rows point at a
 * trainee through an integer kursiyerler_id, except pictures, which are matched by the
 * identity-number text sbTCKimlikNo.
 */
#include "data/SchemaTables.h"

using namespace Qt::StringLiterals;

namespace SchemaTables {

namespace {

// Builds the list by appending to c in the order written, so the fixed blocks and the series()
// groups come out interleaved as they stand here; moving a += moves those columns relative to the
// rest.
QList<ColumnDef> kursiyerlerColumns()
{
    // The opening block. id is drawn by the database, and GrupKayitNo, indexed in trainee(),
    // places the trainee in a group. The Cuzdan columns hold the identity-card fields, with
    // CuzdanTCKimlikNo sized 11 and indexed for lookup by identity number. CuzdanAdiSoyadi keeps
    // the full name in one 50-character column beside the separate first and last name columns,
    // and the name index in trainee() is on this combined column.
    QList<ColumnDef> c{
        // Identity and group placement
        autoKey(u"id"_s, u"ID"_s),
        integer(u"GrupKayitNo"_s, u"Grup Kayıt No"_s),
        integer(u"SiraNo"_s, u"Sıra No"_s),
        integer(u"OgrenciKayitNo"_s, u"Öğrenci Kayıt No"_s),
        integer(u"KursiyerGrupProgrami"_s, u"Kursiyer Grup Programı"_s),
        integer(u"KursiyerGrupDevresi"_s, u"Kursiyer Grup Devresi"_s),
        text(u"KKayitDurumu"_s, 40, u"Kayit Durumu"_s),
        text(u"KursDurumu"_s, 30, u"Kurs Durumu"_s),
        text(u"KursDevamDurumu"_s, 15, u"Kurs Devam Durumu"_s),
        text(u"KursDurumuKesinGecici"_s, 10, u"Kurs Durumu Kesin-Gecici"_s),
        date(u"Kurs_Baslama_Tarihi"_s, u"Kurs Başlama Tarihi"_s),
        date(u"Kurs_Bitis_Tarihi"_s, u"Kurs Bitiş Tarihi"_s),
        date(u"KayitTarihi"_s, u"Kayıt Tarihi"_s),
        text(u"Ekleyen_Kullanici"_s, 20, u"Ekleyen Kullanıcı"_s),

        // Identity card
        text(u"CuzdanTCKimlikNo"_s, 11, u"TC Kimlik No"_s),
        text(u"CuzdanAdi"_s, 50, u"Adı"_s),
        text(u"CuzdanSoyadi"_s, 50, u"Soyadı"_s),
        text(u"CuzdanAdiSoyadi"_s, 50, u"Adı Soyadı"_s),
        text(u"CuzdanBabaAdi"_s, 20, u"Baba Adı"_s),
        text(u"CuzdanAnaAdi"_s, 20, u"Ana Adı"_s),
        text(u"CuzdanDogumYeri"_s, 20, u"Doğum Yeri"_s),
        date(u"CuzdanDogumTarihi"_s, u"Doğum Tarihi"_s),
        text(u"CuzdanCinsiyeti"_s, 5, u"Cinsiyeti"_s),
        text(u"CuzdanMedeniHali"_s, 5, u"Medeni Hali"_s),
        text(u"CuzdanVerilisNedeni"_s, 15, u"Veriliş Nedeni"_s),
        text(u"CuzdanSeriNo"_s, 20, u"Seri No"_s),
        text(u"CuzdanDini"_s, 20, u"Dini"_s),
        text(u"CuzdanKanGrubu"_s, 20, u"Kan Grubu"_s),
        text(u"CuzdanKayitliOlduguIl"_s, 40, u"Kayıtlı Olduğu İl"_s),
        text(u"CuzdanKayitliOlduguIlce"_s, 40, u"Kayıtlı Olduğu İlçe"_s),
        text(u"CuzdanKayitliOlduguMahalle"_s, 40, u"Kayıtlı Olduğu Mahalle"_s),
        text(u"CuzdanKayitliOlduguKoy"_s, 40, u"Kayıtlı Olduğu Köy"_s),
        text(u"CuzdanKayitliOlduguCiltNo"_s, 15, u"Kayıtlı Olduğu Cilt No"_s),
        text(u"CuzdanKayitliOlduguAileSira"_s, 15, u"Kayıtlı Olduğu Aile Sıra No"_s),
        text(u"CuzdanKayitliOlduguSiraNo"_s, 15, u"Kayıtlı Olduğu Sıra No"_s),
        text(u"CuzdanKayitNo"_s, 15, u"Cüzdan Kayıt No"_s),
        text(u"CuzdanVerildigiYer"_s, 40, u"Cüzdan Verildiği Yer"_s),
        date(u"CuzdanVerilisTarihi"_s, u"Cüzdan Veriliş Tarihi"_s),

        // Contact, schooling and other personal data
        text(u"Mezuniyeti"_s, 20, u"Öğrenimi"_s),
        text(u"OkuduguOkul"_s, 200, u"Okuduğu Okul"_s),
        text(u"OkuduguOkulSinifi"_s, 40, u"Seviyesi - Sınıfı"_s),
        text(u"EvAdresi"_s, 150, u"Ev Adresi"_s),
        text(u"IsAdresi"_s, 150, u"İş Adresi"_s),
        text(u"TebligatAdresi"_s, 2, u"Tebligat Adresi"_s),
        text(u"EvTel1"_s, 15, u"Ev Tel 1"_s),
        text(u"EvTel2"_s, 15, u"Ev Tel 2"_s),
        text(u"CepTel1"_s, 15, u"Cep Tel 1"_s),
        text(u"CepTel2"_s, 15, u"Cep Tel 2"_s),
        text(u"IsTel1"_s, 15, u"Is Tel 1"_s),
        text(u"IsTel2"_s, 15, u"Is Tel 2"_s),
        text(u"EmailAdresi"_s, 40, u"Email Adresi"_s),
        text(u"VeliAdiSoyadi"_s, 50, u"Veli Adı Soyadı"_s),
        text(u"VeliCepTel1"_s, 15, u"Veli Cep Tel 1"_s),
        text(u"Veli_CuzdanTCKimlikNo"_s, 11, u"Veli TC Kimlik No"_s),
        text(u"CalismaDurumu"_s, 10, u"Çalışma Durumu"_s),
        text(u"BiziNasilBuldu"_s, 20, u"Bizi Nasıl Buldu"_s),
        text(u"Notlar"_s, 300, u"Notlar"_s),
        text(u"GorusmeNotlari"_s, 300, u"Görüşme Notları"_s),
    };
    // Appends the EkTanim group that series() makes from one text template of size 100, with the
    // bounds 1 and 3.
    c += series(text(u"EkTanim"_s, 100, u"Ek Tanım"_s), 1, 3);
    // Fee summary: ToplamKursUcreti, Pesinat, OdenenKursUcreti and KalanBakiye are stored on the
    // trainee row itself, apart from the payment rows in odeme. DevamEttigiSure_Saat and
    // DevamEttigiSure_Gun are text of size 5, not numbers.
    c += {
        text(u"ResimYolu"_s, 300, u"Resim Yolu"_s),

        // Fee and payment summary
        decimal(u"ToplamKursUcreti"_s, u"Toplam Kurs Ücreti"_s),
        decimal(u"Pesinat"_s, u"Peşinat"_s),
        integer(u"TaksitSayisi"_s, u"Taksit Sayısı"_s),
        decimal(u"OdenenKursUcreti"_s, u"Ödenen Kurs Ücreti"_s),
        decimal(u"KalanBakiye"_s, u"Kalan Bakiye"_s),
        text(u"SenetIcinNot"_s, 100, u"Senet İçin Not"_s),
        text(u"OdemeTuru"_s, 15, u"Ödeme Türü"_s),
        text(u"OdemeTuruDetay"_s, 20, u"Ödeme Türü Detay"_s),
        text(u"SaatlikMi"_s, 5, u"Saatlik Mi"_s),
        text(u"KurSayisi"_s, 15, u"Kur Sayısı"_s),
        text(u"DevamEttigiSure_Saat"_s, 5, u"Devam Ettiği Süre (Saat)"_s),
        text(u"DevamEttigiSure_Gun"_s, 5, u"Devam Ettiği Süre (Gün)"_s),
        text(u"Fatura_No"_s, 20, u"Fatura No"_s),
        text(u"FaturaUnvani"_s, 100, u"Fatura Ünvanı"_s),
        text(u"FaturaAdresi"_s, 100, u"Fatura Adresi"_s),
        text(u"FaturaVergiDairesi"_s, 30, u"Fatura Vergi Dairesi"_s),
        text(u"FaturaVergiNo"_s, 30, u"Fatura Vergi No"_s),
        text(u"YasalTakipteMi"_s, 10, u"Yasal Takipte Mi"_s),
    };

    // Documents, leaving and status flags
    c += series(text(u"Evrak"_s, 5, u"Evrak"_s), 1, 10);
    // These come after the Evrak group (bounds 1 and 10). Like the other Mi fields here, the flags
    // are text of size 5. SertifikaAlabilir is shown under the label Listelerde Görünsün, not a
    // certificate label.
    c += {
        text(u"BirakmaNedeni"_s, 15, u"Bırakma Nedeni"_s),
        date(u"BirakmaTarihi"_s, u"Bırakma Tarihi"_s),
        text(u"BirakmaNotuAciklama"_s, 50, u"Bırakma Notu Açıklama"_s),
        text(u"MazeretDilekcesi"_s, 5, u"Mazeret Dilekçesi"_s),
        integer(u"GelenEvrakDefterNo"_s, u"Gelen Evrak Defter No"_s),
        text(u"KaydiSilindi"_s, 5, u"Kaydı Silindi"_s),
        text(u"TumIslemleriBitti"_s, 5, u"Tüm İşlemler Bitti"_s),
        text(u"SertifikaAlabilir"_s, 5, u"Listelerde Görünsün"_s),
        date(u"Hatirlatma_Tarihi"_s, u"Hatırlatma Tarihi"_s),
        text(u"Hatirlatma_Notu"_s, 100, u"Hatırlatma Notu"_s),
    };

    // Exams and certificate: five attempts
    c += series(decimal(u"SinavUcreti"_s, u"Sınav Ücreti"_s), 1, 5);
    // Each exam-attempt field is its own series with the same bounds 1 and 5, so changing the
    // number of attempts means changing every one of these calls together, not just one.
    c += series(date(u"SinavUcretOdemeTarihi"_s, u"Sınav Ücret Ödeme Tarihi"_s), 1, 5);
    c += series(text(u"SinavSonucu"_s, 20, u"Sınav Sonucu"_s), 1, 5);
    c += series(integer(u"Yazili"_s, u"Yazılı"_s), 1, 5);
    c += series(integer(u"Uygulama"_s, u"Uygulama"_s), 1, 5);
    // Ortalama and Derece are single columns, not one per attempt.
    c += {
        integer(u"Ortalama"_s, u"Ortalama"_s),
        text(u"Derece"_s, 6, u"Derece"_s),
    };
    // Exam identity card state, again one series per field over 1 to 5, matching the attempt
    // groups above.
    c += series(text(u"SinavKimligiDuzenlendiMi"_s, 5, u"Sınav Kimliği Düzenlendi Mi"_s), 1, 5);
    c += series(text(u"SinavKimliginiAldiMi"_s, 5, u"Sınav Kimliğini Aldı Mı"_s), 1, 5);
    c += series(date(u"SinavKimligiAldigiTarih"_s, u"Sınav Kimliğini Aldığı Tarih"_s), 1, 5);
    // Certificate and course-completion document numbers are integers while their issued flags are
    // text of size 5. The SMS state and the furniture order fields (100-character text plus order
    // and delivery dates) also live on this same row.
    c += {
        text(u"SertifikaDuzenlendiMi"_s, 5, u"Sertifika Düzenlendi Mi"_s),
        integer(u"SertifikaNo"_s, u"Sertifika No"_s),
        text(u"SertifikaVerildiMi"_s, 5, u"Sertifika Verildi Mi"_s),
        date(u"SertifikaVerilisTarihi"_s, u"Sertifika Veriliş Tarihi"_s),
        date(u"SertifikaBelgeTarihi"_s, u"Sertifika Belge Tarihi"_s),
        integer(u"SertifikaNotu"_s, u"Sertifika Notu"_s),
        decimal(u"AlinanSertifikaUcreti"_s, u"Alınan Sertifika Ücreti"_s),
        date(u"AlinanSertifikaUcretiTarihi"_s, u"Alınan Sertifika Ücreti Tarihi"_s),
        integer(u"KursBitirmeBelgesiNo"_s, u"Kurs Bitirme Belgesi No"_s),
        text(u"KursBitirmeBelgesiVerildiMi"_s, 5, u"Kurs Bitirme Belgesi Verildi Mi"_s),
        date(u"KursBitirmeBelgesiVerilisTarihi"_s, u"Kurs Bitirme Belgesi Veriliş Tarihi"_s),

        // SMS state
        text(u"SmsGonderilsin"_s, 5, u"Sms Gönderilsin"_s),
        text(u"SMS_HitapCumlesi"_s, 20, u"SMS Hitap Cümlesi"_s),
        text(u"SMS_Cift"_s, 5, u"2SMS"_s),
        text(u"SMS_ID"_s, 20, u"SMS ID"_s),
        text(u"SMS_ILETIM"_s, 5, u"SMS İletim"_s),

        // Furniture order ("Mobilya" tab)
        text(u"MDolapGovdeVeCinsi"_s, 100, u"Dolap Gövde Cinsi ve Rengi"_s),
        text(u"MKapakModeliVeCinsi"_s, 100, u"Kapak Modeli ve Cinsi"_s),
        text(u"MKapiModeliRengiVeCamModeli"_s, 100, u"Kapı Rengi modeli ve Cam Modeli"_s),
        text(u"MLaminatParke"_s, 100, u"Laminat Parke"_s),
        text(u"MTezgahCinsi"_s, 100, u"Tezgah Cinsi"_s),
        text(u"MCekmeceler"_s, 100, u"Çekmeceler"_s),
        text(u"MDolapKulpVeCamModeli"_s, 100, u"Dolap Kulp ve Cam Modeli"_s),
        text(u"MKapiKoluModeli"_s, 100, u"Kapı Kolu Modeli"_s),
        text(u"MKirimYikim"_s, 100, u"Kırım Yıkım"_s),
        text(u"MTesisatMalzemesiVeIscilik"_s, 100, u"Tesisat Malzemesi ve İşçilik"_s),
        text(u"MBataryaVeSpot"_s, 100, u"Batarya ve Spot"_s),
        text(u"MAraVeYerFayans"_s, 100, u"Ara ve Yer Fayans"_s),
        text(u"MDiger"_s, 100, u"Diğer"_s),
        date(u"MSiparisTarihi"_s, u"Sipariş Tarihi"_s),
        date(u"MTeslimatTarihi"_s, u"Teslimat Tarihi"_s),
    };
    // Returns the assembled list as it stands; nothing here removes repeats, so a name produced
    // twice by the blocks or series above would appear twice.
    return c;
}

// Item lines given to a trainee; the same layout as invoice lines, plus paid flag and SMS state.
QList<ColumnDef> verilenKitaplarColumns()
{
    // Column for column this follows faturaDetayColumns, except that kursiyerler_id stands where
    // fatura_belge_no stands there, so these lines belong to a trainee rather than an invoice
    // number. ucreti_odendi_mi and the OSMS pair come last. Sizes match the invoice lines, and a
    // size changed on one side is not carried to the other.
    return {
        autoKey(u"id"_s, u"Kayıt No"_s),
        integer(u"kursiyerler_id"_s, u"Kursiyer No"_s),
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
        text(u"ucreti_odendi_mi"_s, 5, u"Ücreti Ödendi Mi"_s),
        text(u"OSMS"_s, 20, u"SMS"_s),
        text(u"OSMS_ILETIM"_s, 5, u"SMS İletim"_s),
    };
}

} // namespace

// Returns the trainee tables in a fixed order, each one keyed by its id column.
QList<TableDef> trainee()
{
    // One key list reused by all five tables.
    const QStringList id{u"id"_s};
    // Each child table has only an index on its link column: kursiyerler_id for items, exam
    // results and absent days, and sbTCKimlikNo for pictures. Fetching one trainee's rows
    // therefore reads the index rather than the whole table. The exam, absence and item tables
    // each repeat the OSMS and OSMS_ILETIM pair, sized 20 and 5 as on odeme.
    return {
        table(u"kursiyerler"_s, id, kursiyerlerColumns(),
              {
                  index({u"GrupKayitNo"_s}),
                  index({u"CuzdanTCKimlikNo"_s}),
                  index({u"CuzdanAdiSoyadi"_s}),
                  index({u"KayitTarihi"_s}),
                  index({u"Hatirlatma_Tarihi"_s}),
                  // the certificate list and the ID prints group and look up by it
                  index({u"OgrenciKayitNo"_s}),
              }),
        table(u"kursiyerler_resimler"_s, id,
              {
                  autoKey(u"id"_s, u"Resim No"_s),
                  text(u"sbTCKimlikNo"_s, 40, u"TC Kimlik No"_s),
                  blob(u"Resim1"_s, u"Resim"_s),
              },
              {index({u"sbTCKimlikNo"_s})}),
        table(u"kursiyerler_verilenkitaplar"_s, id, verilenKitaplarColumns(), {index({u"kursiyerler_id"_s})}),
        table(u"kursiyerler_sinav_sonuclari"_s, id,
              {
                  autoKey(u"id"_s, u"Kayıt No"_s),
                  integer(u"kursiyerler_id"_s, u"Kursiyer No"_s),
                  text(u"Sinav_Adi"_s, 40, u"Sınav Adı"_s),
                  text(u"AldigiNot"_s, 10, u"Aldığı Not"_s),
                  text(u"ToplamSoru"_s, 10, u"Toplam Soru"_s),
                  text(u"DogruCevap"_s, 10, u"Doğru Cevap"_s),
                  text(u"OSMS"_s, 20, u"SMS"_s),
                  text(u"OSMS_ILETIM"_s, 5, u"SMS İletim"_s),
              },
              {index({u"kursiyerler_id"_s})}),
        table(u"kursiyerler_gelmedigi_gunler"_s, id,
              {
                  autoKey(u"id"_s, u"Kayıt No"_s),
                  integer(u"kursiyerler_id"_s, u"Kursiyer No"_s),
                  date(u"Gelmedigi_Tarih"_s, u"Gelmediği Tarih"_s),
                  text(u"OSMS"_s, 20, u"SMS"_s),
                  text(u"OSMS_ILETIM"_s, 5, u"SMS İletim"_s),
              },
              {index({u"kursiyerler_id"_s})}),
    };
}

} // namespace SchemaTables
