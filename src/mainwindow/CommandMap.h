/*
 * Declares the main window's command table and the string ids that name its rows. Each CommandDef
 * row holds where a command is placed (tab, group, sub-menu), how it looks (caption, icon, kind)
 * and the guard flags checked for it. The CommandMap functions return that table as a whole, one
 * row looked up by id, or the rows of one tab or toolbar in order. Code that reaches a command
 * names it with a Cmd constant rather than repeating the text, so renaming an id means changing
 * one constant.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Every command of the main window: where it sits, its caption and its guards. The
// screens build the ribbon and toolbars from this table, so rights and captions are
// decided in one place and can be checked without a display.
struct CommandDef
{
    // How the command is shown: a plain button, an on/off toggle, one choice of a radio set, or a
    // caption that runs nothing.
    enum class Kind { Button, Toggle, Radio, Label };
    // Which business area hides the command (the user's area rights).
    enum class Area { None, Trainee, Accounting, Offer };

    // The key that find() takes, spelled as one of the Cmd constants below.
    QString id;
    // Shown text; an ampersand may mark the keyboard accelerator, as in "&Excele At".
    QString caption;
    QString tab;     // ribbon tab, or "" for context toolbars
    QString group;   // ribbon group or toolbar name
    // An empty menu places the command directly in its group; a non-empty one nests it under a
    // sub-menu of that caption.
    QString menu;    // sub-menu caption, or ""
    QString icon;    // theme icon name
    // Button unless the row says otherwise, so only toggles, radios and labels need to set it.
    Kind kind = Kind::Button;
    bool rightsGuard = false;         // refused for restricted users
    bool maintenancePassword = false; // asks for the maintenance password
    // None leaves the command outside every area restriction; any other value ties its visibility
    // to that area right.
    Area area = Area::None;
    bool inert = false; // carries no command by design
};

// The id of every command of the main window, spelled once; handlers, guards and
// tests name a command by these.
namespace Cmd {
// The prefix before a dot groups the ids of one area or toolbar (nav., renk., link., kasa.,
// fatura., firma., aday.). No two constants share a spelling, but some differ only by a prefix, as
// grupBildirimi and yazdir.grupBildirimi. A new id must stay distinct from all of them.
inline constexpr QLatin1StringView NavKursiyer{"nav.kursiyer"};
inline constexpr QLatin1StringView NavTaksitler{"nav.taksitler"};
inline constexpr QLatin1StringView NavKasa{"nav.kasa"};
inline constexpr QLatin1StringView NavFatura{"nav.fatura"};
inline constexpr QLatin1StringView SmsHatirlatma{"smsHatirlatma"};
inline constexpr QLatin1StringView GorusmeHatirlatma{"gorusmeHatirlatma"};
inline constexpr QLatin1StringView OtomatikHesaplama{"otomatikHesaplama"};
inline constexpr QLatin1StringView Guncelle{"guncelle"};
inline constexpr QLatin1StringView Cikis{"cikis"};
inline constexpr QLatin1StringView RenkMavi{"renk.mavi"};
inline constexpr QLatin1StringView RenkSiyah{"renk.siyah"};
inline constexpr QLatin1StringView RenkGumus{"renk.gumus"};
inline constexpr QLatin1StringView YeniMenu{"yeniMenu"};
inline constexpr QLatin1StringView UygulamaDugmeleri{"uygulamaDugmeleri"};
inline constexpr QLatin1StringView HizliErisim{"hizliErisim"};
inline constexpr QLatin1StringView HizliYukarida{"hizliYukarida"};
inline constexpr QLatin1StringView HizliAsagida{"hizliAsagida"};
inline constexpr QLatin1StringView KurumBilgileri{"kurumBilgileri"};
inline constexpr QLatin1StringView Kullanicilar{"kullanicilar"};
inline constexpr QLatin1StringView GrupKartlari{"grupKartlari"};
inline constexpr QLatin1StringView Ogretmenler{"ogretmenler"};
inline constexpr QLatin1StringView OdemeTurleri{"odemeTurleri"};
inline constexpr QLatin1StringView Devreler{"devreler"};
inline constexpr QLatin1StringView Konular{"konular"};
inline constexpr QLatin1StringView Programlar{"programlar"};
inline constexpr QLatin1StringView SertifikaSinavlari{"sertifikaSinavlari"};
inline constexpr QLatin1StringView FaturaIcerigi{"faturaIcerigi"};
inline constexpr QLatin1StringView KursiyerKayitFormu{"kursiyerKayitFormu"};
inline constexpr QLatin1StringView GrupBildirimi{"grupBildirimi"};
inline constexpr QLatin1StringView KutukDefteri{"kutukDefteri"};
inline constexpr QLatin1StringView KasaHareketListesi{"kasaHareketListesi"};
inline constexpr QLatin1StringView TaksitListesi{"taksitListesi"};
inline constexpr QLatin1StringView GelenEvrak{"gelenEvrak"};
inline constexpr QLatin1StringView GidenEvrak{"gidenEvrak"};
inline constexpr QLatin1StringView RaporTasarimi{"raporTasarimi"};
inline constexpr QLatin1StringView GorusmeleriExcele{"gorusmeleriExcele"};
inline constexpr QLatin1StringView TaksitleriExcele{"taksitleriExcele"};
inline constexpr QLatin1StringView KursiyerleriExcele{"kursiyerleriExcele"};
inline constexpr QLatin1StringView ExceldenYukle{"exceldenYukle"};
inline constexpr QLatin1StringView PesinatlariIsle{"pesinatlariIsle"};
inline constexpr QLatin1StringView WebIcinKaydet{"webIcinKaydet"};
inline constexpr QLatin1StringView HesapMakinesi{"hesapMakinesi"};
inline constexpr QLatin1StringView Excel{"excel"};
inline constexpr QLatin1StringView Word{"word"};
inline constexpr QLatin1StringView GuncelleYardim{"guncelleYardim"};
inline constexpr QLatin1StringView CanliDestek{"canliDestek"};
inline constexpr QLatin1StringView Yardim{"yardim"};
inline constexpr QLatin1StringView Hakkinda{"hakkinda"};
inline constexpr QLatin1StringView LinkAnasayfa{"link.anasayfa"};
inline constexpr QLatin1StringView LinkProgramlar{"link.programlar"};
inline constexpr QLatin1StringView LinkIndirme{"link.indirme"};
inline constexpr QLatin1StringView LinkIletisim{"link.iletisim"};
inline constexpr QLatin1StringView GrupEkle{"grupEkle"};
inline constexpr QLatin1StringView GrupDuzenle{"grupDuzenle"};
inline constexpr QLatin1StringView GrubuSil{"grubuSil"};
inline constexpr QLatin1StringView YazdirGrupBildirimi{"yazdir.grupBildirimi"};
inline constexpr QLatin1StringView YazdirHakListesi{"yazdir.hakListesi"};
inline constexpr QLatin1StringView YazdirSertifikaListesi{"yazdir.sertifikaListesi"};
inline constexpr QLatin1StringView KayitEkle{"kayitEkle"};
inline constexpr QLatin1StringView KayitDuzenle{"kayitDuzenle"};
inline constexpr QLatin1StringView KayitSil{"kayitSil"};
inline constexpr QLatin1StringView Yenile{"yenile"};
inline constexpr QLatin1StringView Kes{"kes"};
inline constexpr QLatin1StringView Kopyala{"kopyala"};
inline constexpr QLatin1StringView Yapistir{"yapistir"};
inline constexpr QLatin1StringView GrupDegistir{"grupDegistir"};
inline constexpr QLatin1StringView KursiyerSirala{"kursiyerSirala"};
inline constexpr QLatin1StringView DevamListesi{"devamListesi"};
inline constexpr QLatin1StringView TelefonListesi{"telefonListesi"};
inline constexpr QLatin1StringView KasaEkle{"kasa.ekle"};
inline constexpr QLatin1StringView KasaDuzenle{"kasa.duzenle"};
inline constexpr QLatin1StringView KasaSil{"kasa.sil"};
inline constexpr QLatin1StringView KasaYenile{"kasa.yenile"};
inline constexpr QLatin1StringView KasaYazdir{"kasa.yazdir"};
inline constexpr QLatin1StringView FaturaEkle{"fatura.ekle"};
inline constexpr QLatin1StringView FaturaDuzenle{"fatura.duzenle"};
inline constexpr QLatin1StringView FaturaSil{"fatura.sil"};
inline constexpr QLatin1StringView FaturaYazdir{"fatura.yazdir"};
inline constexpr QLatin1StringView FirmaEkle{"firma.ekle"};
inline constexpr QLatin1StringView FirmaDuzenle{"firma.duzenle"};
inline constexpr QLatin1StringView FirmaSil{"firma.sil"};
inline constexpr QLatin1StringView FirmaExcel{"firma.excel"};
inline constexpr QLatin1StringView AdayEkle{"aday.ekle"};
inline constexpr QLatin1StringView AdayDuzenle{"aday.duzenle"};
inline constexpr QLatin1StringView AdaySil{"aday.sil"};
inline constexpr QLatin1StringView AdayYenile{"aday.yenile"};
inline constexpr QLatin1StringView AdayYazdir{"aday.yazdir"};
// These ids and the sertifika ones below end in a number instead of a word, so only the constant
// names tell the entries apart.
inline constexpr QLatin1StringView SinavHakListesi{"sinav.0"};
inline constexpr QLatin1StringView SinavKimlikOnYuz{"sinav.1"};
inline constexpr QLatin1StringView SinavKimlikArkaYuz{"sinav.2"};
inline constexpr QLatin1StringView SinavKimlikTeslim{"sinav.3"};
inline constexpr QLatin1StringView SertifikaHakKazananlar{"sertifika.0"};
inline constexpr QLatin1StringView SertifikaKursBitirme{"sertifika.1"};
inline constexpr QLatin1StringView SertifikaBelgesi{"sertifika.2"};
inline constexpr QLatin1StringView SertifikaKursKatilim{"sertifika.3"};
inline constexpr QLatin1StringView SertifikaSeminerBasari{"sertifika.4"};
} // namespace Cmd

namespace CommandMap {

// Ribbon tabs in order.
QStringList tabs();
// Navigation groups in order (index 0 to 7).
QStringList navigationGroups();
// Returned by const reference, so callers read the table in place and cannot change it.
const QList<CommandDef> &commands();
// Returns a pointer into the table rather than a copy.
const CommandDef *find(const QString &id);
// Commands of one ribbon tab or toolbar, in order.
QList<const CommandDef *> ofTab(const QString &tab);
// The toolbar name is matched against the same name that CommandDef::group holds for
// context-toolbar rows, whose tab is empty.
QList<const CommandDef *> ofToolbar(const QString &toolbar);

} // namespace CommandMap
