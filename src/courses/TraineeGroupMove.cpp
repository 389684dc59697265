/*
 * Copies the chosen group's key, programme, period, course state and course type onto the current
 * trainee row and posts it. With no current trainee or group nothing changes, and error, when
 * given, says which one is missing.
 */
#include "courses/TraineeGroupMove.h"

#include "data/Dataset.h"

using namespace Qt::StringLiterals;

bool TraineeGroupMove::move(Dataset &trainees, const Dataset &groups, QString *error)
{
    if (!trainees.isOpen() || trainees.currentRow() < 0) {
        if (error)
            *error = u"Grubu değiştirilecek kursiyer seçilmedi."_s;
        return false;
    }
    if (!groups.isOpen() || groups.currentRow() < 0) {
        if (error)
            *error = u"Yeni grup seçilmedi."_s;
        return false;
    }
    // A row already being edited keeps its pending changes, and they are posted together with the
    // group fields.
    if (!trainees.isEditing())
        trainees.edit();
    trainees.setValue(u"GrupKayitNo"_s, groups.value(u"GKNo"_s));
    trainees.setValue(u"KursiyerGrupProgrami"_s, groups.value(u"GProgrami"_s));
    trainees.setValue(u"KursiyerGrupDevresi"_s, groups.value(u"Devresi"_s));
    trainees.setValue(u"KursDurumu"_s, groups.value(u"GKursDurumu"_s));
    trainees.setValue(u"KKayitDurumu"_s, groups.value(u"GKursTuru"_s));
    if (!trainees.post()) {
        if (error)
            *error = trainees.lastError();
        return false;
    }
    return true;
}
