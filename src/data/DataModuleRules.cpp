// Record rules of the shared datasets: defaults of new rows, checks and completions
// before a save, and the computed balance columns.
#include "data/DataModule.h"
#include "data/ExamRules.h"
#include "data/KeyList.h"
#include "data/ListQueries.h"
#include "data/Money.h"
#include "data/RunningNumbers.h"
#include "data/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

std::optional<int> optInt(const QVariant &v)
{
    // Null and invalid both give nullopt, as does text that does not convert: "72" gives 72, "abc"
    // gives nullopt rather than 0.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString nthField(const char *prefix, int n)
{
    // For example ("Yazili", 3) gives "Yazili3". The loops below build the five numbered exam
    // columns this way.
    return QString::fromLatin1(prefix) + QString::number(n);
}

// Measured with the program and the server on one core: a group's 500 trainees
// open quicker with their sums in the list's own statement (no second round trip),
// the whole table of 100,000 quicker with the side query, whose grouped scan of the
// instalments costs the server less than the joined one.
bool ofOneGroupOrTrainee(const QString &listSql)
{
    // Matches, ignoring case and leading spaces, statements that start with SELECT * FROM
    // kursiyerler WHERE GrupKayitNo or id equal to a named parameter. Anything may follow after a
    // space. "select * from kursiyerler where id = :k order by x" matches, while "... WHERE id =
    // 5" and "... WHERE GrupKayitNo = :g AND" with no space before the parameter ends do not.
    static const QRegularExpression re(
        u"^\\s*SELECT\\s+\\*\\s+FROM\\s+kursiyerler\\s+WHERE\\s+(GrupKayitNo|id)\\s*=\\s*:\\w+(\\s|$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return re.match(listSql).hasMatch();
}

bool isBlank(const QVariant &v)
{
    // Text of only spaces also counts as blank.
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

// Whether another invoice of the header's kind carries its number: any sales
// invoice, or a purchase invoice of the same company.
std::optional<bool> faturaNumarasiKullanimda(QSqlDatabase db, const Dataset &d, bool satis, QString *error)
{
    QSqlQuery q(db);
    // Sales headers (gc 1) are checked against every sales line. Purchase headers (gc -1) are
    // checked only against the same company, where a null company code compares as empty text on
    // both sides.
    q.prepare(satis ? u"SELECT COUNT(*) FROM kpx_fatura_hareket WHERE gc = 1 AND fatura_belge_no = ? "
                      u"AND id <> ?"_s
                    : u"SELECT COUNT(*) FROM kpx_fatura_hareket WHERE gc = -1 AND fatura_belge_no = ? "
                      u"AND id <> ? AND COALESCE(cari_kodu, '') = ?"_s);
    q.addBindValue(d.value(u"fatura_belge_no"_s).toString().trimmed());
    // Excludes the header's own id. A row being inserted, or one with a null id, binds -1 in place
    // of an id.
    q.addBindValue(d.state() == Dataset::State::Insert || d.value(u"id"_s).isNull()
                       ? -1
                       : d.value(u"id"_s).toLongLong());
    // Only the purchase statement has the third placeholder, for the company code.
    if (!satis)
        q.addBindValue(d.value(u"cari_kodu"_s).toString());
    // Returns nullopt and fills error when the query fails or gives no row. The callers report the
    // text and refuse the save.
    if (!q.exec() || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    // True when at least one other line carries the number.
    return q.value(0).toLongLong() > 0;
}

} // namespace

void TDataModule1::attachTraineeRules()
{
    // Copies group, programme, term and status from the current group row. This happens only when
    // the group dataset is open, positioned and not itself being edited, so an unsaved group row
    // is never copied.
    ZQuery_Kursiyerler->addNewRecordHook([this](Dataset &d) {
        Dataset *g = ZQuery_Grublar;
        if (g->isOpen() && g->currentRow() >= 0 && !g->isEditing()) {
            d.setValue(u"GrupKayitNo"_s, g->value(u"GKNo"_s));
            d.setValue(u"KursiyerGrupProgrami"_s, g->value(u"GProgrami"_s));
            d.setValue(u"KursiyerGrupDevresi"_s, g->value(u"GKisaAdDevresi"_s));
            d.setValue(u"KursDurumu"_s, g->value(u"GKursDurumu"_s));
            d.setValue(u"KKayitDurumu"_s, g->value(u"GKursTuru"_s));
        }
        // The appended row is already counted.
        d.setValue(u"SiraNo"_s, d.recordCount());
        d.setValue(u"Ekleyen_Kullanici"_s, session().GirisAdi);
        d.setValue(u"SertifikaDuzenlendiMi"_s, u"Hayır"_s);
        d.setValue(u"KursDurumuKesinGecici"_s, u"1"_s);
        d.setValue(u"SertifikaAlabilir"_s, u"Evet"_s);
        d.setValue(u"SaatlikMi"_s, u"Hayır"_s);
        // These columns start as empty text, not null.
        for (const char *f : {"SMS_Cift", "VeliAdiSoyadi", "KaydiSilindi", "CalismaDurumu", "YasalTakipteMi",
                              "SMS_ID", "SMS_ILETIM"})
            d.setValue(QString::fromLatin1(f), QString());
        d.setValue(u"SMS_HitapCumlesi"_s, session().SmsHitapCumlesi);
    });

    // Returning false refuses the save. The hook rebuilds the full name, refreshes course dates
    // from the trainee's group, and lets ExamRules settle the results before the row is stored.
    ZQuery_Kursiyerler->addBeforePostHook([this](Dataset &d) {
        // A row that has only the full name (an imported one) keeps it.
        const bool hasParts = !d.text(u"CuzdanAdi"_s).isEmpty() || !d.text(u"CuzdanSoyadi"_s).isEmpty();
        // With parts "Ayşe" and "Demir" the full name becomes "Ayşe Demir". The name is left as it
        // is when the dataset keeps derived values.
        if (!d.keepsDerivedValues() && hasParts)
            d.setValue(u"CuzdanAdiSoyadi"_s, d.text(u"CuzdanAdi"_s) + u' ' + d.text(u"CuzdanSoyadi"_s));

        // The trainee's own group decides, whatever group row a screen shows.
        const QVariant groupKey = d.value(u"GrupKayitNo"_s);
        // A trainee without a group keeps the three course fields as they are, and so does one
        // whose group key finds no grub row.
        if (!groupKey.isNull()) {
            QSqlQuery q(database());
            q.prepare(u"SELECT GKursDurumu, GKursBaslamaTarihi, GKursBitisTarihi FROM grub WHERE GKNo = ?"_s);
            q.addBindValue(groupKey);
            d.countStatement();
            // A failed lookup shows the server's error and refuses the save.
            if (!q.exec()) {
                messageSink()->message(q.lastError().text(), QString(), MessageSink::Icon::Error);
                return false;
            }
            if (q.next()) {
                d.setValue(u"KursDevamDurumu"_s, q.value(0));
                d.setValue(u"Kurs_Baslama_Tarihi"_s, q.value(1));
                d.setValue(u"Kurs_Bitis_Tarihi"_s, q.value(2));
            }
        }

        // Gathers the five attempts and the grading fields into an ExamAttempts value for
        // ExamRules::apply.
        ExamAttempts a;
        for (int n = 0; n < 5; ++n) {
            a.yazili[n] = optInt(d.value(nthField("Yazili", n + 1)));
            a.uygulama[n] = optInt(d.value(nthField("Uygulama", n + 1)));
            a.ucretOdemeTarihi[n] = d.value(nthField("SinavUcretOdemeTarihi", n + 1));
            a.sonuc[n] = d.text(nthField("SinavSonucu", n + 1));
        }
        a.ortalama = d.value(u"Ortalama"_s);
        a.derece = d.text(u"Derece"_s);
        a.sertifikaBelgeTarihi = d.value(u"SertifikaBelgeTarihi"_s);
        // The copy taken before apply is what the comparisons below test against. Only fields that
        // apply changed are written back, and the rest stay as read.
        const ExamAttempts before = a;
        ExamRules::apply(a);
        for (int n = 0; n < 5; ++n)
            if (a.sonuc[n] != before.sonuc[n])
                d.setValue(nthField("SinavSonucu", n + 1), a.sonuc[n]);
        if (a.ortalama != before.ortalama)
            d.setValue(u"Ortalama"_s, a.ortalama);
        if (a.derece != before.derece)
            d.setValue(u"Derece"_s, a.derece);
        if (a.sertifikaBelgeTarihi != before.sertifikaBelgeTarihi)
            d.setValue(u"SertifikaBelgeTarihi"_s, a.sertifikaBelgeTarihi);
        return true;
    });

    // Balances from the trainee's instalment rows, one statement for all rows read.
    // On open the sums of one group's or one trainee's list come in the list's own
    // statement, those of other lists from the side connection while the rows are
    // read; the hook serves a row read back after a save, and any open the side query
    // missed.
    ZQuery_Kursiyerler->setSideCompute([this]() -> std::optional<Dataset::SideCompute> {
        // Returns nothing when the session's automatic balance is off, so no side query runs. The
        // statement wraps the list's own SQL as vn7_q and left-joins odeme by OHKNo, so a trainee
        // without instalments sums to 0. The three integers fill calc2ToplamUcret,
        // calc2ToplamOdenen and calc2ToplamKalan in that order. For example, fees of 1500.25 come
        // back as 15002500.
        if (!session().otomatikBakiye())
            return std::nullopt;
        // In ten-thousandths: whole numbers read back faster than decimal text.
        return Dataset::SideCompute{
            u"SELECT vn7_q.id, CAST(COALESCE(SUM(o.OOdemeMiktari), 0) * 10000 AS SIGNED), "
            u"CAST(COALESCE(SUM(o.OGetirdigiMiktar), 0) * 10000 AS SIGNED), "
            u"CAST((COALESCE(SUM(o.OOdemeMiktari), 0) - COALESCE(SUM(o.OGetirdigiMiktar), 0)) * 10000 AS "
            u"SIGNED) "
            u"FROM (%1) AS vn7_q LEFT JOIN odeme o ON o.OHKNo = vn7_q.id GROUP BY vn7_q.id"_s,
            {u"calc2ToplamUcret"_s, u"calc2ToplamOdenen"_s, u"calc2ToplamKalan"_s},
            [](const QString &listSql) {
                // Only a list of one group or one trainee gets the single joined statement from
                // kursiyerlerBakiyeli. Every other list gets an empty string.
                return ofOneGroupOrTrainee(listSql) ? ListQueries::kursiyerlerBakiyeli(listSql) : QString();
            }};
    });
    // Fills the three balance columns for the given rows with one grouped statement over their
    // ids.
    ZQuery_Kursiyerler->setComputeHook([this](Dataset &d, int first, int last) {
        const int cols[] = {d.fieldIndex(u"calc2ToplamUcret"_s), d.fieldIndex(u"calc2ToplamOdenen"_s),
                            d.fieldIndex(u"calc2ToplamKalan"_s)};
        const int idCol = d.fieldIndex(u"id"_s);
        // With automatic balances off, all three columns are set to null rather than left as they
        // were.
        if (!session().otomatikBakiye()) {
            for (int r = first; r <= last; ++r)
                for (const int c : cols)
                    d.setComputedValue(r, c, QVariant());
            return;
        }
        KeyList ids;
        for (int r = first; r <= last; ++r)
            ids.add(d.valueAt(r, idCol));
        QHash<qlonglong, QPair<Money, Money>> sums;
        // No ids means no statement, so every row gets zero sums.
        if (!ids.isEmpty()) {
            QSqlQuery q(database());
            q.setForwardOnly(true);
            // HighPrecision returns the numeric sums as text instead of double, so
            // Money::fromVariant gets the exact decimal.
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            d.countStatement();
            // A failed statement leaves sums empty, so every row shows zero without a message.
            if (q.exec(u"SELECT OHKNo, SUM(COALESCE(OOdemeMiktari, 0)), SUM(COALESCE(OGetirdigiMiktar, 0)) "
                       u"FROM odeme WHERE %1 GROUP BY OHKNo"_s.arg(ids.condition(u"OHKNo"_s)))) {
                sums.reserve(last - first + 1);
                while (q.next())
                    sums.insert(q.value(0).toLongLong(),
                                {Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2))});
            }
        }
        for (int r = first; r <= last; ++r) {
            // A trainee with no instalment row gets the default pair, which is zero. Fees of 3000
            // with 1200 paid give a remaining 1800.
            const auto s = sums.value(d.valueAt(r, idCol).toLongLong());
            d.setComputedValue(r, cols[0], QVariant::fromValue(s.first));
            d.setComputedValue(r, cols[1], QVariant::fromValue(s.second));
            d.setComputedValue(r, cols[2], QVariant::fromValue(s.first - s.second));
        }
    });
}

void TDataModule1::attachMoneyRules()
{
    // Ties a new payment to the current trainee when one is selected, and starts it at one unit of
    // the course fee.
    ZQuery_Odeme->addNewRecordHook([this](Dataset &d) {
        if (ZQuery_Kursiyerler->isOpen() && ZQuery_Kursiyerler->currentRow() >= 0)
            d.setValue(u"OHKNo"_s, ZQuery_Kursiyerler->value(u"id"_s));
        d.setValue(u"OTaksitKasaNo"_s, 0);
        for (const char *f : {"OSMS", "OSMS_ILETIM", "OSMS_GETIRDIGI_ID", "OSMS_GETIRDIGI_ILETIM"})
            d.setValue(QString::fromLatin1(f), QString());
        d.setValue(u"miktar"_s, QVariant::fromValue(Money::fromLira(1)));
        d.setValue(u"stok_adi"_s, u"KURS ÜCRETİ"_s);
    });
    // The next number after the trainee's highest, so a deleted row never makes a
    // number come twice. Drawn with the trainee's row locked, as every payment write
    // does first, so inside the saving transaction two PCs queue up for it; the
    // unique key on (OHKNo, OTaksitNo) refuses what slips past outside one.
    ZQuery_Odeme->addBeforePostHook([this](Dataset &d) {
        // Only new rows get a number, so an edited instalment keeps its own.
        if (d.state() != Dataset::State::Insert)
            return true;
        QSqlQuery q(database());
        q.prepare(u"SELECT id FROM kursiyerler WHERE id = ? FOR UPDATE"_s);
        q.addBindValue(d.value(u"OHKNo"_s));
        d.countStatement();
        QString error;
        // Any failure of the lock shows the error and refuses the save.
        if (!Transaction::exec(q, &error)) {
            messageSink()->message(error, QString(), MessageSink::Icon::Error);
            return false;
        }
        // With no earlier instalment, MAX is null and becomes 0, so the first number is 1. With a
        // highest of 4, the next number is 5.
        q.prepare(u"SELECT COALESCE(MAX(OTaksitNo), 0) FROM odeme WHERE OHKNo = ? FOR UPDATE"_s);
        q.addBindValue(d.value(u"OHKNo"_s));
        d.countStatement();
        if (!Transaction::exec(q, &error) || !q.next()) {
            // Prefers the text that Transaction::exec gives back. When that is empty, for example
            // when the statement ran but returned no row, the query's last error is shown.
            messageSink()->message(error.isEmpty() ? q.lastError().text() : error, QString(),
                                   MessageSink::Icon::Error);
            return false;
        }
        d.setValue(u"OTaksitNo"_s, q.value(0).toInt() + 1);
        return true;
    });

    // A new cash row starts as a cash-in dated now, with no company and not deleted.
    ZQuery_Kasa->addNewRecordHook([this](Dataset &d) {
        d.setValue(u"tarih"_s, QDate::currentDate());
        d.setValue(u"saat"_s, QTime::currentTime());
        d.setValue(u"islem_tipi"_s, u"Kasa Girişi"_s);
        d.setValue(u"cari_kodu"_s, QString());
        d.setValue(u"SilindiMi"_s, u"Hayır"_s);
        d.setValue(u"Ekleyen_Kullanici"_s, session().GirisAdi);
    });

    ZQuery_Fatura->addNewRecordHook([this](Dataset &d) {
        // gc takes the session's invoice direction, stored as Money. The checks below read 1 as a
        // sale and -1 as a purchase.
        d.setValue(u"gc"_s, QVariant::fromValue(Money::fromLira(session().FaturaYonu)));
        // The due date is today at midnight.
        d.setValue(u"vade_tarihi"_s, QDateTime(QDate::currentDate(), QTime(0, 0)));
        d.setValue(u"stok_giris_islendi_mi"_s, u"Hayır"_s);
        d.setValue(u"depo_adi"_s, u"Merkez"_s);
    });
    ZQuery_Fatura->addBeforePostHook([this](Dataset &d) {
        const Money gc = Money::fromVariant(d.value(u"gc"_s));
        // A purchase invoice cannot be stored without the supplier's document number.
        if (gc == Money::fromLira(-1) && isBlank(d.value(u"fatura_belge_no"_s))) {
            messageSink()->message(u"Alış Faturası belge numarası girmeniz gerekiyor!"_s,
                                   u"Fatura Kayıt Hatası"_s, MessageSink::Icon::Warning);
            // Lines are tied to the header by its number: a header without one would
            // share its lines with every other such invoice.
            return false;
        }
        // A new sales invoice with a blank number gets the next FaturaNo counter value. It returns
        // at once, so a drawn number skips the duplicate check below.
        if (gc == Money::fromLira(1) && d.state() == Dataset::State::Insert &&
            isBlank(d.value(u"fatura_belge_no"_s))) {
            // drawn when the invoice is first stored, so one given up leaves no gap
            QString error;
            const auto no = RunningNumbers::next(database(), RunningNumbers::Counter::FaturaNo, &error);
            if (!no) {
                messageSink()->message(error, u"Fatura Kayıt Hatası"_s, MessageSink::Icon::Error);
                return false;
            }
            d.setValue(u"fatura_belge_no"_s, QString::number(*no));
            // ZQuery_Kurum is refreshed after each number is drawn whenever it is open, as the
            // offer hook also does.
            if (ZQuery_Kurum->isOpen())
                ZQuery_Kurum->refresh();
            return true;
        }
        // Typed numbers on sales invoices, and numbers on purchase invoices, are checked for
        // duplicates. A gc other than 1 or -1 skips every check.
        if ((gc == Money::fromLira(1) || gc == Money::fromLira(-1)) &&
            !isBlank(d.value(u"fatura_belge_no"_s))) {
            QString error;
            const auto var = faturaNumarasiKullanimda(database(), d, gc == Money::fromLira(1), &error);
            if (!var) {
                messageSink()->message(error, u"Fatura Kayıt Hatası"_s, MessageSink::Icon::Error);
                return false;
            }
            // A duplicate shows a warning that fits the invoice kind and refuses the save.
            if (*var) {
                messageSink()->message(gc == Money::fromLira(1)
                                           ? u"Bu fatura numarası başka bir satış faturasında kayıtlı! "
                                             u"Lütfen başka bir numara giriniz."_s
                                           : u"Bu firmanın bu numaralı bir alış faturası zaten kayıtlı!"_s,
                                       u"Fatura Kayıt Hatası"_s, MessageSink::Icon::Warning);
                return false;
            }
        }
        return true;
    });
    ZQuery_Fatura_Hareket->addNewRecordHook([this](Dataset &d) {
        Dataset *h = ZQuery_Fatura;
        // Lines copy number, company and date from the current header row, because the number is
        // what ties a line to its header.
        if (h->isOpen() && h->currentRow() >= 0) {
            d.setValue(u"fatura_belge_no"_s, h->value(u"fatura_belge_no"_s));
            d.setValue(u"cari_adi"_s, h->value(u"cari_adi"_s));
            d.setValue(u"cari_kodu"_s, h->value(u"cari_kodu"_s));
            const QVariant t = h->value(u"fatura_tarihi"_s);
            // Only the date part of the header's date and time is kept.
            d.setValue(u"fatura_tarihi"_s, t.isNull() ? QVariant() : QVariant(t.toDateTime().date()));
        }
        d.setValue(u"miktar"_s, QVariant::fromValue(Money::fromLira(1)));
        d.setValue(u"kalem_yuzde_indirimi"_s, QVariant::fromValue(Money()));
        // The line's direction comes from the session, as the header's default does.
        d.setValue(u"gc"_s, QVariant::fromValue(Money::fromLira(session().FaturaYonu)));
    });

    ZQuery_ogretmen_yapilan_odemeler->addNewRecordHook(
        [](Dataset &d) { d.setValue(u"tarih"_s, QDate::currentDate()); });

    // A new user has no rights until they are given: what the card's boxes show
    // is what is stored.
    ZQuery_Users->addNewRecordHook([](Dataset &d) {
        // The restricted write setting and the three "Hayır" permissions are stored as shown, not
        // left null.
        d.setValue(u"yazma_izni"_s, u"Kısıtlı"_s);
        for (const QString &c : {u"KursiyerIzni"_s, u"MuhasebeIzni"_s, u"TeklifIzni"_s})
            d.setValue(c, u"Hayır"_s);
    });

    // Teacher balances: what the lesson rows that name the teacher earned against what
    // was paid to the teacher. Names are matched by the server, as the lessons list
    // matches them; the sums come as ten-thousandths, exact and quick to read.
    const QString teacherSums = u"SELECT t.id, CAST(COALESCE((SELECT SUM(o.OOdemeMiktari) FROM odeme o "
                                u"WHERE o.Oogretmen = t.OAd), 0) * 10000 AS SIGNED) AS alacak, "
                                u"CAST(COALESCE((SELECT SUM(p.odenen) FROM ogretmen_yapilan_odemeler p "
                                u"WHERE p.ogretmen_id = t.id), 0) * 10000 AS SIGNED) AS borc FROM %1"_s;
    // On open the sums come from the side connection while the rows are read.
    ZQuery_Ogretmen->setSideCompute([teacherSums]() -> std::optional<Dataset::SideCompute> {
        // Wraps teacherSums around the list's own SQL as t, then an outer select adds alacak -
        // borc. The four columns map id, then calcAlacak, calcBorc and calcBakiyee. teacherSums
        // matches earnings by teacher name, through Oogretmen = OAd, and payments by ogretmen_id.
        return Dataset::SideCompute{u"SELECT x.id, x.alacak, x.borc, x.alacak - x.borc FROM ("_s +
                                        teacherSums.arg(u"(%1) AS t"_s) + u") AS x"_s,
                                    {u"calcAlacak"_s, u"calcBorc"_s, u"calcBakiyee"_s}};
    });
    // Runs teacherSums over ogretmen filtered to the given rows' ids. The integer sums are turned
    // into Money with Money::fromUnits.
    ZQuery_Ogretmen->setComputeHook([this, teacherSums](Dataset &d, int first, int last) {
        const int cols[] = {d.fieldIndex(u"calcAlacak"_s), d.fieldIndex(u"calcBorc"_s),
                            d.fieldIndex(u"calcBakiyee"_s)};
        const int idCol = d.fieldIndex(u"id"_s);
        KeyList ids;
        for (int r = first; r <= last; ++r)
            ids.add(d.valueAt(r, idCol));
        QHash<qlonglong, QPair<Money, Money>> sums;
        if (!ids.isEmpty()) {
            QSqlQuery q(database());
            q.setForwardOnly(true);
            d.countStatement();
            // A failed statement leaves every row at zero, with no message.
            if (q.exec(teacherSums.arg(u"ogretmen t WHERE "_s + ids.condition(u"t.id"_s))))
                while (q.next())
                    sums.insert(q.value(0).toLongLong(), {Money::fromUnits(q.value(1).toLongLong()),
                                                          Money::fromUnits(q.value(2).toLongLong())});
        }
        // A teacher not saved yet has earned and been paid nothing.
        for (int r = first; r <= last; ++r) {
            // Earnings of 2000 with 1500 paid give a balance of 500.
            const auto s = sums.value(d.valueAt(r, idCol).toLongLong());
            d.setComputedValue(r, cols[0], QVariant::fromValue(s.first));
            d.setComputedValue(r, cols[1], QVariant::fromValue(s.second));
            d.setComputedValue(r, cols[2], QVariant::fromValue(s.first - s.second));
        }
    });

    // Company account: purchases and cash in against cash out and sales.
    ZQuery_firmalar->setComputeHook([this](Dataset &d, int first, int last) {
        // Reads each row's id into the key list. The four sums below match those ids against
        // cari_kodu as text.
        KeyList ids;
        for (int r = first; r <= last; ++r)
            ids.add(d.value(r, u"id"_s));
        QHash<QString, Money> borc, alacak;
        if (!ids.isEmpty()) {
            const QString in = ids.texts();
            // Each statement adds into its map with +=. So borc gets purchase lines plus cash in,
            // and alacak gets cash out plus sales lines. Cash rows marked 'Evet' in SilindiMi are
            // left out.
            const auto sumInto = [&](const QString &sql, QHash<QString, Money> &into) {
                QSqlQuery q(database());
                // HighPrecision gives the sums as exact decimal text for Money::fromVariant.
                q.setNumericalPrecisionPolicy(QSql::HighPrecision);
                d.countStatement();
                if (q.exec(sql.arg(in)))
                    while (q.next())
                        into[q.value(0).toString()] += Money::fromVariant(q.value(1));
            };
            sumInto(u"SELECT cari_kodu, SUM(COALESCE(tutari, 0)) FROM kpx_fatura_hareket_detay "
                    u"WHERE gc = -1 AND cari_kodu IN (%1) GROUP BY cari_kodu"_s,
                    borc);
            sumInto(u"SELECT cari_kodu, SUM(COALESCE(giris_tutari, 0)) FROM kasa WHERE islem_tipi = 'Kasa "
                    u"Girişi' "
                    u"AND COALESCE(SilindiMi, '') <> 'Evet' AND cari_kodu IN (%1) GROUP BY cari_kodu"_s,
                    borc);
            sumInto(u"SELECT cari_kodu, SUM(COALESCE(cikis_tutari, 0)) FROM kasa WHERE islem_tipi = 'Kasa "
                    u"Çıkışı' "
                    u"AND COALESCE(SilindiMi, '') <> 'Evet' AND cari_kodu IN (%1) GROUP BY cari_kodu"_s,
                    alacak);
            sumInto(u"SELECT cari_kodu, SUM(COALESCE(tutari, 0)) FROM kpx_fatura_hareket_detay "
                    u"WHERE gc = 1 AND cari_kodu IN (%1) GROUP BY cari_kodu"_s,
                    alacak);
        }
        for (int r = first; r <= last; ++r) {
            // The map keys are cari_kodu text, so the id is turned into decimal text to match: id
            // 42 looks up "42". A company with no rows sums to zero.
            const QString key = QString::number(d.value(r, u"id"_s).toLongLong());
            const Money b = borc.value(key);
            const Money a = alacak.value(key);
            d.setComputedValue(r, u"calcBorc"_s, QVariant::fromValue(b));
            d.setComputedValue(r, u"calcAlacak"_s, QVariant::fromValue(a));
            // Purchases of 1000 plus cash in of 200, against cash out of 300, give a balance of
            // 900.
            d.setComputedValue(r, u"calcBakiye"_s, QVariant::fromValue(b - a));
        }
    });

    // The offer number is drawn when the row is added, not when it is saved.
    ZQuery_firmalar_teklif->addNewRecordHook([this](Dataset &d) {
        d.setValue(u"tarih"_s, QDate::currentDate());
        QString error;
        if (const auto no = RunningNumbers::next(database(), RunningNumbers::Counter::TeklifNo, &error)) {
            d.setValue(u"siparis_no"_s, *no);
            if (ZQuery_Kurum->isOpen())
                ZQuery_Kurum->refresh();
        } else {
            // If drawing fails the error is shown, and the new row stays without siparis_no.
            messageSink()->message(error, QString(), MessageSink::Icon::Error);
        }
    });
    ZQuery_firmalar_teklif_detay->addNewRecordHook([](Dataset &d) {
        d.setValue(u"miktar"_s, 1);
        d.setValue(u"fiyati"_s, QVariant::fromValue(Money()));
        d.setValue(u"tutari"_s, QVariant::fromValue(Money()));
    });
}

void TDataModule1::attachOtherRules()
{
    ZQuery_Grublar->addBeforePostHook([this](Dataset &d) {
        QString text;
        // The official teacher is checked first, so at most one message shows.
        if (isBlank(d.value(u"GResmiOgretmen"_s)))
            text = u"Resmi Öğretmen seçmeden kaydedemezsiniz! İptal edilecek!"_s;
        else if (isBlank(d.value(u"GDerseGirenOgretmen"_s)))
            text = u"Derse Giren Öğretmen seçmeden kaydedemezsiniz! İptal edilecek!"_s;
        if (text.isEmpty())
            return true;
        messageSink()->message(text, u"Grup Kartı Kayıt Hatası"_s, MessageSink::Icon::Warning);
        // The edit is cancelled before the save is refused, so the user's changes to the group row
        // are dropped.
        d.cancel();
        return false;
    });

    // Under "Tümü" a new row has no direction yet: the user types it, and a row
    // saved without one would belong to neither book.
    ZQuery_Evrak_Defteri->addNewRecordHook([this](Dataset &d) {
        // Only an exact "Gelen" or "Giden" session direction is copied. Anything else, such as
        // "Tümü", leaves the field empty.
        const QString yon = session().EvrakYonu;
        d.setValue(u"gelen_giden"_s, yon == u"Gelen"_s || yon == u"Giden"_s ? yon : QString());
    });
    ZQuery_Evrak_Defteri->addBeforePostHook([this](Dataset &d) {
        // Accepts either value in any case and stores the canonical spelling: "gelen" is saved as
        // "Gelen".
        const QString yon = d.text(u"gelen_giden"_s).trimmed();
        for (const QString &v : {u"Gelen"_s, u"Giden"_s}) {
            if (yon.compare(v, Qt::CaseInsensitive) == 0) {
                if (yon != v)
                    d.setValue(u"gelen_giden"_s, v);
                return true;
            }
        }
        // Any other value, empty included, refuses the save with this hint.
        messageSink()->message(u"Evrakın Gelen mi Giden mi olduğunu yazınız (Gelen - Giden: \"Gelen\" ya da "
                               u"\"Giden\")."_s,
                               QString(), MessageSink::Icon::Warning);
        return false;
    });

    ZQueryAdaylar->addNewRecordHook([this](Dataset &d) {
        d.setValue(u"Kayit_Tarihi"_s, QDate::currentDate());
        d.setValue(u"Ekleyen_Kullanici"_s, session().GirisAdi);
    });
    ZQueryAdaylarGorusmeler->addNewRecordHook([this](Dataset &d) {
        d.setValue(u"Tarih"_s, QDate::currentDate());
        d.setValue(u"Saat"_s, QTime::currentTime());
        // Name, identity number and candidate id are copied only when a candidate row is selected.
        if (ZQueryAdaylar->isOpen() && ZQueryAdaylar->currentRow() >= 0) {
            d.setValue(u"AdiSoyadi"_s, ZQueryAdaylar->value(u"Adi_Soyadi"_s));
            d.setValue(u"CuzdanTCKimlikNo"_s, ZQueryAdaylar->value(u"CuzdanTCKimlikNo"_s));
            d.setValue(u"adaylar_id"_s, ZQueryAdaylar->value(u"id"_s));
        }
        d.setValue(u"Ekleyen_Kullanici"_s, session().GirisAdi);
    });

    // Gives the selected trainee's id, or null when no trainee row is open and positioned.
    const auto currentTrainee = [this]() -> QVariant {
        Dataset *k = ZQuery_Kursiyerler;
        return k->isOpen() && k->currentRow() >= 0 ? k->value(u"id"_s) : QVariant();
    };
    ZQuery_Kursiyerler_VerilenKitaplar->addNewRecordHook([this, currentTrainee](Dataset &d) {
        const QVariant id = currentTrainee();
        d.setValue(u"kursiyerler_id"_s, id);
        // The company code is the trainee's id as text. With no trainee selected, both the id and
        // the code stay null, and no name is copied.
        d.setValue(u"cari_kodu"_s, id.isNull() ? QVariant() : QVariant(id.toString()));
        if (!id.isNull())
            d.setValue(u"cari_adi"_s, ZQuery_Kursiyerler->value(u"CuzdanAdiSoyadi"_s));
        d.setValue(u"miktar"_s, QVariant::fromValue(Money::fromLira(1)));
        d.setValue(u"kalem_yuzde_indirimi"_s, QVariant::fromValue(Money()));
        d.setValue(u"fatura_tarihi"_s, QDate::currentDate());
        d.setValue(u"ucreti_odendi_mi"_s, u"Hayır"_s);
        // Book rows are always stored with gc 1, whatever the session's invoice direction.
        d.setValue(u"gc"_s, QVariant::fromValue(Money::fromLira(1)));
    });
    ZQuery_kursiyerler_sinav_sonuclari->addNewRecordHook([currentTrainee](Dataset &d) {
        d.setValue(u"kursiyerler_id"_s, currentTrainee());
        // These result columns start as empty text, not null.
        for (const char *f : {"AldigiNot", "ToplamSoru", "DogruCevap", "OSMS"})
            d.setValue(QString::fromLatin1(f), QString());
    });
    ZQuery_Kursiyerler_gelmedigi_gunler->addNewRecordHook(
        [currentTrainee](Dataset &d) { d.setValue(u"kursiyerler_id"_s, currentTrainee()); });
}
