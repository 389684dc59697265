/*
 * Builds fake people field by field from a shared Rng and the TurkishWords lists, and remembers
 * each identity number it hands out so that none repeats within one factory. make() draws its
 * fields in a fixed order and calls the smaller helpers for names, phones and addresses. Every
 * draw consumes the same engine, so a seed reproduces the same people only while the order and
 * number of draws stay unchanged.
 */
#include "generator/PersonFactory.h"

#include "generator/Rng.h"
#include "generator/TcKimlikNo.h"

using namespace Qt::StringLiterals;

namespace {
// Returns n random decimal digits with leading zeros kept, so the result is a digit string rather
// than a number.
QString digits(Rng &rng, int n)
{
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s.append(QChar(u'0' + rng.below(10)));
    return s;
}
} // namespace

QString PersonFactory::newTcKimlikNo()
{
    // Draws nine digits with a nonzero first digit and appends the two check digits. It retries on
    // any number already in m_usedTc.
    for (;;) {
        std::array<int, 9> d{};
        d[0] = m_rng.between(1, 9);
        for (int i = 1; i < 9; ++i)
            d[i] = m_rng.below(10);
        QString tc = TcKimlikNo::complete(d);
        if (!m_usedTc.contains(tc)) {
            m_usedTc.insert(tc);
            return tc;
        }
    }
}

QString PersonFactory::mobile()
{
    static const QList<int> operators{501, 505, 506, 507, 530, 531, 532, 533, 534, 535, 536, 537, 538, 539,
                                      541, 542, 543, 544, 545, 546, 547, 548, 549, 551, 552, 553, 554, 555};
    // A '0', a three-digit operator code and seven digits make eleven characters, for example 0532
    // followed by 1234567.
    return u'0' + QString::number(m_rng.pick(operators)) + digits(m_rng, 7);
}

QString PersonFactory::landline(const TurkishWords::City &city)
{
    // The area code, one digit from 2 to 6 and six more digits: with 0312 this gives an
    // eleven-digit number such as 03124123456.
    return city.areaCode + QString::number(m_rng.between(2, 6)) + digits(m_rng, 6);
}

QString PersonFactory::address(const TurkishWords::City &city)
{
    // Each arg() fills the lowest remaining placeholder, so the calls fill %1 to %6 in order,
    // giving something like "Zafer Mah. Lale Sok. No:12 D:3 Kadıköy/İstanbul".
    return u"%1 Mah. %2 No:%3 D:%4 %5/%6"_s
        .arg(m_rng.pick(TurkishWords::quarters()), m_rng.pick(TurkishWords::streets()))
        .arg(m_rng.between(1, 120))
        .arg(m_rng.between(1, 24))
        .arg(m_rng.pick(city.districts), city.province);
}

QString PersonFactory::firstName(bool female)
{
    const QStringList &names = female ? TurkishWords::femaleNames() : TurkishWords::maleNames();
    QString n = m_rng.pick(names);
    // Two given names are common ("Ayşe Nur", "Mehmet Ali").
    if (m_rng.chance(0.12)) {
        QString second = m_rng.pick(names);
        // A repeated draw is dropped, and the name stays single.
        if (second != n)
            n += u' ' + second;
    }
    return n;
}

QString PersonFactory::fullName(bool female)
{
    return firstName(female) + u' ' + m_rng.pick(TurkishWords::surnames());
}

Person PersonFactory::make(const QDate &on, const TurkishWords::City &city, int minAge, int maxAge)
{
    Person p;
    p.female = m_rng.chance(0.58);
    p.adi = firstName(p.female);
    p.soyadi = m_rng.pick(TurkishWords::surnames());
    p.babaAdi = m_rng.pick(TurkishWords::maleNames());
    p.anaAdi = m_rng.pick(TurkishWords::femaleNames());
    const int age = m_rng.between(minAge, maxAge);
    // Going back the given number of years and then 1 to 364 more days keeps the birthday before
    // `on`. With on = 2024-09-01 and age 30, the date falls between 1993-09-02 and 1994-08-31, so
    // ageOn(on) gives 30.
    p.dogumTarihi = on.addYears(-age).addDays(-m_rng.between(1, 364));
    // Most were born where they live now; the rest anywhere in the country.
    p.dogumYeri = m_rng.chance(0.45) ? city.province : m_rng.pick(TurkishWords::provinces());
    p.tcKimlikNo = newTcKimlikNo();

    p.kayitliIl = m_rng.chance(0.7) ? p.dogumYeri : m_rng.pick(TurkishWords::provinces());
    // The branch city's districts apply only when the registered province is that city. This
    // string comparison needs identical spelling in provinces() and cities().
    p.kayitliIlce = p.kayitliIl == city.province ? m_rng.pick(city.districts) : u"Merkez"_s;
    p.kayitliMahalle = m_rng.pick(TurkishWords::quarters());
    p.ciltNo = QString::number(m_rng.between(1, 250));
    p.aileSiraNo = QString::number(m_rng.between(1, 900));
    p.siraNo = QString::number(m_rng.between(1, 120));
    p.kayitNo = QString::number(m_rng.between(1, 99999));
    p.dini = m_rng.chance(0.98) ? u"İslam"_s : m_rng.pick(QStringList{u"Hristiyan"_s, u"Diğer"_s});
    static const QStringList blood{u"A RH +"_s, u"A RH -"_s, u"B RH +"_s,  u"B RH -"_s,
                                   u"0 RH +"_s, u"0 RH -"_s, u"AB RH +"_s, u"AB RH -"_s};
    // The weights sum to 100, so each one reads as a percentage, and their order must match
    // `blood`.
    p.kanGrubu = blood[m_rng.weighted({37, 5, 14, 2, 29, 4, 8, 1})];

    // Chip cards since 2017; older cards are renewed or replaced on loss.
    const QDate latest = on.addDays(-m_rng.between(30, 3000));
    // The issue date is 30 to 3000 days before `on`, but never earlier than 30 days after birth.
    p.verilisTarihi = latest < p.dogumTarihi.addDays(30) ? p.dogumTarihi.addDays(30) : latest;
    // Example layouts: A12B34567 from 2017 on, and A12 345678 before that.
    if (p.verilisTarihi.year() >= 2017)
        p.seriNo = QChar(u'A' + m_rng.below(26)) + digits(m_rng, 2) + QChar(u'A' + m_rng.below(26)) +
                   digits(m_rng, 5);
    else
        p.seriNo = QChar(u'A' + m_rng.below(26)) + digits(m_rng, 2) + u' ' + digits(m_rng, 6);
    static const QStringList reasons{u"Doğumdan"_s, u"Yenileme"_s, u"Kayıptan"_s, u"Diğer"_s};
    p.verilisNedeni = reasons[m_rng.weighted({15, 65, 17, 3})];
    p.verildigiYer = m_rng.pick(city.districts) + u" Nüfus Müdürlüğü"_s;

    p.cepTel = mobile();
    if (m_rng.chance(0.1))
        p.cepTel2 = mobile();
    if (m_rng.chance(0.35))
        p.evTel = landline(city);
    if (m_rng.chance(0.6)) {
        static const QStringList domains{u"gmail.com"_s,   u"hotmail.com"_s, u"yahoo.com"_s,
                                         u"outlook.com"_s, u"icloud.com"_s,  u"yandex.com"_s};
        // asciiLower turns spaces into dots, so "Ayşe Nur" Kaya becomes ayse.nur.kaya before the
        // optional number and the domain are added.
        QString user = TurkishWords::asciiLower(p.adi) + u'.' + TurkishWords::asciiLower(p.soyadi);
        if (m_rng.chance(0.5))
            user += QString::number(m_rng.between(1, 99));
        p.email = user + u'@' + m_rng.pick(domains);
    }
    p.evAdresi = address(city);
    if (m_rng.chance(0.3))
        p.isAdresi = address(city);
    return p;
}
