#pragma once

#include <QStringList>

// The fixed choices of the registration form's drop-downs.
class KayitSecenekleri
{
public:
    static QStringList iller(); // 81 provinces, upper case, alphabetical
    // The districts of each province, in the order of iller() (from the resource
    // file ilceler.txt).
    struct IlIlceleri
    {
        QString il;
        QStringList ilceler;
    };
    static QList<IlIlceleri> ilIlceleri();
    // District suggestions; grouped by province, a blank entry between provinces.
    static QStringList ilceler();
    static QStringList biziNasilBuldu();
    static QStringList kursDurumlari(); // with the empty choice
    static QStringList kursTurleri();
    static QStringList ogrenim();
    static QStringList odemeTurleri();
    static QStringList smsHitap();
    static QStringList sinavSonuclari();
};
