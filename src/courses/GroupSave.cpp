/*
 * Writes the current group row and copies its course state, term, programme, course type and dates
 * onto every trainee of the group, inside one transaction. save refuses without an open current
 * group row, and returns Refused when the group's post cancels the row itself. Any database error
 * gives Failed, with the message put in error when one is given. After a failure both datasets are
 * refreshed from what is stored.
 */
#include "courses/GroupSave.h"

#include "data/DataModule.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

QString GroupSave::sertifikaAlabilir(const QString &groupState)
{
    // Only "Başlamadı" gives "Hayır"; any other state, empty included, gives "Evet".
    return groupState == u"Başlamadı"_s ? u"Hayır"_s : u"Evet"_s;
}

QString GroupSave::teacherEmployment(QSqlDatabase db, const QVariant &teacherId)
{
    // A null teacher, a failed query and an unknown id all give an empty string.
    if (teacherId.isNull())
        return QString();
    QSqlQuery q(db);
    q.prepare(u"SELECT OCalismaDurumu FROM ogretmen WHERE id = ?"_s);
    q.addBindValue(teacherId);
    if (!q.exec() || !q.next())
        return QString();
    return q.value(0).toString();
}

GroupSave::Result GroupSave::save(TDataModule1 &dm, QString *error)
{
    Dataset &g = *dm.ZQuery_Grublar;
    if (!g.isOpen() || g.currentRow() < 0)
        return Result::Refused;
    Dataset &k = *dm.ZQuery_Kursiyerler;
    bool walked = false;
    {
        // The group row and its trainees are one write.
        Transaction t(dm.database());
        if (!t.isActive()) {
            if (error)
                *error = t.lastError();
            return Result::Failed;
        }
        // The row is forced into edit so post always has a row to write, even when nothing
        // changed.
        if (!g.isEditing())
            g.edit();
        if (!g.post()) {
            // The rules cancel a refused row themselves; a row still in edit failed to write.
            if (!g.isEditing())
                return Result::Refused;
            if (error)
                *error = g.lastError();
            return Result::Failed;
        }
        k.close();
        k.clearParams();
        k.setSql(u"SELECT * FROM kursiyerler WHERE GrupKayitNo = :grup"_s);
        // The key is read after the post, so the trainees are picked by the value just written.
        k.setParam(u"grup"_s, g.value(u"GKNo"_s));
        walked = k.open();
        // A failed open leaves walked false, which skips both the trainee loop and the commit.
        if (!walked && error)
            *error = k.lastError();
        // The state is read once, so every trainee gets the same SertifikaAlabilir value.
        const QString state = g.text(u"GKursDurumu"_s);
        for (int r = 0; walked && r < k.recordCount(); ++r) {
            k.setCurrentRow(r);
            k.edit();
            k.setValue(u"SertifikaAlabilir"_s, sertifikaAlabilir(state));
            k.setValue(u"KursDevamDurumu"_s, g.value(u"GKursDurumu"_s));
            k.setValue(u"KursiyerGrupDevresi"_s, g.value(u"Devresi"_s));
            k.setValue(u"KursiyerGrupProgrami"_s, g.value(u"GProgrami"_s));
            k.setValue(u"KKayitDurumu"_s, g.value(u"GKursTuru"_s));
            k.setValue(u"Kurs_Baslama_Tarihi"_s, g.value(u"GKursBaslamaTarihi"_s));
            k.setValue(u"Kurs_Bitis_Tarihi"_s, g.value(u"GKursBitisTarihi"_s));
            // The first trainee that fails to post has its edit cancelled and stops the loop;
            // later trainees are not touched and nothing is committed.
            if (!k.post()) {
                if (error)
                    *error = k.lastError();
                k.cancel();
                walked = false;
            }
        }
        if (walked && !t.commit()) {
            if (error)
                *error = t.lastError();
            walked = false;
        }
    }
    if (!walked) {
        // Rolled back: show the group and its trainees as stored.
        g.refresh();
        // The trainee dataset is only refreshed when its open succeeded.
        if (k.isOpen())
            k.refresh();
        return Result::Failed;
    }
    // On success the trainee list is left on its first row.
    k.first();
    return Result::Saved;
}
