/*
 * Exam score rules as plain functions: average() rounds the mean of two scores, grade() maps an
 * average to a grade name, apply() runs both over each attempt to fill sonuc, ortalama, derece and
 * the certificate date, and entitlement() counts failed results to give hakHesap and notTxt.
 */
#include "data/ExamRules.h"

using namespace Qt::StringLiterals;

namespace ExamRules {

int average(int yazili, int uygulama)
{
    // Example: 70 and 81 give (151 + 1) / 2 = 76; a sum of -3 gives -1.
    const int sum = yazili + uygulama;
    // Halves round up, also for a negative sum (which grade() then refuses anyway).
    return sum >= 0 ? (sum + 1) / 2 : -((-sum) / 2);
}

QString grade(int avg)
{
    if (avg >= 85 && avg <= 100)
        return u"Pekiyi"_s;
    if (avg >= 70 && avg <= 84)
        return u"İyi"_s;
    if (avg >= 45 && avg <= 69)
        return u"Orta"_s;
    return QString();
}

void apply(ExamAttempts &a)
{
    for (int n = 0; n < 5; ++n) {
        if (!a.yazili[n] || !a.uygulama[n])
            continue;
        const int avg = average(*a.yazili[n], *a.uygulama[n]);
        a.ortalama = avg;
        if (avg >= 45) {
            a.sonuc[n] = u"Geçti"_s;
            a.sertifikaBelgeTarihi = a.ucretOdemeTarihi[n];
        }
        const QString g = grade(avg);
        // An average above 100 or below 45 has no grade, so ortalama is reset to 0 and derece
        // cleared.
        if (g.isEmpty()) {
            a.ortalama = 0;
            a.derece.clear();
        } else {
            a.derece = g;
        }
    }
}

bool isFailed(const QString &sonuc)
{
    return sonuc == u"Yazılıdan Kaldı"_s || sonuc == u"Uygulamadan Kaldı"_s || sonuc == u"Girmedi"_s;
}

Entitlement entitlement(const std::array<QString, 5> &sonuc, const std::array<std::optional<int>, 5> &yazili)
{
    Entitlement e;
    if (sonuc[0].isEmpty()) {
        e.hakHesap = 1;
        return e;
    }
    const auto carry = [&](int n) {
        if (sonuc[n] == u"Uygulamadan Kaldı"_s)
            e.notTxt = yazili[n] ? QString::number(*yazili[n]) : QString();
    };
    // Each failed result among the first four attempts raises k by one: results 0 and 2 failed
    // give hakHesap 3.
    int k = 1;
    if (isFailed(sonuc[0])) {
        k = 2;
        e.hakHesap = 2;
        carry(0);
    }
    for (int n = 1; n <= 3; ++n) {
        if (isFailed(sonuc[n])) {
            ++k;
            e.hakHesap = k;
            carry(n);
        }
    }
    return e;
}

} // namespace ExamRules
