#pragma once

#include "data/Dataset.h"
#include "data/MessageSink.h"
#include "data/SessionValues.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

class QAbstractItemModel;

struct ConnectionParams
{
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString database = QStringLiteral("VelunatNefta7Data");
    QString user;
    QString password;
    // CA file of a server reached over TLS; empty for none.
    QString sslCa;
};

// The data module: the program's one connection, the shared datasets with their
// record rules, and the list and report datasets. Created once, lives for the run.
class TDataModule1 : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *ConnectionName = "ZConnection1";

    explicit TDataModule1(QObject *parent = nullptr);
    ~TDataModule1() override;

    // --- Connection
    // Opens `ZConnection1`; the login takes its values from the settings, never from a
    // built-in default. Returns false with the server's text in *error.
    bool connectDatabase(const ConnectionParams &p, QString *error = nullptr);
    // Uses an already open connection by name (tests, tools).
    void useConnection(const QString &connectionName);
    QSqlDatabase database() const;
    QString connectionName() const { return m_connectionName; }
    // Creates or updates the tables; false with a message in *error. What it left
    // undone for the stored rows' sake goes to the message sink as warnings.
    bool prepareSchema(QString *error = nullptr);
    QStringList schemaNotices() const { return m_schemaNotices; }

    void setMessageSink(MessageSink *sink);
    MessageSink *messageSink() const { return m_sink; }
    // The session values the rules read; owned by the session record.
    void setSession(SessionValues *session) { m_session = session; }
    SessionValues &session() const;

    // Every dataset, for lookups by name (report wrappers, tests).
    QList<Dataset *> datasets() const { return m_datasets; }
    Dataset *dataset(const QString &name) const;
    // Report wrapper user names ("frxDBDatasetZQuery_Kursiyerler") and their datasets.
    QList<QPair<QString, Dataset *>> reportWrappers() const;

    // --- Shared table datasets
    Dataset *ZQuery_Kursiyerler;
    Dataset *ZQuery_Odeme;
    Dataset *ZQuery_Grublar;
    Dataset *ZQuery_GrupSec;
    Dataset *ZQuery_Grub_Baski_Bilgi_Al;
    Dataset *ZQuery_GrpDevre;
    Dataset *ZQuery_Grpprog;
    Dataset *ZQuery_Konular;
    Dataset *ZQuery_Ogretmen;
    Dataset *ZQuery_Ogretmen_Bilgi_Al;
    Dataset *ZQuery_ogretmen_yapilan_odemeler;
    Dataset *ZQuery_Sertifika_Sinavi;
    Dataset *ZQuery_UniteSinavAdlari;
    Dataset *ZQuery_Kurum;
    Dataset *ZQuery_sys_var;
    Dataset *ZQuery_Users;
    Dataset *ZQuery_Kasa;
    Dataset *ZQuery_Carinin_Kasasi;
    Dataset *ZQuery_Fatura;
    Dataset *ZQuery_Fatura_Hareket;
    Dataset *ZQuery_Max_Fatura_No;
    Dataset *ZQuery_Urunler;
    Dataset *ZQueryOdemeTurleri;
    Dataset *ZQuery_Araclar;
    Dataset *ZQuery_Evrak_Defteri;
    Dataset *ZQuery_Kursiyerler_VerilenKitaplar;
    Dataset *ZQuery_kursiyerler_sinav_sonuclari;
    Dataset *ZQuery_Kursiyerler_gelmedigi_gunler;
    Dataset *ZQuery_kursiyerler_resimler;
    Dataset *ZQueryAdaylar;
    Dataset *ZQueryAdaylarGorusmeler;
    Dataset *ZQuery_firmalar;
    Dataset *ZQuery_firmalar_teklif;
    Dataset *ZQuery_firmalar_teklif_detay;
    Dataset *ZQuery_Sorgu3;
    Dataset *ZQuerySorgu2;
    Dataset *ZQuerySorgu;

    // --- List and report datasets
    Dataset *RPTQuerySinavaGirecekKursiyerler;
    Dataset *RPTQuerySinavaGirecekKursiyerler_Resimler;
    Dataset *ZQuerySertifikaAlmayaHakKazananlar;
    Dataset *ZQueryKursaKatilimBelgesi;
    Dataset *ZQueryKutukDefteri;
    Dataset *ZQuery_Taksitler_Carili;
    Dataset *ZQueryGrupluTumKursiyerler;
    Dataset *ZQueryTumKursiyerlereVerilenKitaplar;
    Dataset *ZQueryStokMevcudu;
    Dataset *ZQuery_Sorgu;
    Dataset *ZQueryCariEkstre;
    Dataset *ZQueryCariEkstreEskiToplam;
    Dataset *ZQuery_ogretmen_girdigi_dersler;
    Dataset *ZQuery_firmalar_teklif_detay_firma;
    Dataset *ZQueryAdaylarGorusmelerFull;
    Dataset *ZQueryAdaylarGorusmelerFull_Hatirlatma;

    // Reads one program definition (`sys_var`); a missing row reads as empty.
    QString sysVar(const QString &name);
    bool setSysVar(const QString &name, const QString &value);

private:
    Dataset *make(const QString &name, const QString &sql);
    void createTableDatasets();
    void createListDatasets();
    void attachTraineeRules();
    void attachMoneyRules();
    void attachOtherRules();
    void attachListComputations();

    QString m_connectionName;
    MessageSink *m_sink = nullptr;
    QStringList m_schemaNotices;
    SilentMessageSink m_silent;
    SessionValues m_ownSession;
    SessionValues *m_session = nullptr;
    QList<Dataset *> m_datasets;
};
