/*
 * Supplies the fixed choice lists of the registration form. Most lists are built anew on each call
 * and start with an empty string, so a drop-down can show no choice; iller has no such entry.
 * District data comes from a text resource that is parsed once and kept for the program's life,
 * and ilceler flattens it into a single suggestion list.
 */
#include "registration/KayitSecenekleri.h"

#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

QStringList KayitSecenekleri::iller()
{
    // Sorted in Turkish letter order: for example, ÇANAKKALE follows BURSA, and KİLİS follows
    // KIRŞEHİR.
    return {
        u"ADANA"_s,      u"ADIYAMAN"_s,   u"AFYON"_s,     u"AĞRI"_s,      u"AKSARAY"_s,   u"AMASYA"_s,
        u"ANKARA"_s,     u"ANTALYA"_s,    u"ARDAHAN"_s,   u"ARTVİN"_s,    u"AYDIN"_s,     u"BALIKESİR"_s,
        u"BARTIN"_s,     u"BATMAN"_s,     u"BAYBURT"_s,   u"BİLECİK"_s,   u"BİNGÖL"_s,    u"BİTLİS"_s,
        u"BOLU"_s,       u"BURDUR"_s,     u"BURSA"_s,     u"ÇANAKKALE"_s, u"ÇANKIRI"_s,   u"ÇORUM"_s,
        u"DENİZLİ"_s,    u"DİYARBAKIR"_s, u"DÜZCE"_s,     u"EDİRNE"_s,    u"ELAZIĞ"_s,    u"ERZİNCAN"_s,
        u"ERZURUM"_s,    u"ESKİŞEHİR"_s,  u"GAZİANTEP"_s, u"GİRESUN"_s,   u"GÜMÜŞHANE"_s, u"HAKKARİ"_s,
        u"HATAY"_s,      u"IĞDIR"_s,      u"ISPARTA"_s,   u"İSTANBUL"_s,  u"İZMİR"_s,     u"KAHRAMANMARAŞ"_s,
        u"KARABÜK"_s,    u"KARAMAN"_s,    u"KARS"_s,      u"KASTAMONU"_s, u"KAYSERİ"_s,   u"KIRIKKALE"_s,
        u"KIRKLARELİ"_s, u"KIRŞEHİR"_s,   u"KİLİS"_s,     u"KOCAELİ"_s,   u"KONYA"_s,     u"KÜTAHYA"_s,
        u"MALATYA"_s,    u"MANİSA"_s,     u"MARDİN"_s,    u"MERSİN"_s,    u"MUĞLA"_s,     u"MUŞ"_s,
        u"NEVŞEHİR"_s,   u"NİĞDE"_s,      u"ORDU"_s,      u"OSMANİYE"_s,  u"RİZE"_s,      u"SAKARYA"_s,
        u"SAMSUN"_s,     u"SİİRT"_s,      u"SİNOP"_s,     u"SİVAS"_s,     u"ŞANLIURFA"_s, u"ŞIRNAK"_s,
        u"TEKİRDAĞ"_s,   u"TOKAT"_s,      u"TRABZON"_s,   u"TUNCELİ"_s,   u"UŞAK"_s,      u"VAN"_s,
        u"YALOVA"_s,     u"YOZGAT"_s,     u"ZONGULDAK"_s};
}

QList<KayitSecenekleri::IlIlceleri> KayitSecenekleri::ilIlceleri()
{
    // Built on the first call only, since C++ guards the static initialisation. A resource that
    // fails to open leaves an empty list cached.
    static const QList<IlIlceleri> list = [] {
        QList<IlIlceleri> out;
        QFile f(u":/registration/ilceler.txt"_s);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return out;
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // Lines are trimmed first, so indented comment lines and blank lines are skipped too.
            if (line.isEmpty() || line.startsWith(u"//"_s))
                continue;
            // A "#" line opens a province named by the rest of the line. Other lines are districts
            // of the latest province, and districts before the first "#" are dropped. For example,
            // "#A", "x", "y" gives province A with districts x and y.
            if (line.startsWith(u'#'))
                out.append({line.mid(1).trimmed(), {}});
            else if (!out.isEmpty())
                out.last().ilceler << line;
        }
        return out;
    }();
    return list;
}

QStringList KayitSecenekleri::ilceler()
{
    QStringList out;
    for (const IlIlceleri &il : ilIlceleri()) {
        // The blank goes between provinces only, not before the first one, and a province with no
        // districts still adds one. For example, A with x, y and B with z give x, y, "", z.
        if (!out.isEmpty())
            out << QString();
        out << il.ilceler;
    }
    return out;
}

QStringList KayitSecenekleri::biziNasilBuldu()
{
    return {QString(),     u"Tavsiye"_s,   u"Reklam"_s,  u"Facebook"_s,
            u"İnternet"_s, u"Billboard"_s, u"Diğer 1"_s, u"Diğer 2"_s};
}

QStringList KayitSecenekleri::kursDurumlari()
{
    return {QString(), u"Başlamadı"_s, u"Devam Ediyor"_s, u"Bitti"_s};
}

QStringList KayitSecenekleri::kursTurleri()
{
    return {QString(), u"Yoğunlaştırılmış (Milli Eğitim)"_s, u"Normal (Milli Eğitim)"_s, u"Özel"_s,
            u"İŞ-KUR"_s};
}

QStringList KayitSecenekleri::ogrenim()
{
    return {QString(),
            u"Okur-Yazar"_s,
            u"İlköğretim Öğrencisi"_s,
            u"İlköğretim Terk"_s,
            u"İlkokul Mezunu"_s,
            u"İlköğretim Mezunu"_s,
            u"Lise Öğrencisi"_s,
            u"Lise Terk"_s,
            u"Lise Mezunu"_s,
            u"Meslek Lisesi Mezunu"_s,
            u"Üniversite Öğrencisi"_s,
            u"Üniversite Terk"_s,
            u"Önlisans Mezunu"_s,
            u"Lisans Mezunu"_s};
}

QStringList KayitSecenekleri::odemeTurleri()
{
    return {QString(), u"Nakit"_s,      u"Kredi Kartı"_s,    u"Senet"_s,
            u"Çek"_s,  u"Mail Order"_s, u"T. Kredi Kartı"_s, u"Havale"_s};
}

QStringList KayitSecenekleri::smsHitap()
{
    return {QString(), u"Degerli velimiz"_s, u"Sayın öğrencimiz"_s, u"Sayın kursiyerimiz"_s};
}

QStringList KayitSecenekleri::sinavSonuclari()
{
    return {QString(), u"Geçti"_s, u"Yazılıdan Kaldı"_s, u"Uygulamadan Kaldı"_s, u"Girmedi"_s};
}
