#pragma once

#include "data/Money.h"
#include "generator/GeneratorScale.h"
#include "generator/Person.h"
#include "generator/PersonFactory.h"
#include "generator/Rng.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class BulkInserter;
class Transaction;
namespace TurkishWords {
struct City;
}

// Fills an empty course database with realistic data: groups and their definitions,
// teachers, trainees with identity data, fees, down payments and monthly instalments
// (paid, partly paid or open), the cash rows of the payments pointing both ways,
// invoices, books given, candidates with interviews and the running costs of each
// branch. The same seed, scale and reference day give the same rows.
class DataGenerator
{
public:
    struct Options
    {
        quint64 seed = 20210104;
        // The day the data is "as of": instalments due before it are mostly paid,
        // groups before it have started or ended. Fixed, so runs compare.
        QDate today = QDate(2026, 12, 1);
    };

    DataGenerator(QSqlDatabase db, const GeneratorScale &scale, const Options &options);
    ~DataGenerator();

    void setProgress(std::function<void(const QString &)> progress) { m_progress = std::move(progress); }
    // Creates the tables when missing and loads everything in batches inside
    // transactions. Refuses a database that already holds trainees.
    bool run(QString *error = nullptr);
    // Rows written per table.
    QMap<QString, qint64> rowCounts() const;

private:
    struct Group
    {
        int id = 0;
        int size = 0;
        int branch = 0;
        int programme = 0; // index into TurkishWords::programmes()
        QDate start;
        QDate end;
        QString kursTuru;
        QString durum;
        int examId = 0;
        int teacherId = 0;
        // Private groups pay the teacher giving the lessons per trainee: their rows
        // name that teacher (`odeme`.`Oogretmen`).
        QString lessonTeacher;
    };
    struct Teacher
    {
        int id = 0;
        QString name;
        int branch = 0;
        QDate since;
    };
    struct Supplier
    {
        int id = 0;
        QString name;
        QString vergiDairesi;
        QString vergiNo;
        int branch = 0;
    };
    struct Product
    {
        QString code;
        QString name;
        QString unit;
        int price2021 = 0;
    };
    struct InvoiceLine
    {
        QString code;
        QString name;
        QString unit;
        Money unitPrice; // VAT included
        int quantity = 1;
        int kdv = 20;
    };
    struct InvoiceHeader
    {
        int gc = 1; // 1 sale, -1 purchase
        QString number;
        QDate date;
        QString cariKodu;
        QString cariAdi;
        QString adres;
        QString vergiDairesi;
        QString vergiNo;
    };

    bool fail(const QString &error);
    bool ok(const BulkInserter &inserter);
    bool prepare();
    int nextId(const QString &table, const QString &key);
    bool writeDefinitions();
    bool writeTeachers();
    bool writeSuppliers();
    QList<Group> planGroups();
    bool writeGroup(Group &g);
    bool writeTrainee(const Group &g, int siraNo);
    // Down payment and instalments with their cash rows; returns the fee.
    std::optional<Money> writePayments(const Group &g, int traineeId, const Person &p, QVariantList &row,
                                       const QDate &kayit, const QDate &leftOn, bool pursued);
    void fillExams(const Group &g, QVariantList &row);
    bool writeBook(int traineeId, const Person &p, const QDate &on);
    bool writeSalesInvoice(int traineeId, const Person &p, const QDate &on, const Money &fee,
                           QVariantList &row);
    bool writeCandidate(const Person &p, const QDate &on, int programme, bool enrolled);
    bool writeBranchCosts();
    bool writePurchaseInvoice(const Supplier &s, const QDate &on);
    // Header and lines with the VAT arithmetic of the invoice screen; returns the grand total.
    std::optional<Money> writeInvoice(const InvoiceHeader &h, const QList<InvoiceLine> &lines);
    bool finish();
    bool commitIfDue();
    void report(bool force = false);

    int rowsForNextTrainee();
    Money feeFor(int programme, const QDate &on);
    static int priceFactor(int year); // percent of the 2021 price level
    const TurkishWords::City &cityOf(int branch) const;
    int periodId(const QDate &d) const;
    int examAfter(const QDate &d) const;
    static int monthKey(const QDate &d) { return d.year() * 12 + d.month() - 1; }
    QString user() { return m_rng.pick(m_users); }

    QSqlDatabase m_db;
    GeneratorScale m_scale;
    Options m_opt;
    Rng m_rng;
    PersonFactory m_people;
    std::function<void(const QString &)> m_progress;
    QElapsedTimer m_clock;
    QString m_error;
    std::unique_ptr<Transaction> m_tx;
    qint64 m_rowsAtCommit = 0;
    qint64 m_reportedTrainees = 0;
    QStringList m_users;

    // Inserters, one per table written in bulk.
    QMap<QString, BulkInserter *> m_inserters;
    BulkInserter *m_kursiyerler = nullptr;
    BulkInserter *m_odeme = nullptr;
    BulkInserter *m_kasa = nullptr;
    BulkInserter *m_grub = nullptr;
    BulkInserter *m_fatura = nullptr;
    BulkInserter *m_faturaDetay = nullptr;
    BulkInserter *m_kitaplar = nullptr;
    BulkInserter *m_adaylar = nullptr;
    BulkInserter *m_gorusmeler = nullptr;
    BulkInserter *m_ogretmenOdemeleri = nullptr;

    // Keys handed out by the generator itself, so rows can point at each other
    // before they are written.
    int m_nextTrainee = 1;
    int m_nextOdeme = 1;
    int m_nextKasa = 1;
    int m_nextGroup = 1;
    int m_nextFatura = 1;
    int m_nextDetay = 1;
    int m_nextKitap = 1;
    int m_nextAday = 1;
    int m_nextGorusme = 1;
    int m_nextOgretmenOdeme = 1;

    // Running numbers the course keeps in `kurum`.
    int m_receiptNo = 0;
    int m_salesInvoiceNo = 0;
    int m_certificateNo = 0;
    int m_ogrenciKayitNo = 0;

    QList<int> m_programmeIds;
    QList<int> m_konuIds; // per programme
    QMap<int, int> m_periodIds;
    QMap<int, int> m_examIds;
    QMap<int, QDate> m_examDates;
    QList<Teacher> m_teachers;
    QList<Supplier> m_suppliers;
    QList<Product> m_products;
    QSet<QString> m_purchaseNumbers;

    QList<int> m_rowPlan; // rows per trainee still to hand out in the current block
    int m_traineesMade = 0;
    QList<Person> m_recent; // people who may enrol again
    QDate m_lastStart;
};
