#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

// Certificate exam arithmetic of a trainee: five attempts, each with a written and a
// practical score.
struct ExamAttempts
{
    std::array<std::optional<int>, 5> yazili;
    std::array<std::optional<int>, 5> uygulama;
    std::array<QVariant, 5> ucretOdemeTarihi;
    std::array<QString, 5> sonuc;
    QVariant ortalama;
    QString derece;
    QVariant sertifikaBelgeTarihi;
};

namespace ExamRules {

// Average of two whole scores, halves rounded up.
int average(int yazili, int uygulama);
// "Orta", "İyi", "Pekiyi", or empty outside 45..100.
QString grade(int average);
// Before-save step: the last attempt with both scores decides the average, grade and
// certificate date; every attempt with both scores and an average of 45 or more passes.
void apply(ExamAttempts &a);

// Attempt the trainee is entitled to next, and the written mark carried over from the
// last attempt failed only in practice (exam-candidate and certificate lists).
struct Entitlement
{
    QVariant hakHesap; // empty when no attempt failed
    QString notTxt;
};
Entitlement entitlement(const std::array<QString, 5> &sonuc, const std::array<std::optional<int>, 5> &yazili);
bool isFailed(const QString &sonuc);

} // namespace ExamRules
