#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Word lists the generated people, places and courses are made of.
namespace TurkishWords {

struct Programme
{
    QString name;    // grpprog.GrupProgrami
    QString subject; // konu.KKonusu
    int fee2021;     // course fee in whole lira at 2021 prices
    int months;
    int hours;
};

struct City
{
    QString province;
    QStringList districts;
    QString areaCode; // landline prefix, "0212"
};

const QStringList &femaleNames();
const QStringList &maleNames();
const QStringList &surnames();
const QStringList &provinces(); // all 81, for birth places and registry entries
const QList<City> &cities();    // where the course branches and their trainees are
const QStringList &quarters();
const QStringList &streets();
const QList<Programme> &programmes();
const QStringList &monthNames(); // "Ocak" … "Aralık"
const QStringList &schools();
const QStringList &universities();
const QStringList &products();
const QStringList &companyKinds(); // "Kırtasiye", "Yayıncılık Ltd. Şti.", …
const QStringList &userNames();    // login names of the office staff
const QStringList &branches();     // candidate branches ("Merkez", …)

// Lower-case ASCII form for e-mail addresses: "Çiğdem Öztürk" → "cigdem.ozturk".
QString asciiLower(const QString &s);

} // namespace TurkishWords
