/*
 * Each command first requires an open dataset with a current row and returns false otherwise.
 * After that the dataset's calls decide, and && stops at the first refusal: for example, save
 * never posts when edit fails.
 */
#include "ui/RecordCommands.h"

#include "data/Dataset.h"
#include "ui/AppMessages.h"

using namespace Qt::StringLiterals;

namespace RecordCommands {

static bool hasRow(const Dataset &d)
{
    return d.isOpen() && d.currentRow() >= 0;
}

bool edit(Dataset &d)
{
    return hasRow(d) && d.edit();
}

bool save(Dataset &d)
{
    return hasRow(d) && d.edit() && d.post();
}

bool askAndRemove(Dataset &d, QWidget *parent)
{
    if (!hasRow(d))
        return false;
    if (!AppMessages::ask(u"Seçili olan kayıt silinsin mi?"_s, MessageSink::Icon::Question, QString(), parent))
        return false;
    if (!d.remove())
        return false;
    // Shown only after remove succeeded.
    AppMessages::info(u"Kayıt başarıyla silindi"_s, QString(), parent);
    return true;
}

} // namespace RecordCommands
