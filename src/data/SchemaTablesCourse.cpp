/*
 * Describes the course-side tables as TableDef values: class groups with their lookup lists of
 * terms, programmes and subjects, teachers and their payments, certificate exams, exam names, the
 * institution record, the document log, vehicles, settings and users. It also lists the setting
 * names with their starting values. The two widest tables get their column lists from helpers that
 * join fixed columns with numbered series, in the order the columns are listed. Most tables are
 * keyed on an auto-assigned integer; sys_var is keyed on its required name text and kurum on a
 * plain required integer. Nothing here touches a database; it only returns values.
 */
#include "data/SchemaTables.h"

using namespace Qt::StringLiterals;

namespace SchemaTables {

namespace {

// Returns the grub columns in their listed order: the fixed columns up to GUygulamaDers, then
// GSertifikaSinavi1 to GSertifikaSinavi5, then the text columns that begin with GKurs. Integer
// columns such as Devresi, GProgrami and GKonusu hold plain numbers; no foreign key is declared
// for them here.
QList<ColumnDef> grubColumns()
{
    QList<ColumnDef> c{
        autoKey(u"GKNo"_s, u"Grup No"_s),
        integer(u"Devresi"_s, u"Devre No"_s),
        integer(u"GKisaAdDevresi"_s, u"Devre Kısa Adı"_s),
        integer(u"GProgrami"_s, u"Programı"_s),
        integer(u"GKMiktari"_s, u"Miktarı"_s),
        integer(u"GKonusu"_s, u"Konusu"_s),
        decimal(u"GIEAKU"_s, u"Grup Değeri"_s),
        date(u"GKursBaslamaTarihi"_s, u"Kurs Başlama Tarihi"_s),
        date(u"GKursBitisTarihi"_s, u"Kurs Bitiş Tarihi"_s),
        text(u"GDersDersBitisTarihi"_s, 20, u"Ders Bitiş Tarihi"_s),
        integer(u"GResmiOgretmen"_s, u"Resmi Öğretmen"_s),
        integer(u"GDerseGirenOgretmen"_s, u"Derse Giren Öğretmen"_s),
        integer(u"GGidenEvrakSayi"_s, u"Giden Evrak Sayı"_s),
        date(u"GGidenEvrakTarihi"_s, u"Giden Evrak Tarihi"_s),
        integer(u"GGidenDefterNo"_s, u"Giden Defter No"_s),
        integer(u"GGelenSayi"_s, u"Gelen Sayı"_s),
        date(u"GGelenTarih"_s, u"Gelen Tarih"_s),
        integer(u"GGelenDefterNo"_s, u"Gelen Defter No"_s),
        integer(u"GSureAy"_s, u"Süre Ay"_s),
        integer(u"GSureHafta"_s, u"Süre Hafta"_s),
        integer(u"GSureSaat"_s, u"Süre Saat"_s),
        integer(u"GTeoriDers"_s, u"Teori Ders Saati"_s),
        integer(u"GUygulamaDers"_s, u"Uygulama Ders Saati"_s),
    };
    // series copies the integer template five times, giving labels from "Sertifika Sınavı 1" to
    // "Sertifika Sınavı 5".
    c += series(integer(u"GSertifikaSinavi"_s, u"Sertifika Sınavı"_s), 1, 5);
    // Appending after the series keeps these columns last; moving this block before the series
    // would change the column order the list produces.
    c += {
        text(u"GKursTuru"_s, 40, u"Kurs Türü"_s),
        text(u"GKursDurumu"_s, 30, u"Kurs Durumu"_s),
        text(u"GKurs_Gunleri"_s, 50, u"Kurs Günleri"_s),
        text(u"GKurs_Saatleri"_s, 30, u"Kurs Saatleri"_s),
        text(u"GKurs_DerslikNo"_s, 30, u"Derslik No"_s),
        text(u"GKurs_Kadrolu_Ucretli"_s, 15, u"Kadrolu - Ücretli"_s),
        text(u"GKurs_Ders_Saati_Sayisi"_s, 30, u"Ders Saati Sayısı"_s),
        text(u"GKurs_Ogretmenin_Bir_Onceki_Grup_Bilgileri"_s, 50, u"Öğretmenin Bir Önceki Grup Bilgileri"_s),
        text(u"GKurs_Kontenjani"_s, 15, u"Derslik Kontenjanı"_s),
    };
    return c;
}

// Builds the kurum columns from fixed fields and four numbered series. The id here is required
// but, unlike the other tables' keys, not autoKey, so an insert has to supply it.
QList<ColumnDef> kurumColumns()
{
    QList<ColumnDef> c{
        // one row, id 1, written by the schema set-up; not drawn by the database
        required(integer(u"id"_s, u"ID"_s)),
        text(u"KKursAdi1"_s, 70, u"Kurs Adı 1"_s),
        text(u"KKursAdi2"_s, 70, u"Kurs Adı 2"_s),
        text(u"KKursIli"_s, 15, u"İli"_s),
        text(u"KKurumIlce"_s, 15, u"İlçe"_s),
        text(u"KKursAdresi1"_s, 50, u"Adresi 1"_s),
        text(u"KKursAdresi2"_s, 50, u"Adresi 2"_s),
        text(u"KKursKurucusu"_s, 35, u"Kurucusu"_s),
        text(u"KKursMuduru"_s, 35, u"Kurs Müdürü"_s),
        date(u"KKurumAcmaTarihi"_s, u"Açma Tarihi"_s),
        text(u"KKurumAcmaNo"_s, 20, u"Kurum Açma No"_s),
        date(u"KOgretimeBaslamaTarihi"_s, u"Öğretime Başlama Tarihi"_s),
        text(u"KOgretimeBaslamaNo"_s, 20, u"Öğretime Başlama No"_s),
        text(u"KKurumKodu"_s, 20, u"Kurum Kodu"_s),
        text(u"KKursKodu"_s, 20, u"Kurs Kodu"_s),
        text(u"KKurumTelefonu1"_s, 15, u"Telefon 1"_s),
        text(u"KKurumTelefonu2"_s, 15, u"Telefon 2"_s),
        text(u"KKurumFaksi"_s, 15, u"Faks"_s),
        text(u"KMEMuduru"_s, 35, u"Milli Eğitim Müdürü"_s),
        text(u"KSertifikaBasligi"_s, 50, u"Sertifika Başlığı"_s),
    };
    // Gives KKurulUyesi1 to KKurulUyesi4, each text of length 35.
    c += series(text(u"KKurulUyesi"_s, 35, u"Kurul Üyesi"_s), 1, 4);
    c += {
        text(u"KDiger1"_s, 35, u"Diğer 1"_s),
        text(u"KDiger2"_s, 35, u"Diğer 2"_s),
    };
    // Ten document names, EvrakAdi1 to EvrakAdi10, labelled "Evrak Adı 1" to "Evrak Adı 10"; the
    // number is appended as plain digits, so the tenth name is EvrakAdi10 with no padding.
    c += series(text(u"EvrakAdi"_s, 25, u"Evrak Adı"_s), 1, 10);
    // Three extra definitions, EkTanim1 to EkTanim3.
    c += series(text(u"EkTanim"_s, 25, u"Ek Tanım"_s), 1, 3);
    // Invoice and receipt numbers keep a short text series beside an integer number, while
    // certificate and quote numbers are integers alone, all held in this single row.
    c += {
        text(u"ResimYoksaYuklenecekResimYolu"_s, 300, u"Resim Yoksa Yüklenecek Resim Yolu"_s),
        integer(u"KKdvOrani"_s, u"KDV Oranı"_s),
        text(u"KSeri"_s, 5, u"Seri"_s),
        integer(u"KFaturaNo"_s, u"Fatura No"_s),
        text(u"KurumKMakbuzSeri"_s, 5, u"Makbuz Seri"_s),
        integer(u"KurumKMakbuzNo"_s, u"Makbuz No"_s),
        integer(u"SertifikaNo"_s, u"Sertifika No"_s),
        integer(u"KTeklifNo"_s, u"Teklif No"_s),
        text(u"SMS_Kurum_Bilgisi"_s, 50, u"SMS Kurum Bilgisi"_s),
    };
    return c;
}

} // namespace

// Returns the course group in the order the tables are listed below. The long column lists of grub
// and kurum come from the helpers above, and sinav is built first so its numbered columns can be
// appended.
QList<TableDef> course()
{
    // Primary key list shared by every table keyed on a column named id.
    const QStringList id{u"id"_s};
    // Kept as a local list because table takes the columns in one piece, and the numbered columns
    // have to be appended before that.
    QList<ColumnDef> sinav{
        autoKey(u"SAdiKno"_s, u"Sınav No"_s),
        text(u"SAdi"_s, 30, u"Sınav Adı"_s),
        date(u"SBaslamaTarihi"_s, u"Sınav Başlama Tarihi"_s),
        date(u"SBitisTarihi"_s, u"Sınav Bitiş Tarihi"_s),
        text(u"SYapanKurum"_s, 50, u"Yapan Kurum"_s),
    };
    // Adds SKurulUyesi1 to SKurulUyesi5 after SYapanKurum, each text of length 30.
    sinav += series(text(u"SKurulUyesi"_s, 30, u"Kurul Üyesi"_s), 1, 5);

    // Indexes appear only where they are declared: grub on course status and start date, the
    // teacher payments on ogretmen_id, the document log on date and direction, and opduser has a
    // unique index on loginname. On a database below version 2, SchemaSteps renames rows that
    // share a login name before the new keys are made, so this unique index can be created.
    return {
        table(u"grub"_s, {u"GKNo"_s}, grubColumns(),
              {
                  index({u"GKursDurumu"_s}),
                  index({u"GKursBaslamaTarihi"_s}),
              }),
        table(u"grpdevre"_s, {u"GrupDevresiKno"_s},
              {
                  autoKey(u"GrupDevresiKno"_s, u"Devre No"_s),
                  text(u"GrupDevresi"_s, 20, u"Grup Devresi"_s),
                  text(u"GrupKisaAdDevresi"_s, 20, u"Grup Kısa Ad Devresi"_s),
              }),
        table(u"grpprog"_s, {u"GrupProgramiKNo"_s},
              {
                  autoKey(u"GrupProgramiKNo"_s, u"Kayıt No"_s),
                  text(u"GrupProgrami"_s, 100, u"Grup Programı"_s),
              }),
        table(u"konu"_s, {u"KKonusuKNo"_s},
              {
                  autoKey(u"KKonusuKNo"_s, u"Konu No"_s),
                  text(u"KKonusu"_s, 100, u"Konusu"_s),
              }),
        table(u"ogretmen"_s, id,
              {
                  autoKey(u"id"_s, u"ID"_s),
                  text(u"OAd"_s, 35, u"Adı Soyadı"_s),
                  text(u"OCinsiyeti"_s, 5, u"Cinsiyeti"_s),
                  text(u"OMedeniHali"_s, 5, u"Medeni Hali"_s),
                  text(u"OMezuniyeti"_s, 30, u"Mezuniyeti"_s),
                  text(u"OYeterlilikBelgesi"_s, 40, u"Yeterlilik Belgesi"_s),
                  text(u"OCalismaDurumu"_s, 20, u"Çalışma Durumu"_s),
                  date(u"OSozlesmeBaslamaTarihi"_s, u"Sözleşme Başlama Tarihi"_s),
                  date(u"OSozlesmeBitisTarihi"_s, u"Sözleşme Bitiş Tarihi"_s),
                  text(u"OEvAdresi"_s, 50, u"Ev Adresi"_s),
                  text(u"OEvTelefonu"_s, 15, u"Ev Telefonu"_s),
                  text(u"OCepTelefonu1"_s, 15, u"Cep Telefonu 1"_s),
                  text(u"OCepTelefonu2"_s, 15, u"Cep Telefonu 2"_s),
                  text(u"OSuAndaCalisiyorMu"_s, 20, u"Şu Anda Çalışıyor Mu?"_s),
                  text(u"ONotlar"_s, 150, u"Notlar"_s),
              }),
        // The rows are edited and deleted one by one on the teacher screen, so they need a key
        // of their own.
        table(u"ogretmen_yapilan_odemeler"_s, id,
              {
                  autoKey(u"id"_s, u"Kayıt No"_s),
                  integer(u"ogretmen_id"_s, u"Öğretmen No"_s),
                  date(u"tarih"_s, u"Tarih"_s),
                  decimal(u"odenen"_s, u"Ödenen"_s),
                  text(u"aciklama"_s, 40, u"Açıklama"_s),
              },
              {index({u"ogretmen_id"_s})}),
        table(u"sertifika_sinavi"_s, {u"SAdiKno"_s}, sinav),
        // rows are appended from a grid that shows only the name
        table(u"unite_sinav_adlari"_s, id,
              {
                  autoKey(u"id"_s, u"Kayıt No"_s),
                  text(u"unite_sinav_adi"_s, 20, u"Ünite - Sınav Adı"_s),
              }),
        table(u"kurum"_s, id, kurumColumns()),
        table(u"evrak_defteri"_s, {u"auto_sira_no"_s},
              {
                  autoKey(u"auto_sira_no"_s, u"Sıra No"_s),
                  integer(u"sayi"_s, u"Sayı"_s),
                  date(u"tarih"_s, u"Tarih"_s),
                  text(u"konu"_s, 200, u"Konu"_s),
                  text(u"nereden_nereye"_s, 100, u"Nereden Nereye"_s),
                  text(u"yapilan_islem"_s, 100, u"Yapılan İşlem"_s),
                  text(u"gelen_giden"_s, 5, u"Gelen - Giden"_s),
              },
              {
                  index({u"tarih"_s}),
                  index({u"gelen_giden"_s}),
              }),
        table(u"araclar"_s, id,
              {
                  autoKey(u"id"_s, u"Araç No"_s),
                  text(u"tanim"_s, 20, u"Tanım"_s),
                  text(u"plaka"_s, 20, u"Plaka"_s),
                  text(u"marka"_s, 20, u"Marka"_s),
                  text(u"model"_s, 10, u"Model"_s),
                  integer(u"tip"_s, u"Tip"_s),
                  text(u"sms_telefon"_s, 20, u"Telefon"_s),
                  text(u"sms_gonderilsin_mi"_s, 5, u"SMS"_s),
                  text(u"gprs_mail"_s, 40, u"Gprs Mail"_s),
                  text(u"mail_gonderilsin_mi"_s, 5, u"MSN Mesaj Gönderilsin mi"_s),
              }),
        table(u"sys_var"_s, {u"sys_name"_s},
              {
                  required(text(u"sys_name"_s, 250, u"Tanım Adı"_s)),
                  text(u"sys_value"_s, 250, u"Tanım Değeri"_s),
              }),
        // A login name identifies one user exactly (case and all); rows are still written
        // by a key of their own, which older databases lacked.
        table(u"opduser"_s, id,
              {
                  autoKey(u"id"_s, u"Kullanıcı No"_s),
                  required(exactText(u"loginname"_s, 250, u"Kullanıcı Adı"_s)),
                  text(u"name"_s, 250, u"Adı Soyadı"_s),
                  text(u"password"_s, 250, u"Şifre"_s),
                  longText(u"accessright"_s, u"Erişim İzni"_s),
                  text(u"yazma_izni"_s, 10, u"Kısıtlı Kullanıcı Mı?"_s),
                  text(u"KursiyerIzni"_s, 5, u"Kursiyer"_s),
                  text(u"MuhasebeIzni"_s, 5, u"Muhasebe"_s),
                  text(u"TeklifIzni"_s, 5, u"Teklif"_s),
              },
              {unique({u"loginname"_s})}),
    };
}

} // namespace SchemaTables

namespace Schema {

// Returns one name and starting-value pair per setting name, in the order listed; no name is
// repeated in the list, so each one appears once.
QList<std::pair<QString, QString>> definitionRows()
{
    QList<std::pair<QString, QString>> rows;
    // Adding a name to this list adds a row; its value is an empty string unless the choice below
    // names it.
    for (const QString &name : {u"TANIM_DEFAULT_UPDATE_URL"_s,
                                u"TANIM_GUNCELLEME_DOSYASI"_s,
                                u"TANIM_INDIRILECEK_EXE_ADI"_s,
                                u"TANIM_GUNCELLEME_EXE_DOSYASI"_s,
                                u"TANIM_GUNCELLEME_OTOMATIK_YAPILSIN_MI"_s,
                                u"TANIM_VERSION_INTEGER"_s,
                                u"TANIM_VERSION_UPDATE_TARIHI"_s,
                                u"TANIM_KDV_1"_s,
                                u"TANIM_KDV_2"_s,
                                u"TANIM_MAKBUZ_NUMARASI"_s,
                                u"TANIM_MERKEZ_DEPO_ADI"_s,
                                u"TANIM_VARSAYILAN_DEPO"_s,
                                u"TANIM_VARSAYILAN_TESLIM_DURUMU"_s,
                                u"TANIM_MSN_ACILISTA_OTOMATIK_ACILSIN"_s,
                                u"TANIM_DAGITICIYA_OTOMATIK_SMS_MESAJI_GONDER"_s,
                                u"TANIM_DAGITICIYA_OTOMATIK_MSN_MESAJI_GONDER"_s,
                                u"TANIM_sms_gonderim_url"_s,
                                u"TANIM_sms_usercode"_s,
                                u"TANIM_sms_password"_s,
                                u"TANIM_sms_company"_s,
                                u"TANIM_sms_msgheader"_s,
                                u"TANIM_sms_msg"_s,
                                u"TANIM_sms_adet"_s,
                                u"TANIM_sms_hitap_cumlesi"_s,
                                u"TANIM_sms_kaynaksms_sorgu_adresi"_s,
                                u"TANIM_sms_toplusms_sorgu_adresi"_s,
                                u"TANIM_BAKIM_SIFRESI"_s,
                                u"TANIM_LINK_ANASAYFA"_s,
                                u"TANIM_LINK_PROGRAMLAR"_s,
                                u"TANIM_LINK_INDIRME"_s,
                                u"TANIM_LINK_ILETISIM"_s,
                                u"TANIM_WEB_KULLANICI_MAIL_DOMAINI"_s}) {
        // The installed version counts as the program's own until an update writes another.
        const QString value = name == u"TANIM_sms_adet"_s          ? u"0"_s
                              : name == u"TANIM_VERSION_INTEGER"_s ? u"8.2"_s
                                                                   : u""_s; // empty, not NULL
        // For example, TANIM_sms_adet yields the pair ("TANIM_sms_adet", "0"),
        // TANIM_VERSION_INTEGER gets the version string chosen above, and TANIM_LINK_ANASAYFA
        // falls through to an empty value.
        rows.append({name, value});
    }
    return rows;
}

} // namespace Schema
