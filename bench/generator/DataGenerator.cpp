// The generator's frame: preparing the database, the definitions every group
// refers to, the plan of the groups, and committing and reporting as it goes.
#include "generator/DataGenerator.h"

#include "data/Schema.h"
#include "data/Transaction.h"
#include "generator/BulkInserter.h"
#include "generator/TurkishWords.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {
// Rows written between two commits: large enough to keep the log flushes rare,
// small enough that an interrupted load loses little.
constexpr qint64 RowsPerCommit = 200000;

// Wraps a name in back-quotes and doubles any back-quote inside it, so a`b becomes `a``b`.
// nextId() uses it for the table and key names it splices into its query.
QString quoted(const QString &identifier)
{
    return u'`' + QString(identifier).replace(u'`', u"``"_s) + u'`';
}
} // namespace

// m_people is built from m_rng, and m_rng is seeded from options.seed. Every random value here
// comes from that generator, in the order the methods below draw from it.
DataGenerator::DataGenerator(QSqlDatabase db, const GeneratorScale &scale, const Options &options)
    : m_db(db), m_scale(scale), m_opt(options), m_rng(options.seed), m_people(m_rng),
      m_users(TurkishWords::userNames())
{
}

// The inserters made in prepare() are owned here through m_inserters. Rows still pending in them
// are written only by finish().
DataGenerator::~DataGenerator()
{
    qDeleteAll(m_inserters);
}

// Keeps only the first error, so a later failure cannot hide its cause. It returns false so that
// callers can write `return fail(...)`.
bool DataGenerator::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

// Returns true for a valid inserter. Otherwise it records the inserter's error through fail() and
// returns false.
bool DataGenerator::ok(const BulkInserter &inserter)
{
    return inserter.isValid() || fail(inserter.lastError());
}

// Counts cover only the inserters kept in m_inserters, and only rows already sent. Pending rows
// are not included. The definition tables written by local inserters in writeDefinitions(),
// writeTeachers() and writeSuppliers() do not appear.
QMap<QString, qint64> DataGenerator::rowCounts() const
{
    QMap<QString, qint64> counts;
    for (auto it = m_inserters.cbegin(); it != m_inserters.cend(); ++it)
        counts.insert(it.key(), it.value()->written());
    return counts;
}

// The steps must run in this order. planGroups() needs the teachers and the exam dates, and it
// needs m_lastStart from writeDefinitions(). finish() flushes what the groups left pending and
// makes the last commit.
bool DataGenerator::run(QString *error)
{
    m_clock.start();
    // The lambda lets any step stop the run with a plain return. In every case the first error is
    // already in m_error.
    const bool done = [this] {
        if (!prepare() || !writeDefinitions() || !writeTeachers() || !writeSuppliers())
            return false;
        if (m_progress)
            m_progress(u"Tablolar ve tanımlar hazır · %1 sn"_s.arg(m_clock.elapsed() / 1000.0, 0, 'f', 1));
        // Groups are written one at a time. Each writeGroup() also writes its trainees and may
        // commit, so a failure part-way leaves the earlier groups committed.
        QList<Group> groups = planGroups();
        for (Group &g : groups)
            if (!writeGroup(g))
                return false;
        return writeBranchCosts() && finish();
    }();
    // *error is written only on failure and only when a pointer was given.
    if (!done && error)
        *error = m_error;
    return done;
}

// Returns one more than the largest key, or 1 for an empty table, because COALESCE turns the NULL
// maximum into 0. For example, a largest id of 41 gives 42. On a failed query it records the error
// and returns 0; prepare() checks m_error once after all its calls.
int DataGenerator::nextId(const QString &table, const QString &key)
{
    QSqlQuery q(m_db);
    if (!q.exec(u"SELECT COALESCE(MAX(%1), 0) FROM %2"_s.arg(quoted(key), quoted(table))) || !q.next()) {
        fail(q.lastError().text());
        return 0;
    }
    return q.value(0).toInt() + 1;
}

// Sets up the schema, checks that the database holds no trainees, reads the first free key of each
// table, creates the inserters and opens the first transaction.
bool DataGenerator::prepare()
{
    QString error;
    if (!Schema::ensure(m_db, &error))
        return fail(error);
    // The SET SESSION applies to this connection's session, so the inserters must use the same
    // m_db connection for it to take effect on their statements.
    QSqlQuery q(m_db);
    // Nothing here relies on the server checking keys row by row while loading.
    if (!q.exec(u"SET SESSION unique_checks = 0, foreign_key_checks = 0"_s))
        return fail(q.lastError().text());
    // A non-empty kursiyerler table stops the run. The generated keys and counters start from the
    // existing maxima but assume nothing else refers to them.
    if (!q.exec(u"SELECT COUNT(*) FROM kursiyerler"_s) || !q.next())
        return fail(q.lastError().text());
    if (q.value(0).toLongLong() > 0)
        return fail(u"Veritabanında zaten kursiyer kayıtları var; veriler boş bir veritabanına üretilir "
                    u"(--yeni ile yeniden oluşturun)."_s);

    // These calls do not check their results one by one. A failing nextId() returns 0 and leaves
    // the error in m_error, which the check below catches.
    m_nextTrainee = nextId(u"kursiyerler"_s, u"id"_s);
    m_nextOdeme = nextId(u"odeme"_s, u"OKNo"_s);
    m_nextKasa = nextId(u"kasa"_s, u"id"_s);
    m_nextGroup = nextId(u"grub"_s, u"GKNo"_s);
    m_nextFatura = nextId(u"kpx_fatura_hareket"_s, u"id"_s);
    m_nextDetay = nextId(u"kpx_fatura_hareket_detay"_s, u"id"_s);
    m_nextKitap = nextId(u"kursiyerler_verilenkitaplar"_s, u"id"_s);
    m_nextAday = nextId(u"adaylar"_s, u"id"_s);
    m_nextGorusme = nextId(u"adaylar_gorusmeler"_s, u"id"_s);
    m_nextOgretmenOdeme = nextId(u"ogretmen_yapilan_odemeler"_s, u"id"_s);
    if (!m_error.isEmpty())
        return false;

    // Each inserter is stored under its table name. That name is the key rowCounts() reports, and
    // ownership passes to m_inserters.
    const auto make = [this](const QString &table, const QStringList &columns) {
        auto *b = new BulkInserter(m_db, table, columns);
        m_inserters.insert(table, b);
        return b;
    };
    // Rows for kursiyerler are built with set() by column name, so the order of this list only has
    // to match itself.
    m_kursiyerler = make(u"kursiyerler"_s, {u"id"_s,
                                            u"GrupKayitNo"_s,
                                            u"SiraNo"_s,
                                            u"OgrenciKayitNo"_s,
                                            u"KursiyerGrupProgrami"_s,
                                            u"KursiyerGrupDevresi"_s,
                                            u"KKayitDurumu"_s,
                                            u"KursDurumu"_s,
                                            u"KursDevamDurumu"_s,
                                            u"KursDurumuKesinGecici"_s,
                                            u"Kurs_Baslama_Tarihi"_s,
                                            u"Kurs_Bitis_Tarihi"_s,
                                            u"KayitTarihi"_s,
                                            u"Ekleyen_Kullanici"_s,
                                            u"CuzdanTCKimlikNo"_s,
                                            u"CuzdanAdi"_s,
                                            u"CuzdanSoyadi"_s,
                                            u"CuzdanAdiSoyadi"_s,
                                            u"CuzdanBabaAdi"_s,
                                            u"CuzdanAnaAdi"_s,
                                            u"CuzdanDogumYeri"_s,
                                            u"CuzdanDogumTarihi"_s,
                                            u"CuzdanCinsiyeti"_s,
                                            u"CuzdanMedeniHali"_s,
                                            u"CuzdanVerilisNedeni"_s,
                                            u"CuzdanSeriNo"_s,
                                            u"CuzdanDini"_s,
                                            u"CuzdanKanGrubu"_s,
                                            u"CuzdanKayitliOlduguIl"_s,
                                            u"CuzdanKayitliOlduguIlce"_s,
                                            u"CuzdanKayitliOlduguMahalle"_s,
                                            u"CuzdanKayitliOlduguCiltNo"_s,
                                            u"CuzdanKayitliOlduguAileSira"_s,
                                            u"CuzdanKayitliOlduguSiraNo"_s,
                                            u"CuzdanKayitNo"_s,
                                            u"CuzdanVerildigiYer"_s,
                                            u"CuzdanVerilisTarihi"_s,
                                            u"Mezuniyeti"_s,
                                            u"OkuduguOkul"_s,
                                            u"OkuduguOkulSinifi"_s,
                                            u"EvAdresi"_s,
                                            u"IsAdresi"_s,
                                            u"TebligatAdresi"_s,
                                            u"EvTel1"_s,
                                            u"CepTel1"_s,
                                            u"CepTel2"_s,
                                            u"EmailAdresi"_s,
                                            u"VeliAdiSoyadi"_s,
                                            u"VeliCepTel1"_s,
                                            u"CalismaDurumu"_s,
                                            u"BiziNasilBuldu"_s,
                                            u"Notlar"_s,
                                            u"ToplamKursUcreti"_s,
                                            u"Pesinat"_s,
                                            u"TaksitSayisi"_s,
                                            u"OdenenKursUcreti"_s,
                                            u"KalanBakiye"_s,
                                            u"OdemeTuru"_s,
                                            u"SaatlikMi"_s,
                                            u"Fatura_No"_s,
                                            u"FaturaUnvani"_s,
                                            u"FaturaAdresi"_s,
                                            u"FaturaVergiNo"_s,
                                            u"YasalTakipteMi"_s,
                                            u"Evrak1"_s,
                                            u"Evrak2"_s,
                                            u"Evrak3"_s,
                                            u"Evrak4"_s,
                                            u"BirakmaNedeni"_s,
                                            u"BirakmaTarihi"_s,
                                            u"KaydiSilindi"_s,
                                            u"TumIslemleriBitti"_s,
                                            u"SertifikaAlabilir"_s,
                                            u"Hatirlatma_Tarihi"_s,
                                            u"Hatirlatma_Notu"_s,
                                            u"SinavUcreti1"_s,
                                            u"SinavUcretOdemeTarihi1"_s,
                                            u"SinavSonucu1"_s,
                                            u"Yazili1"_s,
                                            u"Uygulama1"_s,
                                            u"SinavUcreti2"_s,
                                            u"SinavUcretOdemeTarihi2"_s,
                                            u"SinavSonucu2"_s,
                                            u"Yazili2"_s,
                                            u"Uygulama2"_s,
                                            u"Ortalama"_s,
                                            u"Derece"_s,
                                            u"SertifikaDuzenlendiMi"_s,
                                            u"SertifikaNo"_s,
                                            u"SertifikaVerildiMi"_s,
                                            u"SertifikaVerilisTarihi"_s,
                                            u"SertifikaBelgeTarihi"_s,
                                            u"SmsGonderilsin"_s,
                                            u"SMS_HitapCumlesi"_s,
                                            u"SMS_Cift"_s});
    m_odeme = make(u"odeme"_s, {u"OKNo"_s,
                                u"OHKNo"_s,
                                u"OTaksitNo"_s,
                                u"OOdemeTarihi"_s,
                                u"OOdemeMiktari"_s,
                                u"OGetirdigiTarih"_s,
                                u"OGetirdigiMiktar"_s,
                                u"OOdendiMi"_s,
                                u"OTahsilatTuruDurumu"_s,
                                u"OOdemeTuru"_s,
                                u"stok_adi"_s,
                                u"satis_fiyati"_s,
                                u"miktar"_s,
                                u"OTaksitKasaNo"_s,
                                u"OTahsilatMakbuzuSeri"_s,
                                u"OTahsilatMakbuzuNo"_s,
                                u"OFaturaTarihi"_s,
                                u"OFaturaMiktari"_s,
                                u"OKdvOrani"_s,
                                u"OSMS"_s,
                                u"OSMS_ILETIM"_s,
                                u"OSMS_GETIRDIGI_ID"_s,
                                u"OSMS_GETIRDIGI_ILETIM"_s,
                                u"Oogretmen"_s});
    m_kasa = make(u"kasa"_s, {u"id"_s, u"tarih"_s, u"saat"_s, u"musid"_s, u"cari_kodu"_s, u"islem_tipi"_s,
                              u"islem_konusu"_s, u"islem_aciklamasi"_s, u"belge_no"_s, u"odeme_tipi"_s,
                              u"OdemeTuru"_s, u"giris_tutari"_s, u"cikis_tutari"_s, u"kalan_tutari"_s,
                              u"isimsoy"_s, u"satislar_id"_s, u"SilindiMi"_s, u"Ekleyen_Kullanici"_s});
    m_grub = make(u"grub"_s, {u"GKNo"_s,
                              u"Devresi"_s,
                              u"GKisaAdDevresi"_s,
                              u"GProgrami"_s,
                              u"GKMiktari"_s,
                              u"GKonusu"_s,
                              u"GKursBaslamaTarihi"_s,
                              u"GKursBitisTarihi"_s,
                              u"GDersDersBitisTarihi"_s,
                              u"GResmiOgretmen"_s,
                              u"GDerseGirenOgretmen"_s,
                              u"GGidenEvrakSayi"_s,
                              u"GGidenEvrakTarihi"_s,
                              u"GSureAy"_s,
                              u"GSureHafta"_s,
                              u"GSureSaat"_s,
                              u"GTeoriDers"_s,
                              u"GUygulamaDers"_s,
                              u"GSertifikaSinavi1"_s,
                              u"GKursTuru"_s,
                              u"GKursDurumu"_s,
                              u"GKurs_Gunleri"_s,
                              u"GKurs_Saatleri"_s,
                              u"GKurs_DerslikNo"_s,
                              u"GKurs_Kadrolu_Ucretli"_s,
                              u"GKurs_Ders_Saati_Sayisi"_s,
                              u"GKurs_Kontenjani"_s});
    m_fatura = make(u"kpx_fatura_hareket"_s, {u"id"_s,
                                              u"gc"_s,
                                              u"fatura_belge_no"_s,
                                              u"fatura_tarihi"_s,
                                              u"tarih"_s,
                                              u"vade_tarihi"_s,
                                              u"cari_kodu"_s,
                                              u"cari_adi"_s,
                                              u"fatura_adresi"_s,
                                              u"vergi_dairesi"_s,
                                              u"vergi_numarasi"_s,
                                              u"depo_adi"_s,
                                              u"loginname"_s,
                                              u"user_date_time"_s,
                                              u"indirim_yuzde_orani"_s,
                                              u"brut_toplam"_s,
                                              u"toplam_iskonto"_s,
                                              u"iskontolu_ara_toplam"_s,
                                              u"kdv_toplami"_s,
                                              u"genel_toplam"_s,
                                              u"kdv_dahil_mi"_s,
                                              u"stok_giris_islendi_mi"_s});
    m_faturaDetay = make(u"kpx_fatura_hareket_detay"_s, {u"id"_s,
                                                         u"fatura_belge_no"_s,
                                                         u"stok_kodu"_s,
                                                         u"stok_adi"_s,
                                                         u"miktar"_s,
                                                         u"birimi"_s,
                                                         u"birim_fiyati"_s,
                                                         u"kdvsiz_birim_fiyati"_s,
                                                         u"kdv"_s,
                                                         u"kdv_tutari"_s,
                                                         u"kdv_tutari_toplami"_s,
                                                         u"tutari"_s,
                                                         u"gc"_s,
                                                         u"cari_adi"_s,
                                                         u"fatura_tarihi"_s,
                                                         u"cari_kodu"_s,
                                                         u"depo_adi"_s,
                                                         u"kalem_yuzde_indirimi"_s,
                                                         u"indirimli_tutari"_s,
                                                         u"satir_toplami"_s});
    m_kitaplar = make(u"kursiyerler_verilenkitaplar"_s,
                      {u"id"_s, u"kursiyerler_id"_s, u"stok_kodu"_s, u"stok_adi"_s, u"miktar"_s, u"birimi"_s,
                       u"birim_fiyati"_s, u"kdvsiz_birim_fiyati"_s, u"kdv"_s, u"kdv_tutari"_s,
                       u"kdv_tutari_toplami"_s, u"tutari"_s, u"gc"_s, u"cari_adi"_s, u"fatura_tarihi"_s,
                       u"cari_kodu"_s, u"kalem_yuzde_indirimi"_s, u"ucreti_odendi_mi"_s});
    m_adaylar =
        make(u"adaylar"_s, {u"id"_s, u"Kayit_Tarihi"_s, u"Adi_Soyadi"_s, u"CuzdanTCKimlikNo"_s, u"tel1"_s,
                            u"email"_s, u"Ilgi_Alani"_s, u"ilgilendigi_program"_s, u"ilgilendigi_zaman"_s,
                            u"danismani"_s, u"sube"_s, u"kaynak"_s, u"Kara_Liste"_s, u"HatirlatmaTarihi"_s,
                            u"HatirlatmaAciklama"_s, u"Ekleyen_Kullanici"_s});
    m_gorusmeler =
        make(u"adaylar_gorusmeler"_s,
             {u"id"_s, u"adaylar_id"_s, u"Tarih"_s, u"Saat"_s, u"AdiSoyadi"_s, u"CuzdanTCKimlikNo"_s,
              u"TelefonNo"_s, u"Aciklama"_s, u"SonrakiGorusmeTarihi"_s, u"sube"_s, u"GorusmeSekli"_s,
              u"GorusmeSonucu"_s, u"SatisOlmamaSebebi"_s, u"Ekleyen_Kullanici"_s});
    m_ogretmenOdemeleri = make(u"ogretmen_yapilan_odemeler"_s,
                               {u"id"_s, u"ogretmen_id"_s, u"tarih"_s, u"odenen"_s, u"aciklama"_s});
    // An inserter whose constructor failed, for example on a column its table lacks, makes
    // prepare() fail with that inserter's error.
    for (BulkInserter *b : std::as_const(m_inserters))
        if (!ok(*b))
            return false;

    // The transaction opens only after all the checks pass. commitIfDue() replaces it as rows
    // accumulate, and finish() commits the last one.
    m_tx = std::make_unique<Transaction>(m_db);
    if (!m_tx->isActive())
        return fail(m_tx->lastError());
    return true;
}

// Sums the rows already sent by all inserters and commits once at least RowsPerCommit have been
// sent since the last commit. For example, with m_rowsAtCommit at 0 and 210000 rows sent, it
// commits and the next commit waits until 410000. Pending rows are not counted, so they go into
// the next transaction.
bool DataGenerator::commitIfDue()
{
    qint64 rows = 0;
    for (BulkInserter *b : std::as_const(m_inserters))
        rows += b->written();
    if (rows - m_rowsAtCommit < RowsPerCommit)
        return true;
    if (!m_tx->commit())
        return fail(m_tx->lastError());
    m_rowsAtCommit = rows;
    // A new transaction must follow every commit; without it, later rows would fall outside any
    // transaction.
    m_tx = std::make_unique<Transaction>(m_db);
    return m_tx->isActive() || fail(m_tx->lastError());
}

// Reports at most once per step of trainees, unless force is set. The step is a twentieth of the
// planned trainees but at least 1000. For example, 100000 trainees gives a step of 5000, while
// 10000 trainees gives 1000, not 500.
void DataGenerator::report(bool force)
{
    if (!m_progress)
        return;
    const qint64 step = qMax(1000, m_scale.trainees / 20);
    if (!force && m_traineesMade - m_reportedTrainees < step)
        return;
    m_reportedTrainees = m_traineesMade;
    // The Turkish locale formats the numbers with its own digit grouping and decimal comma.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // The ödeme and kasa counts add pending rows to those sent, so they show rows made so far, not
    // rows stored.
    m_progress(u"Kursiyer %1 / %2 · ödeme %3 · kasa %4 · %5 sn"_s.arg(
        tr.toString(m_traineesMade), tr.toString(m_scale.trainees),
        tr.toString(m_odeme->written() + m_odeme->pending()),
        tr.toString(m_kasa->written() + m_kasa->pending()), tr.toString(m_clock.elapsed() / 1000.0, 'f', 1)));
}

// Branches past the end of the city list wrap around with the modulo, so two branches can share a
// city.
const TurkishWords::City &DataGenerator::cityOf(int branch) const
{
    const auto &c = TurkishWords::cities();
    return c[branch % c.size()];
}

// A month with no period gives 0, the default that value() returns for a missing key.
int DataGenerator::periodId(const QDate &d) const
{
    return m_periodIds.value(monthKey(d));
}

// Returns the exam id of the first entry, in the map's iteration order, whose date is strictly
// after d. It returns 0 when no exam follows. That entry is the earliest later exam only while the
// month keys sort in date order.
int DataGenerator::examAfter(const QDate &d) const
{
    auto it = m_examDates.constBegin();
    for (; it != m_examDates.constEnd(); ++it)
        if (it.value() > d)
            return m_examIds.value(it.key());
    return 0;
}

// Gives a percentage of the 2021 price level, where 2021 is 100. Years up to 2020 give 85. Years
// from 2021 to 2027 come from the table. Later years add 100 per year past 2027, so 2029 gives
// 920.
int DataGenerator::priceFactor(int year)
{
    // Course prices followed the country's inflation.
    static const QMap<int, int> factors{{2020, 85},  {2021, 100}, {2022, 165}, {2023, 270},
                                        {2024, 390}, {2025, 500}, {2026, 610}, {2027, 720}};
    if (year <= 2020)
        return 85;
    return factors.value(year, 720 + (year - 2027) * 100);
}

// Scales the programme's 2021 fee by the year's factor and by a random 90 to 110 percent,
// truncating at each division. It then rounds to the nearest 50 lira, with at least 50. For
// example, a base of 1000 in 2023 at 105 gives 2700, then 2835, then (2835+25)/50*50 = 2850.
Money DataGenerator::feeFor(int programme, const QDate &on)
{
    const int base = TurkishWords::programmes()[programme].fee2021;
    const qint64 lira = qint64(base) * priceFactor(on.year()) / 100 * m_rng.between(90, 110) / 100;
    return Money::fromLira(qMax<qint64>(50, (lira + 25) / 50 * 50));
}

// Plans four months past the reference day. m_lastStart is the latest group start that
// planGroups() spreads the groups up to.
bool DataGenerator::writeDefinitions()
{
    const QDate last = m_opt.today.addMonths(4);
    m_lastStart = last;
    const QStringList &months = TurkishWords::monthNames();

    // One period per month in which groups start.
    {
        // A local inserter that must be flushed before its scope ends. Periods run monthly from
        // the first of firstGroupStart's month through last, and each id is recorded for
        // periodId().
        BulkInserter b(m_db, u"grpdevre"_s, {u"GrupDevresiKno"_s, u"GrupDevresi"_s, u"GrupKisaAdDevresi"_s});
        int id = nextId(u"grpdevre"_s, u"GrupDevresiKno"_s);
        for (QDate d(m_scale.firstGroupStart.year(), m_scale.firstGroupStart.month(), 1); d <= last;
             d = d.addMonths(1)) {
            m_periodIds.insert(monthKey(d), id);
            // The long name is the month name and year. The short name is year/month with a
            // two-digit month, such as 2024/03.
            b.add({id++, u"%1 %2"_s.arg(months[d.month() - 1]).arg(d.year()),
                   u"%1/%2"_s.arg(d.year()).arg(d.month(), 2, 10, QChar(u'0'))});
        }
        if (!b.flush())
            return fail(b.lastError());
    }
    // Programmes and their subjects.
    {
        // m_programmeIds and m_konuIds are filled in the order of TurkishWords::programmes(), so
        // both are indexed by programme position. Programmes with the same subject text share a
        // single konu row and id.
        BulkInserter p(m_db, u"grpprog"_s, {u"GrupProgramiKNo"_s, u"GrupProgrami"_s});
        BulkInserter k(m_db, u"konu"_s, {u"KKonusuKNo"_s, u"KKonusu"_s});
        int pid = nextId(u"grpprog"_s, u"GrupProgramiKNo"_s);
        int kid = nextId(u"konu"_s, u"KKonusuKNo"_s);
        QHash<QString, int> subjects;
        for (const TurkishWords::Programme &prog : TurkishWords::programmes()) {
            m_programmeIds.append(pid);
            p.add({pid++, prog.name});
            if (!subjects.contains(prog.subject)) {
                subjects.insert(prog.subject, kid);
                k.add({kid++, prog.subject});
            }
            m_konuIds.append(subjects.value(prog.subject));
        }
        // Either flush failing reports both inserters' errors together. The one that did not fail
        // adds its own error text, if any.
        if (!p.flush() || !k.flush())
            return fail(p.lastError() + k.lastError());
    }
    // One certificate exam session a month, on the third Saturday, a year past the last start.
    {
        // The exams cover a year past last so that groups ending late still find an exam after
        // their end in examAfter().
        BulkInserter s(m_db, u"sertifika_sinavi"_s,
                       {u"SAdiKno"_s, u"SAdi"_s, u"SBaslamaTarihi"_s, u"SBitisTarihi"_s, u"SYapanKurum"_s,
                        u"SKurulUyesi1"_s, u"SKurulUyesi2"_s, u"SKurulUyesi3"_s});
        int id = nextId(u"sertifika_sinavi"_s, u"SAdiKno"_s);
        const QString examiner = cityOf(0).province + u" İl Milli Eğitim Müdürlüğü"_s;
        for (QDate d(m_scale.firstGroupStart.year(), m_scale.firstGroupStart.month(), 1);
             d <= last.addYears(1); d = d.addMonths(1)) {
            // Stepping forward from the 15th reaches the first Saturday between the 15th and the
            // 21st, which is the third Saturday. For example, a Wednesday 15th gives the 18th.
            // Each session ends on the following Sunday.
            QDate day(d.year(), d.month(), 15);
            while (day.dayOfWeek() != Qt::Saturday)
                day = day.addDays(1);
            m_examIds.insert(monthKey(d), id);
            m_examDates.insert(monthKey(d), day);
            s.add({id++, u"%1 %2 Sertifika Sınavı"_s.arg(months[d.month() - 1]).arg(d.year()), day,
                   day.addDays(1), examiner, m_people.fullName(m_rng.chance(0.5)),
                   m_people.fullName(m_rng.chance(0.5)), m_people.fullName(m_rng.chance(0.5))});
        }
        if (!s.flush())
            return fail(s.lastError());
    }
    // Books and materials, sold to trainees and bought from suppliers.
    {
        // Product codes are STK- with a three-digit number, starting at STK-001. The 2021 sale
        // price is a multiple of 5 from 20 to 300. The purchase price is 70 percent of it in whole
        // lira, so 55 gives 38. VAT is 20 and the discount is zero.
        BulkInserter u(m_db, u"urunler"_s,
                       {u"stok_kodu"_s, u"stok_adi"_s, u"birimi"_s, u"alis_fiyati"_s, u"satis_fiyati"_s,
                        u"kdv"_s, u"indirim_yuzdesi"_s, u"stok_grup_kodu"_s, u"min_stok"_s});
        int n = 1;
        for (const QString &name : TurkishWords::products()) {
            Product p;
            p.code = u"STK-%1"_s.arg(n++, 3, 10, QChar(u'0'));
            p.name = name;
            p.unit = name.contains(u"Seti"_s) ? u"Paket"_s : u"Adet"_s;
            p.price2021 = m_rng.between(4, 60) * 5;
            m_products.append(p);
            // Names containing "Kitab" go into the KİTAP stock group; all others go into MALZEME.
            const bool book = name.contains(u"Kitab"_s);
            u.add({p.code, p.name, p.unit, QVariant::fromValue(Money::fromLira(p.price2021 * 7 / 10)),
                   QVariant::fromValue(Money::fromLira(p.price2021)),
                   QVariant::fromValue(Money::fromLira(20)), QVariant::fromValue(Money()),
                   book ? u"KİTAP"_s : u"MALZEME"_s, 10});
        }
        if (!u.flush())
            return fail(u.lastError());
    }
    return true;
}

// Teachers are appended branch by branch with teachersPerBranch each, so those of branch b sit at
// m_teachers[b * teachersPerBranch] onward. planGroups() and writeGroup() pick teachers by that
// layout.
bool DataGenerator::writeTeachers()
{
    BulkInserter b(m_db, u"ogretmen"_s,
                   {u"id"_s, u"OAd"_s, u"OCinsiyeti"_s, u"OMedeniHali"_s, u"OMezuniyeti"_s,
                    u"OYeterlilikBelgesi"_s, u"OCalismaDurumu"_s, u"OSozlesmeBaslamaTarihi"_s,
                    u"OSozlesmeBitisTarihi"_s, u"OEvAdresi"_s, u"OEvTelefonu"_s, u"OCepTelefonu1"_s,
                    u"OSuAndaCalisiyorMu"_s});
    int id = nextId(u"ogretmen"_s, u"id"_s);
    for (int branch = 0; branch < m_scale.branches(); ++branch) {
        const TurkishWords::City &city = cityOf(branch);
        for (int i = 0; i < m_scale.teachersPerBranch; ++i) {
            const bool female = m_rng.chance(0.6);
            // The contract starts up to 900 days before the first group start and lasts 2 to 8
            // years. A teacher counts as still working when the contract ends after the reference
            // day.
            Teacher t{id++, m_people.fullName(female), branch,
                      m_scale.firstGroupStart.addDays(-m_rng.between(0, 900))};
            const QDate until = t.since.addYears(m_rng.between(2, 8));
            b.add({t.id, t.name, female ? u"Kadın"_s : u"Erkek"_s, m_rng.chance(0.6) ? u"Evli"_s : u"Bekar"_s,
                   m_rng.chance(0.85) ? u"Üniversite"_s : u"Lise"_s, u"Evet"_s,
                   m_rng.chance(0.4) ? u"Kadrolu"_s : u"Ücretli"_s, t.since, until, m_people.address(city),
                   m_people.landline(city), m_people.mobile(), until > m_opt.today ? u"Evet"_s : u"Hayır"_s});
            m_teachers.append(t);
        }
    }
    return b.flush() || fail(b.lastError());
}

bool DataGenerator::writeSuppliers()
{
    BulkInserter b(m_db, u"firmalar"_s,
                   {u"id"_s, u"firma_adi"_s, u"yetkili_ad_soyad"_s, u"telefon"_s, u"cep1"_s,
                    u"email_adresi"_s, u"adres"_s, u"il_ilce"_s, u"crm_kodu"_s, u"VergiDairesi"_s,
                    u"VergiNumarasi"_s});
    int id = nextId(u"firmalar"_s, u"id"_s);
    for (int branch = 0; branch < m_scale.branches(); ++branch) {
        const TurkishWords::City &city = cityOf(branch);
        for (int i = 0; i < m_scale.suppliersPerBranch; ++i) {
            const QString surname = m_rng.pick(TurkishWords::surnames());
            const QString kind = m_rng.pick(TurkishWords::companyKinds());
            const QString district = m_rng.pick(city.districts);
            Supplier s{id++, surname + u' ' + kind, district + u" V.D."_s, QString(), branch};
            // Builds a ten-digit tax number whose first digit is 1 to 9, so it never starts with
            // zero.
            for (int d = 0; d < 10; ++d)
                s.vergiNo += QChar(u'0' + (d == 0 ? m_rng.between(1, 9) : m_rng.below(10)));
            // The e-mail domain uses the ASCII lower-case form of the surname, so Turkish letters
            // do not end up in it.
            b.add({s.id, s.name, m_people.fullName(m_rng.chance(0.4)), m_people.landline(city),
                   m_people.mobile(), u"info@"_s + TurkishWords::asciiLower(surname) + u".com.tr"_s,
                   m_people.address(city), district + u" / "_s + city.province, u"CRM%1"_s.arg(s.id),
                   s.vergiDairesi, s.vergiNo});
            m_suppliers.append(s);
        }
    }
    return b.flush() || fail(b.lastError());
}

// First places up to bigGroups groups of bigGroupSize each, capped by the trainees left, then
// random sizes. The loop stops exactly when every trainee is placed.
QList<DataGenerator::Group> DataGenerator::planGroups()
{
    QList<int> sizes;
    int left = m_scale.trainees;
    for (int i = 0; i < m_scale.bigGroups && left > 0; ++i) {
        sizes.append(qMin(m_scale.bigGroupSize, left));
        left -= sizes.last();
    }
    while (left > 0) {
        // When fewer than minGroupSize trainees would remain, this group takes them all, so the
        // last group can exceed maxGroupSize. For example, with 25 left, a minimum of 10 and a
        // draw of 20, the 5 left over are too few, so the group takes all 25.
        int s = qMin(left, m_rng.between(m_scale.minGroupSize, m_scale.maxGroupSize));
        // No tiny group at the end: the last one takes the rest.
        if (left - s < m_scale.minGroupSize)
            s = left;
        sizes.append(s);
        left -= s;
    }
    // The big groups start at random points of the period, not all first.
    for (int i = int(sizes.size()) - 1; i > 0; --i)
        std::swap(sizes[i], sizes[m_rng.below(i + 1)]);

    static const QStringList kinds{u"Normal (Milli Eğitim)"_s, u"Yoğunlaştırılmış (Milli Eğitim)"_s,
                                   u"Özel"_s, u"İŞ-KUR"_s};
    // Computers, languages, accounting and hairdressing fill most groups.
    QList<int> weights;
    // Programme positions 0, 1, 5, 6 and 8 weigh 4, other positions below 12 weigh 2, and the rest
    // weigh 1. The weights follow the order of TurkishWords::programmes().
    for (int i = 0; i < TurkishWords::programmes().size(); ++i)
        weights.append(i < 2 || i == 5 || i == 6 || i == 8 ? 4 : i < 12 ? 2 : 1);

    QList<Group> groups;
    const qint64 span = m_scale.firstGroupStart.daysTo(m_lastStart);
    const int count = int(sizes.size());
    const int branches = m_scale.branches();
    // Branches are assigned in turn, and group ids run on from m_nextGroup.
    for (int i = 0; i < count; ++i) {
        Group g;
        g.id = m_nextGroup++;
        g.size = sizes[i];
        g.branch = i % branches;
        g.programme = m_rng.weighted(weights);
        // Evenly from the first start to the last one planned ahead of the reference day.
        QDate start = m_scale.firstGroupStart.addDays(span * i / qMax(1, count - 1));
        // Moves back to the Monday of that week, since dayOfWeek() is 1 for Monday. The qMax then
        // keeps the start from falling before firstGroupStart.
        start = start.addDays(-(start.dayOfWeek() - 1));
        g.start = qMax(start, m_scale.firstGroupStart);
        const TurkishWords::Programme &p = TurkishWords::programmes()[g.programme];
        // A group ends three days before the same date its programme's length of months later.
        g.end = g.start.addMonths(p.months).addDays(-3);
        g.kursTuru = kinds[m_rng.weighted({50, 25, 15, 10})];
        // Status comes from the reference day: not started if the group starts after it, finished
        // if it ended before it, otherwise in progress.
        g.durum = g.start > m_opt.today ? u"Başlamadı"_s
                  : g.end < m_opt.today ? u"Bitti"_s
                                        : u"Devam Ediyor"_s;
        // 0 means no exam follows the end; writeGroup() then leaves the exam column NULL.
        g.examId = examAfter(g.end);
        const int perBranch = m_scale.teachersPerBranch;
        // Picks the official teacher from the group's own branch slice of m_teachers.
        g.teacherId = m_teachers[g.branch * perBranch + m_rng.below(perBranch)].id;
        groups.append(g);
    }
    return groups;
}

// In 70 percent of groups the lesson teacher is the official one, found in the branch slice. It is
// always found there, because planGroups() drew teacherId from that slice. Otherwise the lesson
// teacher is drawn from the branch at random and may still be the official teacher.
bool DataGenerator::writeGroup(Group &g)
{
    const TurkishWords::Programme &p = TurkishWords::programmes()[g.programme];
    const int perBranch = m_scale.teachersPerBranch;
    const Teacher *lesson = nullptr;
    if (m_rng.chance(0.7)) {
        for (int i = g.branch * perBranch; !lesson && i < (g.branch + 1) * perBranch; ++i)
            if (m_teachers[i].id == g.teacherId)
                lesson = &m_teachers[i];
    } else {
        lesson = &m_teachers[g.branch * perBranch + m_rng.below(perBranch)];
    }
    const int lessonTeacher = lesson->id;
    // Only private courses keep the lesson teacher's name in the group.
    if (g.kursTuru == u"Özel"_s)
        g.lessonTeacher = lesson->name;
    static const QStringList days{u"Hafta İçi Her Gün"_s, u"Pazartesi-Çarşamba-Cuma"_s, u"Salı-Perşembe"_s,
                                  u"Cumartesi-Pazar"_s};
    static const QStringList hours{u"09:00-12:00"_s, u"13:00-16:00"_s, u"18:30-21:30"_s, u"10:00-17:00"_s};
    const bool official = g.kursTuru.contains(u"Milli Eğitim"_s);
    // Columns are set by name. An unknown name is kept as the inserter's error, which add()
    // reports below.
    QVariantList r = m_grub->blankRow();
    const auto set = [&](const QString &c, const QVariant &v) { m_grub->set(r, c, v); };
    set(u"GKNo"_s, g.id);
    set(u"Devresi"_s, periodId(g.start));
    set(u"GKisaAdDevresi"_s, periodId(g.start));
    set(u"GProgrami"_s, m_programmeIds[g.programme]);
    set(u"GKMiktari"_s, (g.size + 4) / 5 * 5);
    set(u"GKonusu"_s, m_konuIds[g.programme]);
    set(u"GKursBaslamaTarihi"_s, g.start);
    set(u"GKursBitisTarihi"_s, g.end);
    set(u"GDersDersBitisTarihi"_s, g.end.addDays(-7).toString(u"dd.MM.yyyy"_s));
    set(u"GResmiOgretmen"_s, g.teacherId);
    set(u"GDerseGirenOgretmen"_s, lessonTeacher);
    // Only groups whose kind contains "Milli Eğitim" get an outgoing document number and date,
    // dated 7 to 20 days before the start.
    if (official) {
        set(u"GGidenEvrakSayi"_s, m_rng.between(100, 9999));
        set(u"GGidenEvrakTarihi"_s, g.start.addDays(-m_rng.between(7, 20)));
    }
    set(u"GSureAy"_s, p.months);
    set(u"GSureHafta"_s, p.months * 4);
    set(u"GSureSaat"_s, p.hours);
    set(u"GTeoriDers"_s, p.hours * 2 / 5);
    set(u"GUygulamaDers"_s, p.hours - p.hours * 2 / 5);
    if (g.examId)
        set(u"GSertifikaSinavi1"_s, g.examId);
    set(u"GKursTuru"_s, g.kursTuru);
    set(u"GKursDurumu"_s, g.durum);
    set(u"GKurs_Gunleri"_s, m_rng.pick(days));
    set(u"GKurs_Saatleri"_s, m_rng.pick(hours));
    set(u"GKurs_DerslikNo"_s, u"Derslik %1"_s.arg(m_rng.between(1, 8)));
    set(u"GKurs_Kadrolu_Ucretli"_s, m_rng.chance(0.4) ? u"Kadrolu"_s : u"Ücretli"_s);
    set(u"GKurs_Ders_Saati_Sayisi"_s, QString::number(p.hours));
    set(u"GKurs_Kontenjani"_s, QString::number(qMax(40, (g.size + 9) / 10 * 10)));
    if (!m_grub->add(r))
        return fail(m_grub->lastError());

    // Trainees are numbered from 1 within the group.
    for (int sira = 1; sira <= g.size; ++sira)
        if (!writeTrainee(g, sira))
            return false;
    report();
    // Commits happen only at group boundaries, so a transaction can run past RowsPerCommit by one
    // group's worth of rows.
    return commitIfDue();
}

// Flushes every other inserter before the trainees and then updates the single kurum row.
bool DataGenerator::finish()
{
    // The trainees go last, so a database that holds all of them holds everything.
    for (BulkInserter *b : std::as_const(m_inserters))
        if (b != m_kursiyerler && !b->flush())
            return fail(b->lastError());
    if (!m_kursiyerler->flush())
        return fail(m_kursiyerler->lastError());

    const TurkishWords::City &city = cityOf(0);
    QSqlQuery q(m_db);
    // The values below bind in order to the placeholders, 17 of each, so adding a column means
    // inserting its value at the same position. If no row with id 1 exists, the update matches
    // nothing and still succeeds.
    q.prepare(
        u"UPDATE kurum SET KKursAdi1 = ?, KKursAdi2 = ?, KKursIli = ?, KKurumIlce = ?, KKursAdresi1 = ?, "
        u"KKursKurucusu = ?, KKursMuduru = ?, KKurumKodu = ?, KKursKodu = ?, KKurumTelefonu1 = ?, "
        u"KKdvOrani = ?, KSeri = ?, KFaturaNo = ?, KurumKMakbuzSeri = ?, KurumKMakbuzNo = ?, "
        u"SertifikaNo = ?, SMS_Kurum_Bilgisi = ? WHERE id = 1"_s);
    // The address is cut to 50 characters. The founder is a male name and the manager a female
    // one. The invoice, receipt and certificate numbers are bound from the current values of
    // m_salesInvoiceNo, m_receiptNo and m_certificateNo.
    for (const QVariant &v : QVariantList{
             u"Özel Velunat Mesleki Eğitim Kursu"_s, u"Bilgisayar ve Meslek Edindirme Merkezi"_s,
             city.province, city.districts.first(), m_people.address(city).left(50), m_people.fullName(false),
             m_people.fullName(true), u"964512"_s, u"34-1207"_s, m_people.landline(city), 20, u"A"_s,
             m_salesInvoiceNo, u"A"_s, m_receiptNo, m_certificateNo, u"Velunat Kurs"_s})
        q.addBindValue(v);
    if (!q.exec())
        return fail(q.lastError().text());
    // The final commit covers everything written since the last commitIfDue(), including the
    // flushes above.
    if (!m_tx->commit())
        return fail(m_tx->lastError());
    // Forces one last progress line with the final counts.
    report(true);
    return true;
}
