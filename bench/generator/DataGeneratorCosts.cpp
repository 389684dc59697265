// What each branch pays month by month: salaries (also as payments to the teacher),
// rent and bills, bank deposits and the suppliers' invoices; and the invoice
// arithmetic shared with the trainees' sales invoices.
#include "generator/BulkInserter.h"
#include "generator/DataGenerator.h"
#include "generator/TurkishWords.h"

using namespace Qt::StringLiterals;

namespace {
// Wraps a Money value in a QVariant so it can sit in an inserter row next to plain values.
QVariant money(const Money &m)
{
    return QVariant::fromValue(m);
}

// Whole hundreds of lira at the year's price level.
Money roundedHundreds(qint64 lira)
{
    // Rounds to the nearest hundred, with half rounding up, and never goes below 100. For example,
    // 1249 gives 1200, 1250 gives 1300 and 30 gives 100.
    return Money::fromLira(qMax<qint64>(100, (lira + 50) / 100 * 100));
}
} // namespace

// Writes one detail row per line and then the header, which carries the summed net, VAT and total.
// The lines and the header share h.number, and that is how they are matched. Returns nullopt as
// soon as an insert fails, after recording the inserter's error.
std::optional<Money> DataGenerator::writeInvoice(const InvoiceHeader &h, const QList<InvoiceLine> &lines)
{
    Money net, vat, total;
    // The direction (1 for a sale, -1 for a purchase) is stored as a Money column in both the
    // lines and the header.
    const Money gc = Money::fromLira(h.gc);
    for (const InvoiceLine &l : lines) {
        const Money lineTotal = l.unitPrice * l.quantity;
        // Prices include VAT, so the VAT is taken out of the total rather than added on. For
        // unitPrice 120, quantity 1 and kdv 20, lineVat is 120·20/120 = 20 and unitNet is
        // 120·100/120 = 100. A failed mulDiv counts as zero.
        const Money lineVat = lineTotal.mulDiv(l.kdv, 100 + l.kdv).value_or(Money());
        const Money unitNet = l.unitPrice.mulDiv(100, 100 + l.kdv).value_or(Money());
        net += lineTotal - lineVat;
        vat += lineVat;
        total += lineTotal;
        if (!m_faturaDetay->add({m_nextDetay++,
                                 h.number,
                                 l.code,
                                 l.name,
                                 money(Money::fromLira(l.quantity)),
                                 l.unit,
                                 money(l.unitPrice),
                                 money(unitNet),
                                 money(Money::fromLira(l.kdv)),
                                 money(l.unitPrice - unitNet),
                                 money(lineVat),
                                 money(lineTotal),
                                 money(gc),
                                 h.cariAdi,
                                 h.date,
                                 h.cariKodu,
                                 u"Merkez"_s,
                                 money(Money()),
                                 money(lineTotal),
                                 money(lineTotal)})) {
            fail(m_faturaDetay->lastError());
            return std::nullopt;
        }
    }
    const QString login = user();
    // One random office time serves as the header's three timestamps, and its due date is 30 days
    // later.
    const QDateTime at(h.date, QTime(m_rng.between(9, 18), m_rng.below(60)));
    if (!m_fatura->add({m_nextFatura++,
                        money(gc),
                        h.number,
                        at,
                        at,
                        at.addDays(30),
                        h.cariKodu,
                        h.cariAdi,
                        h.adres.isEmpty() ? QVariant() : QVariant(h.adres),
                        h.vergiDairesi.isEmpty() ? QVariant() : QVariant(h.vergiDairesi),
                        h.vergiNo,
                        u"Merkez"_s,
                        login,
                        login + u' ' + at.toString(u"dd.MM.yyyy HH:mm"_s),
                        0,
                        money(net),
                        money(Money()),
                        money(net),
                        money(vat),
                        money(total),
                        u"Evet"_s,
                        h.gc < 0 ? u"Evet"_s : u"Hayır"_s})) {
        fail(m_fatura->lastError());
        return std::nullopt;
    }
    return total;
}

// Buys one to four random products from the supplier. The cost is 70% of the 2021 price, scaled to
// the year, in quantities that are multiples of five. The total is then paid in cash the same day.
bool DataGenerator::writePurchaseInvoice(const Supplier &s, const QDate &on)
{
    InvoiceHeader h;
    h.gc = -1;
    // The lines find their header by this number, so no two may share one.
    do
        h.number = QChar(u'A' + m_rng.below(26)) + QString::number(m_rng.between(100000, 999999));
    while (m_purchaseNumbers.contains(h.number));
    // Recording the number keeps later purchase invoices from reusing it.
    m_purchaseNumbers.insert(h.number);
    h.date = on;
    h.cariKodu = QString::number(s.id);
    h.cariAdi = s.name;
    h.vergiDairesi = s.vergiDairesi;
    h.vergiNo = s.vergiNo;
    QList<InvoiceLine> lines;
    const int count = m_rng.between(1, 4);
    for (int i = 0; i < count; ++i) {
        const Product &p = m_rng.pick(m_products);
        // Integer lira throughout. For example, price2021 100 at factor 150 gives 100·7/10 = 70,
        // then 70·150/100 = 105.
        lines.append({p.code, p.name, p.unit,
                      Money::fromLira(qint64(p.price2021) * 7 / 10 * priceFactor(on.year()) / 100),
                      m_rng.between(2, 10) * 5, 20});
    }
    const std::optional<Money> total = writeInvoice(h, lines);
    // Only after the invoice is written does its grand total become the cash-out amount. The cash
    // row is tied to the supplier by cariKodu and to the invoice by its number.
    if (!total)
        return false;
    // Paid in cash on the day, against the supplier's account.
    return m_kasa->add({m_nextKasa++, on, QTime(m_rng.between(9, 18), m_rng.below(60)), QVariant(),
                        h.cariKodu, u"Kasa Çıkışı"_s, u"Alış Faturası"_s, u"Alış faturası ödemesi"_s,
                        h.number, u"Nakit"_s, QVariant(), money(Money()), money(*total), money(Money()),
                        s.name, QVariant(), u"Hayır"_s, user()}) ||
           fail(m_kasa->lastError());
}

// For each branch and each full month from the first group's month, writes these cash-outs:
// teacher salaries, rent, three utility bills and a bank deposit. In about 70% of months it also
// writes a supplier purchase. A commit check runs after each branch.
bool DataGenerator::writeBranchCosts()
{
    const QStringList &months = TurkishWords::monthNames();
    // Costs start on the first day of the month in which the first group starts.
    const QDate first(m_scale.firstGroupStart.year(), m_scale.firstGroupStart.month(), 1);
    const int perBranch = m_scale.teachersPerBranch;
    for (int branch = 0; branch < m_scale.branches(); ++branch) {
        QList<Supplier> suppliers;
        for (const Supplier &s : std::as_const(m_suppliers))
            if (s.branch == branch)
                suppliers.append(s);
        // Only months that have fully ended by the reference day are covered. With today 1
        // December 2026, November is the last month (1 December ≤ today), and December is left
        // out.
        for (QDate month = first; month.addMonths(1) <= m_opt.today; month = month.addMonths(1)) {
            const int factor = priceFactor(month.year());
            const QString period = u"%1 %2"_s.arg(months[month.month() - 1]).arg(month.year());
            // Salaries are paid on the month's last day, and a teacher is paid only if their start
            // date is not later than that day.
            const QDate payday(month.year(), month.month(), month.daysInMonth());
            // Writes one cash-out row. An empty name is stored as null, and an insert failure is
            // recorded through fail.
            const auto out = [&](const QDate &on, const QString &konu, const QString &text,
                                 const QString &tip, const Money &amount, const QString &who) {
                return m_kasa->add({m_nextKasa++, on, QTime(m_rng.between(9, 18), m_rng.below(60)),
                                    QVariant(), QVariant(), u"Kasa Çıkışı"_s, konu, text, QVariant(), tip,
                                    QVariant(), money(Money()), money(amount), money(Money()),
                                    who.isEmpty() ? QVariant() : QVariant(who), QVariant(),
                                    m_rng.chance(0.01) ? u"Evet"_s : u"Hayır"_s, user()}) ||
                       fail(m_kasa->lastError());
            };

            for (int t = 0; t < perBranch; ++t) {
                // This assumes m_teachers holds exactly teachersPerBranch teachers per branch,
                // stored in blocks in branch order.
                const Teacher &teacher = m_teachers[branch * perBranch + t];
                if (teacher.since > payday)
                    continue;
                // The base salary is 9000 at the year's price level, times a random 70–120%,
                // rounded to hundreds. For example, factor 200 with a draw of 100 gives 18000.
                const Money salary =
                    roundedHundreds(qint64(9000) * factor / 100 * m_rng.between(70, 120) / 100);
                const QString tip = m_rng.chance(0.7) ? u"Havale"_s : u"Nakit"_s;
                if (!out(payday, u"Personel Maaş Ödemesi"_s, period + u" maaş ödemesi"_s, tip, salary,
                         teacher.name))
                    return false;
                // Each salary is also written as a payment to the teacher, with the same day and
                // amount.
                if (!m_ogretmenOdemeleri->add(
                        {m_nextOgretmenOdeme++, teacher.id, payday, money(salary), period + u" maaşı"_s}))
                    return fail(m_ogretmenOdemeleri->lastError());
            }
            // Rent is 20000 at the price level, paid by transfer on the fifth day of the month.
            if (!out(month.addDays(4), u"Ödeme"_s, period + u" kira ödemesi"_s, u"Havale"_s,
                     roundedHundreds(qint64(20000) * factor / 100), QString()))
                return false;
            for (const QString &bill : {u"Elektrik faturası"_s, u"Su faturası"_s, u"İnternet faturası"_s})
                if (!out(month.addDays(m_rng.between(10, 20)), u"Ödeme"_s, bill, u"Nakit"_s,
                         roundedHundreds(qint64(m_rng.between(5, 30)) * 100 * factor / 100), QString()))
                    return false;
            if (!out(month.addDays(m_rng.between(14, 26)), u"Bankaya Ödeme"_s, u"Bankaya yatırılan"_s,
                     u"Nakit"_s, roundedHundreds(qint64(m_rng.between(20, 80)) * 1000 * factor / 100),
                     QString()))
                return false;
            // Branches without suppliers never get purchase invoices.
            if (!suppliers.isEmpty() && m_rng.chance(0.7) &&
                !writePurchaseInvoice(m_rng.pick(suppliers), month.addDays(m_rng.between(0, 25))))
                return false;
        }
        // Commits at most once per branch, after all of that branch's months are written.
        if (!commitIfDue())
            return false;
    }
    return true;
}
