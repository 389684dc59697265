// Trainees with their fees, instalments, cash rows, exams, books, invoices and the
// candidates they came from.
#include "data/ExamRules.h"
#include "generator/BulkInserter.h"
#include "generator/DataGenerator.h"
#include "generator/TurkishWords.h"

using namespace Qt::StringLiterals;

namespace {
QVariant money(const Money &m)
{
    return QVariant::fromValue(m);
}

QTime officeTime(Rng &rng)
{
    return QTime(rng.between(9, 18), rng.below(60), rng.below(60));
}

// The payment types of a plan, most common first.
const QStringList &planTypes()
{
    // Indexes match planWeights below, so the two lists must keep the same length and order.
    static const QStringList l{u"Nakit"_s,  u"Kredi Kartı"_s, u"Senet"_s,     u"T. Kredi Kartı"_s,
                               u"Havale"_s, u"Çek"_s,         u"Mail Order"_s};
    return l;
}
const QList<int> planWeights{45, 20, 15, 10, 7, 2, 1};
} // namespace

// Hands out the number of payment rows for the next trainee, taken from a shuffled block. The
// total over all trainees then equals trainees × rowsPerTrainee, while single trainees still
// differ.
int DataGenerator::rowsForNextTrainee()
{
    if (m_rowPlan.isEmpty()) {
        // Blocks whose counts average exactly rowsPerTrainee, so the total is exact
        // while single trainees still differ.
        const int r = m_scale.rowsPerTrainee;
        // The spread is r−2 capped at 4, so no block value falls below 2. For r = 4: spread 2,
        // block 5, and values {2,3,4,5,6}, which sum to 20 = 5·4.
        const int spread = qBound(0, r - 2, 4);
        const int block = 2 * spread + 1;
        // When fewer trainees remain than a full block, or when r ≤ 2, every trainee gets exactly
        // r rows, so the total stays exact.
        if (spread > 0 && m_scale.trainees - m_traineesMade >= block) {
            for (int k = -spread; k <= spread; ++k)
                m_rowPlan.append(r + k);
            // A Fisher–Yates shuffle using the seeded Rng, so the order is repeatable.
            for (int i = int(m_rowPlan.size()) - 1; i > 0; --i)
                std::swap(m_rowPlan[i], m_rowPlan[m_rng.below(i + 1)]);
        } else {
            m_rowPlan.append(r);
        }
    }
    return m_rowPlan.takeLast();
}

// Builds a single trainee row and writes the payments, book, invoice and candidate rows that
// belong to it. Those writers fill more columns into the same row, so the trainee itself is
// inserted last.
bool DataGenerator::writeTrainee(const Group &g, int siraNo)
{
    const TurkishWords::City &city = cityOf(g.branch);
    const int id = m_nextTrainee++;
    // Large groups register up to 90 days before the start, others up to 40. A registration that
    // would fall after the reference day is moved to the 30 days before it.
    QDate kayit = g.start.addDays(-m_rng.between(0, g.size > 100 ? 90 : 40));
    if (kayit > m_opt.today)
        kayit = m_opt.today.addDays(-m_rng.between(0, 30));

    // A few come back for a second course with the same identity card.
    Person p;
    // A returning trainee is drawn from the last 500 newly made people and is not added to that
    // list again.
    if (!m_recent.isEmpty() && m_rng.chance(0.03)) {
        p = m_rng.pick(m_recent);
    } else {
        static const QList<std::pair<int, int>> ages{{15, 17}, {18, 24}, {25, 34}, {35, 50}, {51, 62}};
        // Age bands 15–17, 18–24, 25–34, 35–50 and 51–62 are weighted 10/40/30/15/5.
        const auto [lo, hi] = ages[m_rng.weighted({10, 40, 30, 15, 5})];
        p = m_people.make(kayit, city, lo, hi);
        if (m_recent.size() >= 500)
            m_recent.removeFirst();
        m_recent.append(p);
    }
    const int age = p.ageOn(kayit);
    // Official groups are recognised by their course type. This decides the course state below and
    // whether exams are filled.
    const bool official = g.kursTuru.contains(u"Milli Eğitim"_s);

    QVariantList row = m_kursiyerler->blankRow();
    const auto set = [&](const QString &c, const QVariant &v) { m_kursiyerler->set(row, c, v); };
    set(u"id"_s, id);
    set(u"GrupKayitNo"_s, g.id);
    set(u"SiraNo"_s, siraNo);
    set(u"OgrenciKayitNo"_s, ++m_ogrenciKayitNo);
    set(u"KursiyerGrupProgrami"_s, m_programmeIds[g.programme]);
    set(u"KursiyerGrupDevresi"_s, periodId(g.start));
    set(u"KKayitDurumu"_s, g.kursTuru);
    set(u"KursDevamDurumu"_s, g.durum);
    set(u"KursDurumuKesinGecici"_s, m_rng.chance(0.93) ? u"1"_s : u"0"_s);
    set(u"Kurs_Baslama_Tarihi"_s, g.start);
    set(u"Kurs_Bitis_Tarihi"_s, g.end);
    set(u"KayitTarihi"_s, kayit);
    set(u"Ekleyen_Kullanici"_s, user());

    set(u"CuzdanTCKimlikNo"_s, p.tcKimlikNo);
    set(u"CuzdanAdi"_s, p.adi);
    set(u"CuzdanSoyadi"_s, p.soyadi);
    set(u"CuzdanAdiSoyadi"_s, p.adiSoyadi());
    set(u"CuzdanBabaAdi"_s, p.babaAdi);
    set(u"CuzdanAnaAdi"_s, p.anaAdi);
    set(u"CuzdanDogumYeri"_s, p.dogumYeri);
    set(u"CuzdanDogumTarihi"_s, p.dogumTarihi);
    set(u"CuzdanCinsiyeti"_s, p.cinsiyet());
    // From age 27 a trainee is married with 65% chance, from 22 to 26 with 20%, and younger
    // trainees never are.
    const bool married = age >= 27 ? m_rng.chance(0.65) : age >= 22 && m_rng.chance(0.2);
    set(u"CuzdanMedeniHali"_s, married ? u"Evli"_s : u"Bekar"_s);
    set(u"CuzdanVerilisNedeni"_s, p.verilisNedeni);
    set(u"CuzdanSeriNo"_s, p.seriNo);
    set(u"CuzdanDini"_s, p.dini);
    set(u"CuzdanKanGrubu"_s, p.kanGrubu);
    set(u"CuzdanKayitliOlduguIl"_s, p.kayitliIl);
    set(u"CuzdanKayitliOlduguIlce"_s, p.kayitliIlce);
    set(u"CuzdanKayitliOlduguMahalle"_s, p.kayitliMahalle);
    set(u"CuzdanKayitliOlduguCiltNo"_s, p.ciltNo);
    set(u"CuzdanKayitliOlduguAileSira"_s, p.aileSiraNo);
    set(u"CuzdanKayitliOlduguSiraNo"_s, p.siraNo);
    set(u"CuzdanKayitNo"_s, p.kayitNo);
    set(u"CuzdanVerildigiYer"_s, p.verildigiYer);
    set(u"CuzdanVerilisTarihi"_s, p.verilisTarihi);

    // Schooling follows age.
    QString mezuniyet;
    bool student = false;
    // Minors are at high school in 75% of cases, and otherwise have primary education. From 25 on,
    // nobody is a student.
    if (age < 18) {
        student = m_rng.chance(0.75);
        mezuniyet = student ? u"Lise Öğrencisi"_s : u"İlköğretim Mezunu"_s;
    } else if (age < 25) {
        static const QStringList l{u"Üniversite Öğrencisi"_s, u"Lise Mezunu"_s,   u"Meslek Lisesi Mezunu"_s,
                                   u"Önlisans Mezunu"_s,      u"Lisans Mezunu"_s, u"Lise Terk"_s};
        mezuniyet = l[m_rng.weighted({35, 30, 10, 10, 10, 5})];
        // Among those aged 18–24, only the "...Öğrencisi" entries count as students, which
        // triggers the school columns below.
        student = mezuniyet.endsWith(u"Öğrencisi"_s);
    } else {
        static const QStringList l{u"Lisans Mezunu"_s,   u"Lise Mezunu"_s,    u"İlköğretim Mezunu"_s,
                                   u"Önlisans Mezunu"_s, u"İlkokul Mezunu"_s, u"Meslek Lisesi Mezunu"_s,
                                   u"Okur-Yazar"_s};
        mezuniyet = l[m_rng.weighted({30, 30, 14, 10, 10, 5, 1})];
    }
    set(u"Mezuniyeti"_s, mezuniyet);
    // University students get year 1–4, and school pupils get grade 9–12.
    if (student) {
        const bool uni = mezuniyet.startsWith(u"Üniversite"_s);
        set(u"OkuduguOkul"_s, m_rng.pick(uni ? TurkishWords::universities() : TurkishWords::schools()));
        set(u"OkuduguOkulSinifi"_s,
            uni ? u"%1. Sınıf"_s.arg(m_rng.between(1, 4)) : u"%1. Sınıf"_s.arg(m_rng.between(9, 12)));
    }
    // Students never count as working. Others work with 55% chance, and only workers get a work
    // address.
    const bool working = !student && m_rng.chance(0.55);
    set(u"EvAdresi"_s, p.evAdresi);
    if (working && !p.isAdresi.isEmpty())
        set(u"IsAdresi"_s, p.isAdresi);
    set(u"TebligatAdresi"_s, u"Ev"_s);
    if (!p.evTel.isEmpty())
        set(u"EvTel1"_s, p.evTel);
    set(u"CepTel1"_s, p.cepTel);
    if (!p.cepTel2.isEmpty())
        set(u"CepTel2"_s, p.cepTel2);
    if (!p.email.isEmpty())
        set(u"EmailAdresi"_s, p.email);
    // Only minors get a guardian, named after the father with the trainee's surname, and a
    // guardian mobile number.
    const bool minor = age < 18;
    set(u"VeliAdiSoyadi"_s, minor ? p.babaAdi + u' ' + p.soyadi : QString());
    if (minor)
        set(u"VeliCepTel1"_s, m_people.mobile());
    set(u"CalismaDurumu"_s, working ? u"Çalışıyor"_s : u"Çalışmıyor"_s);
    static const QStringList found{u"Tavsiye"_s,  u"Reklam"_s,    u"Facebook"_s,
                                   u"İnternet"_s, u"Billboard"_s, u"Diğer 1"_s};
    set(u"BiziNasilBuldu"_s, found[m_rng.weighted({35, 10, 15, 30, 5, 5})]);
    if (m_rng.chance(0.05))
        set(u"Notlar"_s,
            m_rng.pick(QStringList{u"Hafta sonu grubuna geçmek istiyor."_s, u"Kardeşi de kursumuzda okudu."_s,
                                   u"Ödeme gününü ayın 15'ine almak istiyor."_s}));

    // Leaving, legal pursuit and deleted records.
    QDate leftOn;
    // Only trainees whose group has already started can leave (5%). "Hiç Başlamadı" leaves on the
    // start day itself. Other reasons pick a day before the earlier of the group's end and the
    // reference day.
    if (g.start <= m_opt.today && m_rng.chance(0.05)) {
        static const QStringList reasons{u"Hiç Başlamadı"_s, u"Devamsızlıktan"_s, u"Mazeret"_s};
        const int reason = m_rng.weighted({30, 50, 20});
        const qint64 days = g.start.daysTo(qMin(g.end, m_opt.today));
        // The day count is at least 1, so below() always gets a positive bound even when the start
        // is that same day.
        leftOn = reason == 0 ? g.start : g.start.addDays(m_rng.below(int(qMax<qint64>(1, days))));
        set(u"BirakmaNedeni"_s, reasons[reason]);
        set(u"BirakmaTarihi"_s, leftOn);
    }
    // Legal pursuit (1%) only applies to groups that started more than 180 days before the
    // reference day.
    const bool pursued = g.start.addDays(180) < m_opt.today && m_rng.chance(0.01);
    set(u"YasalTakipteMi"_s, pursued ? u"Evet"_s : QString());
    const bool deleted = m_rng.chance(0.02);
    set(u"KaydiSilindi"_s, deleted ? u"Evet"_s : QString());
    // The course state is copied from the group at registration; the office marks the
    // official ones, and a record deleted from the lists becomes private.
    QString kursDurumu = official ? u"Resmi"_s : kayit < g.start ? u"Başlamadı"_s : u"Devam Ediyor"_s;
    // A deleted record overrides the state chosen above, even for official groups.
    if (deleted)
        kursDurumu = u"Özel"_s;
    set(u"KursDurumu"_s, kursDurumu);
    set(u"SertifikaAlabilir"_s, g.durum == u"Başlamadı"_s ? u"Hayır"_s : u"Evet"_s);
    for (int n = 1; n <= 4; ++n)
        set(u"Evrak%1"_s.arg(n), m_rng.chance(0.8) ? u"Evet"_s : u"Hayır"_s);
    if (m_rng.chance(0.03)) {
        set(u"Hatirlatma_Tarihi"_s, m_opt.today.addDays(m_rng.between(-30, 30)));
        set(u"Hatirlatma_Notu"_s,
            m_rng.pick(QStringList{u"Ödeme için aranacak."_s, u"Sertifikası teslim edilecek."_s,
                                   u"Yeni dönem için bilgi verilecek."_s}));
    }
    set(u"SmsGonderilsin"_s, m_rng.chance(0.9) ? u"Evet"_s : u"Hayır"_s);
    set(u"SMS_HitapCumlesi"_s, minor ? u"Degerli velimiz"_s : u"Sayın kursiyerimiz"_s);
    set(u"SMS_Cift"_s, minor && m_rng.chance(0.5) ? u"Evet"_s : QString());
    set(u"SaatlikMi"_s, u"Hayır"_s);
    set(u"SertifikaDuzenlendiMi"_s, u"Hayır"_s);
    set(u"FaturaUnvani"_s, p.adiSoyadi());
    set(u"FaturaAdresi"_s, p.evAdresi);
    set(u"FaturaVergiNo"_s, p.tcKimlikNo);

    // Payments come first because the invoice needs the fee, and a failure stops the trainee
    // before its row is inserted.
    const std::optional<Money> fee = writePayments(g, id, p, row, kayit, leftOn, pursued);
    if (!fee)
        return false;
    // Exam data is filled only for official trainees who were neither deleted nor left.
    if (official && !deleted && !leftOn.isValid())
        fillExams(g, row);
    if (!writeBook(id, p, kayit) || !writeSalesInvoice(id, p, kayit, *fee, row))
        return false;
    // 30% also get an earlier enquiry by themselves, marked as enrolled, 3–30 days before
    // registering. A separate 30% bring an unrelated person whose enquiry did not end in
    // enrolment.
    if (m_rng.chance(0.3) && !writeCandidate(p, kayit.addDays(-m_rng.between(3, 30)), g.programme, true))
        return false;
    if (m_rng.chance(0.3)) {
        const Person other = m_people.make(kayit.addDays(-m_rng.between(0, 60)), city, 16, 50);
        if (!writeCandidate(other, kayit.addDays(-m_rng.between(0, 60)), g.programme, false))
            return false;
    }
    ++m_traineesMade;
    return m_kursiyerler->add(row) || fail(m_kursiyerler->lastError());
}

// Splits the fee into an optional down payment and instalments, so the payment rows match
// rowsForNextTrainee. It decides, row by row, whether each instalment was paid in full, in part or
// not at all. Then it fills the trainee's fee summary columns.
std::optional<Money> DataGenerator::writePayments(const Group &g, int traineeId, const Person &p,
                                                  QVariantList &row, const QDate &kayit, const QDate &leftOn,
                                                  bool pursued)
{
    const int rows = rowsForNextTrainee();
    const Money fee = feeFor(g.programme, kayit);
    // A down payment needs at least three rows, so at least two instalments always remain with it.
    const bool hasDown = rows >= 3 && m_rng.chance(0.7);
    const int n = hasDown ? rows - 1 : rows;
    Money down;
    if (hasDown) {
        const qint64 lira = fee.wholeLira() * m_rng.between(10, 30) / 100;
        // The down payment is 10–30% of the fee, rounded down to 50, with a minimum of 50. For
        // example, fee 12000 at 25% gives 3000, and fee 130 at 10% gives 13, then 0, then 50.
        down = Money::fromLira(qMax<qint64>(50, lira / 50 * 50));
    }
    const QString type = planTypes()[m_rng.weighted(planWeights)];
    const bool card = type == u"T. Kredi Kartı"_s;
    const QList<Money> parts = (fee - down).split(n, 2);
    // Every due day is at most 28, so it exists in every month, including February.
    static const QList<int> dueDays{1, 5, 10, 15, 20, 25, 28};
    const int d0 = m_rng.pick(dueDays);
    // Instalments start in the month after registration and run monthly from there.
    const QDate firstMonth = kayit.addMonths(1);
    Money paid;
    int taksitNo = 1;

    const auto addPayment = [&](const QDate &due, const Money &amount, const QDate &paidOn,
                                const Money &brought, const QString &tahsilat, const QString &aciklama) {
        // The payment id is reserved before the cash row so that each row can store the other's
        // id.
        const int okno = m_nextOdeme++;
        int kasaId = 0;
        // Card instalments count as collected and never reach the cash register.
        if (brought > Money() && tahsilat != u"T. Kredi Kartı"_s) {
            kasaId = m_nextKasa++;
            if (!m_kasa->add({kasaId, paidOn, officeTime(m_rng), traineeId, QVariant(), u"Kasa Girişi"_s,
                              QVariant(), aciklama.isEmpty() ? QVariant() : QVariant(aciklama), QVariant(),
                              tahsilat, QVariant(), money(brought), money(Money()), money(brought),
                              p.adiSoyadi(), okno, u"Hayır"_s, user()}))
                return fail(m_kasa->lastError());
        }
        // Paid in full gives "Evet", paid in part gives "Eksik", and nothing paid gives "Hayır".
        // Card instalments are marked as paid even though they have no cash row.
        const QString state = brought >= amount ? u"Evet"_s : brought > Money() ? u"Eksik"_s : u"Hayır"_s;
        // Receipts are given only for payments that produced a cash row (60%), and they take the
        // next running receipt number.
        const bool receipt = kasaId != 0 && m_rng.chance(0.6);
        if (!m_odeme->add({okno,
                           traineeId,
                           taksitNo++,
                           due,
                           money(amount),
                           brought > Money() ? QVariant(paidOn) : QVariant(),
                           brought > Money() ? money(brought) : QVariant(),
                           state,
                           tahsilat,
                           QVariant(),
                           u"KURS ÜCRETİ"_s,
                           money(amount),
                           money(Money::fromLira(1)),
                           kasaId,
                           receipt ? QVariant(u"A"_s) : QVariant(),
                           receipt ? QVariant(QString::number(++m_receiptNo)) : QVariant(),
                           due,
                           money(amount),
                           20,
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           g.lessonTeacher.isEmpty() ? QVariant() : QVariant(g.lessonTeacher)}))
            return fail(m_odeme->lastError());
        // The paid total includes card instalments, which have no cash row.
        paid += brought;
        return true;
    };

    // The down payment is always collected in full on the registration day.
    if (hasDown) {
        const QString downType = m_rng.chance(0.8) ? u"Nakit"_s : u"Kredi Kartı"_s;
        if (!addPayment(kayit, down, kayit, down, downType, u"Peşinat Tahsilatı TC: "_s + p.tcKimlikNo))
            return std::nullopt;
    }
    for (int i = 0; i < n; ++i) {
        const QDate month = firstMonth.addMonths(i);
        const QDate due(month.year(), month.month(), d0);
        const Money amount = parts[i];
        Money brought;
        QDate on;
        // Card plans are collected in full on each due date, even when that date is after the
        // reference day.
        if (card) {
            brought = amount;
            on = due;
        } else {
            // Instalments due after the reference day are paid early 3% of the time. For past dues
            // the chances are 25% full and 5% partial after leaving, 15%/10% under pursuit, and
            // 80%/7% otherwise.
            double full = 0.03, partial = 0.0;
            if (due <= m_opt.today) {
                if (leftOn.isValid() && due > leftOn)
                    full = 0.25, partial = 0.05;
                else if (pursued)
                    full = 0.15, partial = 0.1;
                else
                    full = 0.80, partial = 0.07;
            }
            // The roll is uniform in [0, 1) in steps of 1/10000. Below full means paid in full,
            // and from full up to full+partial means paid in part.
            const double roll = double(m_rng.below(10000)) / 10000.0;
            if (roll < full + partial) {
                // The payment day is near the due date but kept between registration and the
                // reference day.
                on = qBound(kayit, due.addDays(m_rng.between(-7, 25)), m_opt.today);
                brought = amount;
                if (roll >= full) {
                    // A partial payment is 20–80% of the amount, rounded down to tens. For
                    // example, 1000 at 45% gives 450. If the result is under 10 or not below the
                    // amount (say, amount 15 gives 3, then 0), the full amount stands.
                    const qint64 part = amount.wholeLira() * m_rng.between(20, 80) / 100 / 10 * 10;
                    if (part >= 10 && Money::fromLira(part) < amount)
                        brought = Money::fromLira(part);
                }
            }
        }
        if (!addPayment(due, amount, on, brought, type, QString()))
            return std::nullopt;
    }

    // The balance is the fee minus everything brought, so it is zero for fully paid and card
    // plans.
    const auto set = [&](const QString &c, const QVariant &v) { m_kursiyerler->set(row, c, v); };
    set(u"ToplamKursUcreti"_s, money(fee));
    set(u"Pesinat"_s, money(down));
    set(u"TaksitSayisi"_s, n);
    set(u"OdenenKursUcreti"_s, money(paid));
    set(u"KalanBakiye"_s, money(fee - paid));
    set(u"OdemeTuru"_s, type);
    set(u"TumIslemleriBitti"_s, g.durum == u"Bitti"_s && paid >= fee ? u"Evet"_s : QString());
    return fee;
}

// Fills exam fees, scores, results and certificate columns for an official trainee, with at most
// two attempts. Results come from ExamRules::apply and from the checks that follow it.
void DataGenerator::fillExams(const Group &g, QVariantList &row)
{
    const auto set = [&](const QString &c, const QVariant &v) { m_kursiyerler->set(row, c, v); };
    // The fee is 150 at the price level of the group's end year, rounded down to tens. For
    // example, factor 180 gives 270.
    const Money examFee = Money::fromLira(qint64(150) * priceFactor(g.end.year()) / 100 / 10 * 10);
    // The exam is the session in the month after the group ends. With no session that month, the
    // date is invalid and the fallbacks below are used.
    const QDate examDay = m_examDates.value(monthKey(g.end.addMonths(1)));
    // Groups that have not ended before the reference day get no results. Those ending within 45
    // days may already have paid the first fee.
    if (g.end >= m_opt.today) {
        // Groups about to finish: fees paid for the coming exam, no result yet.
        if (g.end <= m_opt.today.addDays(45) && m_rng.chance(0.7)) {
            set(u"SinavUcreti1"_s, money(examFee));
            set(u"SinavUcretOdemeTarihi1"_s, m_opt.today.addDays(-m_rng.between(0, 20)));
        }
        return;
    }
    // 15% of finished official trainees get no exam data at all.
    if (!m_rng.chance(0.85))
        return;

    ExamAttempts a;
    QDate feeDay = g.end.addDays(-m_rng.between(0, 20));
    const int attempts = 2;
    for (int n = 0; n < attempts; ++n) {
        // The fee for an attempt is recorded before its result, so a second attempt's fee appears
        // only if the loop reaches it.
        a.ucretOdemeTarihi[n] = feeDay;
        set(u"SinavUcreti%1"_s.arg(n + 1), money(examFee));
        set(u"SinavUcretOdemeTarihi%1"_s.arg(n + 1), feeDay);
        if (m_rng.chance(0.08)) {
            a.sonuc[n] = u"Girmedi"_s;
        } else {
            a.yazili[n] = m_rng.between(30, 100);
            a.uygulama[n] = m_rng.between(35, 100);
        }
        ExamRules::apply(a);
        // With no result after ExamRules::apply, a written score under 45 counts as a written-exam
        // failure, and otherwise as a practical-exam failure. Absent trainees already hold
        // "Girmedi" and skip this.
        if (a.sonuc[n].isEmpty())
            a.sonuc[n] = *a.yazili[n] < 45 ? u"Yazılıdan Kaldı"_s : u"Uygulamadan Kaldı"_s;
        // Those who failed mostly try once more at a later session.
        feeDay = examDay.isValid() ? examDay.addDays(m_rng.between(5, 25)) : feeDay.addMonths(1);
        // The loop stops on a pass, on a retry date after the reference day, or on the 40% of
        // failures that do not retry.
        if (a.sonuc[n] == u"Geçti"_s || feeDay > m_opt.today || !m_rng.chance(0.6))
            break;
    }
    for (int n = 0; n < attempts; ++n) {
        if (!a.sonuc[n].isEmpty())
            set(u"SinavSonucu%1"_s.arg(n + 1), a.sonuc[n]);
        if (a.yazili[n])
            set(u"Yazili%1"_s.arg(n + 1), *a.yazili[n]);
        if (a.uygulama[n])
            set(u"Uygulama%1"_s.arg(n + 1), *a.uygulama[n]);
    }
    if (a.ortalama.isValid() && !a.ortalama.isNull())
        set(u"Ortalama"_s, a.ortalama);
    if (!a.derece.isEmpty())
        set(u"Derece"_s, a.derece);
    if (a.sertifikaBelgeTarihi.isValid() && !a.sertifikaBelgeTarihi.isNull())
        set(u"SertifikaBelgeTarihi"_s, a.sertifikaBelgeTarihi);
    const bool passed = a.sonuc[0] == u"Geçti"_s || a.sonuc[1] == u"Geçti"_s;
    // 70% of those who passed get a certificate, each with the next running number.
    if (passed && m_rng.chance(0.7)) {
        set(u"SertifikaDuzenlendiMi"_s, u"Evet"_s);
        set(u"SertifikaNo"_s, ++m_certificateNo);
        // The certificate is handed over 20–60 days after the exam session, or after the group's
        // end if there is no session. It counts as given only if that day has passed, and then
        // only in 60% of cases.
        const QDate handed = (examDay.isValid() ? examDay : g.end).addDays(m_rng.between(20, 60));
        const bool given = handed <= m_opt.today && m_rng.chance(0.6);
        set(u"SertifikaVerildiMi"_s, given ? u"Evet"_s : u"Hayır"_s);
        if (given)
            set(u"SertifikaVerilisTarihi"_s, handed);
    }
}

// 30% of trainees take a book at the year's price. Its net and VAT are derived from a 20%
// VAT-included price, so a price of 240 gives net 200 and VAT 40.
bool DataGenerator::writeBook(int traineeId, const Person &p, const QDate &on)
{
    if (!m_rng.chance(0.3))
        return true;
    const Product &prod = m_rng.pick(m_products);
    const Money price = Money::fromLira(qint64(prod.price2021) * priceFactor(on.year()) / 100);
    const Money net = price.mulDiv(100, 120).value_or(Money());
    const Money vat = price - net;
    return m_kitaplar->add({m_nextKitap++, traineeId, prod.code, prod.name, money(Money::fromLira(1)),
                            prod.unit, money(price), money(net), money(Money::fromLira(20)), money(vat),
                            money(vat), money(price), money(Money::fromLira(1)), p.adiSoyadi(), on,
                            QString::number(traineeId), money(Money()),
                            m_rng.chance(0.7) ? u"Evet"_s : u"Hayır"_s}) ||
           fail(m_kitaplar->lastError());
}

bool DataGenerator::writeSalesInvoice(int traineeId, const Person &p, const QDate &on, const Money &fee,
                                      QVariantList &row)
{
    // Only 15% get a sales invoice. It is numbered from the running sales counter, so numbers stay
    // sequential and unique.
    if (!m_rng.chance(0.15))
        return true;
    InvoiceHeader h;
    h.gc = 1;
    h.number = QString::number(++m_salesInvoiceNo);
    h.date = on;
    h.cariKodu = QString::number(traineeId);
    h.cariAdi = p.adiSoyadi();
    h.adres = p.evAdresi;
    h.vergiNo = p.tcKimlikNo;
    // There is one line, the whole fee, treated as VAT-included at 20%.
    if (!writeInvoice(h, {{u"KURS"_s, u"KURS ÜCRETİ"_s, u"Adet"_s, fee, 1, 20}}))
        return false;
    // The number is stored only after the invoice is written.
    m_kursiyerler->set(row, u"Fatura_No"_s, h.number);
    return true;
}

// Writes an enquiry and its one to three interviews. Enrolled candidates end on "Kayıt Oldu", and
// the others end on a random outcome.
bool DataGenerator::writeCandidate(const Person &p, const QDate &on, int programme, bool enrolled)
{
    const TurkishWords::Programme &prog = TurkishWords::programmes()[programme];
    const int id = m_nextAday++;
    // The branch is drawn independently of the trainee's group branch.
    const QString branch = m_rng.pick(TurkishWords::branches());
    static const QStringList times{u"Hafta İçi Sabah"_s, u"Hafta İçi Akşam"_s, u"Hafta Sonu"_s};
    static const QStringList sources{u"İnternet"_s, u"Tavsiye"_s, u"Instagram"_s, u"Broşür"_s,
                                     u"Gazete İlanı"_s};
    const bool remind = !enrolled && m_rng.chance(0.2);
    // Enrolled candidates always give their identity number, and others give it half the time. It
    // goes to the enquiry and to every interview.
    const QString tc = enrolled || m_rng.chance(0.5) ? p.tcKimlikNo : QString();
    if (!m_adaylar->add({id, on, p.adiSoyadi(), tc.isEmpty() ? QVariant() : QVariant(tc), p.cepTel,
                         p.email.isEmpty() ? QVariant() : QVariant(p.email), prog.subject, prog.name,
                         m_rng.pick(times), user(), branch, m_rng.pick(sources),
                         m_rng.chance(0.01) ? u"Evet"_s : u"Hayır"_s,
                         remind ? QVariant(on.addDays(m_rng.between(7, 30))) : QVariant(),
                         remind ? QVariant(u"Yeni dönem başlarken aranacak."_s) : QVariant(), user()}))
        return fail(m_adaylar->lastError());

    static const QStringList ways{u"Telefon"_s, u"Yüz Yüze"_s, u"WhatsApp"_s};
    static const QStringList notes{u"Ücret ve taksit bilgisi verildi."_s, u"Kurs programı anlatıldı."_s,
                                   u"Sınıf gezdirildi, deneme dersine davet edildi."_s,
                                   u"Eşiyle görüşüp dönecek."_s};
    static const QStringList outcomes{u"Düşünecek"_s, u"Tekrar Aranacak"_s, u"Olumsuz"_s};
    static const QStringList reasons{u"Fiyat yüksek"_s, u"Saatler uygun değil"_s, u"Başka kursa kaydoldu"_s};
    const int count = m_rng.between(1, 3);
    QDate day = on;
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        // Each interview follows the previous one by 2–10 days, and its date becomes the next-call
        // date of the one before.
        const QDate next = day.addDays(m_rng.between(2, 10));
        QString outcome = m_rng.pick(outcomes);
        if (last && enrolled)
            outcome = u"Kayıt Oldu"_s;
        // Every interview except the last names a next-call date. The last one does so only for
        // non-enrolled, non-negative outcomes (40%).
        const bool nextCall = !last || (!enrolled && outcome != u"Olumsuz"_s && m_rng.chance(0.4));
        if (!m_gorusmeler->add({m_nextGorusme++, id, day, officeTime(m_rng), p.adiSoyadi(),
                                tc.isEmpty() ? QVariant() : QVariant(tc), p.cepTel, m_rng.pick(notes),
                                nextCall ? QVariant(next) : QVariant(), branch, m_rng.pick(ways), outcome,
                                outcome == u"Olumsuz"_s ? QVariant(m_rng.pick(reasons)) : QVariant(),
                                user()}))
            return fail(m_gorusmeler->lastError());
        day = next;
    }
    return true;
}
