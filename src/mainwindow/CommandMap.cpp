/*
 * Static table of every ribbon, menu and context-toolbar command, built once and then looked up by
 * id, by tab or by toolbar. Small helpers make a `CommandDef` and return changed copies, so
 * entries are written as chained calls. Ribbon commands carry a tab name; context-toolbar commands
 * have an empty tab and use the group as their toolbar name. Guard, area and password flags are
 * only recorded here and are checked elsewhere, for example by `AccessRights::commandHidden`.
 */
#include "mainwindow/CommandMap.h"

using namespace Qt::StringLiterals;

namespace CommandMap {

// Ribbon tab captions, in display order; `build` uses the same strings as `tab` values.
QStringList tabs()
{
    return {u"Dosya"_s, u"Düzen"_s, u"Görünüm"_s, u"Tanımlar"_s, u"Raporlar"_s, u"İşlemler"_s, u"Araçlar"_s, u"Yardım"_s};
}

// Group order is the index used by `AccessRights` (0 trainees … 7 candidate interviews).
QStringList navigationGroups()
{
    return {u"Kursiyer İşlemleri"_s, u"Taksitler"_s, u"Kasa"_s, u"Fatura"_s,
            u"Evrak Defteri"_s, u"Firmalar"_s, u"Teklifler"_s, u"Aday Görüşmeleri"_s};
}

namespace {

using K = CommandDef::Kind;
using A = CommandDef::Area;

// Makes a plain command; by default it has no rights guard and no area, so access rules never hide
// it.
CommandDef cmd(QLatin1StringView id, const QString &caption, const QString &tab, const QString &group, const char *icon,
               bool guard = false, A area = A::None)
{
    CommandDef c;
    c.id = id;
    c.caption = caption;
    c.tab = tab;
    c.group = group;
    // The icon is a theme name, taken as Latin-1.
    c.icon = QString::fromLatin1(icon);
    c.rightsGuard = guard;
    c.area = area;
    return c;
}

// Sets the submenu the command is placed under; the argument is a copy, so the caller's value is
// not changed.
CommandDef inMenu(CommandDef c, const QString &menu)
{
    c.menu = menu;
    return c;
}

// Sets the command kind; the calls below use Toggle and Radio.
CommandDef kind(CommandDef c, K k)
{
    c.kind = k;
    return c;
}

// Marks the command as having nothing to run; it is still listed.
CommandDef inert(CommandDef c)
{
    c.inert = true;
    return c;
}

// Marks the command as asking for the maintenance password.
CommandDef withPassword(CommandDef c)
{
    c.maintenancePassword = true;
    return c;
}

// Entries are kept in writing order, and `ofTab`/`ofToolbar` give them back in that order, so the
// order here is the display order.
QList<CommandDef> build()
{
    QList<CommandDef> l;
    // Local copies of the tab captions; they must match `tabs()` exactly or `ofTab` finds nothing.
    const QString dosya = u"Dosya"_s, duzen = u"Düzen"_s, gorunum = u"Görünüm"_s, tanimlar = u"Tanımlar"_s,
                  raporlar = u"Raporlar"_s, islemler = u"İşlemler"_s, araclar = u"Araçlar"_s, yardim = u"Yardım"_s;

    // Dosya
    l << cmd(Cmd::NavKursiyer, u"Kursiyer İşlemleri"_s, dosya, dosya, "user-group-properties", false, A::Trainee)
      << cmd(Cmd::NavTaksitler, u"Taksitler"_s, dosya, dosya, "view-calendar-list", true, A::Accounting)
      << cmd(Cmd::NavKasa, u"Kasa"_s, dosya, dosya, "wallet-open", true, A::Accounting)
      << cmd(Cmd::NavFatura, u"Fatura"_s, dosya, dosya, "document-edit", false, A::Accounting)
      << cmd(Cmd::SmsHatirlatma, u"SMS Hatırlatma"_s, dosya, dosya, "mail-message-new", false, A::Trainee)
      << kind(cmd(Cmd::GorusmeHatirlatma, u"Görüşme Hatırlatma"_s, dosya, dosya, "view-task"), K::Toggle)
      << kind(cmd(Cmd::OtomatikHesaplama, u"Otomatik Hesaplama"_s, dosya, dosya, "accessories-calculator"), K::Toggle)
      << cmd(Cmd::Guncelle, u"Programı İnternetten Güncelle"_s, dosya, dosya, "system-software-update")
      << cmd(Cmd::Cikis, u"Çıkış"_s, dosya, dosya, "application-exit");

    // Düzen: the items carry no command.
    for (const auto &[group, items] :
         QList<QPair<QString, QStringList>>{{u"Pano"_s, {u"Yapıştır"_s, u"Kes"_s, u"Kopyala"_s}},
                                            {u"Düzenleme"_s,
                                             {u"Tümünü Seç"_s, u"Bul"_s, u"Değiştir"_s, u"Temizle"_s, u"Geri Al"_s}},
                                            {u"Paragraf"_s,
                                             {u"Sola Yasla"_s, u"Ortala"_s, u"Sağa Yasla"_s, u"Madde İşaretleri"_s}},
                                            {u"Yazı Tipi ve Renkler"_s, {u"Bold"_s, u"İtalik"_s, u"Altı Çizili"_s}}}) {
        for (const QString &item : items) {
            // These edit items have no `Cmd` id, so an id is made from the caption: "Kes" becomes
            // "duzen.Kes". The captions are all different, so the ids are unique.
            CommandDef c = inert(cmd(QLatin1StringView(), item, duzen, group, ""));
            c.id = u"duzen."_s + item;
            l << c;
        }
    }

    // Görünüm
    const QString renkler = u"Menü Renkleri"_s, secenekler = u"Menü Seçenekleri"_s,
                  hizli = u"Hızlı Erişim Araç Kutusu"_s;
    // The three colour entries and the two button-position entries are Radio kind, each set within
    // its own group.
    l << kind(cmd(Cmd::RenkMavi, u"Mavi"_s, gorunum, renkler, "color-management"), K::Radio)
      << kind(cmd(Cmd::RenkSiyah, u"Siyah"_s, gorunum, renkler, "color-management"), K::Radio)
      << kind(cmd(Cmd::RenkGumus, u"Gümüş"_s, gorunum, renkler, "color-management"), K::Radio)
      << kind(cmd(Cmd::YeniMenu, u"Yeni Menü"_s, gorunum, secenekler, "window"), K::Toggle)
      << kind(cmd(Cmd::UygulamaDugmeleri, u"Uygulama Düğmeleri"_s, gorunum, secenekler, "application-menu"), K::Toggle)
      << kind(cmd(Cmd::HizliErisim, u"Görünsün"_s, gorunum, hizli, "view-visible"), K::Toggle)
      << kind(cmd(Cmd::HizliYukarida, u"Tuşlar Yukarıda"_s, gorunum, hizli, "go-up"), K::Radio)
      << kind(cmd(Cmd::HizliAsagida, u"Tuşlar Aşağıda"_s, gorunum, hizli, "go-down"), K::Radio);

    // Tanımlar
    const QString grupTanimlari = u"Grup Tanımları"_s;
    // User definitions are guarded but have no area, so only the guard applies to them.
    l << cmd(Cmd::KurumBilgileri, u"Kurum Genel Bilgileri"_s, tanimlar, tanimlar, "configure", true, A::Trainee)
      << cmd(Cmd::Kullanicilar, u"Kullanıcı Tanımları"_s, tanimlar, tanimlar, "system-users", true)
      << cmd(Cmd::GrupKartlari, u"Grup Kartları"_s, tanimlar, tanimlar, "view-group", false, A::Trainee)
      << cmd(Cmd::Ogretmenler, u"Öğretmen Tanımları"_s, tanimlar, tanimlar, "user-identity", false, A::Trainee)
      << cmd(Cmd::OdemeTurleri, u"Ödeme Türleri"_s, tanimlar, tanimlar, "view-bank")
      << cmd(Cmd::Devreler, u"Devreleri (Zamanları)"_s, tanimlar, grupTanimlari, "view-calendar", false, A::Trainee)
      << cmd(Cmd::Konular, u"Konuları (İçerik)"_s, tanimlar, grupTanimlari, "view-list-text", false, A::Trainee)
      << cmd(Cmd::Programlar, u"Programları (Sertifikasyon)"_s, tanimlar, grupTanimlari, "view-certificate", false,
             A::Trainee)
      << cmd(Cmd::SertifikaSinavlari, u"Sertifika Sınavları"_s, tanimlar, u"Sınavlar"_s, "view-task", false, A::Trainee)
      << cmd(Cmd::FaturaIcerigi, u"Fatura İçeriği"_s, tanimlar, u"Fatura İçerik"_s, "view-list-details", true,
             A::Accounting);

    // Raporlar
    const QString genel = u"Genel - Mali Raporlar"_s, sinavRaporlari = u"Sınav Raporları"_s;
    l << cmd(Cmd::KursiyerKayitFormu, u"Kursiyer Kayıt Formu"_s, raporlar, genel, "document-print", false, A::Trainee)
      << cmd(Cmd::GrupBildirimi, u"Milli Eğitime Grup Bildirimi"_s, raporlar, genel, "document-send", false, A::Trainee)
      << cmd(Cmd::KutukDefteri, u"Kütük Defteri"_s, raporlar, genel, "address-book-new", false, A::Trainee);
    // The statements go into the "Cari Hesap Ekstreleri" submenu of the general reports group.
    const QString ekstreler = u"Cari Hesap Ekstreleri"_s;
    // Numbering follows list order, from "ekstre.0" for the first debtor list to "ekstre.8" for
    // "Sorgulanmış Liste"; reordering the captions changes their ids.
    int n = 0;
    for (const QString &c :
         {u"Borçlular Listesi [DEVAM EDEN GRUPLAR]"_s, u"Borçlular Listesi [BİTEN GRUPLAR]"_s,
          u"Borçlular Listesi [BAŞLAMAYAN GRUPLAR]"_s, u"Borçlular Listesi [YASAL TAKİPTE OLANLAR]"_s,
          u"Borçlular Listesi [TÜMÜ]"_s, u"Alacaklılar Listesi"_s, u"Bakiyesizler Listesi"_s, u"Tümü A-Z"_s,
          u"Sorgulanmış Liste"_s}) {
        // Each statement is guarded and belongs to the accounting area.
        CommandDef d = inMenu(cmd(QLatin1StringView(), c, raporlar, genel, "view-financial-list", true, A::Accounting), ekstreler);
        d.id = u"ekstre.%1"_s.arg(n++);
        l << d;
    }
    l << cmd(Cmd::KasaHareketListesi, u"Kasa Hareket Listesi"_s, raporlar, genel, "view-financial-transfer", true,
             A::Accounting)
      << cmd(Cmd::TaksitListesi, u"Taksit Listesi"_s, raporlar, genel, "view-calendar-list", true, A::Accounting)
      << inMenu(cmd(Cmd::GelenEvrak, u"Gelen Evrak Defteri"_s, raporlar, genel, "mail-receive", false, A::Trainee),
                u"Evrak Defteri"_s)
      << inMenu(cmd(Cmd::GidenEvrak, u"Giden Evrak Defteri"_s, raporlar, genel, "mail-send", false, A::Trainee),
                u"Evrak Defteri"_s);
    // Exam reports go into the "Sınav" submenu, certificate reports into "Sertifika".
    for (const auto &[id, c] : {std::pair{Cmd::SinavHakListesi, u"Sınava Girecek Kursiyerlerin Hak Listesi"_s},
                                std::pair{Cmd::SinavKimlikOnYuz, u"Kimlik (Ön Yüz)"_s},
                                std::pair{Cmd::SinavKimlikArkaYuz, u"Kimlik Arka Yüz"_s},
                                std::pair{Cmd::SinavKimlikTeslim, u"Sınav Kimliği Teslim Listesi"_s}})
        l << inMenu(cmd(id, c, raporlar, sinavRaporlari, "view-task", false, A::Trainee), u"Sınav"_s);
    for (const auto &[id, c] : {std::pair{Cmd::SertifikaHakKazananlar, u"Sertifika Almaya Hak Kazananlar"_s},
                                std::pair{Cmd::SertifikaKursBitirme, u"Kurs &Bitirme Belgesi"_s},
                                std::pair{Cmd::SertifikaBelgesi, u"Sertifika Belgesi"_s},
                                std::pair{Cmd::SertifikaKursKatilim, u"Kurs Katılım Belgesi"_s},
                                std::pair{Cmd::SertifikaSeminerBasari, u"Seminerde Başarı Belgesi"_s}})
        l << inMenu(cmd(id, c, raporlar, sinavRaporlari, "view-certificate", false, A::Trainee), u"Sertifika"_s);
    // Report design is guarded but belongs to no area.
    l << cmd(Cmd::RaporTasarimi, u"Rapor Tasarımı"_s, raporlar, u"Dizayn"_s, "document-edit", true);

    // İşlemler
    l << cmd(Cmd::GorusmeleriExcele, u"Görüşmeleri Excele Aktar"_s, islemler, islemler, "x-office-spreadsheet")
      << cmd(Cmd::TaksitleriExcele, u"Taksitleri Excele Aktar"_s, islemler, islemler, "x-office-spreadsheet")
      << withPassword(cmd(Cmd::KursiyerleriExcele, u"Kursiyer Listesini Excele Kaydet"_s, islemler, islemler,
                          "document-export", true))
      << cmd(Cmd::ExceldenYukle, u"Kursiyer Listesine Excel'den Kayıt Yükle"_s, islemler, islemler, "document-import",
             true)
      << withPassword(cmd(Cmd::PesinatlariIsle, u"Eski Öğrencilerin Peşinatlarını İşle"_s, islemler, islemler,
                          "view-financial-transfer", true))
      << cmd(Cmd::WebIcinKaydet, u"Öğrenci Listesini Web İçin Kaydet"_s, islemler, islemler, "text-html", true);

    // Araçlar
    l << cmd(Cmd::HesapMakinesi, u"Hesap Makinesi"_s, araclar, araclar, "accessories-calculator")
      << cmd(Cmd::Excel, u"Excel 2003"_s, araclar, araclar, "x-office-spreadsheet")
      << cmd(Cmd::Word, u"Word 2003"_s, araclar, araclar, "x-office-document");

    // Yardım
    const QString linkler = u"Linkler"_s;
    // The update command also appears under Dosya, with a separate id.
    l << cmd(Cmd::GuncelleYardim, u"Programı İnternetten Güncelle"_s, yardim, yardim, "system-software-update")
      << inert(cmd(Cmd::CanliDestek, u"Canlı Destek"_s, yardim, yardim, "help-contents"))
      << cmd(Cmd::Yardim, u"Yardım"_s, yardim, yardim, "help-contents")
      << cmd(Cmd::Hakkinda, u"Hakkında"_s, yardim, yardim, "help-about")
      << cmd(Cmd::LinkAnasayfa, u"İnternette Velunat Yazılım"_s, yardim, linkler, "internet-web-browser")
      << cmd(Cmd::LinkProgramlar, u"Diğer Programlarımız"_s, yardim, linkler, "internet-web-browser")
      << cmd(Cmd::LinkIndirme, u"Dosyalar (İndirme)"_s, yardim, linkler, "internet-web-browser")
      << cmd(Cmd::LinkIletisim, u"Site İletişim"_s, yardim, linkler, "internet-web-browser");

    // Context toolbars
    const QString adres = u"Adres Defteri"_s;
    // From here the tab is empty: these are context-toolbar commands reached through `ofToolbar`
    // by group name; "Adres Defteri" is also the toolbar `AccessRights::hiddenToolbars` hides.
    l << cmd(Cmd::GrupEkle, u"&Grup Ekle"_s, QString(), adres, "list-add")
      << cmd(Cmd::GrupDuzenle, u"&Grup Düzenle"_s, QString(), adres, "document-edit")
      << cmd(Cmd::GrubuSil, u"Grubu Sil"_s, QString(), adres, "list-remove")
      << inMenu(cmd(Cmd::YazdirGrupBildirimi, u"&Grup Bildirimi (Milli Eğitim)"_s, QString(), adres, "document-print"),
                u"&Yazdır"_s)
      << inMenu(cmd(Cmd::YazdirHakListesi, u"Sınava Girecek Kursiyerlerin Hak Listesi"_s, QString(), adres,
                    "document-print"),
                u"&Yazdır"_s)
      << inMenu(cmd(Cmd::YazdirSertifikaListesi, u"Sertifika Almaya Hak Kazananlar Listesi"_s, QString(), adres,
                    "document-print"),
                u"&Yazdır"_s)
      << cmd(Cmd::KayitEkle, u"Kayıt &Ekle"_s, QString(), adres, "list-add-user")
      << cmd(Cmd::KayitDuzenle, u"Kayıt &Düzenle"_s, QString(), adres, "document-edit")
      << cmd(Cmd::KayitSil, u"Kayıt &Sil"_s, QString(), adres, "list-remove-user")
      << cmd(Cmd::Yenile, u"Yenile"_s, QString(), adres, "view-refresh")
      << cmd(Cmd::Kes, u"Kes"_s, QString(), adres, "edit-cut")
      << cmd(Cmd::Kopyala, u"Kopyala"_s, QString(), adres, "edit-copy")
      << cmd(Cmd::Yapistir, u"Yapıştır"_s, QString(), adres, "edit-paste")
      << inMenu(cmd(Cmd::GrupDegistir, u"Grup Değiştir"_s, QString(), adres, "view-group"), u"Grup"_s)
      << inMenu(cmd(Cmd::KursiyerSirala, u"Kursiyer Sırala"_s, QString(), adres, "view-sort-ascending"), u"Grup"_s)
      << inMenu(cmd(Cmd::DevamListesi, u"&Devam-Devamsızlık Listesi"_s, QString(), adres, "document-print"),
                u"Listeler"_s)
      << inMenu(cmd(Cmd::TelefonListesi, u"Grup Telefon Listesi"_s, QString(), adres, "document-print"), u"Listeler"_s);
    const QString kasa = u"Kasa"_s;
    // The "Kasa" and "Fatura" toolbars share names with navigation groups, but `ofToolbar` only
    // matches entries with an empty tab.
    l << cmd(Cmd::KasaEkle, u"Kayıt &Ekle"_s, QString(), kasa, "list-add")
      << cmd(Cmd::KasaDuzenle, u"Kayıt &Düzenle"_s, QString(), kasa, "document-edit")
      << cmd(Cmd::KasaSil, u"Kayıt &Sil"_s, QString(), kasa, "list-remove")
      << cmd(Cmd::KasaYenile, u"Yenile"_s, QString(), kasa, "view-refresh")
      << cmd(Cmd::KasaYazdir, u"&Yazdır"_s, QString(), kasa, "document-print");
    const QString fatura = u"Fatura"_s;
    l << cmd(Cmd::FaturaEkle, u"&Fatura Ekle"_s, QString(), fatura, "list-add")
      << cmd(Cmd::FaturaDuzenle, u"Fatura &Düzenle"_s, QString(), fatura, "document-edit")
      << cmd(Cmd::FaturaSil, u"&Fatura Sil"_s, QString(), fatura, "list-remove")
      << inert(cmd(Cmd::FaturaYazdir, u"&Yazdır"_s, QString(), fatura, "document-print"));
    const QString firmalar = u"Firmalar"_s;
    l << cmd(Cmd::FirmaEkle, u"Kayıt Ekle"_s, QString(), firmalar, "list-add")
      << cmd(Cmd::FirmaDuzenle, u"Kayıt &Düzenle"_s, QString(), firmalar, "document-edit")
      << cmd(Cmd::FirmaSil, u"Kayıt &Sil"_s, QString(), firmalar, "list-remove")
      << cmd(Cmd::FirmaExcel, u"Excel'e Kaydet"_s, QString(), firmalar, "x-office-spreadsheet");
    const QString adaylar = u"Adaylar"_s;
    l << cmd(Cmd::AdayEkle, u"&Ekle"_s, QString(), adaylar, "list-add")
      << cmd(Cmd::AdayDuzenle, u"&Düzenle"_s, QString(), adaylar, "document-edit")
      << cmd(Cmd::AdaySil, u"&Sil"_s, QString(), adaylar, "list-remove")
      << cmd(Cmd::AdayYenile, u"&Yenile"_s, QString(), adaylar, "view-refresh")
      << inert(cmd(Cmd::AdayYazdir, u"&Yazdır"_s, QString(), adaylar, "document-print"));
    return l;
}

} // namespace

const QList<CommandDef> &commands()
{
    // Built on the first call only, with C++ initialising the static once even across threads; the
    // list never changes afterwards, so the pointers returned below stay valid.
    static const QList<CommandDef> all = build();
    return all;
}

// Linear search returning the first match, or null for an unknown id.
const CommandDef *find(const QString &id)
{
    for (const CommandDef &c : commands())
        if (c.id == id)
            return &c;
    return nullptr;
}

// All commands of a ribbon tab; an unknown tab gives an empty list.
QList<const CommandDef *> ofTab(const QString &tab)
{
    QList<const CommandDef *> out;
    for (const CommandDef &c : commands())
        if (c.tab == tab)
            out.append(&c);
    return out;
}

// Only entries without a tab count, so a ribbon group named like a toolbar is not included.
QList<const CommandDef *> ofToolbar(const QString &toolbar)
{
    QList<const CommandDef *> out;
    for (const CommandDef &c : commands())
        if (c.tab.isEmpty() && c.group == toolbar)
            out.append(&c);
    return out;
}

} // namespace CommandMap
