#pragma once

#include <QDate>
#include <QString>

// How much data the generator makes.
struct GeneratorScale
{
    QString name;
    int trainees = 0;
    // `odeme` rows per trainee, down payment included; exact on average, so the
    // total is trainees × rowsPerTrainee.
    int rowsPerTrainee = 10;
    int bigGroups = 0; // groups of bigGroupSize trainees
    int bigGroupSize = 500;
    int minGroupSize = 20;
    int maxGroupSize = 40;
    // One branch of the chain: its own teachers, suppliers and running costs.
    int traineesPerBranch = 2000;
    int teachersPerBranch = 25;
    int suppliersPerBranch = 12;
    QDate firstGroupStart = QDate(2021, 1, 4);

    qint64 expectedPayments() const { return qint64(trainees) * rowsPerTrainee; }
    int branches() const { return qMax(1, (trainees + traineesPerBranch / 2) / traineesPerBranch); }

    // One course: 2,000 trainees, one group of 500.
    static GeneratorScale kurs()
    {
        GeneratorScale s;
        s.name = QStringLiteral("kurs");
        s.trainees = 2000;
        s.bigGroups = 1;
        return s;
    }
    // A chain of courses: 100,000 trainees, 1,000,000 instalment rows.
    static GeneratorScale zincir()
    {
        GeneratorScale s;
        s.name = QStringLiteral("zincir");
        s.trainees = 100000;
        s.bigGroups = 10;
        return s;
    }
};
