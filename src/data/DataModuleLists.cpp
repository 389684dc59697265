// The joined list and report datasets and their computed columns.
#include "data/DataModule.h"
#include "data/ExamRules.h"
#include "data/ListQueries.h"

#include <QDate>

using namespace Qt::StringLiterals;

// Builds every list and report dataset from the ListQueries statements through make, then sets
// master links, write-back tables, lookup columns, computed columns and labels. Each dataset made
// here is created before any later step names it. ZQuery_Ogretmen, ZQuery_Grpprog,
// ZQuery_GrpDevre, ZQuery_Konular and ZQuery_Max_Fatura_No are used here but not made here, and
// ZQuery_Max_Fatura_No is dereferenced, so that one at least must already exist when this runs.
void TDataModule1::createListDatasets()
{
    using namespace ListQueries;
    // The exam list joins the trainee select, with photos required, to the where clause built by
    // sinavaGirecekWhere.
    RPTQuerySinavaGirecekKursiyerler = make(u"RPTQuerySinavaGirecekKursiyerler"_s,
                                            sinavaGirecekSelect(Photo::Required) + sinavaGirecekWhere());
    // The photo rows are taken from the whole kursiyerler_resimler table, and the master link set
    // next narrows them to the current exam row.
    RPTQuerySinavaGirecekKursiyerler_Resimler =
        make(u"RPTQuerySinavaGirecekKursiyerler_Resimler"_s, u"select * from kursiyerler_resimler"_s);
    // Master and detail are paired through CuzdanTCKimlikNo and sbTCKimlikNo.
    RPTQuerySinavaGirecekKursiyerler_Resimler->setMaster(RPTQuerySinavaGirecekKursiyerler,
                                                         u"CuzdanTCKimlikNo"_s, u"sbTCKimlikNo"_s);
    // Uses the same select as the exam list, so it has the same columns. Only the where clause
    // differs, so the same lookups and computed columns can be added to both.
    ZQuerySertifikaAlmayaHakKazananlar =
        make(u"ZQuerySertifikaAlmayaHakKazananlar"_s,
             sinavaGirecekSelect(Photo::Required) + sertifikaAlmayaHakWhere());
    // Uses the select with the photo optional and no where clause, so it takes every row the
    // select gives.
    ZQueryKursaKatilimBelgesi = make(u"ZQueryKursaKatilimBelgesi"_s, sinavaGirecekSelect(Photo::Optional));
    ZQueryKutukDefteri = make(u"ZQueryKutukDefteri"_s, kutukDefteri());
    ZQuery_Taksitler_Carili = make(u"ZQuery_Taksitler_Carili"_s, taksitlerCarili());
    ZQueryGrupluTumKursiyerler = make(u"ZQueryGrupluTumKursiyerler"_s, grupluTumKursiyerler());
    ZQueryTumKursiyerlereVerilenKitaplar =
        make(u"ZQueryTumKursiyerlereVerilenKitaplar"_s, tumKursiyerlereVerilenKitaplar());
    ZQueryStokMevcudu = make(u"ZQueryStokMevcudu"_s, stokMevcudu());
    ZQuery_Sorgu = make(u"ZQuery_Sorgu"_s, stokSorgu());
    ZQueryCariEkstre = make(u"ZQueryCariEkstre"_s, cariEkstre());
    ZQueryCariEkstreEskiToplam = make(u"ZQueryCariEkstreEskiToplam"_s, cariEkstreEskiToplam());
    ZQuery_ogretmen_girdigi_dersler = make(u"ZQuery_ogretmen_girdigi_dersler"_s, ogretmenGirdigiDersler());
    ZQuery_ogretmen_girdigi_dersler->setMaster(ZQuery_Ogretmen, u"OAd"_s, u"Oogretmen"_s);
    ZQuery_firmalar_teklif_detay_firma = make(u"ZQuery_firmalar_teklif_detay_firma"_s, teklifDetayFirma());
    ZQueryAdaylarGorusmelerFull = make(u"ZQueryAdaylarGorusmelerFull"_s, adaylarGorusmelerFull());
    // Reuses the full candidate-meeting statement with a date filter. The :tarih parameter must be
    // bound before this dataset is opened.
    ZQueryAdaylarGorusmelerFull_Hatirlatma =
        make(u"ZQueryAdaylarGorusmelerFull_Hatirlatma"_s,
             adaylarGorusmelerFull() + u" WHERE gr.SonrakiGorusmeTarihi = :tarih"_s);

    // Which table a list writes to when a screen edits one of its rows.
    for (Dataset *d :
         {RPTQuerySinavaGirecekKursiyerler, ZQuerySertifikaAlmayaHakKazananlar, ZQueryKursaKatilimBelgesi,
          ZQueryKutukDefteri, ZQueryGrupluTumKursiyerler, ZQueryTumKursiyerlereVerilenKitaplar})
        d->setBaseTable(u"kursiyerler"_s, u"id"_s);
    // Edits to instalment rows are written to odeme, keyed by OKNo.
    ZQuery_Taksitler_Carili->setBaseTable(u"odeme"_s, u"OKNo"_s);
    ZQueryAdaylarGorusmelerFull->setBaseTable(u"adaylar"_s, u"id"_s);
    ZQueryAdaylarGorusmelerFull_Hatirlatma->setBaseTable(u"adaylar"_s, u"id"_s);
    for (Dataset *d :
         {ZQueryStokMevcudu, ZQuery_Sorgu, ZQueryCariEkstre, ZQueryCariEkstreEskiToplam,
          ZQuery_ogretmen_girdigi_dersler, ZQuery_firmalar_teklif_detay_firma, ZQuery_Max_Fatura_No})
        d->setBaseTable(QString());

    // Lookup columns
    for (Dataset *d :
         {RPTQuerySinavaGirecekKursiyerler, ZQuerySertifikaAlmayaHakKazananlar, ZQueryKursaKatilimBelgesi}) {
        // Each lookup names the new column, this dataset's key column, the lookup dataset, that
        // dataset's key, the column to show, and a label.
        d->addLookupField(u"GProgramiText"_s, u"GProgrami"_s, ZQuery_Grpprog, u"GrupProgramiKNo"_s,
                          u"GrupProgrami"_s, u"Grup Programı"_s);
        d->addLookupField(u"GDevreKisaAdText"_s, u"GKisaAdDevresi"_s, ZQuery_GrpDevre, u"GrupDevresiKno"_s,
                          u"GrupKisaAdDevresi"_s, u"Grup Kısa Ad Devresi"_s);
    }
    // The exam list gets no subject lookup, only the certificate and attendance lists do.
    for (Dataset *d : {ZQuerySertifikaAlmayaHakKazananlar, ZQueryKursaKatilimBelgesi})
        d->addLookupField(u"GKonusu_TEXT"_s, u"GKonusu"_s, ZQuery_Konular, u"KKonusuKNo"_s, u"KKonusu"_s,
                          u"Konu Adı"_s);
    // The instalment list shows the group's term, programme and teacher name through three lookups
    // against the shared reference datasets.
    ZQuery_Taksitler_Carili->addLookupField(u"lkp_GrpDevre"_s, u"Devresi"_s, ZQuery_GrpDevre,
                                            u"GrupDevresiKno"_s, u"GrupDevresi"_s, u"Grup Devresi"_s);
    ZQuery_Taksitler_Carili->addLookupField(u"lkp_Programi"_s, u"GProgrami"_s, ZQuery_Grpprog,
                                            u"GrupProgramiKNo"_s, u"GrupProgrami"_s, u"Grup Programı"_s);
    ZQuery_Taksitler_Carili->addLookupField(u"lkp_Derse_Giren_Ogretmen"_s, u"GDerseGirenOgretmen"_s,
                                            ZQuery_Ogretmen, u"id"_s, u"OAd"_s,
                                            u"Derse Giren Öğretmen Adı"_s);

    // Computed columns
    const QMetaType text = QMetaType::fromType<QString>();
    // HakHesapTXT is an int on the exam list but text on the certificate list. The shared
    // entitlement hook writes the same e.hakHesap into both.
    RPTQuerySinavaGirecekKursiyerler->addComputedField(u"HakHesapTXT"_s, QMetaType::fromType<int>(),
                                                       u"Sınav Hakkı"_s);
    ZQuerySertifikaAlmayaHakKazananlar->addComputedField(u"HakHesapTXT"_s, text, u"Sınav Hakkı"_s);
    for (Dataset *d : {RPTQuerySinavaGirecekKursiyerler, ZQuerySertifikaAlmayaHakKazananlar}) {
        // Filled row by row by the entitlement hook in attachListComputations, together with
        // HakHesapTXT.
        d->addComputedField(u"NotTXT"_s, text, u"Yazılı Notu"_s);
        d->addComputedField(u"KurumKoduTXT"_s, text, u"Kurum Kodu"_s);
        d->addComputedField(u"SertifikaNo_TEXT"_s, text, u"Program No"_s);
    }
    // Filled by the overdue-days hook from OOdemeTarihi.
    ZQuery_Taksitler_Carili->addComputedField(u"KacGunGecikti"_s, QMetaType::fromType<int>(),
                                              u"Kaç Gün Gecikti"_s);
    ZQuery_Sorgu->addComputedField(u"Kalan"_s, QMetaType::fromType<double>());

    // Columns the queries make themselves; "Giren", "Kalan", "Alacak", "Adet" and "Fiyat"
    // read as they are.
    for (Dataset *d : {ZQueryStokMevcudu, ZQuery_Sorgu})
        d->setFieldLabel(u"Cikan"_s, u"Çıkan"_s);
    for (Dataset *d : {ZQueryCariEkstre, ZQueryCariEkstreEskiToplam}) {
        d->setFieldLabel(u"IslemTarihi"_s, u"İşlem Tarihi"_s);
        d->setFieldLabel(u"Borc"_s, u"Borç"_s);
        d->setFieldLabel(u"IslemTuru"_s, u"İşlem Türü"_s);
    }
    ZQueryKutukDefteri->setFieldLabel(u"lkp_Grubu"_s, u"Devre No"_s);
    ZQueryKutukDefteri->setFieldLabel(u"lkp_Programi"_s, u"Programı"_s);
    // ZQuery_Max_Fatura_No's column gets its label here, although this method does not create that
    // dataset.
    ZQuery_Max_Fatura_No->setFieldLabel(u"EnBuyukDeger"_s, u"En Büyük Değer"_s);
}

// Installs compute hooks. Each hook is given a dataset and an inclusive row range from first to
// last, and it writes only computed columns.
void TDataModule1::attachListComputations()
{
    // For each row, reads the five results and written scores, asks ExamRules for the entitlement,
    // and fills the four computed columns that both exam datasets declare.
    const auto entitlement = [this](Dataset &d, int first, int last) {
        for (int r = first; r <= last; ++r) {
            std::array<QString, 5> sonuc;
            std::array<std::optional<int>, 5> yazili;
            for (int n = 0; n < 5; ++n) {
                sonuc[n] = d.value(r, u"SinavSonucu%1"_s.arg(n + 1)).toString();
                const QVariant y = d.value(r, u"Yazili%1"_s.arg(n + 1));
                // A null written score stays an empty optional. This lets ExamRules tell a missing
                // exam from a score of 0.
                if (!y.isNull())
                    yazili[n] = y.toInt();
            }
            const ExamRules::Entitlement e = ExamRules::entitlement(sonuc, yazili);
            // Institution code and programme number come from the session, so every row of a fill
            // shows the same two values.
            d.setComputedValue(r, u"KurumKoduTXT"_s, session().KurumKodu);
            d.setComputedValue(r, u"SertifikaNo_TEXT"_s, session().SecilenProgramNo);
            d.setComputedValue(r, u"HakHesapTXT"_s, e.hakHesap);
            // An empty note is stored as null, not as empty text.
            d.setComputedValue(r, u"NotTXT"_s, e.notTxt.isEmpty() ? QVariant() : QVariant(e.notTxt));
        }
    };
    // Both datasets declare KurumKoduTXT, SertifikaNo_TEXT, HakHesapTXT and NotTXT, which is what
    // lets them share this one hook.
    RPTQuerySinavaGirecekKursiyerler->setComputeHook(entitlement);
    ZQuerySertifikaAlmayaHakKazananlar->setComputeHook(entitlement);

    ZQuery_Taksitler_Carili->setComputeHook([](Dataset &d, int first, int last) {
        // Today's date is read once per call, so all rows of one fill count to the same day.
        const QDate today = QDate::currentDate();
        // A row without a due date counts from the date origin of the old program.
        static const QDate origin(1899, 12, 30);
        for (int r = first; r <= last; ++r) {
            const QVariant due = d.value(r, u"OOdemeTarihi"_s);
            const QDate from = due.isNull() ? origin : due.toDate();
            // A due date ten days ago gives 10 and a future one gives a negative count. A null due
            // date gives the days since the origin, which is a very large number.
            d.setComputedValue(r, u"KacGunGecikti"_s, int(from.daysTo(today)));
        }
    });
}
