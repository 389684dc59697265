/*
 * Builds the program's datasets, owns its single named database connection and reads and writes
 * program settings. The constructor creates every dataset through make(), which records each one
 * in m_datasets. Connection changes, message-sink changes and name lookups all walk that one list.
 * connectDatabase() or useConnection() must run before any dataset is opened, and prepareSchema()
 * then creates or updates the tables on that connection.
 */
#include "data/DataModule.h"

#include "data/ClientGuard.h"
#include "data/DbSession.h"
#include "data/Money.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

// The order is required: the table and list datasets must exist before the rule and computation
// steps attach to them.
TDataModule1::TDataModule1(QObject *parent)
    : QObject(parent), m_connectionName(QString::fromLatin1(ConnectionName))
{
    // Until setMessageSink and setSession are called, messages go to the built-in silent sink and
    // rules read the module's own session values.
    m_sink = &m_silent;
    m_session = &m_ownSession;
    createTableDatasets();
    createListDatasets();
    attachTraineeRules();
    attachMoneyRules();
    attachOtherRules();
    attachListComputations();
}

// The datasets are QObject children of the module, so QObject deletes them with it.
TDataModule1::~TDataModule1() = default;

SessionValues &TDataModule1::session() const
{
    return *m_session;
}

void TDataModule1::setMessageSink(MessageSink *sink)
{
    // A null sink falls back to the silent one, so m_sink is never null. The loop updates datasets
    // that already exist, and make() gives later ones the current sink.
    m_sink = sink ? sink : &m_silent;
    for (Dataset *d : std::as_const(m_datasets))
        d->setMessageSink(m_sink);
}

// Creates a dataset with the module as its parent and registers it. Each dataset built here
// therefore follows later connection and sink changes and can be found by name.
Dataset *TDataModule1::make(const QString &name, const QString &sql)
{
    auto *d = new Dataset(name, this);
    d->setConnectionName(m_connectionName);
    d->setMessageSink(m_sink);
    d->setSql(sql);
    m_datasets.append(d);
    return d;
}

// This is a linear search that returns the first dataset with the name, or nullptr when no dataset
// has it.
Dataset *TDataModule1::dataset(const QString &name) const
{
    for (Dataset *d : m_datasets)
        if (d->name() == name)
            return d;
    return nullptr;
}

// Every dataset is closed first so that none keeps reading from a connection that is about to be
// replaced.
bool TDataModule1::connectDatabase(const ConnectionParams &p, QString *error)
{
    for (Dataset *d : std::as_const(m_datasets))
        d->close();
    {
        // The first call adds a MySQL connection under the name. Later calls fetch it without
        // opening it, so a reconnect reuses the same name with the new login.
        QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                              ? QSqlDatabase::database(m_connectionName, false)
                              : QSqlDatabase::addDatabase(u"QMYSQL"_s, m_connectionName);
        // An open connection is closed so that the new settings take effect at the next open.
        if (db.isOpen())
            db.close();
        db.setDatabaseName(p.database);
        db.setUserName(p.user);
        db.setPassword(p.password);
        // Never reconnect by itself: the rest of a broken transaction would run on in
        // autocommit and be stored without its first part.
        db.setConnectOptions(u"MYSQL_OPT_CONNECT_TIMEOUT=5"_s);
        // setConnectOptions above replaces the options, so an SSL_CA entry from an earlier call
        // does not carry over. configure keeps the timeout, adds SSL_CA when a CA file is given
        // and puts the guard's prefix in front of the host. If it refuses the host or the CA path,
        // the call returns here with the connection still closed.
        if (!ClientGuard::configure(db, p.host, p.port, p.sslCa, error))
            return false;
        // When the open fails, describe adds a plain reason in front of the library's text for a
        // refused login method or a failed TLS check.
        if (!db.open()) {
            if (error)
                *error = ClientGuard::describe(db.lastError());
            return false;
        }
        // This step runs only after a successful open.
        DbSession::prepare(db);
    }
    return true;
}

// Switches every dataset to another connection, closing each one first. The connection is neither
// opened nor checked. make() reads m_connectionName, so datasets created later use the new name as
// well.
void TDataModule1::useConnection(const QString &connectionName)
{
    m_connectionName = connectionName;
    for (Dataset *d : std::as_const(m_datasets)) {
        d->close();
        d->setConnectionName(connectionName);
    }
}

// Passing false means the connection is looked up but not opened. An unknown name gives an invalid
// QSqlDatabase.
QSqlDatabase TDataModule1::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// The notices are cleared first so that they describe only this run. Each notice goes to the sink
// as a warning, even when ensure fails.
bool TDataModule1::prepareSchema(QString *error)
{
    m_schemaNotices.clear();
    const bool ok = Schema::ensure(database(), error, &m_schemaNotices);
    for (const QString &n : std::as_const(m_schemaNotices))
        m_sink->message(n, QString(), MessageSink::Icon::Warning);
    return ok;
}

// Reuses the shared ZQuery_sys_var dataset by replacing its SQL, so after a call that dataset
// holds only the one-row query and no longer the whole table. A failed open and a missing row both
// return an empty QString; for example, sysVar("X") with no such row gives "".
QString TDataModule1::sysVar(const QString &name)
{
    ZQuery_sys_var->setSql(u"Select * from sys_var where sys_name = :sys_name"_s);
    ZQuery_sys_var->setParam(u"sys_name"_s, name);
    if (!ZQuery_sys_var->open() || ZQuery_sys_var->isEmpty())
        return QString();
    return ZQuery_sys_var->text(u"sys_value"_s);
}

// This is a single upsert. MySQL updates the existing row instead of inserting only when sys_name
// has a unique or primary key.
bool TDataModule1::setSysVar(const QString &name, const QString &value)
{
    QSqlQuery q(database());
    q.prepare(u"INSERT INTO sys_var (sys_name, sys_value) VALUES (?, ?) "
              u"ON DUPLICATE KEY UPDATE sys_value = VALUES(sys_value)"_s);
    const ColumnDef *col = Schema::column(u"sys_var", u"sys_value");
    q.addBindValue(name);
    // When the schema knows the column, the value is fitted to the column's definition; otherwise
    // it is bound as given.
    q.addBindValue(col ? Schema::fitToColumn(*col, value) : QVariant(value));
    // A failed write is reported to the message sink as an error as well as through the false
    // return.
    if (!q.exec()) {
        m_sink->message(q.lastError().text(), QString(), MessageSink::Icon::Error);
        return false;
    }
    return true;
}

// Each master must be created before a setMaster call names it, and each lookup source before the
// addLookupField call that reads it. Reordering these lines would pass pointers that are not yet
// set.
void TDataModule1::createTableDatasets()
{
    ZQuery_Kursiyerler = make(u"ZQuery_Kursiyerler"_s, u"SELECT * FROM kursiyerler ORDER BY id"_s);
    ZQuery_Odeme = make(u"ZQuery_Odeme"_s, u"select * from odeme"_s);
    ZQuery_Grublar = make(u"ZQuery_Grublar"_s, u"select * from grub"_s);
    ZQuery_GrupSec = make(u"ZQuery_GrupSec"_s, u"select * from grub"_s);
    ZQuery_Grub_Baski_Bilgi_Al = make(u"ZQuery_Grub_Baski_Bilgi_Al"_s, u"select * from grub"_s);
    ZQuery_GrpDevre = make(u"ZQuery_GrpDevre"_s, u"Select * from grpdevre"_s);
    ZQuery_Grpprog = make(u"ZQuery_Grpprog"_s, u"Select * from grpprog"_s);
    ZQuery_Konular = make(u"ZQuery_Konular"_s, u"Select * from konu"_s);
    ZQuery_Ogretmen = make(u"ZQuery_Ogretmen"_s, u"Select * from ogretmen"_s);
    ZQuery_Ogretmen_Bilgi_Al = make(u"ZQuery_Ogretmen_Bilgi_Al"_s, u"Select * from ogretmen"_s);
    ZQuery_ogretmen_yapilan_odemeler =
        make(u"ZQuery_ogretmen_yapilan_odemeler"_s, u"Select * from ogretmen_yapilan_odemeler"_s);
    // Payment rows follow the current teacher: the teacher's id is matched against ogretmen_id.
    ZQuery_ogretmen_yapilan_odemeler->setMaster(ZQuery_Ogretmen, u"id"_s, u"ogretmen_id"_s);
    ZQuery_Sertifika_Sinavi = make(u"ZQuery_Sertifika_Sinavi"_s, u"Select * from sertifika_sinavi"_s);
    ZQuery_UniteSinavAdlari = make(u"ZQuery_UniteSinavAdlari"_s, u"Select * from unite_sinav_adlari"_s);
    ZQuery_Kurum = make(u"ZQuery_Kurum"_s, u"Select * from kurum"_s);
    ZQuery_sys_var = make(u"ZQuery_sys_var"_s, u"Select * from sys_var"_s);
    ZQuery_Users = make(u"ZQuery_Users"_s, u"Select * from opduser"_s);
    ZQuery_Kasa = make(u"ZQuery_Kasa"_s, u"SELECT * from kasa"_s);
    ZQuery_Carinin_Kasasi = make(u"ZQuery_Carinin_Kasasi"_s, u"SELECT * from kasa"_s);
    ZQuery_Fatura = make(u"ZQuery_Fatura"_s, u"select * from kpx_fatura_hareket"_s);
    ZQuery_Fatura_Hareket = make(u"ZQuery_Fatura_Hareket"_s, u"select * from kpx_fatura_hareket_detay"_s);
    ZQuery_Max_Fatura_No = make(u"ZQuery_Max_Fatura_No"_s,
                                u"SELECT Max(fatura_belge_no) AS EnBuyukDeger FROM kpx_fatura_hareket"_s);
    ZQuery_Urunler = make(u"ZQuery_Urunler"_s, u"Select * from urunler"_s);
    ZQueryOdemeTurleri = make(u"ZQueryOdemeTurleri"_s, u"Select * from odeme_turu"_s);
    ZQuery_Araclar = make(u"ZQuery_Araclar"_s, u"Select * from araclar"_s);
    ZQuery_Evrak_Defteri = make(u"ZQuery_Evrak_Defteri"_s, u"Select * from evrak_defteri"_s);
    ZQuery_Kursiyerler_VerilenKitaplar =
        make(u"ZQuery_Kursiyerler_VerilenKitaplar"_s, u"select * from kursiyerler_verilenkitaplar"_s);
    ZQuery_kursiyerler_sinav_sonuclari =
        make(u"ZQuery_kursiyerler_sinav_sonuclari"_s, u"select * from kursiyerler_sinav_sonuclari"_s);
    ZQuery_Kursiyerler_gelmedigi_gunler =
        make(u"ZQuery_Kursiyerler_gelmedigi_gunler"_s, u"select * from kursiyerler_gelmedigi_gunler"_s);
    ZQuery_kursiyerler_resimler =
        make(u"ZQuery_kursiyerler_resimler"_s, u"select * from kursiyerler_resimler"_s);
    // Pictures are linked through the identity number field, not through id.
    ZQuery_kursiyerler_resimler->setMaster(ZQuery_Kursiyerler, u"CuzdanTCKimlikNo"_s, u"sbTCKimlikNo"_s);
    ZQueryAdaylar = make(u"ZQueryAdaylar"_s, u"Select * from adaylar"_s);
    ZQueryAdaylarGorusmeler = make(u"ZQueryAdaylarGorusmeler"_s, u"Select * from adaylar_gorusmeler"_s);
    ZQueryAdaylarGorusmeler->setMaster(ZQueryAdaylar, u"id"_s, u"adaylar_id"_s);
    ZQuery_firmalar = make(u"ZQuery_firmalar"_s, u"select * from firmalar"_s);
    ZQuery_firmalar_teklif = make(u"ZQuery_firmalar_teklif"_s, u"select * from firmalar_teklif"_s);
    ZQuery_firmalar_teklif_detay =
        make(u"ZQuery_firmalar_teklif_detay"_s, u"select * from firmalar_teklif_detay"_s);
    ZQuery_firmalar_teklif_detay->setMaster(ZQuery_firmalar_teklif, u"id"_s, u"firmalar_teklif_id"_s);
    // These three start with empty SQL, so setSql must give them a statement before they are
    // opened.
    ZQuery_Sorgu3 = make(u"ZQuery_Sorgu3"_s, QString());
    ZQuerySorgu2 = make(u"ZQuerySorgu2"_s, QString());
    ZQuerySorgu = make(u"ZQuerySorgu"_s, QString());

    // Lookup columns
    ZQuery_Kursiyerler->addLookupField(u"lkp_Programi"_s, u"KursiyerGrupProgrami"_s, ZQuery_Grpprog,
                                       u"GrupProgramiKNo"_s, u"GrupProgrami"_s, u"Grup Programı"_s);
    // In the argument pattern, each lookup names the new column, this dataset's key field, the
    // source dataset with its key and the field it shows, and a header. The source datasets are
    // created above.
    ZQuery_Kursiyerler->addLookupField(u"lkp_Grubu"_s, u"KursiyerGrupDevresi"_s, ZQuery_GrpDevre,
                                       u"GrupDevresiKno"_s, u"GrupDevresi"_s, u"Grubu Text"_s);
    ZQuery_Grublar->addLookupField(u"lkp_Ogretmen"_s, u"GResmiOgretmen"_s, ZQuery_Ogretmen, u"id"_s, u"OAd"_s,
                                   u"Öğretmen Adı"_s);
    ZQuery_Grublar->addLookupField(u"lkp_Grup_Adi"_s, u"GProgrami"_s, ZQuery_Grpprog, u"GrupProgramiKNo"_s,
                                   u"GrupProgrami"_s, u"Grup Adı"_s);
    ZQuery_Grublar->addLookupField(u"lkp_Devresi"_s, u"Devresi"_s, ZQuery_GrpDevre, u"GrupDevresiKno"_s,
                                   u"GrupDevresi"_s, u"Grup Devresi"_s);
    ZQuery_Grub_Baski_Bilgi_Al->addLookupField(u"lkp_Kisa_Ad_Devresi"_s, u"GKisaAdDevresi"_s, ZQuery_GrpDevre,
                                               u"GrupDevresiKno"_s, u"GrupKisaAdDevresi"_s,
                                               u"Grup Kısa Ad Devresi"_s);

    // Computed columns
    const QMetaType money = QMetaType::fromType<Money>();
    // Each name and label pair becomes a computed column of Money type. calc_ToplamBakiye is added
    // on its own after the loop with the same type.
    for (const auto &[n, label] : {std::pair{u"calc2ToplamUcret"_s, u"Toplam Ücret"_s},
                                   std::pair{u"calc2ToplamOdenen"_s, u"Toplam Ödenen"_s},
                                   std::pair{u"calc2ToplamKalan"_s, u"Toplam Kalan"_s},
                                   std::pair{u"calc2AcilOdenmesiGereken"_s, u"Acil Ödenmesi Gereken"_s}})
        ZQuery_Kursiyerler->addComputedField(n, money, label);
    ZQuery_Kursiyerler->addComputedField(u"calc_ToplamBakiye"_s, money, u"Toplam Bakiye"_s);
    // The teacher dataset has both calcBakiyee and calcBakiye; they are separate columns with
    // different labels.
    for (const auto &[n, label] :
         {std::pair{u"calcBorc"_s, u"Toplam Borç"_s}, std::pair{u"calcAlacak"_s, u"Toplam Alacak"_s},
          std::pair{u"calcBakiyee"_s, u"Toplam Bakiye"_s}, std::pair{u"calcBakiye"_s, u"Bakiye"_s}})
        ZQuery_Ogretmen->addComputedField(n, money, label);
    for (const auto &[n, label] :
         {std::pair{u"calcBorc"_s, u"Borç"_s}, std::pair{u"calcAlacak"_s, u"Alacak"_s},
          std::pair{u"calcBakiye"_s, u"Bakiye"_s}})
        ZQuery_firmalar->addComputedField(n, money, label);
}

// Pairs each report wrapper name with its dataset. Many entries point to list datasets that
// createListDatasets sets up, and the constructor always runs that before this method can be
// called.
QList<QPair<QString, Dataset *>> TDataModule1::reportWrappers() const
{
    return {
        {u"frxDBDatasetZQuery_Kursiyerler"_s, ZQuery_Kursiyerler},
        {u"frxDBDatasetZQuery_Fatura"_s, ZQuery_Fatura},
        {u"frxDBDatasetZQuery_Fatura_Hareket"_s, ZQuery_Fatura_Hareket},
        {u"frxDBDatasetZQuery_CariEkste"_s, ZQueryCariEkstre},
        {u"frxDBDatasetZQuery_Kasa"_s, ZQuery_Kasa},
        {u"frxDBDatasetZQuery_Carinin_Kasasi"_s, ZQuery_Carinin_Kasasi},
        {u"frxDBDatasetZQuery_Sorgu"_s, ZQuery_Sorgu},
        {u"frxDBDatasetZQuery_Grublar"_s, ZQuery_Grublar},
        {u"frxDBDatasetZQuery_Kurum"_s, ZQuery_Kurum},
        {u"frxDBDatasetZQuery_Odeme"_s, ZQuery_Odeme},
        {u"frxDBDatasetZQuery_Taksitler_Carili"_s, ZQuery_Taksitler_Carili},
        {u"frxDBDatasetZQuery_RPTQuerySinavaGirecekKursiyerler"_s, RPTQuerySinavaGirecekKursiyerler},
        {u"frxDBDatasetZQuery_RPTQuerySertifikaAlmayaHakKazananlar"_s, ZQuerySertifikaAlmayaHakKazananlar},
        {u"frxDBDatasetZQuery_RPTQueryKursaKatilimBelgesi"_s, ZQueryKursaKatilimBelgesi},
        {u"frxDBDatasetZQuery_Evrak_Defteri"_s, ZQuery_Evrak_Defteri},
        {u"frxDBDataset_firmalar_teklif"_s, ZQuery_firmalar_teklif},
        {u"frxDBDataset_firmalar_teklif_detay"_s, ZQuery_firmalar_teklif_detay},
        {u"frxDBDataset_firmalar"_s, ZQuery_firmalar},
        {u"frxDBDataset_firmalar_teklif_detay_firma"_s, ZQuery_firmalar_teklif_detay_firma},
        {u"frxDBDatasetZQuery_GrupluTumKursiyerler"_s, ZQueryGrupluTumKursiyerler},
        {u"frxDBDatasetZQuery_Kursiyerler_VerilenKitaplar"_s, ZQuery_Kursiyerler_VerilenKitaplar},
        {u"frxDBDatasetZQuery_TumKursiyerlereVerilenKitaplar"_s, ZQueryTumKursiyerlereVerilenKitaplar},
        {u"frxDBDatasetZQuery_StokMevcudu"_s, ZQueryStokMevcudu},
        {u"frxDBDatasetZQuery_Kursiyerler_gelmedigi_gunler"_s, ZQuery_Kursiyerler_gelmedigi_gunler},
        {u"frxDBDatasetZQuery_kursiyerler_sinav_sonuclari"_s, ZQuery_kursiyerler_sinav_sonuclari},
        {u"frxDBDatasetkursiyerler_resimler"_s, ZQuery_kursiyerler_resimler},
        {u"frxDBDatasetSinavaGirecekKursiyerler_Resimler"_s, RPTQuerySinavaGirecekKursiyerler_Resimler},
        {u"frxDBDatasetZQuery_RPTKutukDefteri"_s, ZQueryKutukDefteri},
        {u"frxDBDatasetZQuery_Gorusmeler"_s, ZQueryAdaylarGorusmeler},
        // The candidate wrapper carries the interview wrapper's name too; a template
        // asking for that name gets the interviews, as the first wrapper registered.
        {u"frxDBDatasetZQuery_Gorusmeler"_s, ZQueryAdaylar},
        {u"frxDBDatasetZQuery_AdaylarGorusmelerFull"_s, ZQueryAdaylarGorusmelerFull},
        {u"frxOgretmen"_s, ZQuery_Ogretmen},
        {u"frxOgretmenYapilanOdemeler"_s, ZQuery_ogretmen_yapilan_odemeler},
        // The statement prints what the teacher earned beside what was paid.
        {u"frxOgretmenGirdigiDersler"_s, ZQuery_ogretmen_girdigi_dersler},
    };
}
