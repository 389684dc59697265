#include "mainwindow/CommandMap.h"

using namespace Qt::StringLiterals;

namespace CommandMap {

QStringList tabs()
{
    return {u"Dosya"_s, u"Düzen"_s, u"Görünüm"_s, u"Tanımlar"_s, u"Raporlar"_s, u"İşlemler"_s, u"Araçlar"_s, u"Yardım"_s};
}

QStringList navigationGroups()
{
    return {u"Kursiyer İşlemleri"_s, u"Taksitler"_s, u"Kasa"_s, u"Fatura"_s,
            u"Evrak Defteri"_s, u"Firmalar"_s, u"Teklifler"_s, u"Aday Görüşmeleri"_s};
}

namespace {

using K = CommandDef::Kind;
using A = CommandDef::Area;

CommandDef cmd(const char *id, const QString &caption, const QString &tab, const QString &group, const char *icon,
               bool guard = false, A area = A::None)
{
    CommandDef c;
    c.id = QString::fromLatin1(id);
    c.caption = caption;
    c.tab = tab;
    c.group = group;
    c.icon = QString::fromLatin1(icon);
    c.rightsGuard = guard;
    c.area = area;
    return c;
}

CommandDef inMenu(CommandDef c, const QString &menu)
{
    c.menu = menu;
    return c;
}

CommandDef kind(CommandDef c, K k)
{
    c.kind = k;
    return c;
}

CommandDef inert(CommandDef c)
{
    c.inert = true;
    return c;
}

CommandDef withPassword(CommandDef c)
{
    c.maintenancePassword = true;
    return c;
}

QList<CommandDef> build()
{
    QList<CommandDef> l;
    const QString dosya = u"Dosya"_s, duzen = u"Düzen"_s, gorunum = u"Görünüm"_s, tanimlar = u"Tanımlar"_s,
                  raporlar = u"Raporlar"_s, islemler = u"İşlemler"_s, araclar = u"Araçlar"_s, yardim = u"Yardım"_s;

    // Dosya
    l << cmd("nav.kursiyer", u"Kursiyer İşlemleri"_s, dosya, dosya, "user-group-properties", false, A::Trainee)
      << cmd("nav.taksitler", u"Taksitler"_s, dosya, dosya, "view-calendar-list", true, A::Accounting)
      << cmd("nav.kasa", u"Kasa"_s, dosya, dosya, "wallet-open", true, A::Accounting)
      << cmd("nav.fatura", u"Fatura"_s, dosya, dosya, "document-edit", false, A::Accounting)
      << cmd("smsHatirlatma", u"SMS Hatırlatma"_s, dosya, dosya, "mail-message-new", false, A::Trainee)
      << kind(cmd("gorusmeHatirlatma", u"Görüşme Hatırlatma"_s, dosya, dosya, "view-task"), K::Toggle)
      << kind(cmd("otomatikHesaplama", u"Otomatik Hesaplama"_s, dosya, dosya, "accessories-calculator"), K::Toggle)
      << cmd("guncelle", u"Programı İnternetten Güncelle"_s, dosya, dosya, "system-software-update")
      << cmd("cikis", u"Çıkış"_s, dosya, dosya, "application-exit");

    // Düzen: the items carry no command.
    for (const auto &[group, items] :
         QList<QPair<QString, QStringList>>{{u"Pano"_s, {u"Yapıştır"_s, u"Kes"_s, u"Kopyala"_s}},
                                            {u"Düzenleme"_s,
                                             {u"Tümünü Seç"_s, u"Bul"_s, u"Değiştir"_s, u"Temizle"_s, u"Geri Al"_s}},
                                            {u"Paragraf"_s,
                                             {u"Sola Yasla"_s, u"Ortala"_s, u"Sağa Yasla"_s, u"Madde İşaretleri"_s}},
                                            {u"Yazı Tipi ve Renkler"_s, {u"Bold"_s, u"İtalik"_s, u"Altı Çizili"_s}}}) {
        for (const QString &item : items) {
            CommandDef c = inert(cmd("", item, duzen, group, ""));
            c.id = u"duzen."_s + item;
            l << c;
        }
    }

    // Görünüm
    const QString renkler = u"Menü Renkleri"_s, secenekler = u"Menü Seçenekleri"_s,
                  hizli = u"Hızlı Erişim Araç Kutusu"_s;
    l << kind(cmd("renk.mavi", u"Mavi"_s, gorunum, renkler, "color-management"), K::Radio)
      << kind(cmd("renk.siyah", u"Siyah"_s, gorunum, renkler, "color-management"), K::Radio)
      << kind(cmd("renk.gumus", u"Gümüş"_s, gorunum, renkler, "color-management"), K::Radio)
      << kind(cmd("yeniMenu", u"Yeni Menü"_s, gorunum, secenekler, "window"), K::Toggle)
      << kind(cmd("uygulamaDugmeleri", u"Uygulama Düğmeleri"_s, gorunum, secenekler, "application-menu"), K::Toggle)
      << kind(cmd("hizliErisim", u"Görünsün"_s, gorunum, hizli, "view-visible"), K::Toggle)
      << kind(cmd("hizliYukarida", u"Tuşlar Yukarıda"_s, gorunum, hizli, "go-up"), K::Radio)
      << kind(cmd("hizliAsagida", u"Tuşlar Aşağıda"_s, gorunum, hizli, "go-down"), K::Radio);

    // Tanımlar
    const QString grupTanimlari = u"Grup Tanımları"_s;
    l << cmd("kurumBilgileri", u"Kurum Genel Bilgileri"_s, tanimlar, tanimlar, "configure", false, A::Trainee)
      << cmd("kullanicilar", u"Kullanıcı Tanımları"_s, tanimlar, tanimlar, "system-users", true)
      << cmd("grupKartlari", u"Grup Kartları"_s, tanimlar, tanimlar, "view-group", false, A::Trainee)
      << cmd("ogretmenler", u"Öğretmen Tanımları"_s, tanimlar, tanimlar, "user-identity", false, A::Trainee)
      << cmd("odemeTurleri", u"Ödeme Türleri"_s, tanimlar, tanimlar, "view-bank")
      << cmd("devreler", u"Devreleri (Zamanları)"_s, tanimlar, grupTanimlari, "view-calendar", false, A::Trainee)
      << cmd("konular", u"Konuları (İçerik)"_s, tanimlar, grupTanimlari, "view-list-text", false, A::Trainee)
      << cmd("programlar", u"Programları (Sertifikasyon)"_s, tanimlar, grupTanimlari, "view-certificate", false,
             A::Trainee)
      << cmd("sertifikaSinavlari", u"Sertifika Sınavları"_s, tanimlar, u"Sınavlar"_s, "view-task", false, A::Trainee)
      << cmd("faturaIcerigi", u"Fatura İçeriği"_s, tanimlar, u"Fatura İçerik"_s, "view-list-details", true,
             A::Accounting);

    // Raporlar
    const QString genel = u"Genel - Mali Raporlar"_s, sinavRaporlari = u"Sınav Raporları"_s;
    l << cmd("kursiyerKayitFormu", u"Kursiyer Kayıt Formu"_s, raporlar, genel, "document-print", false, A::Trainee)
      << cmd("grupBildirimi", u"Milli Eğitime Grup Bildirimi"_s, raporlar, genel, "document-send", false, A::Trainee)
      << cmd("kutukDefteri", u"Kütük Defteri"_s, raporlar, genel, "address-book-new", false, A::Trainee);
    const QString ekstreler = u"Cari Hesap Ekstreleri"_s;
    int n = 0;
    for (const QString &c :
         {u"Borçlular Listesi [DEVAM EDEN GRUPLAR]"_s, u"Borçlular Listesi [BİTEN GRUPLAR]"_s,
          u"Borçlular Listesi [BAŞLAMAYAN GRUPLAR]"_s, u"Borçlular Listesi [YASAL TAKİPTE OLANLAR]"_s,
          u"Borçlular Listesi [TÜMÜ]"_s, u"Alacaklılar Listesi"_s, u"Bakiyesizler Listesi"_s, u"Tümü A-Z"_s,
          u"Sorgulanmış Liste"_s}) {
        CommandDef d = inMenu(cmd("", c, raporlar, genel, "view-financial-list", true, A::Accounting), ekstreler);
        d.id = u"ekstre.%1"_s.arg(n++);
        l << d;
    }
    l << cmd("kasaHareketListesi", u"Kasa Hareket Listesi"_s, raporlar, genel, "view-financial-transfer", true,
             A::Accounting)
      << cmd("taksitListesi", u"Taksit Listesi"_s, raporlar, genel, "view-calendar-list", true, A::Accounting)
      << inMenu(cmd("gelenEvrak", u"Gelen Evrak Defteri"_s, raporlar, genel, "mail-receive", false, A::Trainee),
                u"Evrak Defteri"_s)
      << inMenu(cmd("gidenEvrak", u"Giden Evrak Defteri"_s, raporlar, genel, "mail-send", false, A::Trainee),
                u"Evrak Defteri"_s);
    n = 0;
    for (const QString &c : {u"Sınava Girecek Kursiyerlerin Hak Listesi"_s, u"Kimlik (Ön Yüz)"_s,
                             u"Kimlik Arka Yüz"_s, u"Sınav Kimliği Teslim Listesi"_s}) {
        CommandDef d = inMenu(cmd("", c, raporlar, sinavRaporlari, "view-task", false, A::Trainee), u"Sınav"_s);
        d.id = u"sinav.%1"_s.arg(n++);
        l << d;
    }
    n = 0;
    for (const QString &c : {u"Sertifika Almaya Hak Kazananlar"_s, u"Kurs &Bitirme Belgesi"_s, u"Sertifika Belgesi"_s,
                             u"Kurs Katılım Belgesi"_s, u"Seminerde Başarı Belgesi"_s}) {
        CommandDef d = inMenu(cmd("", c, raporlar, sinavRaporlari, "view-certificate", false, A::Trainee),
                              u"Sertifika"_s);
        d.id = u"sertifika.%1"_s.arg(n++);
        l << d;
    }
    l << cmd("raporTasarimi", u"Rapor Tasarımı"_s, raporlar, u"Dizayn"_s, "document-edit", true);

    // İşlemler
    l << cmd("gorusmeleriExcele", u"Görüşmeleri Excele Aktar"_s, islemler, islemler, "x-office-spreadsheet")
      << cmd("taksitleriExcele", u"Taksitleri Excele Aktar"_s, islemler, islemler, "x-office-spreadsheet")
      << withPassword(cmd("kursiyerleriExcele", u"Kursiyer Listesini Excele Kaydet"_s, islemler, islemler,
                          "document-export", true))
      << cmd("exceldenYukle", u"Kursiyer Listesine Excel'den Kayıt Yükle"_s, islemler, islemler, "document-import",
             true)
      << withPassword(cmd("pesinatlariIsle", u"Eski Öğrencilerin Peşinatlarını İşle"_s, islemler, islemler,
                          "view-financial-transfer", true))
      << cmd("webIcinKaydet", u"Öğrenci Listesini Web İçin Kaydet"_s, islemler, islemler, "text-html", true);

    // Araçlar
    l << cmd("hesapMakinesi", u"Hesap Makinesi"_s, araclar, araclar, "accessories-calculator")
      << cmd("excel", u"Excel 2003"_s, araclar, araclar, "x-office-spreadsheet")
      << cmd("word", u"Word 2003"_s, araclar, araclar, "x-office-document");

    // Yardım
    const QString linkler = u"Linkler"_s;
    l << cmd("guncelleYardim", u"Programı İnternetten Güncelle"_s, yardim, yardim, "system-software-update")
      << inert(cmd("canliDestek", u"Canlı Destek"_s, yardim, yardim, "help-contents"))
      << cmd("yardim", u"Yardım"_s, yardim, yardim, "help-contents")
      << cmd("hakkinda", u"Hakkında"_s, yardim, yardim, "help-about")
      << cmd("link.anasayfa", u"İnternette Velunat Yazılım"_s, yardim, linkler, "internet-web-browser")
      << cmd("link.programlar", u"Diğer Programlarımız"_s, yardim, linkler, "internet-web-browser")
      << cmd("link.indirme", u"Dosyalar (İndirme)"_s, yardim, linkler, "internet-web-browser")
      << cmd("link.iletisim", u"Site İletişim"_s, yardim, linkler, "internet-web-browser");

    // Context toolbars
    const QString adres = u"Adres Defteri"_s;
    l << cmd("grupEkle", u"&Grup Ekle"_s, QString(), adres, "list-add")
      << cmd("grupDuzenle", u"&Grup Düzenle"_s, QString(), adres, "document-edit")
      << cmd("grubuSil", u"Grubu Sil"_s, QString(), adres, "list-remove")
      << inMenu(cmd("yazdir.grupBildirimi", u"&Grup Bildirimi (Milli Eğitim)"_s, QString(), adres, "document-print"),
                u"&Yazdır"_s)
      << inMenu(cmd("yazdir.hakListesi", u"Sınava Girecek Kursiyerlerin Hak Listesi"_s, QString(), adres,
                    "document-print"),
                u"&Yazdır"_s)
      << inMenu(cmd("yazdir.sertifikaListesi", u"Sertifika Almaya Hak Kazananlar Listesi"_s, QString(), adres,
                    "document-print"),
                u"&Yazdır"_s)
      << cmd("kayitEkle", u"Kayıt &Ekle"_s, QString(), adres, "list-add-user")
      << cmd("kayitDuzenle", u"Kayıt &Düzenle"_s, QString(), adres, "document-edit")
      << cmd("kayitSil", u"Kayıt &Sil"_s, QString(), adres, "list-remove-user")
      << cmd("yenile", u"Yenile"_s, QString(), adres, "view-refresh")
      << cmd("kes", u"Kes"_s, QString(), adres, "edit-cut")
      << cmd("kopyala", u"Kopyala"_s, QString(), adres, "edit-copy")
      << cmd("yapistir", u"Yapıştır"_s, QString(), adres, "edit-paste")
      << inMenu(cmd("grupDegistir", u"Grup Değiştir"_s, QString(), adres, "view-group"), u"Grup"_s)
      << inMenu(cmd("kursiyerSirala", u"Kursiyer Sırala"_s, QString(), adres, "view-sort-ascending"), u"Grup"_s)
      << inMenu(cmd("devamListesi", u"&Devam-Devamsızlık Listesi"_s, QString(), adres, "document-print"),
                u"Listeler"_s)
      << inMenu(cmd("telefonListesi", u"Grup Telefon Listesi"_s, QString(), adres, "document-print"), u"Listeler"_s);
    const QString kasa = u"Kasa"_s;
    l << cmd("kasa.ekle", u"Kayıt &Ekle"_s, QString(), kasa, "list-add")
      << cmd("kasa.sil", u"Kayıt &Sil"_s, QString(), kasa, "list-remove")
      << cmd("kasa.yenile", u"Yenile"_s, QString(), kasa, "view-refresh")
      << cmd("kasa.yazdir", u"&Yazdır"_s, QString(), kasa, "document-print");
    const QString fatura = u"Fatura"_s;
    l << cmd("fatura.ekle", u"&Fatura Ekle"_s, QString(), fatura, "list-add")
      << cmd("fatura.duzenle", u"Fatura &Düzenle"_s, QString(), fatura, "document-edit")
      << cmd("fatura.sil", u"&Fatura Sil"_s, QString(), fatura, "list-remove")
      << inert(cmd("fatura.yazdir", u"&Yazdır"_s, QString(), fatura, "document-print"));
    const QString firmalar = u"Firmalar"_s;
    l << cmd("firma.ekle", u"Kayıt Ekle"_s, QString(), firmalar, "list-add")
      << cmd("firma.duzenle", u"Kayıt &Düzenle"_s, QString(), firmalar, "document-edit")
      << cmd("firma.sil", u"Kayıt &Sil"_s, QString(), firmalar, "list-remove")
      << cmd("firma.excel", u"Excel'e Kaydet"_s, QString(), firmalar, "x-office-spreadsheet");
    const QString adaylar = u"Adaylar"_s;
    l << cmd("aday.ekle", u"&Ekle"_s, QString(), adaylar, "list-add")
      << cmd("aday.duzenle", u"&Düzenle"_s, QString(), adaylar, "document-edit")
      << cmd("aday.sil", u"&Sil"_s, QString(), adaylar, "list-remove")
      << cmd("aday.yenile", u"&Yenile"_s, QString(), adaylar, "view-refresh")
      << inert(cmd("aday.yazdir", u"&Yazdır"_s, QString(), adaylar, "document-print"));
    return l;
}

} // namespace

const QList<CommandDef> &commands()
{
    static const QList<CommandDef> all = build();
    return all;
}

const CommandDef *find(const QString &id)
{
    for (const CommandDef &c : commands())
        if (c.id == id)
            return &c;
    return nullptr;
}

QList<const CommandDef *> ofTab(const QString &tab)
{
    QList<const CommandDef *> out;
    for (const CommandDef &c : commands())
        if (c.tab == tab)
            out.append(&c);
    return out;
}

QList<const CommandDef *> ofToolbar(const QString &toolbar)
{
    QList<const CommandDef *> out;
    for (const CommandDef &c : commands())
        if (c.tab.isEmpty() && c.group == toolbar)
            out.append(&c);
    return out;
}

} // namespace CommandMap
