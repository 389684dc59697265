#pragma once

#include <QDate>
#include <QVariant>

class TDataModule1;

// The finance lists the screens show, each a query on a shared dataset of the data
// module. They set the query and open it; a caller that wants the dataset closed or
// its parameters cleared first does so itself.

// `ZQuery_Fatura`: invoice headers, newest first; direction 1 sales, -1 purchases,
// 0 all of them.
bool openInvoices(TDataModule1 &dm, int direction);
// `ZQuery_Fatura_Hareket`: every invoice line, by invoice number ("Fatura Stok Raporları").
bool openInvoiceLineReport(TDataModule1 &dm);
// `ZQuery_Urunler`: the products.
bool openProducts(TDataModule1 &dm);
// `ZQueryOdemeTurleri`: the payment types.
bool openPaymentTypes(TDataModule1 &dm);
// `ZQuery_firmalar`: the companies.
bool openCompanies(TDataModule1 &dm);
// `ZQuery_Kasa`: the live cash rows of a day, latest first.
bool openCashOfDay(TDataModule1 &dm, const QDate &day);
// The lists of "Kasa Gösterimi".
enum class CashView { Bugun, Tumu, BugunNakit, BugunKrediKarti, BugunVeresiye, Silinen };
// `ZQuery_Kasa`: one of the lists above; "today" is passed in.
bool openCashView(TDataModule1 &dm, CashView view, const QDate &today);
// `ZQuery_Kasa`: the live cash rows of a trainee, latest first.
bool openCashOfTrainee(TDataModule1 &dm, const QVariant &traineeId);
// `ZQuery_Kasa`: one cash row.
bool openCashRow(TDataModule1 &dm, int id);
