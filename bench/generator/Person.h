/*
 * Holds one generated person's identity-card and contact fields as plain strings and dates, with
 * helpers for the full name, the gender label and the age on a given day.
 */
#pragma once

#include <QDate>
#include <QString>

// One generated person as an identity card and a contact sheet show them.
struct Person
{
    bool female = false;
    QString adi;
    QString soyadi;
    QString babaAdi;
    QString anaAdi;
    QString dogumYeri;
    QDate dogumTarihi;
    QString tcKimlikNo;
    QString seriNo;
    QString verilisNedeni;
    QDate verilisTarihi;
    QString verildigiYer;
    QString dini;
    QString kanGrubu;
    QString kayitliIl;
    QString kayitliIlce;
    QString kayitliMahalle;
    QString ciltNo;
    QString aileSiraNo;
    QString siraNo;
    QString kayitNo;
    QString cepTel;
    QString cepTel2;
    QString evTel;
    QString email;
    QString evAdresi;
    QString isAdresi;

    QString adiSoyadi() const { return adi + u' ' + soyadi; }
    QString cinsiyet() const { return female ? QStringLiteral("Kadın") : QStringLiteral("Erkek"); }
    int ageOn(const QDate &d) const
    {
        // Subtracts the birth year, then one more if the birthday has not come yet that year: born
        // 2000-05-10 and asked on 2024-05-09, this gives 24 - 1 = 23.
        int age = d.year() - dogumTarihi.year();
        if (d.month() < dogumTarihi.month() ||
            (d.month() == dogumTarihi.month() && d.day() < dogumTarihi.day()))
            --age;
        return age;
    }
};
