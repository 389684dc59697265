/*
 * Holds one trainee's carried column values, taken from the trainee dataset. On paste it either
 * posts them as a new trainee or, after a cut, moves the original row to another group. copy()
 * fills m_values and clears m_cutId; cut() does the same and then records the row's id, so
 * hasCut() decides which path paste() takes. The move runs as SQL in one transaction and renumbers
 * SiraNo in the group the trainee left, while the copy goes through the dataset's append and post.
 * Both finish by renumbering the shown rows through TraineeLists when the list is open. After a
 * move the id is dropped but the values remain, so a later paste makes a copy.
 */
#include "mainwindow/TraineeClipboard.h"

#include "data/Dataset.h"
#include "data/Transaction.h"
#include "mainwindow/TraineeLists.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Gives the stem followed by each number from `from` to `to` inclusive; e.g. ("Evrak", 1, 10)
// yields Evrak1 to Evrak10.
QStringList numberedColumns(const char *stem, int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::fromLatin1(stem) + QString::number(i);
    return l;
}

QStringList buildColumns()
{
    QStringList c{u"OgrenciKayitNo"_s,
                  u"CuzdanTCKimlikNo"_s,
                  u"CuzdanAdiSoyadi"_s,
                  u"CuzdanAdi"_s,
                  u"CuzdanSoyadi"_s,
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
                  u"CuzdanKayitliOlduguKoy"_s,
                  u"CuzdanKayitliOlduguCiltNo"_s,
                  u"CuzdanKayitliOlduguAileSira"_s,
                  u"CuzdanKayitliOlduguSiraNo"_s,
                  u"CuzdanKayitNo"_s,
                  u"CuzdanVerildigiYer"_s,
                  u"CuzdanVerilisTarihi"_s,
                  u"Mezuniyeti"_s,
                  u"EvAdresi"_s,
                  u"IsAdresi"_s,
                  u"EvTel1"_s,
                  u"EvTel2"_s,
                  u"CepTel1"_s,
                  u"CepTel2"_s,
                  u"IsTel1"_s,
                  u"IsTel2"_s,
                  u"EmailAdresi"_s,
                  u"TebligatAdresi"_s,
                  u"KursiyerGrupProgrami"_s,
                  u"KursiyerGrupDevresi"_s,
                  u"KKayitDurumu"_s,
                  u"KursDurumu"_s,
                  u"ToplamKursUcreti"_s,
                  u"Pesinat"_s,
                  u"TaksitSayisi"_s,
                  u"OdenenKursUcreti"_s,
                  u"KalanBakiye"_s,
                  u"SenetIcinNot"_s};
    c << numberedColumns("Evrak", 1, 10);
    c << QStringList{u"BirakmaNedeni"_s,
                     u"BirakmaTarihi"_s,
                     u"BirakmaNotuAciklama"_s,
                     u"MazeretDilekcesi"_s,
                     u"GelenEvrakDefterNo"_s,
                     u"SinavKimligiDuzenlendiMi1"_s,
                     u"SinavKimliginiAldiMi1"_s,
                     u"SinavKimligiAldigiTarih1"_s,
                     u"SertifikaNo"_s,
                     u"SertifikaVerildiMi"_s,
                     u"SertifikaVerilisTarihi"_s,
                     u"SertifikaBelgeTarihi"_s,
                     u"AlinanSertifikaUcreti"_s,
                     u"KursBitirmeBelgesiNo"_s,
                     u"KursBitirmeBelgesiVerildiMi"_s,
                     u"KursBitirmeBelgesiVerilisTarihi"_s};
    // Each of these stems adds its five numbered columns, stem1 to stem5, one stem after the
    // other.
    c << numberedColumns("SinavUcretOdemeTarihi", 1, 5) << numberedColumns("SinavUcreti", 1, 5)
      << numberedColumns("SinavSonucu", 1, 5) << numberedColumns("Yazili", 1, 5) << numberedColumns("Uygulama", 1, 5);
    c << QStringList{u"Ortalama"_s,
                     u"Derece"_s,
                     u"FaturaUnvani"_s,
                     u"FaturaAdresi"_s,
                     u"FaturaVergiDairesi"_s,
                     u"FaturaVergiNo"_s,
                     u"Notlar"_s,
                     u"KaydiSilindi"_s,
                     u"TumIslemleriBitti"_s,
                     u"SertifikaAlabilir"_s,
                     u"SmsGonderilsin"_s,
                     u"GorusmeNotlari"_s,
                     u"EkTanim1"_s,
                     u"EkTanim2"_s,
                     u"EkTanim3"_s,
                     u"VeliAdiSoyadi"_s,
                     u"VeliCepTel1"_s,
                     u"ResimYolu"_s,
                     u"SertifikaNotu"_s};
    // The first column of each of these three stems is listed above by name, so only 2 to 5 are
    // added here.
    c << numberedColumns("SinavKimligiDuzenlendiMi", 2, 5) << numberedColumns("SinavKimliginiAldiMi", 2, 5)
      << numberedColumns("SinavKimligiAldigiTarih", 2, 5);
    c << QStringList{u"SertifikaDuzenlendiMi"_s, u"AlinanSertifikaUcretiTarihi"_s,
                     u"KursDurumuKesinGecici"_s, u"DevamEttigiSure_Saat"_s,
                     u"DevamEttigiSure_Gun"_s,   u"Kurs_Baslama_Tarihi"_s,
                     u"Kurs_Bitis_Tarihi"_s,     u"Fatura_No"_s,
                     u"Hatirlatma_Tarihi"_s,     u"Hatirlatma_Notu"_s};
    return c;
}

bool refuse(QString *error, const QString &text)
{
    // error may be null. Returning false lets each caller refuse and exit in one statement.
    if (error)
        *error = text;
    return false;
}

} // namespace

const QStringList &TraineeClipboard::columns()
{
    // Built once on first use and shared by every clipboard.
    static const QStringList c = buildColumns();
    return c;
}

bool TraineeClipboard::copy(const Dataset &k)
{
    // Without an open dataset and a current row nothing is taken, and the clipboard keeps what it
    // held.
    if (!k.isOpen() || k.currentRow() < 0)
        return false;
    QHash<QString, QVariant> values;
    for (const QString &c : columns())
        if (k.hasField(c))
            values.insert(c, k.value(c));
    // A copy replaces the clipboard and clears any earlier cut id, so copying after a cut turns
    // the next paste into a new trainee.
    m_values = values;
    m_cutId = QVariant();
    return true;
}

bool TraineeClipboard::cut(const Dataset &k)
{
    if (!copy(k))
        return false;
    // Only the id is kept beyond the copied values; paste moves this row rather than inserting the
    // values.
    m_cutId = k.value(u"id"_s);
    return true;
}

bool TraineeClipboard::paste(Dataset &k, const Dataset &group, QString *error)
{
    if (isEmpty())
        return refuse(error, u"Hafızada yapıştırılacak kursiyer yok."_s);
    // The target is the group dataset's current row, and that row must have a GKNo.
    if (!group.isOpen() || group.currentRow() < 0 || group.value(u"GKNo"_s).isNull())
        return refuse(error, u"Yapıştırılacak grup seçilmedi. Önce Grup Listesi'nden hedef grubu seçiniz."_s);
    return hasCut() ? moveCut(k, group, error) : insertCopy(k, group, error);
}

bool TraineeClipboard::moveCut(Dataset &k, const Dataset &group, QString *error)
{
    QSqlDatabase db = k.database();
    const QVariant target = group.value(u"GKNo"_s);
    {
        Transaction t(db);
        if (!t.isActive())
            return refuse(error, t.lastError());
        QSqlQuery q(db);
        // FOR UPDATE locks the cut row for the transaction and reads the group it is in now, which
        // the renumbering below needs.
        q.prepare(u"SELECT GrupKayitNo FROM kursiyerler WHERE id = ? FOR UPDATE"_s);
        q.addBindValue(m_cutId);
        if (!Transaction::exec(q))
            return refuse(error, Transaction::errorText(q.lastError()));
        if (!q.next())
            return refuse(error, u"Kesilen kursiyer kaydı artık yok; yapıştırılamadı."_s);
        const QVariant source = q.value(0);

        // The moved trainee is left out of the maximum, so a move within one group still gets a
        // new last number; e.g. others at 1, 3 and 4 give 5. Deleted rows do not count.
        q.prepare(u"SELECT COALESCE(MAX(SiraNo), 0) + 1 FROM kursiyerler WHERE GrupKayitNo = ? AND id <> ? "
                  u"AND COALESCE(KaydiSilindi, '') <> 'Evet'"_s);
        q.addBindValue(target);
        q.addBindValue(m_cutId);
        if (!Transaction::exec(q) || !q.next())
            return refuse(error, Transaction::errorText(q.lastError()));
        const int nextNo = q.value(0).toInt();

        q.prepare(
            u"UPDATE kursiyerler SET GrupKayitNo = ?, KursDevamDurumu = ?, KursiyerGrupDevresi = ?, "
            u"KursiyerGrupProgrami = ?, KKayitDurumu = ?, Kurs_Baslama_Tarihi = ?, Kurs_Bitis_Tarihi = ?, "
            u"SiraNo = ? WHERE id = ?"_s);
        // These seven group fields bind in the same order as the first seven columns of the
        // UPDATE.
        for (const char *f : {"GKNo", "GKursDurumu", "Devresi", "GProgrami", "GKursTuru",
                              "GKursBaslamaTarihi", "GKursBitisTarihi"})
            q.addBindValue(group.value(QString::fromLatin1(f)));
        q.addBindValue(nextNo);
        q.addBindValue(m_cutId);
        if (!Transaction::exec(q))
            return refuse(error, Transaction::errorText(q.lastError()));

        // The group it left is numbered again without a gap.
        if (source != target && !source.isNull()) {
            // Rows of the left group are read in their old order, SiraNo then id, and given 1, 2,
            // 3 and so on; e.g. numbers 1, 2 and 4 become 1, 2 and 3.
            QSqlQuery ids(db);
            ids.prepare(
                u"SELECT id FROM kursiyerler WHERE GrupKayitNo = ? AND COALESCE(KaydiSilindi, '') <> 'Evet' "
                u"ORDER BY SiraNo, id"_s);
            ids.addBindValue(source);
            if (!Transaction::exec(ids))
                return refuse(error, Transaction::errorText(ids.lastError()));
            QSqlQuery up(db);
            up.prepare(u"UPDATE kursiyerler SET SiraNo = ? WHERE id = ?"_s);
            int n = 0;
            while (ids.next()) {
                up.addBindValue(++n);
                up.addBindValue(ids.value(0));
                if (!Transaction::exec(up))
                    return refuse(error, Transaction::errorText(up.lastError()));
            }
        }
        // Every earlier refusal returns before this commit, so a failed step commits nothing.
        if (!t.commit())
            return refuse(error, t.lastError());
    }
    m_cutId = QVariant(); // moved; a later paste makes a copy
    // The shown list is reloaded only when it is open, because the move was written past it with
    // SQL.
    if (k.isOpen()) {
        if (!k.refresh())
            return refuse(error, k.lastError());
        return TraineeLists::renumber(k, error);
    }
    return true;
}

bool TraineeClipboard::insertCopy(Dataset &k, const Dataset &group, QString *error)
{
    if (!k.isOpen())
        return refuse(error, u"Kursiyer listesi açık değil."_s);
    // The new row takes every carried value first; the group fields set next override the carried
    // group columns with the target group's values.
    if (!k.append())
        return refuse(error, k.lastError());
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        k.setValue(it.key(), it.value());
    k.setValue(u"GrupKayitNo"_s, group.value(u"GKNo"_s));
    k.setValue(u"KursDevamDurumu"_s, group.value(u"GKursDurumu"_s));
    k.setValue(u"KursiyerGrupDevresi"_s, group.value(u"Devresi"_s));
    k.setValue(u"KursiyerGrupProgrami"_s, group.value(u"GProgrami"_s));
    k.setValue(u"KKayitDurumu"_s, group.value(u"GKursTuru"_s));
    k.setValue(u"Kurs_Baslama_Tarihi"_s, group.value(u"GKursBaslamaTarihi"_s));
    k.setValue(u"Kurs_Bitis_Tarihi"_s, group.value(u"GKursBitisTarihi"_s));
    // The copied full name stands as it was, even where the name parts are empty.
    const bool keep = k.keepsDerivedValues();
    // Derived values are kept only for this post, and the dataset's earlier setting is restored
    // before any failure is reported.
    k.setKeepDerivedValues(true);
    const bool posted = k.post();
    k.setKeepDerivedValues(keep);
    if (!posted)
        return refuse(error, k.lastError());
    // The id is read right after posting because renumbering may move the current row; locate()
    // returns to the new trainee.
    const QVariant newId = k.value(u"id"_s);
    if (!TraineeLists::renumber(k, error))
        return false;
    k.locate(u"id"_s, newId);
    return true;
}
