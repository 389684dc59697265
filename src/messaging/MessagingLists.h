#pragma once

#include <QDate>

class TDataModule1;

// The offer and candidate lists of the main window, each a query on a shared dataset
// of the data module, set and opened.

// `ZQuery_firmalar_teklif` and `ZQuery_firmalar_teklif_detay`: the offers and their lines.
bool openOffers(TDataModule1 &dm);
bool openOfferLines(TDataModule1 &dm);
// `ZQueryAdaylar` and `ZQueryAdaylarGorusmeler`: the candidates (by name) and their interviews.
bool openCandidates(TDataModule1 &dm);
bool openCandidateInterviews(TDataModule1 &dm);
// `ZQueryAdaylarGorusmelerFull_Hatirlatma`: the interviews whose follow-up is due on a day.
bool openInterviewsDue(TDataModule1 &dm, const QDate &day);
