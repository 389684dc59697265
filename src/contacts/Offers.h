#pragma once

#include "data/Money.h"

#include <QList>
#include <QString>

class Dataset;
class TDataModule1;

// Price offers (`firmalar_teklif`) and their lines (`firmalar_teklif_detay`).
namespace Offers {

// Offers carry a fixed 18 % VAT, whatever the invoices' VAT definitions say.
struct Totals
{
    Money toplam;
    Money kdv;
    Money genelToplam;
};
Totals totalsOf(const QList<Money> &lineAmounts);

// `tutari` := `miktar` × `fiyati` on the current line, putting it into edit mode.
void updateLineAmount(Dataset &lines);

// The company list the offer picks its company from.
bool openCompanies(TDataModule1 &dm);
// Copies the contact data of the first company of that name into the current offer;
// false, changing nothing, when no company has the name.
bool copyCompany(TDataModule1 &dm, const QString &companyName);

// Writes the pending line, the header and the totals from the stored lines, in one
// transaction; afterwards the offer row shows what was stored. A new line left
// without product and price is dropped.
bool save(TDataModule1 &dm, QString *error = nullptr);
// Deletes the current offer and exactly its lines (by `firmalar_teklif_id`) in one
// transaction.
bool removeCurrent(TDataModule1 &dm, QString *error = nullptr);

} // namespace Offers
