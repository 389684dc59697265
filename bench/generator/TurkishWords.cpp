/*
 * Supplies the fixed Turkish vocabulary the generator draws from (names, places, courses and
 * products), plus asciiLower for turning Turkish text into e-mail-style ASCII. Each list lives in
 * a function-local static built on the first call, so the returned reference stays valid for the
 * rest of the program, and C++11 makes that first initialisation thread-safe. Callers pick entries
 * by index from a seeded Rng, so the content, order and length of every list are part of the
 * generated output. Editing any list changes what a given seed produces.
 */
#include "generator/TurkishWords.h"

using namespace Qt::StringLiterals;

namespace TurkishWords {

// Female given names. PersonFactory uses them for women's first names, including the occasional
// second given name, and for every mother's name. Entries that also appear in surnames(), such as
// Gül or Yıldız, are harmless because the two lists are drawn from separately.
const QStringList &femaleNames()
{
    static const QStringList l{
        u"Ayşe"_s,     u"Fatma"_s,    u"Emine"_s,  u"Hatice"_s, u"Zeynep"_s, u"Elif"_s,    u"Meryem"_s,
        u"Şerife"_s,   u"Zehra"_s,    u"Sultan"_s, u"Hanife"_s, u"Merve"_s,  u"Özlem"_s,   u"Yasemin"_s,
        u"Esra"_s,     u"Büşra"_s,    u"Derya"_s,  u"Gülşen"_s, u"Hülya"_s,  u"Sevgi"_s,   u"Filiz"_s,
        u"Songül"_s,   u"Tuğba"_s,    u"Kübra"_s,  u"Esma"_s,   u"Rabia"_s,  u"Sümeyye"_s, u"Çiğdem"_s,
        u"Gül"_s,      u"Nurcan"_s,   u"Sibel"_s,  u"Pınar"_s,  u"Aslı"_s,   u"Ebru"_s,    u"Gamze"_s,
        u"Dilek"_s,    u"Şeyma"_s,    u"Melek"_s,  u"Nur"_s,    u"Havva"_s,  u"Aysel"_s,   u"Gülay"_s,
        u"Leyla"_s,    u"Neslihan"_s, u"Nazlı"_s,  u"Ceren"_s,  u"İrem"_s,   u"Damla"_s,   u"Selin"_s,
        u"Ece"_s,      u"Defne"_s,    u"Eylül"_s,  u"Ecrin"_s,  u"Azra"_s,   u"Buse"_s,    u"Şule"_s,
        u"Gizem"_s,    u"Öznur"_s,    u"Tülay"_s,  u"Nermin"_s, u"Saadet"_s, u"Şükran"_s,  u"Gönül"_s,
        u"Münevver"_s, u"Sevim"_s,    u"Nesrin"_s, u"Hacer"_s,  u"Cansu"_s,  u"Didem"_s,   u"Duygu"_s,
        u"Melike"_s,   u"Beyza"_s,    u"Hilal"_s,  u"Betül"_s,  u"Sena"_s,   u"Zerrin"_s,  u"Yıldız"_s,
        u"Ümran"_s,    u"Güler"_s,    u"Döndü"_s,
    };
    return l;
}

// Male given names, used for men's first names and for every father's name, whatever the person's
// own gender.
const QStringList &maleNames()
{
    static const QStringList l{
        u"Mehmet"_s,   u"Mustafa"_s,  u"Ahmet"_s,   u"Ali"_s,    u"Hüseyin"_s, u"Hasan"_s,   u"İbrahim"_s,
        u"İsmail"_s,   u"Osman"_s,    u"Yusuf"_s,   u"Murat"_s,  u"Ömer"_s,    u"Ramazan"_s, u"Halil"_s,
        u"Süleyman"_s, u"Abdullah"_s, u"Mahmut"_s,  u"Salih"_s,  u"Kemal"_s,   u"Recep"_s,   u"Fatih"_s,
        u"Emre"_s,     u"Burak"_s,    u"Serkan"_s,  u"Volkan"_s, u"Onur"_s,    u"Uğur"_s,    u"Tolga"_s,
        u"Gökhan"_s,   u"Erkan"_s,    u"Barış"_s,   u"Cem"_s,    u"Can"_s,     u"Oğuz"_s,    u"Kadir"_s,
        u"Yasin"_s,    u"Enes"_s,     u"Furkan"_s,  u"Berk"_s,   u"Arda"_s,    u"Eren"_s,    u"Emir"_s,
        u"Yiğit"_s,    u"Kaan"_s,     u"Batuhan"_s, u"Çağrı"_s,  u"Şükrü"_s,   u"Ferhat"_s,  u"Sinan"_s,
        u"Tuncay"_s,   u"Ümit"_s,     u"Erdem"_s,   u"Levent"_s, u"Orhan"_s,   u"Nihat"_s,   u"Cengiz"_s,
        u"Şahin"_s,    u"Hakan"_s,    u"Özgür"_s,   u"Tayfun"_s, u"Erol"_s,    u"İlker"_s,   u"Doğan"_s,
        u"Görkem"_s,   u"Mert"_s,     u"Alperen"_s, u"Efe"_s,    u"Ozan"_s,    u"Taner"_s,   u"Selçuk"_s,
        u"Bülent"_s,   u"Cihan"_s,    u"Zafer"_s,   u"Yunus"_s,  u"Musa"_s,    u"Metin"_s,   u"Necati"_s,
        u"Şevket"_s,   u"Muhammet"_s, u"Tarık"_s,
    };
    return l;
}

// Surnames shared by both genders. When one ends up in an e-mail address it goes through
// asciiLower, so Ağaoğlu becomes agaoglu and Öz becomes oz.
const QStringList &surnames()
{
    static const QStringList l{
        u"Yılmaz"_s, u"Kaya"_s,     u"Demir"_s,    u"Şahin"_s,    u"Çelik"_s,    u"Yıldız"_s,   u"Yıldırım"_s,
        u"Öztürk"_s, u"Aydın"_s,    u"Özdemir"_s,  u"Arslan"_s,   u"Doğan"_s,    u"Kılıç"_s,    u"Aslan"_s,
        u"Çetin"_s,  u"Kara"_s,     u"Koç"_s,      u"Kurt"_s,     u"Özkan"_s,    u"Şimşek"_s,   u"Polat"_s,
        u"Özcan"_s,  u"Korkmaz"_s,  u"Çakır"_s,    u"Erdoğan"_s,  u"Yavuz"_s,    u"Can"_s,      u"Acar"_s,
        u"Şen"_s,    u"Aktaş"_s,    u"Güler"_s,    u"Yalçın"_s,   u"Güneş"_s,    u"Bozkurt"_s,  u"Bulut"_s,
        u"Keskin"_s, u"Ünal"_s,     u"Turan"_s,    u"Gül"_s,      u"Özer"_s,     u"Işık"_s,     u"Kaplan"_s,
        u"Avcı"_s,   u"Sarı"_s,     u"Tekin"_s,    u"Taş"_s,      u"Köse"_s,     u"Yüksel"_s,   u"Ateş"_s,
        u"Aksoy"_s,  u"Ayhan"_s,    u"Özgür"_s,    u"Karataş"_s,  u"Uçar"_s,     u"Karakaya"_s, u"Tunç"_s,
        u"Erdem"_s,  u"Çınar"_s,    u"Akın"_s,     u"Sönmez"_s,   u"Metin"_s,    u"Bayram"_s,   u"Kalkan"_s,
        u"Uysal"_s,  u"Çiftçi"_s,   u"Gündoğdu"_s, u"Duman"_s,    u"Coşkun"_s,   u"Akbulut"_s,  u"Eren"_s,
        u"Oral"_s,   u"Akgül"_s,    u"Güven"_s,    u"Altun"_s,    u"Toprak"_s,   u"Yaman"_s,    u"Savaş"_s,
        u"Temiz"_s,  u"Karakuş"_s,  u"Kocabaş"_s,  u"Kahraman"_s, u"Özbek"_s,    u"Bilgin"_s,   u"Türkmen"_s,
        u"Durmuş"_s, u"Çalışkan"_s, u"Dinç"_s,     u"Ekinci"_s,   u"Altıntaş"_s, u"Demirci"_s,  u"Güngör"_s,
        u"Tuna"_s,   u"Erol"_s,     u"Uzun"_s,     u"Öz"_s,       u"Karaca"_s,   u"Ergün"_s,    u"Şeker"_s,
        u"Gündüz"_s, u"Başaran"_s,  u"Kocaman"_s,  u"Soylu"_s,    u"Akdeniz"_s,  u"Karadağ"_s,  u"Bayrak"_s,
        u"Deniz"_s,  u"Özkaya"_s,   u"Aydoğan"_s,  u"Sezer"_s,    u"Çolak"_s,    u"Kavak"_s,    u"Ağaoğlu"_s,
        u"Gökçe"_s,  u"Ölmez"_s,    u"Dağlı"_s,    u"Ekici"_s,    u"Ilgaz"_s,    u"Öztoprak"_s, u"Çağlayan"_s,
    };
    return l;
}

// All 81 provinces, used for birthplaces and for registered provinces drawn outside the branch
// city. The spelling must match cities() exactly, dotted İ included, because PersonFactory
// compares the two strings to decide whether the branch's districts apply.
const QStringList &provinces()
{
    static const QStringList l{
        u"Adana"_s,         u"Adıyaman"_s,  u"Afyonkarahisar"_s, u"Ağrı"_s,       u"Amasya"_s,
        u"Ankara"_s,        u"Antalya"_s,   u"Artvin"_s,         u"Aydın"_s,      u"Balıkesir"_s,
        u"Bilecik"_s,       u"Bingöl"_s,    u"Bitlis"_s,         u"Bolu"_s,       u"Burdur"_s,
        u"Bursa"_s,         u"Çanakkale"_s, u"Çankırı"_s,        u"Çorum"_s,      u"Denizli"_s,
        u"Diyarbakır"_s,    u"Edirne"_s,    u"Elazığ"_s,         u"Erzincan"_s,   u"Erzurum"_s,
        u"Eskişehir"_s,     u"Gaziantep"_s, u"Giresun"_s,        u"Gümüşhane"_s,  u"Hakkari"_s,
        u"Hatay"_s,         u"Isparta"_s,   u"Mersin"_s,         u"İstanbul"_s,   u"İzmir"_s,
        u"Kars"_s,          u"Kastamonu"_s, u"Kayseri"_s,        u"Kırklareli"_s, u"Kırşehir"_s,
        u"Kocaeli"_s,       u"Konya"_s,     u"Kütahya"_s,        u"Malatya"_s,    u"Manisa"_s,
        u"Kahramanmaraş"_s, u"Mardin"_s,    u"Muğla"_s,          u"Muş"_s,        u"Nevşehir"_s,
        u"Niğde"_s,         u"Ordu"_s,      u"Rize"_s,           u"Sakarya"_s,    u"Samsun"_s,
        u"Siirt"_s,         u"Sinop"_s,     u"Sivas"_s,          u"Tekirdağ"_s,   u"Tokat"_s,
        u"Trabzon"_s,       u"Tunceli"_s,   u"Şanlıurfa"_s,      u"Uşak"_s,       u"Van"_s,
        u"Yozgat"_s,        u"Zonguldak"_s, u"Aksaray"_s,        u"Bayburt"_s,    u"Karaman"_s,
        u"Kırıkkale"_s,     u"Batman"_s,    u"Şırnak"_s,         u"Bartın"_s,     u"Ardahan"_s,
        u"Iğdır"_s,         u"Yalova"_s,    u"Karabük"_s,        u"Kilis"_s,      u"Osmaniye"_s,
        u"Düzce"_s,
    };
    return l;
}

// The branch cities. Each entry is a province, the districts that addresses and the issuing
// registry office draw from, and the area code that landline() puts in front. The area code must
// be four characters for landline() to yield eleven digits. Every districts list must be
// non-empty, since pick() indexes it directly.
const QList<City> &cities()
{
    static const QList<City> l{
        {u"İstanbul"_s,
         {u"Kadıköy"_s,       u"Üsküdar"_s,  u"Bağcılar"_s,     u"Esenyurt"_s,   u"Küçükçekmece"_s,
          u"Pendik"_s,        u"Ümraniye"_s, u"Bahçelievler"_s, u"Sultangazi"_s, u"Maltepe"_s,
          u"Gaziosmanpaşa"_s, u"Kartal"_s,   u"Esenler"_s,      u"Kağıthane"_s,  u"Avcılar"_s,
          u"Başakşehir"_s,    u"Ataşehir"_s, u"Fatih"_s,        u"Beylikdüzü"_s, u"Şişli"_s},
         u"0216"_s},
        {u"Ankara"_s,
         {u"Çankaya"_s, u"Keçiören"_s, u"Yenimahalle"_s, u"Mamak"_s, u"Etimesgut"_s, u"Sincan"_s,
          u"Altındağ"_s, u"Pursaklar"_s, u"Gölbaşı"_s, u"Polatlı"_s},
         u"0312"_s},
        {u"İzmir"_s,
         {u"Buca"_s, u"Karabağlar"_s, u"Bornova"_s, u"Karşıyaka"_s, u"Konak"_s, u"Bayraklı"_s, u"Çiğli"_s,
          u"Menemen"_s, u"Gaziemir"_s, u"Torbalı"_s},
         u"0232"_s},
        {u"Bursa"_s,
         {u"Osmangazi"_s, u"Yıldırım"_s, u"Nilüfer"_s, u"İnegöl"_s, u"Gemlik"_s, u"Mudanya"_s},
         u"0224"_s},
        {u"Antalya"_s,
         {u"Kepez"_s, u"Muratpaşa"_s, u"Konyaaltı"_s, u"Alanya"_s, u"Manavgat"_s, u"Serik"_s},
         u"0242"_s},
        {u"Konya"_s, {u"Selçuklu"_s, u"Meram"_s, u"Karatay"_s, u"Ereğli"_s, u"Akşehir"_s}, u"0332"_s},
        {u"Gaziantep"_s, {u"Şahinbey"_s, u"Şehitkamil"_s, u"Nizip"_s, u"İslahiye"_s}, u"0342"_s},
        {u"Kocaeli"_s,
         {u"İzmit"_s, u"Gebze"_s, u"Darıca"_s, u"Körfez"_s, u"Gölcük"_s, u"Derince"_s, u"Kartepe"_s},
         u"0262"_s},
    };
    return l;
}

// Neighbourhood names, some containing spaces. address() adds "Mah." after one, and make() stores
// one bare as the registered neighbourhood.
const QStringList &quarters()
{
    static const QStringList l{
        u"Atatürk"_s,
        u"Cumhuriyet"_s,
        u"Fatih"_s,
        u"Yeni"_s,
        u"Merkez"_s,
        u"Hürriyet"_s,
        u"Yıldırım Beyazıt"_s,
        u"Mimar Sinan"_s,
        u"Barbaros"_s,
        u"Gazi Osman Paşa"_s,
        u"İstiklal"_s,
        u"Zafer"_s,
        u"Mevlana"_s,
        u"Yunus Emre"_s,
        u"Kazım Karabekir"_s,
        u"Çamlık"_s,
        u"Bahçelievler"_s,
        u"Gülbahar"_s,
        u"Esentepe"_s,
        u"Fevzi Çakmak"_s,
        u"Sakarya"_s,
        u"İnönü"_s,
        u"Kocatepe"_s,
        u"Şirinevler"_s,
    };
    return l;
}

// Street names carry their own Cad., Sok. or Bulvarı suffix, so address() inserts them as they
// stand without adding one.
const QStringList &streets()
{
    static const QStringList l{
        u"Atatürk Cad."_s,  u"İnönü Cad."_s,    u"Cumhuriyet Cad."_s,
        u"Gazi Bulvarı"_s,  u"Lale Sok."_s,     u"Menekşe Sok."_s,
        u"Gül Sok."_s,      u"Papatya Sok."_s,  u"Karanfil Sok."_s,
        u"Okul Sok."_s,     u"Çınar Sok."_s,    u"Akasya Sok."_s,
        u"Ihlamur Sok."_s,  u"Nergis Sok."_s,   u"Şehit Er Mehmet Sok."_s,
        u"Kavak Sok."_s,    u"Fırın Sok."_s,    u"Çeşme Sok."_s,
        u"Değirmen Sok."_s, u"Bağlar Cad."_s,   u"Şehitler Cad."_s,
        u"Mektep Sok."_s,   u"Yeşilçam Sok."_s, u"Gülistan Sok."_s,
    };
    return l;
}

// Course programmes, each with two titles followed by three numbers. The second title is not
// unique: Genel İngilizce, Yiyecek İçecek Hizmetleri and El Sanatları each appear twice, and Ön
// Muhasebe uses the same text for both titles. Code that must tell programmes apart should use the
// entry itself or its first title.
const QList<Programme> &programmes()
{
    static const QList<Programme> l{
        {u"Bilgisayar İşletmenliği (Ofis Programları)"_s, u"Ofis Programları"_s, 2500, 3, 160},
        {u"Muhasebe ve Finansman (Bilgisayarlı Muhasebe)"_s, u"Bilgisayarlı Muhasebe"_s, 4000, 4, 240},
        {u"Web Tasarım ve Programlama"_s, u"Web Tasarım"_s, 6000, 6, 320},
        {u"Grafik Tasarım"_s, u"Grafik Tasarım (Photoshop, Illustrator)"_s, 5500, 5, 280},
        {u"Bilgisayar Destekli Çizim (AutoCAD)"_s, u"AutoCAD İki ve Üç Boyutlu Çizim"_s, 4500, 3, 180},
        {u"İngilizce (A1-A2)"_s, u"Genel İngilizce"_s, 3500, 4, 200},
        {u"İngilizce (B1-B2)"_s, u"Genel İngilizce"_s, 4000, 4, 200},
        {u"Almanca (A1)"_s, u"Almanca"_s, 3500, 3, 150},
        {u"Kuaförlük (Bayan Kuaförü)"_s, u"Saç Bakımı ve Güzellik Hizmetleri"_s, 7000, 8, 600},
        {u"Cilt Bakımı ve Güzellik Uzmanlığı"_s, u"Güzellik Hizmetleri"_s, 8000, 6, 480},
        {u"Aşçılık (Türk Mutfağı)"_s, u"Yiyecek İçecek Hizmetleri"_s, 6500, 6, 480},
        {u"Pastacılık ve Ekmekçilik"_s, u"Yiyecek İçecek Hizmetleri"_s, 5000, 4, 320},
        {u"Çocuk Gelişimi ve Bakımı"_s, u"Çocuk Gelişimi ve Eğitimi"_s, 3000, 3, 200},
        {u"Hasta ve Yaşlı Bakımı"_s, u"Hasta ve Yaşlı Hizmetleri"_s, 3500, 4, 320},
        {u"Ön Muhasebe"_s, u"Ön Muhasebe"_s, 3000, 2, 120},
        {u"Elektrik Tesisatçılığı"_s, u"Elektrik-Elektronik Teknolojisi"_s, 5000, 5, 400},
        {u"Kalıp Modelistliği (Giyim)"_s, u"Giyim Üretim Teknolojisi"_s, 5500, 6, 420},
        {u"Ebru Sanatı"_s, u"El Sanatları"_s, 2000, 2, 80},
        {u"Dikiş ve Nakış"_s, u"El Sanatları"_s, 2500, 3, 160},
        {u"Sekreterlik ve Büro Yönetimi"_s, u"Büro Yönetimi"_s, 3500, 4, 240},
        {u"Bilgisayar Donanımı ve Ağ Teknolojileri"_s, u"Bilişim Teknolojileri"_s, 5500, 5, 300},
        {u"Diksiyon ve Etkili Konuşma"_s, u"Diksiyon"_s, 2500, 2, 60},
    };
    return l;
}

// Month names in calendar order starting with Ocak, so a 1-based month number such as
// QDate::month() returns needs one subtracted before indexing.
const QStringList &monthNames()
{
    static const QStringList l{u"Ocak"_s,   u"Şubat"_s,   u"Mart"_s,  u"Nisan"_s, u"Mayıs"_s, u"Haziran"_s,
                               u"Temmuz"_s, u"Ağustos"_s, u"Eylül"_s, u"Ekim"_s,  u"Kasım"_s, u"Aralık"_s};
    return l;
}

// Schools below university level, middle schools and high schools of several kinds. None names a
// city, so any of them can be paired with any branch.
const QStringList &schools()
{
    static const QStringList l{
        u"Atatürk Anadolu Lisesi"_s,
        u"Cumhuriyet Anadolu Lisesi"_s,
        u"Fatih Sultan Mehmet Anadolu Lisesi"_s,
        u"Mimar Sinan Mesleki ve Teknik Anadolu Lisesi"_s,
        u"Kız Meslek Lisesi"_s,
        u"Yunus Emre Ortaokulu"_s,
        u"Gazi Ortaokulu"_s,
        u"İmam Hatip Lisesi"_s,
        u"Ticaret Meslek Lisesi"_s,
        u"Fen Lisesi"_s,
    };
    return l;
}

// Universities given as whole institution names, one of them an open-education faculty, rather
// than departments.
const QStringList &universities()
{
    static const QStringList l{
        u"İstanbul Üniversitesi"_s,
        u"Marmara Üniversitesi"_s,
        u"Ankara Üniversitesi"_s,
        u"Ege Üniversitesi"_s,
        u"Anadolu Üniversitesi Açıköğretim Fakültesi"_s,
        u"Gazi Üniversitesi"_s,
        u"Uludağ Üniversitesi"_s,
        u"Selçuk Üniversitesi"_s,
        u"Kocaeli Üniversitesi"_s,
        u"Akdeniz Üniversitesi"_s,
    };
    return l;
}

// Product names with their sizes or units written into the text, such as the ten-pack of needles
// or the 32 GB flash drive, so each reads as complete on its own.
const QStringList &products()
{
    static const QStringList l{
        u"Ofis Programları Eğitim Kitabı"_s,
        u"Muhasebe Uygulamaları Kitabı"_s,
        u"Web Tasarım Eğitim Seti"_s,
        u"Grafik Tasarım Kitabı"_s,
        u"AutoCAD Uygulama Kitabı"_s,
        u"İngilizce Ders Kitabı A1"_s,
        u"İngilizce Çalışma Kitabı A1"_s,
        u"İngilizce Ders Kitabı B1"_s,
        u"Almanca Ders Kitabı A1"_s,
        u"Kuaför Makas Seti"_s,
        u"Fön Makinesi"_s,
        u"Aşçı Önlüğü ve Şapka"_s,
        u"Pasta Süsleme Seti"_s,
        u"Dikiş Makinesi İğnesi (10'lu)"_s,
        u"Ebru Boya Seti"_s,
        u"Kırtasiye Seti"_s,
        u"Flash Bellek 32 GB"_s,
        u"Kursiyer Çantası"_s,
        u"Sertifika Dosyası"_s,
        u"Not Defteri"_s,
    };
    return l;
}

// Endings of company names, from a shop kind such as Kitabevi to longer forms ending in Ltd. Şti.
// or A.Ş.; none carries a proper name of its own.
const QStringList &companyKinds()
{
    static const QStringList l{u"Kırtasiye"_s,
                               u"Yayıncılık Ltd. Şti."_s,
                               u"Bilgisayar San. Tic. Ltd. Şti."_s,
                               u"Kitabevi"_s,
                               u"Basım Yayın A.Ş."_s,
                               u"Ofis Malzemeleri"_s,
                               u"Kozmetik Tic. Ltd. Şti."_s,
                               u"Gıda Tic. A.Ş."_s};
    return l;
}

// Login names already in lowercase ASCII, so they need no asciiLower pass.
const QStringList &userNames()
{
    static const QStringList l{u"ayse"_s, u"mehmet"_s, u"sekreter"_s, u"muhasebe"_s, u"zeynep"_s, u"mudur"_s};
    return l;
}

// Six branch labels, with Merkez first and the rest named after a district plus Şube.
const QStringList &branches()
{
    static const QStringList l{u"Merkez"_s,       u"Kadıköy Şube"_s, u"Bakırköy Şube"_s,
                               u"Çankaya Şube"_s, u"Bornova Şube"_s, u"Nilüfer Şube"_s};
    return l;
}

// Lowercases a name into ASCII for e-mail addresses. Turkish letters map to their plain Latin
// base, spaces become dots, punctuation is dropped, and any other letter or digit is lowercased as
// it is. Example: "Ayşe Nur" gives ayse.nur and "İsmail" gives ismail; empty input returns an
// empty string.
QString asciiLower(const QString &s)
{
    QString out;
    out.reserve(s.size());
    // Works one UTF-16 code unit at a time; every mapped Turkish letter is a single QChar, so no
    // pairs need joining.
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'ç':
        case u'Ç':
            out += u'c';
            break;
        case u'ğ':
        case u'Ğ':
            out += u'g';
            break;
        case u'ı':
        case u'I':
        case u'İ':
            out += u'i';
            break;
        case u'ö':
        case u'Ö':
            out += u'o';
            break;
        case u'ş':
        case u'Ş':
            out += u's';
            break;
        case u'ü':
        case u'Ü':
            out += u'u';
            break;
        case u' ':
            out += u'.';
            break;
        default:
            // Apostrophes, hyphens and periods fall through to here and are skipped. A non-Turkish
            // accented letter such as â stays non-ASCII after toLower.
            if (c.isLetterOrNumber())
                out += c.toLower();
        }
    }
    return out;
}

} // namespace TurkishWords
